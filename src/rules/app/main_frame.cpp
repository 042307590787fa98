#include "rules/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <filesystem>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/lists/list_writer.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "reports/db/report_day.h"
#include "reports/viewer/engine/report_tickers.h"
#include "rules/app/code_font.h"
#include "rules/app/command_line.h"
#include "rules/app/report_model.h"
#include "rules/app/report_pages.h"
#include "rules/app/rule_tools.h"
#include "rules/model/backtest_engine.h"
#include "rules/model/backtest_summary.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/print_job.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_requests.h"

namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr std::string_view kChartProgram = "plotwise";
constexpr std::string_view kQuickLaunchProgram = "winruv32";
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kRecentSection = "Recent File List";
constexpr int kRecentFiles = 4;

QString Caption() {
    return QApplication::applicationDisplayName();
}

}  // namespace

std::string CodeOfEditorText(const QString& text) {
    QString code = text;
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    code.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A character that one byte cannot hold is no part of the language; it becomes '?'.
    const QByteArray bytes = code.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString EditorTextOfCode(std::string_view code) {
    QString text = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

namespace {}  // namespace

// A report's list, which says what to do while it has no rows.
class ReportList : public QTreeView {
public:
    explicit ReportList(QString hint) : hint_(std::move(hint)) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QTreeView::paintEvent(event);
        if (model() == nullptr || model()->rowCount() > 0) return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(24, 32, -24, -24),
                         Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap, hint_);
    }

private:
    QString hint_;
};

struct CMainFrame::Actions {
    QAction* newDoc;
    QAction* open;
    QAction* save;
    QAction* saveAs;
    QAction* print;
    QAction* preview;
    QAction* printSetup;
    QAction* properties;
    QAction* hide;
    QAction* unhide;
    QAction* exit;
    QAction* undo;
    QAction* clear;
    QAction* cut;
    QAction* copy;
    QAction* paste;
    QAction* builder;
    QAction* browser;
    QAction* statusBar;
    QAction* font;
    QAction* runAll;
    QAction* runSingle;
    QAction* cancel;
    QAction* summary;
    QAction* chartTicker;
    QAction* chartList;
    QAction* insertReport;
    QAction* deleteReport;
    QAction* renameReport;
    QAction* exportReport;
    QAction* newBackTest;
    QAction* newColumn;
    QAction* insertColumn;
    QAction* deleteColumn;
    QAction* renameColumn;
    QAction* columnProperties;
    QAction* primaryUp;
    QAction* primaryDown;
    QAction* secondaryUp;
    QAction* secondaryDown;
    QAction* gotoRule;
    QAction* reportView;
    QAction* testView;
    QAction* quickLaunch;
    QAction* editTest;
    QAction* deleteTest;
    QAction* runTest;
};

CMainFrame::CMainFrame(std::optional<platform::Path> document, bool runAtStart)
    : rules_(tickers_, &fundamentals_), actions_(std::make_unique<Actions>()) {
    reportTabs_ = new QTabWidget;
    reportTabs_->setDocumentMode(true);
    testTabs_ = new QTabWidget;
    code_ = new QPlainTextEdit;
    code_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    code_->setFont(mono);
    code_->setPlaceholderText(QStringLiteral(
        "Write your rules here, one to a line, such as\n\n    Up if [Close] > 10.\n\nthen Insert a report for a "
        "rule, add its columns with New Column, and Run All."));
    code_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(code_, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!code_->textCursor().hasSelection()) code_->setTextCursor(code_->cursorForPosition(at));
        QMenu* menu = code_->createStandardContextMenu();
        menu->addSeparator();
        menu->addActions({actions_->insertReport, actions_->builder, actions_->font});
        menu->exec(code_->mapToGlobal(at));
        delete menu;
    });
    testSummary_ = new QTableWidget(21, 5);
    testSummary_->horizontalHeader()->hide();
    testSummary_->verticalHeader()->hide();
    testSummary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    testSummary_->setShowGrid(false);
    testSummary_->verticalHeader()->setDefaultSectionSize(testSummary_->fontMetrics().height() + 4);
    positions_ = new QTreeView;
    positions_->setRootIsDecorated(false);
    positions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    positions_->setSortingEnabled(false);
    positions_->header()->setStretchLastSection(false);
    positions_->header()->setSectionsClickable(true);
    positionsModel_ = new ReportModel(positions_);
    positions_->setModel(positionsModel_);
    testTabs_->addTab(testSummary_, QStringLiteral("Summary"));
    testTabs_->addTab(positions_, QStringLiteral("Positions"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reportTabs_);
    layout->addWidget(testTabs_);
    testTabs_->hide();
    setCentralWidget(central);
    BuildActions();
    BuildMenus();
    BuildToolBars();
    linePane_ = new QLabel;
    statusBar()->addPermanentWidget(linePane_);
    const platform::IniFile settings(SettingsFile());
    if (const std::optional<QFont> font = FontOfSetting(settings.GetString(kSettings, "Font"))) code_->setFont(*font);
    restoreState(QByteArray::fromHex(QByteArray::fromStdString(settings.GetString(kSettings, "toolbars"))));
    testBar_->hide();
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string file = settings.GetString(kRecentSection, fmt::format("File{}", i));
        if (!file.empty()) recent_.push_back(file);
    }
    ShowRecentFiles();
    printChoices_ = {.highlight = settings.GetInt(kSettings, "PrnHilites", 1) != 0,
                     .largeFonts = settings.GetInt(kSettings, "PrnLgFonts", 1) != 0,
                     .selectedOnly = settings.GetInt(kSettings, "PrnSelRpts", 0) != 0};
    connect(code_, &QPlainTextEdit::textChanged, this, [this] {
        if (!document_.IsCodeHidden()) SyncCode();
        UpdateCommands();
    });
    connect(code_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!busy_) ShowLinePane();
    });
    connect(code_, &QPlainTextEdit::selectionChanged, this, [this] { UpdateCommands(); });
    connect(code_, &QPlainTextEdit::undoAvailable, this, [this] { UpdateCommands(); });
    connect(reportTabs_, &QTabWidget::currentChanged, this, [this] { UpdateCommands(); });
    connect(testTabs_, &QTabWidget::currentChanged, this, [this] { UpdateCommands(); });
    // Report tabs move by dragging; the Rule Library stays first.
    reportTabs_->setMovable(true);
    connect(reportTabs_->tabBar(), &QTabBar::tabMoved, this, [this](int from, int to) {
        const int offset = document_.IsCodeHidden() ? 0 : 1;
        if (from < offset || to < offset || busy_) {
            reportTabs_->tabBar()->blockSignals(true);
            reportTabs_->tabBar()->moveTab(to, from);
            reportTabs_->tabBar()->blockSignals(false);
            return;
        }
        document_.MoveTab(static_cast<std::size_t>(from - offset), static_cast<std::size_t>(to - offset));
        // Each view moved with its tab, and each report with it in the document: the views find their reports again.
        for (int i = offset; i < reportTabs_->count(); ++i) {
            auto* list = qobject_cast<QTreeView*>(reportTabs_->widget(i));
            if (list != nullptr) {
                static_cast<ReportModel*>(list->model())
                    ->SetReport(&document_.Tabs()[static_cast<std::size_t>(i - offset)].report);
            }
        }
        UpdateCommands();
    });
    connect(positions_, &QTreeView::doubleClicked, this, [this] { ChartTicker(); });
    connect(positions_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        const std::optional<SortKey>& key = positionsReport_.Primary();
        const bool descending = key && key->column == static_cast<std::size_t>(column) ? !key->descending : column != 0;
        positionsReport_.SetSort(SortKey{static_cast<std::size_t>(column), descending});
        positionsReport_.SortRows();
        positionsModel_->Refresh();
    });
    if (document) {
        OpenDocument(*document);
    } else {
        NewDocument();
    }
    if (runAtStart && !document_.GetPath().empty()) {
        dateBox_->SetDate(reports::db::DefaultReportDate());
        RunReports(std::nullopt);
        if (!cancel_) (void)Save();
    }
    resize(1100, 700);
    // The shell titles the window once it is made; the title names the document as soon as it shows.
    QTimer::singleShot(0, this, [this] { UpdateCommands(); });
}

