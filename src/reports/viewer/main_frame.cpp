/*
 * Builds the report window and wires its commands, some to slots of the frame and others straight
 * to the tree or the list. The two views and the title pane share one document, and the list asks
 * for the height of the title pane by signal. Selection changes in either view lead to one routine
 * that recomputes which commands are enabled. Generating and printing all reports take one path:
 * clear the list, close the databases, mark the window busy and wait for a separate program while
 * events keep flowing.
 */
#include "reports/viewer/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <fmt/format.h>

#include "reports/db/report_settings.h"
#include "reports/print/report_font.h"
#include "reports/print/report_pages.h"
#include "reports/viewer/engine/generate_request.h"
#include "reports/viewer/generate_dlg.h"
#include "reports/viewer/lectern_doc.h"
#include "reports/viewer/margins_dlg.h"
#include "reports/viewer/rpt_list_view.h"
#include "reports/viewer/rpt_tree_view.h"
#include "reports/viewer/title_view.h"
#include "shared/controls/command_text.h"
#include "shared/printing/print_job.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/program_requests.h"

namespace tickvane::reports::viewer {
namespace {

// Starting width of the title and list side. The splitter treats it and the tree's width as
// proportions and fits both to the space it really has.
constexpr int kListWidth = 800;
// Must not exceed kNarrowestShownTree. A tree wider than that counts as shown, so with 10 here
// OnToggleScreen would hide the tree again each time and never bring it back.
constexpr int kHiddenTreeWidth = 5;
constexpr int kNarrowestShownTree = 9;
constexpr std::string_view kQuickLaunchProgram = "winruv32";

}  // namespace

// The pointers start out null and are filled by the Build functions. UpdateCommands uses them
// without a check, so a new action must be created before its first call. The window is the parent
// of the actions and deletes them, not this struct.
struct CMainFrame::Actions {
    QAction* globalProperties;
    QAction* reportProperties;
    QAction* currentCriteria;
    QAction* print;
    QAction* preview;
    QAction* printAll;
    QAction* pageSetup;
    QAction* printSetup;
    QAction* screenFont;
    QAction* resetScreenFont;
    QAction* printerFont;
    QAction* resetPrinterFont;
    QAction* generateSelected;
    QAction* generateAll;
    QAction* setupParameters;
    QAction* chart;
    QAction* fundamentals;
    QAction* buildList;
    QAction* quickLaunch;
    QAction* toggleScreen;
    QAction* refresh;
    QAction* statusBar;
    QAction* nextPane;
    QAction* previousPane;
};

// The order matters: the document exists before the views that refer to it, the list before the
// tree that is given it, the menus and toolbar before the first UpdateCommands, and the
// connections before the first Refresh, so that signals raised by the views while they fill reach
// the frame.
CMainFrame::CMainFrame() : document_(std::make_unique<CLecternDoc>()), actions_(std::make_unique<Actions>()) {
    setWindowTitle(QStringLiteral("QOR Reports"));
    outer_ = new QSplitter(Qt::Horizontal, this);
    inner_ = new QSplitter(Qt::Vertical, outer_);
    title_ = new CTitleView(*document_, inner_);
    list_ = new CRptListView(*document_, inner_);
    tree_ = new CRptTreeView(*document_, *list_, outer_);
    // The inner splitter joined the outer one first, as its child, so the tree has to be put at
    // index 0 to stand on the left. OnToggleScreen and MoveToPane rely on that place when they
    // read size 0 as the tree's width.
    outer_->insertWidget(0, tree_);
    // Toggle Screen narrows the tree to a sliver, which the tree's own minimum of a scroll bar's width would forbid.
    tree_->setMinimumWidth(1);
    inner_->addWidget(title_);
    inner_->addWidget(list_);
    // Only the list, and in the outer splitter only the right side, has a stretch factor, so extra
    // room from enlarging the window goes there rather than to the titles or the tree.
    inner_->setStretchFactor(1, 1);
    outer_->setStretchFactor(1, 1);
    setCentralWidget(outer_);
    // The toolbar comes second, as it reuses actions made for the menus and puts its own
    // show-or-hide command into the View menu.
    BuildMenus();
    BuildToolBar();
    // Reports print within the margins of Page Setup alone, also where an older Print Setup stored some.
    shared::ClearPrinterMargins();
    connect(list_, &CRptListView::TitleLinesWanted, this, &CMainFrame::SetTitleLines);
    connect(list_, &CRptListView::SelectionChanged, this, &CMainFrame::UpdateCommands);
    connect(tree_, &CRptTreeView::SelectionMoved, this, &CMainFrame::UpdateCommands);
    document_->Refresh();
    outer_->setSizes({tree_->PreferredWidth(), kListWidth});
    SetTitleLines(titleLines_);
    UpdateCommands();
}

// Members are destroyed after this body but before the base class deletes its remaining child
// widgets. Without the explicit delete, the document would be gone while the views still stood.
CMainFrame::~CMainFrame() {
    // The views use the document until they are gone, so they go first.
    delete takeCentralWidget();
}

// Serves the commands whose slot is a member of the frame without arguments. Commands that go to
// the tree or the list, or that need a lambda, are built by hand.
QAction* CMainFrame::Command(const QString& text, const QString& tip, void (CMainFrame::*slot)()) {
    auto* action = new QAction(text, this);
    shared::DescribeCommand(*action, tip);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void CMainFrame::BuildMenus() {
    BuildReportsMenu();
    BuildViewMenu();
    BuildGenerateMenu();
}

void CMainFrame::BuildReportsMenu() {
    Actions& a = *actions_;
    a.globalProperties = new QAction(QStringLiteral("&Global Properties..."), this);
    shared::DescribeCommand(*a.globalProperties,
                            QStringLiteral("Edit the selection criteria and constants of all reports"));
    connect(a.globalProperties, &QAction::triggered, tree_, &CRptTreeView::OnGlobalProperties);
    a.reportProperties = new QAction(QStringLiteral("&Report Properties..."), this);
    shared::DescribeCommand(*a.reportProperties,
                            QStringLiteral("Edit the constants and print options of the selected report"));
    connect(a.reportProperties, &QAction::triggered, tree_, &CRptTreeView::OnReportProperties);
    a.currentCriteria = new QAction(QStringLiteral("&Current Report Criteria..."), this);
    a.currentCriteria->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    shared::DescribeCommand(*a.currentCriteria,
                            QStringLiteral("Display criteria used to produce report\nCurrent Criteria"));
    connect(a.currentCriteria, &QAction::triggered, tree_, &CRptTreeView::OnCurrentCriteria);
    a.print = new QAction(shared::ProgramIcon("print"), QStringLiteral("&Print Selected Report..."), this);
    a.print->setShortcut(QKeySequence::Print);
    shared::DescribeCommand(*a.print, QStringLiteral("Print the selected report\nPrint Selected Report"));
    connect(a.print, &QAction::triggered, list_, &CRptListView::OnPrint);
    a.preview = Command(QStringLiteral("Print Pre&view"), QStringLiteral("Show the printed pages of the report"),
                        &CMainFrame::OnPrintPreview);
    a.printSetup = new QAction(QStringLiteral("P&rint Setup..."), this);
    shared::DescribeCommand(*a.printSetup, QStringLiteral("Choose the paper and its orientation"));
    connect(a.printSetup, &QAction::triggered, this,
            [this] { shared::ShowPageSetup(this, shared::PageSetupScope::PaperOnly); });
    a.pageSetup = new QAction(QStringLiteral("Page Set&up..."), this);
    shared::DescribeCommand(*a.pageSetup, QStringLiteral("Set the margins of printed reports"));
    connect(a.pageSetup, &QAction::triggered, this, [this] { CMarginsDlg(this).exec(); });
    a.printAll =
        Command(QStringLiteral("Print &All Reports"),
                QStringLiteral("Print every report list that is marked for printing"), &CMainFrame::OnPrintAll);
    a.refresh = new QAction(QStringLiteral("Refresh"), this);
    // The platform's key for a new document, Ctrl+N on most desktops.
    a.refresh->setShortcut(QKeySequence::New);
    connect(a.refresh, &QAction::triggered, this, [this] {
        // Refreshing during a generator run would open the catalog database again, which
        // RunGenerator has closed for that run.
        if (!busy_) document_->Refresh();
    });
    // Refresh is in no menu or toolbar, and a shortcut works only once its action belongs to a
    // widget, so the window takes it.
    addAction(a.refresh);

    QMenu* reports = menuBar()->addMenu(QStringLiteral("&Reports"));
    reports->addActions({a.globalProperties, a.reportProperties, a.currentCriteria});
    reports->addSeparator();
    reports->addActions({a.print, a.preview, a.printSetup, a.pageSetup, a.printAll});
    reports->addSeparator();
    QAction* exit = reports->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setStatusTip(QStringLiteral("Quit the program"));
}

void CMainFrame::BuildViewMenu() {
    Actions& a = *actions_;
    a.screenFont = Command(QStringLiteral("Set Screen &Font..."), QStringLiteral("Choose the font of the reports"),
                           &CMainFrame::OnSetScreenFont);
    a.resetScreenFont = Command(QStringLiteral("Reset Default Screen Font"),
                                QStringLiteral("Show the reports in the default font"), &CMainFrame::OnResetScreenFont);
    a.printerFont = Command(QStringLiteral("Set &Printer Font..."),
                            QStringLiteral("Choose the font of printed reports"), &CMainFrame::OnSetPrinterFont);
    a.resetPrinterFont =
        Command(QStringLiteral("Reset Default Printer Font"), QStringLiteral("Print the reports in the default font"),
                &CMainFrame::OnResetPrinterFont);
    a.statusBar = new QAction(QStringLiteral("&Status Bar"), this);
    a.statusBar->setCheckable(true);
    a.statusBar->setChecked(true);
    shared::DescribeCommand(*a.statusBar, QStringLiteral("Show or hide the status bar"));
    // The first call of statusBar() creates the bar, so it exists from here on, matching the
    // checked state set above.
    connect(a.statusBar, &QAction::toggled, statusBar(), &QWidget::setVisible);
    a.nextPane = new QAction(QStringLiteral("Next Pane"), this);
    a.nextPane->setShortcut(Qt::Key_F6);
    connect(a.nextPane, &QAction::triggered, this, [this] { MoveToPane(1); });
    a.previousPane = new QAction(QStringLiteral("Previous Pane"), this);
    a.previousPane->setShortcut(Qt::SHIFT | Qt::Key_F6);
    connect(a.previousPane, &QAction::triggered, this, [this] { MoveToPane(-1); });
    // Like Refresh, these two are in no menu, so the window must hold them for F6 and Shift+F6 to
    // work.
    addActions({a.nextPane, a.previousPane});

    viewMenu_ = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenu_->addAction(a.statusBar);
    viewMenu_->addSeparator();
    viewMenu_->addActions({a.screenFont, a.resetScreenFont});
    viewMenu_->addSeparator();
    viewMenu_->addActions({a.printerFont, a.resetPrinterFont});
}

void CMainFrame::BuildGenerateMenu() {
    Actions& a = *actions_;
    a.generateSelected =
        new QAction(shared::ProgramIcon("gazette-folder"), QStringLiteral(" &Selected Reports..."), this);
    shared::DescribeCommand(*a.generateSelected,
                            QStringLiteral("Generate the reports of the selected folder\nGenerate Selected Reports"));
    // True limits the dialog to the folder selected in the tree; Generate All passes false.
    connect(a.generateSelected, &QAction::triggered, this, [this] { OnGenerate(true); });
    a.generateAll = new QAction(shared::ProgramIcon("gazette"), QStringLiteral("&Generate All..."), this);
    shared::DescribeCommand(*a.generateAll, QStringLiteral("Generate all reports as selected.\nGenerate All Reports"));
    connect(a.generateAll, &QAction::triggered, this, [this] { OnGenerate(false); });
    a.setupParameters = new QAction(QStringLiteral("Setup Parameters..."), this);
    shared::DescribeCommand(*a.setupParameters, QStringLiteral("Choose the reports that an unattended run generates"));
    connect(a.setupParameters, &QAction::triggered, this, [this] {
        if (!busy_) CGenerateSetupDlg(this).exec();
    });

    QMenu* generate = menuBar()->addMenu(QStringLiteral("&Generate"));
    generate->addActions({a.generateSelected, a.generateAll});
    generate->addSeparator();
    generate->addAction(a.setupParameters);
}

void CMainFrame::BuildToolBar() {
    Actions& a = *actions_;
    a.toggleScreen = new QAction(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton),
                                 QStringLiteral("Toggle Screen"), this);
    shared::DescribeCommand(*a.toggleScreen,
                            QStringLiteral("Toggle between report and selection screens\n Toggle Screen"));
    connect(a.toggleScreen, &QAction::triggered, this, &CMainFrame::OnToggleScreen);
    a.chart = new QAction(shared::ProgramIcon("plotwise"), QStringLiteral("Chart Ticker(s)"), this);
    shared::DescribeCommand(*a.chart, QStringLiteral("Chart the selected ticker(s).\nChart Ticker(s)"));
    connect(a.chart, &QAction::triggered, list_, &CRptListView::OnChart);
    a.fundamentals = new QAction(shared::ProgramIcon("balsheet"), QStringLiteral("Display Fundamentals"), this);
    shared::DescribeCommand(
        *a.fundamentals, QStringLiteral("Display fundamental information for selected ticker.\nDisplay Fundamentals"));
    connect(a.fundamentals, &QAction::triggered, list_, &CRptListView::OnFundamentals);
    a.buildList =
        new QAction(style()->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("Build Report List"), this);
    shared::DescribeCommand(*a.buildList,
                            QStringLiteral("Create a list of the tickers for this report.\nBuild Report List"));
    connect(a.buildList, &QAction::triggered, list_, &CRptListView::OnBuildReportList);
    a.quickLaunch = new QAction(shared::ProgramIcon("winruv32"), QStringLiteral("Quick Launch Menu"), this);
    shared::DescribeCommand(*a.quickLaunch,
                            QStringLiteral("Start or show the QOR Quick Launch Menu\nQuick Launch Menu"));
    connect(a.quickLaunch, &QAction::triggered, this, [this] {
        if (!shared::StartOrActivate(kQuickLaunchProgram)) shared::ReportNotStarted(*this, kQuickLaunchProgram);
    });

    QToolBar* tools = addToolBar(QStringLiteral("Toolbar"));
    tools->setObjectName(QStringLiteral("Toolbar"));
    tools->setMovable(false);
    tools->addActions({a.print, a.currentCriteria, a.toggleScreen});
    tools->addSeparator();
    tools->addActions({a.chart, a.fundamentals, a.buildList});
    tools->addSeparator();
    tools->addActions({a.generateAll, a.generateSelected});
    tools->addSeparator();
    tools->addAction(a.quickLaunch);
    // Goes in front of the first entry, so the toolbar's command stands above Status Bar. With an
    // empty menu, value(0) would be null and the command would simply be appended.
    viewMenu_->insertAction(viewMenu_->actions().value(0), tools->toggleViewAction());
}

// Recomputes the state of the commands from the busy flag and the present selection, so it must
// run after a change to either. Commands not named here, such as Toggle Screen and Quick Launch,
// stay usable during a run.
void CMainFrame::UpdateCommands() {
    Actions& a = *actions_;
    const bool idle = !busy_;
    const bool report = tree_->GetSelectedReport().has_value();
    for (QAction* action : {a.printAll, a.generateSelected, a.generateAll, a.reportProperties, a.setupParameters,
                            a.resetPrinterFont, a.pageSetup, a.screenFont, a.printerFont, a.refresh}) {
        action->setEnabled(idle);
    }
    a.print->setEnabled(idle && report);
    a.preview->setEnabled(idle && report);
    // Needs both a selected report and a folder number other than 0; Global Properties needs only
    // the folder.
    a.currentCriteria->setEnabled(idle && tree_->IsReportSelected() && tree_->GetSelectedFolder() != 0);
    a.globalProperties->setEnabled(idle && tree_->GetSelectedFolder() != 0);
    a.chart->setEnabled(idle && list_->CanChart());
    a.fundamentals->setEnabled(idle && list_->CanChart());
    a.buildList->setEnabled(idle && list_->CanBuildList());
}

// The flag is set first because UpdateCommands reads it. The views are told before the commands
// are updated, since the commands also depend on what the views answer.
void CMainFrame::SetBusy(bool busy) {
    busy_ = busy;
    list_->SetBusy(busy);
    tree_->SetBusy(busy);
    UpdateCommands();
}

// Gives the title pane exactly the height of its lines and the list the rest. With 3 lines of 16
// pixels and present sizes of 20 and 380, the total is 400 and the new sizes are 48 and 352. The
// count is kept so that a font change can repeat the sum.
void CMainFrame::SetTitleLines(int lines) {
    titleLines_ = lines;
    const int height = lines * title_->LineHeight();
    title_->setMinimumHeight(0);
    QList<int> sizes = inner_->sizes();
    // Before the first layout both sizes may be 0; the total is then height + 1, which leaves the
    // list at least one pixel and never a negative size.
    const int total = std::max(height + 1, sizes.value(0) + sizes.value(1));
    inner_->setSizes({height, total - height});
}

// Refuses to start while a run is under way, which can happen because events are handled during
// the wait. The list and titles are emptied before the databases close, and the busy state is set
// before the wait begins.
bool CMainFrame::RunGenerator(const platform::Arguments& arguments) {
    if (busy_) return false;
    list_->ClearList();
    document_->SetTitles({});
    document_->Databases().CloseAll();
    SetBusy(true);
    // The callback handles pending events for up to 50 milliseconds at a time, so the window keeps
    // repainting. User input gets through as well, which is why the busy flag is needed.
    const std::optional<int> status =
        platform::RunAndWait(kGenerator, arguments, [] { QApplication::processEvents(QEventLoop::AllEvents, 50); });
    SetBusy(false);
    // Runs after a failure too, since the list was emptied before the start and would otherwise
    // stay blank.
    tree_->ShowCurrent();
    // No status means that the program never started; a status other than 0 means that it ran and
    // failed. Each case has its own message.
    if (!status) {
        shared::ReportNotStarted(*this, kGenerator);
        return false;
    }
    if (*status != 0) {
        QMessageBox::warning(this, windowTitle(),
                             shared::ToQString(fmt::format(
                                 "The report generator ended with status {}. The system messages tell why.", *status)));
        return false;
    }
    return true;
}

void CMainFrame::OnGenerate(bool selected) {
    if (busy_) return;
    // Folder 0 stands for no particular folder, as Generate All needs. The result of RunGenerator
    // can be dropped below because it has already shown the reason for a failure.
    CGenerateDlg dialog(selected ? tree_->GetSelectedFolder() : 0, this);
    if (dialog.exec() != QDialog::Accepted) return;
    (void)RunGenerator(GenerateArguments(dialog.MarketDate(), dialog.Choice()));
}

void CMainFrame::OnPrintAll() {
    if (busy_) return;
    // Must come before RunGenerator, which empties the list and leaves the printing to another
    // process.
    list_->SaveColumnWidths();
    (void)RunGenerator({std::string(kPrintAllArgument)});
}

// Switches between a sliver and the preferred width, keeping the total. From 240 and 800 the tree
// goes to 5 and the right side to 1035; the next call finds 5, not above 9, and asks for the
// preferred width. A width that the user dragged is not remembered.
void CMainFrame::OnToggleScreen() {
    QList<int> sizes = outer_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int tree = sizes.value(0) > kNarrowestShownTree ? kHiddenTreeWidth : tree_->PreferredWidth();
    outer_->setSizes({tree, std::max(0, total - tree)});
}

void CMainFrame::MoveToPane(int step) {
    // The panes in the order that F6 visits them; a hidden tree is passed over.
    std::vector<QWidget*> panes;
    if (outer_->sizes().value(0) > kNarrowestShownTree) panes.push_back(tree_);
    panes.push_back(list_);
    const auto at = std::find_if(panes.begin(), panes.end(), [](QWidget* pane) { return pane->hasFocus(); });
    const auto count = static_cast<std::ptrdiff_t>(panes.size());
    // When no pane has the focus, the start is chosen so that a step forward lands on the first
    // pane and a step back on the last: -1 + 1 gives 0, and 0 - 1 wraps to the end.
    const std::ptrdiff_t from = at == panes.end() ? (step > 0 ? -1 : 0) : at - panes.begin();
    // Adding count before the second remainder is needed because % keeps the sign in C++. With two
    // panes, -1 % 2 is -1, and (-1 + 2) % 2 gives 1. With the tree hidden the result is 0, the
    // list.
    panes[static_cast<std::size_t>(((from + step) % count + count) % count)]->setFocus(Qt::ShortcutFocusReason);
}

// The title pane must load the font before SetTitleLines runs, because its height follows from the
// new line height.
void CMainFrame::ScreenFontChanged() {
    title_->LoadScreenFont();
    list_->LoadScreenFont();
    SetTitleLines(titleLines_);
}

void CMainFrame::OnSetScreenFont() {
    if (busy_) return;
    const db::LogFont stored = db::GetProfileFont(db::kScreenFont);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, print::FontOfLogFont(stored), this, QStringLiteral("Screen Font"));
    // Cancel leaves both the stored font and the panes alone. On OK the old stored font goes into
    // the conversion together with the chosen one.
    if (!ok) return;
    (void)db::SaveProfileFont(db::kScreenFont, print::LogFontOfFont(font, stored));
    ScreenFontChanged();
}