CMainFrame::~CMainFrame() {
    // The views outlive the document and the positions they show: they let go of them first.
    DetachViews();
    positionsModel_->SetReport(nullptr);
}

void CMainFrame::TakeCommandLine(const platform::Path& document, bool run) {
    if (busy_ || !MaySetAside()) return;
    OpenDocument(document);
    if (!run || document_.GetPath() != document) return;
    dateBox_->SetDate(reports::db::DefaultReportDate());
    RunReports(std::nullopt);
    if (!cancel_) (void)Save();
}

namespace {

// A command with its menu text and the tip that its button and the status bar show.
template <typename Slot>
QAction* MakeAction(QMainWindow* window, const char* text, const char* tip, Slot slot, QKeySequence key = {}) {
    auto* action = new QAction(QString::fromUtf8(text), window);
    action->setStatusTip(QString::fromUtf8(tip));
    action->setToolTip(QString::fromUtf8(tip));
    if (!key.isEmpty()) action->setShortcut(key);
    QObject::connect(action, &QAction::triggered, window, slot);
    return action;
}

}  // namespace

void CMainFrame::BuildActions() {
    BuildFileActions();
    BuildCodeActions();
    BuildReportActions();
    BuildColumnActions();
    BuildViewAndTestActions();
    SetActionIcons();
}

void CMainFrame::BuildFileActions() {
    Actions& a = *actions_;
    a.newDoc = MakeAction(
        this, "&New", "Create a new rule document",
        [this] {
            if (MaySetAside()) NewDocument();
        },
        QKeySequence::New);
    a.open = MakeAction(
        this, "&Open...", "Open a rule document",
        [this] {
            if (!MaySetAside()) return;
            const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), {},
                                                              QStringLiteral("Rulewright Files (*.rws *.RWS)"));
            if (!file.isEmpty()) OpenDocument(ToStdString(file));
        },
        QKeySequence::Open);
    a.save = MakeAction(
        this, "&Save", "Save the rule document", [this] { (void)Save(); }, QKeySequence::Save);
    a.saveAs = MakeAction(this, "Save &As...", "Save the rule document under a new name", [this] { (void)SaveAs(); });
    a.print = MakeAction(
        this, "&Print...", "Print the reports", [this] { Print(false); }, QKeySequence::Print);
    a.preview = MakeAction(this, "Print Pre&view", "Show the printed pages", [this] { Print(true); });
    a.printSetup = MakeAction(this, "P&rint Setup...", "Choose how reports print", [this] {
        if (const auto chosen = EditPrintChoices(this, printChoices_)) printChoices_ = *chosen;
    });
    a.properties = MakeAction(this, "&Properties...", "The tickers the reports run over", [this] { EditProperties(); });
    a.hide = MakeAction(this, "&Hide Rule Code...", "Hide the rule code behind a password", [this] { HideCode(); });
    a.unhide = MakeAction(this, "&Unhide Rule Code...", "Show the hidden rule code again", [this] { UnhideCode(); });
    a.exit = MakeAction(this, "E&xit", "Quit the program", [this] { close(); });
}

void CMainFrame::BuildCodeActions() {
    Actions& a = *actions_;
    a.undo = MakeAction(this, "&Undo", "Undo the last change to the rule code", [this] { code_->undo(); });
    a.undo->setShortcuts({QKeySequence::Undo, QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    a.clear = MakeAction(this, "C&lear", "Erase the selected rule code",
                         [this] { code_->textCursor().removeSelectedText(); });
    a.cut = MakeAction(this, "Cu&t", "Cut the selection to the clipboard", [this] { code_->cut(); });
    a.cut->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    a.copy = MakeAction(this, "&Copy", "Copy the selection to the clipboard", [this] { code_->copy(); });
    a.copy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    a.paste = MakeAction(this, "&Paste", "Insert the clipboard's text", [this] { code_->paste(); });
    a.paste->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    // The editor's own keys do the same while it has the focus; these serve the menu and the Code toolbar.
    for (QAction* action : {a.undo, a.cut, a.copy, a.paste}) action->setShortcutContext(Qt::WidgetShortcut);
    a.builder = MakeAction(this, "&Builder...", "Build rule text from its parts", [this] {
        if (document_.IsCodeHidden()) return;
        SyncCode();
        (void)document_.Compile(rules_, {});
        const std::optional<QString> built = BuildRuleText(this, rules_, code_->textCursor().selectedText());
        if (!built) return;
        reportTabs_->setCurrentIndex(0);
        code_->textCursor().insertText(*built);
        code_->setFocus();
    });
    a.browser = MakeAction(this, "&Browser...", "Evaluate a rule, field or function for a ticker", [this] {
        if (!document_.IsCodeHidden()) SyncCode();
        if (!Compile()) return;
        if (browserDate_ == marketdb::kNoDate) browserDate_ = reports::db::DefaultReportDate();
        Browse(this, rules_, browserTicker_, browserDate_);
    });
    a.font = MakeAction(this, "&Font...", "Choose the Rule Library's font", [this] {
        bool chosen = false;
        const QFont font = QFontDialog::getFont(&chosen, code_->font(), this);
        if (chosen) code_->setFont(font);
    });
}

void CMainFrame::BuildReportActions() {
    Actions& a = *actions_;
    a.runAll = MakeAction(this, "Run &All", "Run all reports", [this] { RunReports(std::nullopt); });
    a.runSingle = MakeAction(this, "Run &Single", "Run this report", [this] {
        const int tab = CurrentReportTab();
        if (tab >= 0) RunReports(static_cast<std::size_t>(tab));
    });
    a.cancel = MakeAction(
        this, "&Cancel", "Stop the run", [this] { cancel_ = true; }, QKeySequence(Qt::Key_Escape));
    a.summary = MakeAction(this, "&Make Summary Report", "Summarize the reports", [this] { MakeSummary(); });
    a.chartTicker = MakeAction(this, "Chart &Ticker", "Chart the selected tickers", [this] { ChartTicker(); });
    a.chartList = MakeAction(this, "Chart &List", "Chart the report's tickers as a list", [this] { ChartList(); });
    a.insertReport = MakeAction(this, "&Insert...", "Insert a report for a rule", [this] { InsertReport(); });
    a.deleteReport = MakeAction(this, "&Delete", "Delete this report", [this] { DeleteReport(); });
    a.renameReport = MakeAction(this, "&Rename...", "Give this report another rule", [this] { RenameReport(); });
    a.exportReport = MakeAction(this, "&Export...", "Export this report to a text file", [this] { Export(); });
    a.newBackTest = MakeAction(this, "&New Backtest...", "Back-test this report's rule", [this] { NewBackTest(); });
    a.gotoRule = MakeAction(this, "&Goto Rule Definition", "Show the rule in the Rule Library", [this] {
        const int tab = CurrentReportTab();
        if (tab < 0 || !Compile()) return;
        const int line = rules_.RVMSymbolLineNo(document_.Tabs()[static_cast<std::size_t>(tab)].title);
        if (line <= 0) return;
        reportTabs_->setCurrentIndex(0);
        QTextCursor cursor(code_->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        code_->setTextCursor(cursor);
        code_->setFocus();
    });
    a.quickLaunch = MakeAction(this, "Quick Launch", "Start or show the suite's launcher", [this] {
        if (!shared::StartOrActivate(kQuickLaunchProgram)) shared::ReportNotStarted(*this, kQuickLaunchProgram);
    });
}

void CMainFrame::BuildColumnActions() {
    Actions& a = *actions_;
    a.newColumn = MakeAction(this, "New &Column...", "Add columns at the end", [this] { AddColumns(false); });
    a.insertColumn = MakeAction(this, "&Insert...", "Insert columns after this one", [this] { AddColumns(true); });
    a.deleteColumn = MakeAction(this, "&Delete", "Delete this column", [this] { DeleteColumn(); });
    a.renameColumn = MakeAction(this, "&Rename...", "Show another item in this column", [this] { RenameColumn(); });
    a.columnProperties =
        MakeAction(this, "&Properties...", "Width and decimals of this column", [this] { ColumnProperties(); });
    a.primaryUp = MakeAction(this, "Primary Ascending", "Sort by this column",
                             [this] { SortBy(lastHeaderColumn_, false, false); });
    a.primaryDown = MakeAction(this, "Primary Descending", "Sort by this column",
                               [this] { SortBy(lastHeaderColumn_, true, false); });
    a.secondaryUp = MakeAction(this, "Secondary Ascending", "Then by this column",
                               [this] { SortBy(lastHeaderColumn_, false, true); });
    a.secondaryDown = MakeAction(this, "Secondary Descending", "Then by this column",
                                 [this] { SortBy(lastHeaderColumn_, true, true); });
    for (QAction* action : {a.primaryUp, a.primaryDown, a.secondaryUp, a.secondaryDown}) action->setCheckable(true);
}

void CMainFrame::BuildViewAndTestActions() {
    Actions& a = *actions_;
    a.statusBar = MakeAction(this, "&Status Bar", "Show or hide the status bar",
                             [this](bool shown) { statusBar()->setVisible(shown); });
    a.statusBar->setCheckable(true);
    a.statusBar->setChecked(true);
    a.reportView = MakeAction(this, "&Report View", "Show the reports", [this] { SetTestMode(false); });
    a.testView = MakeAction(this, "&Test View", "Show the back test of this report", [this] {
        const int tab = CurrentReportTab();
        if (tab < 0) return;
        if (const BackTestDefinition* test =
                document_.FindTestByRule(document_.Tabs()[static_cast<std::size_t>(tab)].title)) {
            ShowTest(*test);
        }
    });
    a.reportView->setCheckable(true);
    a.testView->setCheckable(true);
    a.editTest = MakeAction(this, "&Edit...", "Change the back test", [this] { EditTest(); });
    a.deleteTest = MakeAction(this, "&Delete", "Delete the back test and its results", [this] { DeleteTest(); });
    a.runTest = MakeAction(this, "&Run...", "Run the back test", [this] { RunTest(); });
}

void CMainFrame::SetActionIcons() {
    Actions& a = *actions_;
    const auto icon = [this](QAction* action, QStyle::StandardPixmap standard) {
        action->setIcon(style()->standardIcon(standard));
    };
    icon(a.newDoc, QStyle::SP_FileIcon);
    icon(a.open, QStyle::SP_DialogOpenButton);
    icon(a.save, QStyle::SP_DialogSaveButton);
    icon(a.properties, QStyle::SP_FileDialogDetailedView);
    icon(a.browser, QStyle::SP_FileDialogContentsView);
    icon(a.builder, QStyle::SP_FileDialogNewFolder);
    icon(a.insertReport, QStyle::SP_FileDialogNewFolder);
    icon(a.deleteReport, QStyle::SP_TrashIcon);
    icon(a.gotoRule, QStyle::SP_FileDialogBack);
    icon(a.runAll, QStyle::SP_MediaPlay);
    icon(a.runSingle, QStyle::SP_MediaSeekForward);
    icon(a.runTest, QStyle::SP_MediaPlay);
    icon(a.summary, QStyle::SP_FileDialogListView);
    icon(a.cancel, QStyle::SP_BrowserStop);
    icon(a.chartList, QStyle::SP_DirIcon);
    icon(a.reportView, QStyle::SP_FileDialogListView);
    icon(a.testView, QStyle::SP_FileDialogInfoView);
    a.undo->setIcon(QIcon(QStringLiteral(":/icons/undo.svg")));
    a.cut->setIcon(QIcon(QStringLiteral(":/icons/cut.svg")));
    a.copy->setIcon(QIcon(QStringLiteral(":/icons/copy.svg")));
    a.paste->setIcon(QIcon(QStringLiteral(":/icons/paste.svg")));
    a.print->setIcon(QIcon(QStringLiteral(":/icons/print.svg")));
    a.chartTicker->setIcon(QIcon(QStringLiteral(":/icons/chart-ticker.svg")));
    a.quickLaunch->setIcon(QIcon(QStringLiteral(":/icons/chart-quick-launch.svg")));
}

void CMainFrame::BuildMenus() {
    Actions& a = *actions_;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({a.newDoc, a.open, a.save, a.saveAs});
    file->addSeparator();
    file->addActions({a.print, a.preview, a.printSetup});
    file->addSeparator();
    file->addActions({a.properties, a.hide, a.unhide});
    file->addSeparator();
    recentSeparator_ = file->addSeparator();
    recentMenu_ = file;
    file->addSeparator();
    file->addAction(a.exit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(a.undo);
    edit->addSeparator();
    edit->addActions({a.clear, a.cut, a.copy, a.paste});
    edit->addSeparator();
    edit->addAction(a.builder);
    QMenu* report = menuBar()->addMenu(QStringLiteral("&Report"));
    report->addActions({a.runAll, a.runSingle, a.cancel});
    report->addSeparator();
    report->addActions({a.summary, a.chartTicker, a.chartList});
    report->addSeparator();
    report->addActions({a.insertReport, a.deleteReport, a.renameReport, a.exportReport});
    report->addSeparator();
    report->addActions({a.newBackTest, a.newColumn, a.gotoRule});
    testMenu_ = menuBar()->addMenu(QStringLiteral("&Test"));
    testMenu_->addActions({a.editTest, a.deleteTest, a.exportReport});
    testMenu_->addSeparator();
    testMenu_->addAction(a.runTest);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addActions({a.statusBar, a.browser});
    view->addSeparator();
    view->addActions({a.reportView, a.testView});
    reportMenus_ = {edit, report};
    testMenu_->menuAction()->setVisible(false);
}

void CMainFrame::BuildToolBars() {
    Actions& a = *actions_;
    QToolBar* main = addToolBar(QStringLiteral("Main"));
    main->setObjectName(QStringLiteral("Main"));
    main->addActions({a.reportView, a.testView});
    main->addSeparator();
    main->addActions({a.newDoc, a.open, a.save, a.print, a.properties, a.browser});
    codeBar_ = addToolBar(QStringLiteral("Code"));
    codeBar_->setObjectName(QStringLiteral("Code"));
    codeBar_->addActions({a.cut, a.copy, a.paste, a.undo, a.builder});
    reportBar_ = addToolBar(QStringLiteral("Report"));
    reportBar_->setObjectName(QStringLiteral("Report"));
    reportBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    reportBar_->addActions({a.insertReport, a.deleteReport, a.gotoRule});
    reportBar_->addSeparator();
    AddDateBox(*reportBar_);
    reportBar_->addSeparator();
    reportBar_->addActions({a.runAll, a.runSingle, a.summary});
    reportBar_->addSeparator();
    reportBar_->addAction(a.cancel);
    reportBar_->addSeparator();
    reportBar_->addActions({a.chartTicker, a.chartList, a.quickLaunch});
    testBar_ = addToolBar(QStringLiteral("Test"));
    testBar_->setObjectName(QStringLiteral("Test"));
    testBar_->addActions({a.runTest, a.cancel});
    testBar_->addSeparator();
    testBar_->addActions({a.chartTicker, a.chartList, a.quickLaunch});
    testBar_->hide();
}

void CMainFrame::AddDateBox(QToolBar& bar) {
    dateBox_ = new shared::CFmtDateEdit;
    dateBox_->setMaximumWidth(110);
    dateBox_->setToolTip(QStringLiteral("The report date"));
    bar.addWidget(dateBox_);
    // A step of the arrows moves the report date by a business day.
    dateSpin_ = new QSpinBox;
    dateSpin_->setRange(-32767, 32767);
    dateSpin_->setFixedWidth(20);
    dateSpin_->setToolTip(QStringLiteral("The business day before or after"));
    connect(dateSpin_, &QSpinBox::valueChanged, this, [this](int value) {
        const marketdb::BusinessDay day = dateBox_->GetDate();
        if (day == marketdb::kNoDate) return;
        const int moved = std::clamp(day.Number() + (value - spinPosition_), -32767, 32767);
        dateBox_->SetDate(marketdb::BusinessDay(static_cast<std::int16_t>(moved)));
        spinPosition_ = value;
    });
    bar.addWidget(dateSpin_);
}

marketdb::BusinessDay CMainFrame::ReportDate() const {
    return dateBox_->GetDate();
}

void CMainFrame::SyncCode() {
    document_.SetCode(CodeOfEditorText(code_->toPlainText()));
}

void CMainFrame::CompileMessage(const rules::CompileMessage& message) {
    QMessageBox box(message.kind == CompileMessage::Kind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    Caption(),
                    message.line > 0 ? QStringLiteral("Line %1: %2").arg(message.line).arg(ToQString(message.text))
                                     : ToQString(message.text),
                    QMessageBox::Ok, this);
    box.exec();
    if (document_.IsCodeHidden() || message.line <= 0) return;
    reportTabs_->setCurrentIndex(0);
    QTextCursor cursor(code_->document()->findBlockByNumber(message.line - 1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    code_->setTextCursor(cursor);
    code_->setFocus();
}

bool CMainFrame::Compile() {
    return document_.Compile(rules_, [this](const rules::CompileMessage& message) { CompileMessage(message); });
}

void CMainFrame::DetachViews() {
    for (int i = 0; i < reportTabs_->count(); ++i) {
        if (auto* list = qobject_cast<QTreeView*>(reportTabs_->widget(i))) {
            static_cast<ReportModel*>(list->model())->SetReport(nullptr);
        }
    }
}

std::string EmptyReportHint(std::string_view rule, marketdb::BusinessDay reportDate) {
    const std::optional<marketdb::BusinessDay> newest = reports::db::NewestDataDate();
    if (!newest) {
        return "There are no prices in the market database yet: import them with ferrex or download them with "
               "fetchline, then Run All.";
    }
    if (reportDate > *newest) {
        return fmt::format(
            "No ticker has data for {}: the data ends on {}. Choose a day up to then in the date box on the "
            "toolbar, and Run All lists the tickers that pass {} on it.",
            marketdb::bdate2str(reportDate), marketdb::bdate2str(*newest), rule);
    }
    return fmt::format(
        "No ticker in this report. Run All lists the tickers that pass {} on the report date; New Column adds a "
        "column of a field or a function.",
        rule);
}

QTreeView* CMainFrame::MakeReportList(ReportTab& tab) {
    const QString hint =
        tab.kind == TabKind::Summary
            ? QStringLiteral("No ticker passed a report. Run All runs the reports and makes the Summary again.")
            : ToQString(EmptyReportHint(tab.title, ReportDate()));
    auto* list = new ReportList(hint);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* model = new ReportModel(list);
    model->SetReport(&tab.report);
    list->setModel(model);
    QHeaderView* header = list->header();
    // A click on a title sorts by its column; a tree view's header takes no clicks unless told to.
    header->setSectionsClickable(true);
    header->setSectionsMovable(tab.kind == TabKind::Report);
    header->setFirstSectionMovable(false);
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    for (std::size_t c = 0; c < tab.report.Columns().size(); ++c) {
        header->resizeSection(static_cast<int>(c), tab.report.Columns()[c].width);
    }
    ConnectReportHeader(list, model);
    ConnectReportList(list);
    return list;
}

void CMainFrame::ConnectReportHeader(QTreeView* list, ReportModel* model) {
    QHeaderView* header = list->header();
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        Report* report = CurrentReport();
        if (report == nullptr) return;
        const std::optional<SortKey>& key = report->Primary();
        const bool descending = key && key->column == static_cast<std::size_t>(column) ? !key->descending : column != 0;
        SortBy(column, descending, false);
    });
    connect(header, &QHeaderView::sectionResized, this, [this, list](int column, int, int width) {
        Report* report = CurrentReport();
        if (report == nullptr || CurrentList() != list || static_cast<std::size_t>(column) >= report->Columns().size())
            return;
        ReportColumn changed = report->Columns()[static_cast<std::size_t>(column)];
        if (changed.width == width) return;
        changed.width = width;
        report->SetColumn(static_cast<std::size_t>(column), changed);
        document_.SetModified();
        UpdateCommands();
    });
    connect(header, &QHeaderView::sectionMoved, this, [this, header, model](int, int from, int to) {
        // The report keeps its own order: the header's move is undone and the report's columns moved.
        header->blockSignals(true);
        header->moveSection(to, from);
        header->blockSignals(false);
        if (Report* report = model->GetReport(); report != nullptr && from > 0 && to > 0) {
            report->MoveColumn(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
            document_.SetModified();
            model->Refresh();
            for (std::size_t c = 0; c < report->Columns().size(); ++c) {
                header->resizeSection(static_cast<int>(c), report->Columns()[c].width);
            }
        }
        UpdateCommands();
    });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& at) {
        lastHeaderColumn_ = header->logicalIndexAt(at);
        QMenu menu;
        Actions& a = *actions_;
        menu.addActions({a.primaryUp, a.primaryDown, a.secondaryUp, a.secondaryDown});
        menu.addSeparator();
        if (CurrentReportTab() >= 0 &&
            document_.Tabs()[static_cast<std::size_t>(CurrentReportTab())].kind == TabKind::Report) {
            menu.addActions({a.insertColumn, a.newColumn, a.deleteColumn, a.renameColumn});
            menu.addSeparator();
        }
        menu.addAction(a.columnProperties);
        UpdateCommands();
        menu.exec(header->mapToGlobal(at));
    });
}

void CMainFrame::ConnectReportList(QTreeView* list) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QTreeView::customContextMenuRequested, this, [this, list](const QPoint& at) {
        UpdateCommands();
        QMenu menu;
        Actions& a = *actions_;
        menu.addActions({a.runSingle, a.gotoRule, a.chartTicker, a.chartList});
        menu.addSeparator();
        menu.addAction(a.newBackTest);
        // The report's own menu offers its test without the view's check mark.
        QAction* viewTest = menu.addAction(QStringLiteral("&View Backtest"), a.testView, &QAction::trigger);
        viewTest->setEnabled(a.testView->isEnabled());
        menu.addActions({a.insertReport, a.renameReport, a.deleteReport, a.exportReport});
        menu.exec(list->viewport()->mapToGlobal(at));
    });
    connect(list, &QTreeView::doubleClicked, this, [this] { ChartTicker(); });
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommands(); });
}