void CMainFrame::OnResetScreenFont() {
    (void)db::SaveProfileFont(db::kScreenFont, db::DefaultFont(db::kScreenFont));
    ScreenFontChanged();
}

// Unlike the screen font, this one needs no reload of the panes, as they load the screen font.
void CMainFrame::OnSetPrinterFont() {
    if (busy_) return;
    const db::LogFont stored = db::GetProfileFont(db::kPrinterFont);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, print::FontOfLogFont(stored), this, QStringLiteral("Printer Font"));
    if (ok) (void)db::SaveProfileFont(db::kPrinterFont, print::LogFontOfFont(font, stored));
}

void CMainFrame::OnResetPrinterFont() {
    if (!busy_) (void)db::SaveProfileFont(db::kPrinterFont, db::DefaultFont(db::kPrinterFont));
}

void CMainFrame::OnPrintPreview() {
    if (busy_ || !tree_->GetSelectedReport()) return;
    // Column widths are saved before PrintedReport is asked for the report to show.
    list_->SaveColumnWidths();
    print::ReportPages pages(list_->PrintedReport());
    QPrintPreviewDialog preview(&shared::ProgramPrinter(), this);
    shared::PrintJob job("Print Preview");
    // The dialog may ask for painting more than once, for instance after a change of paper, so the
    // handler paints from the same pages each time. Capturing the locals by reference holds
    // because exec() returns only when the dialog is closed.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&job, &pages](QPrinter* printer) { (void)job.PaintPreview(*printer, pages); });
    preview.exec();
}

// During a run RunGenerator is still waiting further up the call stack and will use the views
// afterwards, so the window must not close under it. Otherwise the column widths are saved while
// the list still exists.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    list_->SaveColumnWidths();
    event->accept();
}

}  // namespace tickvane::reports::viewer