void CMainFrame::ShowDocument() {
    DetachViews();
    // The Summary's columns are as wide as their titles in the lists' font.
    document_.SetTextWidth([](std::string_view text) {
        return QFontMetrics(QApplication::font("QTreeView")).horizontalAdvance(ToQString(text));
    });
    reportTabs_->blockSignals(true);
    while (reportTabs_->count() > 0) {
        QWidget* page = reportTabs_->widget(0);
        reportTabs_->removeTab(0);
        if (page != code_) page->deleteLater();
    }
    if (!document_.IsCodeHidden()) reportTabs_->addTab(code_, QStringLiteral("Rule Library"));
    code_->setVisible(!document_.IsCodeHidden());
    for (ReportTab& tab : document_.Tabs()) reportTabs_->addTab(MakeReportList(tab), ToQString(tab.title));
    reportTabs_->blockSignals(false);
    UpdateCommands();
}

int CMainFrame::CurrentReportTab() const {
    const int index = reportTabs_->currentIndex();
    if (index < 0) return -1;
    // While a document is being replaced its tabs may not be shown yet: a tab it does not have is no report.
    const int tab = index - (document_.IsCodeHidden() ? 0 : 1);
    return tab >= 0 && static_cast<std::size_t>(tab) < document_.Tabs().size() ? tab : -1;
}

QTreeView* CMainFrame::CurrentList() const {
    if (testMode_) return testTabs_->currentWidget() == positions_ ? positions_ : nullptr;
    return CurrentReportTab() >= 0 ? qobject_cast<QTreeView*>(reportTabs_->currentWidget()) : nullptr;
}

Report* CMainFrame::CurrentReport() const {
    if (testMode_) return testTabs_->currentWidget() == positions_ ? const_cast<Report*>(&positionsReport_) : nullptr;
    const int tab = CurrentReportTab();
    if (tab < 0 || static_cast<std::size_t>(tab) >= document_.Tabs().size()) return nullptr;
    return const_cast<Report*>(&document_.Tabs()[static_cast<std::size_t>(tab)].report);
}

void CMainFrame::UpdateCommands() {
    EnableCommands();
    CheckSortCommands();
    if (!busy_) ShowLinePane();
    code_->setReadOnly(busy_);
    dateBox_->setEnabled(!busy_);
    dateSpin_->setEnabled(!busy_);
    QString title = ToQString(document_.Title());
    if (document_.IsModified()) title += QStringLiteral(" *");
    setWindowTitle(title + QStringLiteral(" - ") + Caption());
}

void CMainFrame::EnableCommands() {
    Actions& a = *actions_;
    const int tab = CurrentReportTab();
    const bool isReport =
        !testMode_ && tab >= 0 && document_.Tabs()[static_cast<std::size_t>(tab)].kind == TabKind::Report;
    const bool isList = CurrentReport() != nullptr;
    const bool hidden = document_.IsCodeHidden();
    const bool reports = document_.ReportCount() > 0;
    const QTreeView* list = CurrentList();
    const bool selection = list != nullptr && list->selectionModel()->hasSelection();
    const bool rows = isList && !CurrentReport()->Rows().empty();
    const bool editing = !testMode_ && !hidden && reportTabs_->currentWidget() == code_;
    const bool codeSelected = editing && code_->textCursor().hasSelection();
    const BackTestDefinition* test =
        isReport ? document_.FindTestByRule(document_.Tabs()[static_cast<std::size_t>(tab)].title) : nullptr;
    const std::pair<QAction*, bool> states[] = {
        {a.save, document_.IsModified()},
        {a.hide, reports && !hidden},
        {a.unhide, hidden},
        {a.undo, editing && code_->document()->isUndoAvailable()},
        {a.clear, codeSelected},
        {a.cut, codeSelected},
        {a.copy, codeSelected},
        {a.paste, editing},
        {a.builder, !hidden},
        {a.runAll, reports},
        {a.runSingle, isReport},
        {a.summary, reports},
        {a.cancel, busy_},
        {a.chartTicker, selection},
        {a.chartList, rows},
        {a.insertReport, !hidden && !testMode_},
        {a.deleteReport, !hidden && tab >= 0 && !testMode_},
        {a.renameReport, !hidden && isReport},
        {a.exportReport, isList},
        {a.newBackTest, isReport && test == nullptr},
        {a.newColumn, isReport && !hidden},
        {a.insertColumn, isReport && !hidden},
        {a.deleteColumn, isReport && !hidden && lastHeaderColumn_ > 0},
        {a.renameColumn, isReport && !hidden && lastHeaderColumn_ > 0},
        {a.columnProperties, isList && lastHeaderColumn_ >= 0},
        {a.gotoRule, isReport && !hidden},
        {a.testView, test != nullptr || testMode_},
        {a.reportView, testMode_},
        {a.editTest, currentTest_.has_value()},
        {a.deleteTest, currentTest_.has_value()},
        {a.runTest, currentTest_.has_value()},
    };
    for (const auto& [action, enabled] : states) action->setEnabled(enabled && (!busy_ || action == a.cancel));
    a.reportView->setChecked(!testMode_);
    a.testView->setChecked(testMode_);
}

void CMainFrame::CheckSortCommands() {
    Actions& a = *actions_;
    const Report* report = CurrentReport();
    const bool onColumn = report != nullptr && lastHeaderColumn_ >= 0;
    for (QAction* action : {a.primaryUp, a.primaryDown, a.secondaryUp, a.secondaryDown}) {
        action->setEnabled(onColumn && !busy_);
    }
    if (!onColumn) return;
    const auto is = [&](const std::optional<SortKey>& key, bool descending) {
        return key && key->column == static_cast<std::size_t>(lastHeaderColumn_) && key->descending == descending;
    };
    a.primaryUp->setChecked(is(report->Primary(), false));
    a.primaryDown->setChecked(is(report->Primary(), true));
    a.secondaryUp->setChecked(is(report->Secondary(), false));
    a.secondaryDown->setChecked(is(report->Secondary(), true));
}

void CMainFrame::ShowLinePane() {
    if (const Report* report = CurrentReport()) {
        linePane_->setText(QStringLiteral("Items: %1").arg(report->Rows().size()));
    } else if (!testMode_ && reportTabs_->currentWidget() == code_) {
        const QTextCursor cursor = code_->textCursor();
        linePane_->setText(
            QStringLiteral("Ln %1, Col %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
    } else {
        linePane_->clear();
    }
}

void CMainFrame::RememberFile(const platform::Path& path) {
    const std::string file = std::filesystem::absolute(path).lexically_normal().string();
    std::erase(recent_, file);
    recent_.insert(recent_.begin(), file);
    if (recent_.size() > static_cast<std::size_t>(kRecentFiles)) recent_.resize(kRecentFiles);
    ShowRecentFiles();
}

void CMainFrame::ShowRecentFiles() {
    for (QAction* action : recentActions_) {
        recentMenu_->removeAction(action);
        delete action;
    }
    recentActions_.clear();
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(ToQString(recent_[i])), this);
        const std::string file = recent_[i];
        connect(action, &QAction::triggered, this, [this, file] {
            if (MaySetAside()) OpenDocument(file);
        });
        recentMenu_->insertAction(recentSeparator_, action);
        recentActions_.push_back(action);
    }
}

void CMainFrame::NewDocument() {
    DetachViews();
    document_ = RuleDocument();
    code_->blockSignals(true);
    code_->clear();
    code_->blockSignals(false);
    dateBox_->SetDate(reports::db::DefaultReportDate());
    currentTest_.reset();
    SetTestMode(false);
    ShowDocument();
}

void CMainFrame::OpenDocument(const platform::Path& path) {
    std::string error;
    std::optional<RuleDocument> opened = RuleDocument::Open(path, error);
    if (!opened) {
        QMessageBox::warning(
            this, Caption(),
            QStringLiteral("%1 cannot be opened.\n%2").arg(ToQString(path.string()), ToQString(error)));
        if (document_.GetPath().empty() && document_.Tabs().empty()) NewDocument();
        return;
    }
    DetachViews();
    document_ = std::move(*opened);
    RememberFile(path);
    code_->blockSignals(true);
    code_->setPlainText(document_.IsCodeHidden() ? QString() : EditorTextOfCode(document_.Code()));
    code_->blockSignals(false);
    dateBox_->SetDate(document_.ReportDate().value_or(reports::db::DefaultReportDate()));
    currentTest_.reset();
    SetTestMode(false);
    (void)Compile();
    ShowDocument();
    if (reportTabs_->count() > 0) reportTabs_->setCurrentIndex(reportTabs_->count() - 1);
}

bool CMainFrame::SaveTo(const platform::Path& path) {
    if (!document_.IsCodeHidden()) SyncCode();
    document_.SetReportDate(ReportDate());
    const bool saved =
        document_.Save(path, rules_, tickers_, [this](const rules::CompileMessage& m) { CompileMessage(m); });
    if (!saved && rules_.RVMCompile(document_.Code(), {})) {
        QMessageBox::warning(this, Caption(), QStringLiteral("%1 could not be saved.").arg(ToQString(path.string())));
    }
    UpdateCommands();
    return saved;
}

bool CMainFrame::Save() {
    if (document_.GetPath().empty()) return SaveAs();
    return SaveTo(document_.GetPath());
}

bool CMainFrame::SaveAs() {
    // Code that does not compile cannot be saved: that is said before a name is asked for.
    if (!document_.IsCodeHidden()) SyncCode();
    if (!Compile()) return false;
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), ToQString(document_.Title()),
                                                QStringLiteral("Rulewright Files (*.rws)"));
    if (file.isEmpty()) return false;
    if (!file.contains(QLatin1Char('.'))) file += QStringLiteral(".rws");
    return SaveTo(ToStdString(file));
}

bool CMainFrame::MaySetAside() {
    if (busy_) return false;
    if (!document_.IsModified()) return true;
    const auto answer =
        QMessageBox::question(this, Caption(), QStringLiteral("Save changes to %1?").arg(ToQString(document_.Title())),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    return answer == QMessageBox::No || Save();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (busy_ || !MaySetAside()) {
        event->ignore();
        return;
    }
    SetTestMode(false);
    platform::IniFile settings(SettingsFile());
    (void)settings.Edit([&](platform::IniText& text) {
        text.Set(kSettings, "LastDoc", document_.GetPath().string());
        text.Set(kSettings, "PrnHilites", printChoices_.highlight ? "1" : "0");
        text.Set(kSettings, "PrnLgFonts", printChoices_.largeFonts ? "1" : "0");
        text.Set(kSettings, "PrnSelRpts", printChoices_.selectedOnly ? "1" : "0");
        text.Set(kSettings, "Font", SettingOfFont(code_->font()));
        text.Set(kSettings, "toolbars", saveState().toHex().toStdString());
        for (int i = 1; i <= kRecentFiles; ++i) {
            const auto index = static_cast<std::size_t>(i - 1);
            text.Set(kRecentSection, fmt::format("File{}", i), index < recent_.size() ? recent_[index] : std::string());
        }
    });
    event->accept();
}

void CMainFrame::BeginProgress(int total) {
    busy_ = true;
    cancel_ = false;
    progress_ = new QProgressBar;
    progress_->setRange(0, std::max(1, total));
    progress_->setMaximumWidth(width() / 3);
    statusBar()->addWidget(progress_);
    UpdateCommands();
}

RunHooks CMainFrame::ProgressHooks() {
    // The window stays alive during a run: events are handled before each ticker, Cancel among them.
    return {.cancelled =
                [this] {
                    QApplication::processEvents();
                    return cancel_;
                },
            .progress =
                [this](int done, int total) {
                    if (progress_ != nullptr && done % 10 == 0) {
                        progress_->setMaximum(total);
                        progress_->setValue(done);
                    }
                },
            .current = [this](const std::string& symbol) { linePane_->setText(ToQString(symbol)); }};
}

void CMainFrame::EndProgress() {
    statusBar()->removeWidget(progress_);
    delete progress_;
    progress_ = nullptr;
    busy_ = false;
    linePane_->clear();
    UpdateCommands();
}

void CMainFrame::RunReports(std::optional<std::size_t> only) {
    if (busy_) return;
    if (!document_.IsCodeHidden()) SyncCode();
    if (!Compile()) return;
    const int current = reportTabs_->currentIndex();
    BeginProgress(1);
    const RunHooks hooks = ProgressHooks();
    const RunOutcome outcome = document_.RunReports(rules_, only, ReportDate(), hooks);
    EndProgress();
    if (outcome == RunOutcome::NoMasterTable) {
        QMessageBox::warning(this, Caption(), QStringLiteral("The master table cannot be read: no report was run."));
    }
    cancel_ = outcome == RunOutcome::Cancelled;
    ShowDocument();
    reportTabs_->setCurrentIndex(current);
}

void CMainFrame::MakeSummary() {
    if (busy_) return;
    if (!document_.MakeSummary()) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate tab names not allowed"));
        return;
    }
    ShowDocument();
    reportTabs_->setCurrentIndex(reportTabs_->count() - 1);
}

void CMainFrame::InsertReport() {
    if (!document_.IsCodeHidden()) SyncCode();
    if (!Compile()) return;
    const std::optional<std::string> rule = PickRule(this, rules_);
    if (!rule) return;
    const std::size_t position = static_cast<std::size_t>(std::max(0, CurrentReportTab() + 1));
    if (!document_.InsertReport(*rule, position)) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate tab names not allowed"));
        return;
    }
    ShowDocument();
    reportTabs_->setCurrentIndex(static_cast<int>(position) + (document_.IsCodeHidden() ? 0 : 1));
}

void CMainFrame::RenameReport() {
    const int tab = CurrentReportTab();
    if (tab < 0 || !Compile()) return;
    const std::optional<std::string> rule = PickRule(this, rules_);
    if (!rule || *rule == document_.Tabs()[static_cast<std::size_t>(tab)].title) return;
    if (!document_.RenameTab(static_cast<std::size_t>(tab), *rule)) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate tab names not allowed"));
        return;
    }
    reportTabs_->setTabText(reportTabs_->currentIndex(), ToQString(*rule));
    UpdateCommands();
}

void CMainFrame::DeleteReport() {
    const int tab = CurrentReportTab();
    if (tab < 0) return;
    if (QMessageBox::question(this, QStringLiteral("Delete Report"), QStringLiteral("Are you sure?")) !=
        QMessageBox::Yes) {
        return;
    }
    const int index = reportTabs_->currentIndex();
    document_.RemoveTab(static_cast<std::size_t>(tab));
    ShowDocument();
    reportTabs_->setCurrentIndex(std::min(index, reportTabs_->count() - 1));
}

void CMainFrame::AddColumns(bool afterCurrent) {
    Report* report = CurrentReport();
    if (report == nullptr || !Compile()) return;
    if (report->Columns().size() >= kMostColumns - 1) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Max Columns Reached"));
        return;
    }
    const std::vector<ColumnItem> items = PickFields(this, rules_, false);
    if (items.empty()) return;
    const std::size_t position = afterCurrent && lastHeaderColumn_ >= 0
                                     ? static_cast<std::size_t>(lastHeaderColumn_) + 1
                                     : report->Columns().size();
    const QFontMetrics metrics(font());
    const std::size_t before = report->Columns().size();
    const ColumnsRefused refused = InsertItemColumns(
        *report, position, items, [&](std::string_view text) { return metrics.horizontalAdvance(ToQString(text)); });
    if (refused.duplicate) QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate column names not allowed"));
    if (refused.tooMany) QMessageBox::warning(this, Caption(), QStringLiteral("Too many columns"));
    if (report->Columns().size() == before) return;
    document_.SetModified();
    const int index = reportTabs_->currentIndex();
    ShowDocument();
    reportTabs_->setCurrentIndex(index);
}

void CMainFrame::RenameColumn() {
    Report* report = CurrentReport();
    if (report == nullptr || lastHeaderColumn_ <= 0 || !Compile()) return;
    const std::vector<ColumnItem> picked = PickFields(this, rules_, true);
    if (picked.empty()) return;
    const auto position = static_cast<std::size_t>(lastHeaderColumn_);
    ReportColumn column = report->Columns()[position];
    if (column.code == picked[0].code && column.name == picked[0].name) return;
    if (std::ranges::any_of(report->Columns(), [&](const ReportColumn& c) {
            return c.code == picked[0].code && c.name == picked[0].name;
        })) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate column names not allowed"));
        return;
    }
    column.code = picked[0].code;
    column.name = picked[0].name;
    column.alignment = (column.code & 0x0F) == kShowText ? 0 : 1;
    report->SetColumn(position, column);
    document_.SetModified();
    const int index = reportTabs_->currentIndex();
    ShowDocument();
    reportTabs_->setCurrentIndex(index);
}

void CMainFrame::DeleteColumn() {
    Report* report = CurrentReport();
    if (report == nullptr || lastHeaderColumn_ <= 0) return;
    if (QMessageBox::question(this, QStringLiteral("Delete Column"), QStringLiteral("Are you sure?")) !=
        QMessageBox::Yes) {
        return;
    }
    report->RemoveColumn(static_cast<std::size_t>(lastHeaderColumn_));
    document_.SetModified();
    const int index = reportTabs_->currentIndex();
    ShowDocument();
    reportTabs_->setCurrentIndex(index);
}

void CMainFrame::ColumnProperties() {
    Report* report = CurrentReport();
    if (report == nullptr || lastHeaderColumn_ < 0) return;
    const auto position = static_cast<std::size_t>(lastHeaderColumn_);
    ReportColumn column = report->Columns()[position];
    const ColumnChoice now{.width = column.width,
                           .decimals = column.format & column_format::kDecimals,
                           .fraction = (column.format & column_format::kFraction) != 0};
    const std::optional<ColumnChoice> chosen = EditColumn(this, now, (column.code & 0x0F) == kShowDecimals);
    if (!chosen) return;
    if (chosen->decimals != now.decimals || chosen->fraction != now.fraction) {
        column.format = static_cast<std::uint8_t>(chosen->decimals | (chosen->fraction ? column_format::kFraction : 0));
    }
    column.width = chosen->width;
    report->SetColumn(position, column);
    if (report != &positionsReport_) document_.SetModified();
    if (QTreeView* list = CurrentList()) {
        list->header()->resizeSection(lastHeaderColumn_, column.width);
        static_cast<ReportModel*>(list->model())->Refresh();
    }
    UpdateCommands();
}

void CMainFrame::SortBy(int column, std::optional<bool> descending, bool secondary) {
    Report* report = CurrentReport();
    QTreeView* list = CurrentList();
    if (report == nullptr || list == nullptr || column < 0) return;
    const SortKey key{static_cast<std::size_t>(column), descending.value_or(false)};
    if (secondary) {
        report->SetSort(report->Primary(), key);
    } else {
        report->SetSort(key);
    }
    report->SortRows();
    if (report != &positionsReport_) document_.SetModified();
    static_cast<ReportModel*>(list->model())->Refresh();
    UpdateCommands();
}

void CMainFrame::Export() {
    Report* report = CurrentReport();
    if (report == nullptr) return;
    const QString name = testMode_ ? ToQString(currentTest_ ? currentTest_->testName : std::string())
                                   : reportTabs_->tabText(reportTabs_->currentIndex());
    QString filter;
    QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export To"), name,
        QStringLiteral("Comma Delimited (*.csv);;Space Delimited (*.prn);;Tab Delimited (*.txt)"), &filter);
    if (file.isEmpty()) return;
    platform::Path path = ToStdString(file);
    if (!path.has_extension()) {
        path += filter.startsWith(QStringLiteral("Comma"))   ? ".CSV"
                : filter.startsWith(QStringLiteral("Space")) ? ".PRN"
                                                             : ".TXT";
    }
    const std::optional<ExportFormat> format = ExportFormatOf(path);
    if (!format) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Invalid export format specified"));
        return;
    }
    if (!ExportReport(*report, path, *format)) {
        QMessageBox::warning(
            this, Caption(),
            QStringLiteral("%1 could not be written; nothing was exported.").arg(ToQString(path.string())));
    }
}

void CMainFrame::ChartTicker() {
    Report* report = CurrentReport();
    QTreeView* list = CurrentList();
    if (report == nullptr || list == nullptr) return;
    QModelIndexList rows = list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::string> symbols;
    for (const QModelIndex& row : rows) symbols.push_back(report->Rows()[static_cast<std::size_t>(row.row())].symbol);
    const std::string tickers = reports::viewer::ChartTickerText(symbols);
    if (tickers.empty()) return;
    if (!shared::StartOrActivateThenPost(kChartProgram, platform::QORMSG_SHOWTICKER, tickers)) {
        shared::ReportNotStarted(*this, kChartProgram);
        return;
    }
    // A position is charted from the day it was entered.
    if (report == &positionsReport_ && list->currentIndex().isValid()) {
        const std::string day = report->CellText(static_cast<std::size_t>(list->currentIndex().row()), 2);
        if (day.size() == 8) platform::PostQORMessage(platform::QORMSG_SETDATE, day);
    }
}

void CMainFrame::ChartList() {
    Report* report = CurrentReport();
    QTreeView* list = CurrentList();
    if (report == nullptr || list == nullptr || report->Rows().empty()) return;
    const int selected = static_cast<int>(list->selectionModel()->selectedRows().size());
    const std::optional<ChartListChoice> choice = AskChartList(this, selected < 2);
    if (!choice) return;
    std::vector<std::string> symbols;
    for (std::size_t row = 0; row < report->Rows().size(); ++row) {
        if (choice->all || list->selectionModel()->isRowSelected(static_cast<int>(row), {})) {
            symbols.push_back(report->Rows()[row].symbol);
        }
    }
    const reports::viewer::ListTickers taken = reports::viewer::TakeListTickers(symbols, 0);
    const std::vector<std::string>& tickers = taken.tickers;
    if (!marketdb::WriteTickerList(choice->name, tickers)) {
        QMessageBox::warning(this, Caption(),
                             QStringLiteral("The list, %1, could not be written.").arg(ToQString(choice->name)));
        return;
    }
    if (tickers.empty()) return;
    if (!shared::StartOrActivateThenPost(kChartProgram, platform::QORMSG_EXPLORELIST, choice->name)) {
        shared::ReportNotStarted(*this, kChartProgram);
        return;
    }
    platform::PostQORMessage(platform::QORMSG_SHOWTICKER, taken.first);
}

void CMainFrame::Print(bool preview) {
    if (!document_.IsCodeHidden()) SyncCode();
    const ReportPages::Options options{.highlightRows = printChoices_.highlight,
                                       .largeFonts = printChoices_.largeFonts};
    // A back test prints the report shown; the reports print all together unless asked to print only the one shown.
    std::vector<ReportPages::Printed> test;
    if (testMode_ && currentTest_) {
        test.push_back({.name = currentTest_->testName, .report = &positionsReport_});
    }
    std::optional<int> only;
    if (printChoices_.selectedOnly) only = CurrentReportTab();
    ReportPages pages = testMode_ ? ReportPages(document_.Title(), marketdb::bdate2str(ReportDate()), options, test)
                                  : ReportPages(document_, marketdb::bdate2str(ReportDate()), options, only);
    if (preview) {
        QPrintPreviewDialog dialog(&shared::ProgramPrinter(), this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* printer) {
            shared::PrintJob job(document_.Title());
            (void)job.PaintPreview(*printer, pages);
        });
        dialog.exec();
        return;
    }
    const shared::PrintOutcome outcome = shared::PrintWithDialog(this, document_.Title(), pages);
    if (outcome.result == shared::PrintResult::Failed) {
        QMessageBox::warning(this, Caption(), ToQString(outcome.error));
    }
}

void CMainFrame::HideCode() {
    SyncCode();
    if (!Compile()) return;
    const std::optional<std::string> password = AskPassword(this, true);
    if (!password) return;
    document_.HideCode(*password);
    code_->blockSignals(true);
    code_->clear();
    code_->blockSignals(false);
    ShowDocument();
}

void CMainFrame::UnhideCode() {
    const std::optional<std::string> password = AskPassword(this, false);
    if (!password) return;
    if (!document_.UnhideCode(*password)) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Incorrect Password"));
        return;
    }
    code_->blockSignals(true);
    code_->setPlainText(EditorTextOfCode(document_.Code()));
    code_->blockSignals(false);
    ShowDocument();
    reportTabs_->setCurrentIndex(0);
}

void CMainFrame::EditProperties() {
    if (const std::optional<TickerUniverse> chosen = EditUniverse(this, document_.Universe())) {
        document_.SetUniverse(*chosen);
        UpdateCommands();
    }
}

void CMainFrame::SetTestMode(bool test) {
    testMode_ = test;
    reportTabs_->setVisible(!test);
    testTabs_->setVisible(test);
    codeBar_->setVisible(!test);
    reportBar_->setVisible(!test);
    testBar_->setVisible(test);
    for (QMenu* menu : reportMenus_) menu->menuAction()->setVisible(!test);
    testMenu_->menuAction()->setVisible(test);
    actions_->hide->setVisible(!test);
    actions_->unhide->setVisible(!test);
    UpdateCommands();
}

void CMainFrame::NewBackTest() {
    const int tab = CurrentReportTab();
    if (tab < 0 || !Compile()) return;
    // A test's range ends on the default report date, whatever date the reports were run for.
    const marketdb::BusinessDay lastDay = reports::db::DefaultReportDate();
    BackTestDefinition test = document_.NewTestFor(document_.Tabs()[static_cast<std::size_t>(tab)].title, lastDay);
    if (!EditBackTest(this, test, true, rules_, lastDay)) return;
    document_.AddTest(test);
    ShowTest(*document_.FindTestByRule(test.entryRule));
}

void CMainFrame::ShowTest(const BackTestDefinition& test) {
    currentTest_ = test;
    BackTestEngine engine(tickers_);
    testSummary_->clearContents();
    testSummary_->setItem(
        1, 0,
        new QTableWidgetItem(
            QStringLiteral("%1 has no results yet: Run it from the Test menu.").arg(ToQString(test.testName))));
    positionsReport_ = PositionsReport(test.index);
    if (engine.Open(test, BackTestEngine::Mode::Read) == BackTestEngine::OpenResult::Opened) {
        const std::vector<SummaryLine> lines = SummaryLines(engine.Header());
        for (std::size_t row = 0; row < lines.size(); ++row) {
            for (std::size_t column = 0; column < 5; ++column) {
                auto* item = new QTableWidgetItem(ToQString(lines[row][column]));
                if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                testSummary_->setItem(static_cast<int>(row), static_cast<int>(column), item);
            }
        }
        positionsReport_ = PositionsReport(engine.Header().index);
        engine.Rewind();
        while (const std::optional<TestPosition> position = engine.ReadPosition()) {
            AddPositionRow(positionsReport_, *position);
        }
        positionsReport_.SortRows();
    }
    testSummary_->resizeColumnsToContents();
    positionsModel_->SetReport(&positionsReport_);
    for (std::size_t c = 0; c < positionsReport_.Columns().size(); ++c) {
        positions_->header()->resizeSection(static_cast<int>(c), positionsReport_.Columns()[c].width);
    }
    if (Compile()) SetTestMode(true);
}

void CMainFrame::EditTest() {
    if (!currentTest_ || !Compile()) return;
    const BackTestDefinition* stored = document_.FindTestByRule(currentTest_->entryRule);
    if (stored == nullptr) return;
    BackTestDefinition test = *stored;
    if (!EditBackTest(this, test, false, rules_, reports::db::DefaultReportDate())) return;
    document_.ReplaceTest(test);
    currentTest_ = test;
    UpdateCommands();
}

void CMainFrame::RunTest() {
    if (!currentTest_ || busy_) return;
    const BackTestDefinition* stored = document_.FindTestByRule(currentTest_->entryRule);
    if (stored == nullptr || !Compile()) return;
    BackTestDefinition test = *stored;
    if (!EditBackTest(this, test, false, rules_, reports::db::DefaultReportDate())) return;
    document_.ReplaceTest(test);
    BeginProgress(1);
    const RunHooks hooks = ProgressHooks();
    const RunOutcome outcome = RunBackTest(document_.Universe(), rules_, tickers_, test, hooks);
    EndProgress();
    if (outcome == RunOutcome::Failed || outcome == RunOutcome::NoMasterTable) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Error occured running test"));
    }
    ShowTest(test);
}

void CMainFrame::DeleteTest() {
    if (!currentTest_) return;
    const std::string name = currentTest_->testName;
    currentTest_.reset();
    SetTestMode(false);
    document_.DeleteTest(name);
    UpdateCommands();
}

}  // namespace tickvane::rules::app
