/*
 * Creates the window's commands as QAction objects, keeps their pointers in one Actions struct and
 * places the same objects in the menus and toolbars. BuildActions has to run before BuildMenus and
 * BuildToolBars, because those two add the pointers it fills. A lambda behind a command either
 * hands over to a method of the window or does a short task itself on the editor, the document or
 * the tabs. Where a menu entry and a button share one action, a change to its enabled, checked or
 * visible state shows in both. The toolbar code also creates the date box that supplies the date
 * of a report run.
 */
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
#include "rules/app/main_frame.h"
#include "rules/app/main_frame_parts.h"
#include "rules/app/report_model.h"
#include "rules/app/report_pages.h"
#include "rules/app/rule_tools.h"
#include "rules/model/backtest_engine.h"
#include "rules/model/backtest_summary.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/print_job.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/program_requests.h"

// rulewright's main window: the commands, the menus and the toolbars.
namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

namespace {

// A command with its menu text and the tip that its button and the status bar show.
template <typename Slot>
QAction* MakeAction(QMainWindow* window, const char* text, const char* tip, Slot slot, QKeySequence key = {}) {
    // The window is the action's parent and so deletes it. It is also the context of the
    // connection below, which ends with the window, so a slot may capture the window's this
    // pointer.
    auto* action = new QAction(ToQString(text), window);
    action->setStatusTip(ToQString(tip));
    action->setToolTip(ToQString(tip));
    // A key left out, or a standard key that the platform does not bind, arrives here empty and
    // the action gets no shortcut.
    if (!key.isEmpty()) action->setShortcut(key);
    // The triggered signal carries the checked state as a bool. Qt lets a slot without parameters
    // ignore it; the status bar command is the one that takes it.
    QObject::connect(action, &QAction::triggered, window, slot);
    return action;
}

}  // namespace

// The icons come last because SetActionIcons dereferences actions from several of the groups built
// before it.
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
            // The question comes first: a false answer from MaySetAside ends the command before
            // NewDocument is reached.
            if (MaySetAside()) NewDocument();
        },
        QKeySequence::New);
    a.open = MakeAction(
        this, "&Open...", "Open a rule document",
        [this] {
            // Asked before the file dialog opens, so a refusal does not first make the user pick a
            // file.
            if (!MaySetAside()) return;
            const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), {},
                                                              QStringLiteral("Rulewright Files (*.rws *.RWS)"));
            // A cancelled dialog returns an empty name, and the current document then stays open.
            if (!file.isEmpty()) OpenDocument(ToStdString(file));
        },
        QKeySequence::Open);
    // The result of Save matters to a caller that has a next step. The command has none, so it
    // drops the result, as Save As does.
    a.save = MakeAction(
        this, "&Save", "Save the rule document", [this] { (void)Save(); }, QKeySequence::Save);
    a.saveAs = MakeAction(this, "Save &As...", "Save the rule document under a new name", [this] { (void)SaveAs(); });
    a.print = MakeAction(
        this, "&Print...", "Print the reports", [this] { Print(false); }, QKeySequence::Print);
    // Printing and previewing share Print; the flag alone tells it which of the two to do.
    a.preview = MakeAction(this, "Print Pre&view", "Show the printed pages", [this] { Print(true); });
    a.printSetup = MakeAction(this, "P&rint Setup...", "Choose how reports print", [this] {
        // An empty result leaves the earlier print choices in force. New ones are held in
        // printChoices_ for later printing.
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
    // Replaces the shortcut list as a whole, so both keys have to be named here. Cut, copy and
    // paste below also give their two keys in one list.
    a.undo->setShortcuts({QKeySequence::Undo, QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    // textCursor returns a copy of the editor's cursor, but removing text through the copy still
    // edits the shared document. Unlike Cut, this leaves the clipboard alone, and with no
    // selection it does nothing.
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
        // HideCode empties the editor, so while the code is hidden there is no text for the
        // builder to work on.
        if (document_.IsCodeHidden()) return;
        // The builder receives rules_, so the text on the screen is first stored and compiled into
        // it. The compile gets an empty message handler and its result is dropped: an error in the
        // code neither shows a box nor keeps the builder from opening.
        SyncCode();
        (void)document_.Compile(rules_, {});
        // The selected text is the builder's starting point. An empty result leaves the editor as
        // it was.
        const std::optional<QString> built = BuildRuleText(this, rules_, code_->textCursor().selectedText());
        if (!built) return;
        reportTabs_->setCurrentIndex(0);
        // insertText replaces the selection, so the built text takes the place of the text the
        // builder started from. With no selection it goes in at the cursor.
        code_->textCursor().insertText(*built);
        code_->setFocus();
    });
    a.browser = MakeAction(this, "&Browser...", "Evaluate a rule, field or function for a ticker", [this] {
        // While the code is hidden the editor is empty, and syncing would overwrite the document's
        // code with that empty text. The compile then works from the code the document already
        // holds.
        if (!document_.IsCodeHidden()) SyncCode();
        if (!Compile()) return;
        // The default date is fetched while browserDate_ is still unset. After that the member
        // keeps its date from one use of the browser to the next.
        if (browserDate_ == marketdb::kNoDate) browserDate_ = reports::db::DefaultReportDate();
        Browse(this, rules_, browserTicker_, browserDate_);
    });
    a.font = MakeAction(this, "&Font...", "Choose the Rule Library's font", [this] {
        bool chosen = false;
        // A cancelled dialog hands back the font it was given, so the flag, not the returned font,
        // tells whether the user chose one.
        const QFont font = QFontDialog::getFont(&chosen, code_->font(), this);
        if (chosen) code_->setFont(font);
    });
}

void CMainFrame::BuildReportActions() {
    Actions& a = *actions_;
    // An empty optional stands for all reports; Run Single passes the index of one tab instead.
    a.runAll = MakeAction(this, "Run &All", "Run all reports", [this] { RunReports(std::nullopt); });
    a.runSingle = MakeAction(this, "Run &Single", "Run this report", [this] {
        const int tab = CurrentReportTab();
        // The sign is tested before the cast, because a negative tab number turned into size_t
        // would become a huge index.
        if (tab >= 0) RunReports(static_cast<std::size_t>(tab));
    });
    // Sets a flag and stops nothing by itself. The run sees it when it next calls the cancelled
    // hook, and that hook also handles the pending events through which this command can fire
    // during a run.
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
        // The line is looked up in rules_, so the compile has to succeed before the lookup.
        if (tab < 0 || !Compile()) return;
        // A report tab's title is the name of its rule, which makes it the key for the lookup. A
        // result of zero or less gives no line to show and ends the command.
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
    // The four sort commands read lastHeaderColumn_ when they are triggered, not when they are
    // built, so they act on the column it names at that moment. The first flag asks for descending
    // order, the second for the secondary key.
    a.primaryUp = MakeAction(this, "Primary Ascending", "Sort by this column",
                             [this] { SortBy(lastHeaderColumn_, false, false); });
    a.primaryDown = MakeAction(this, "Primary Descending", "Sort by this column",
                               [this] { SortBy(lastHeaderColumn_, true, false); });
    a.secondaryUp = MakeAction(this, "Secondary Ascending", "Then by this column",
                               [this] { SortBy(lastHeaderColumn_, false, true); });
    a.secondaryDown = MakeAction(this, "Secondary Descending", "Then by this column",
                                 [this] { SortBy(lastHeaderColumn_, true, true); });
    // Checkable, so that these commands can carry a mark. Qt flips the mark by itself on a click,
    // before the slot runs.
    for (QAction* action : {a.primaryUp, a.primaryDown, a.secondaryUp, a.secondaryDown}) action->setCheckable(true);
}

void CMainFrame::BuildViewAndTestActions() {
    Actions& a = *actions_;
    // The slot gets the state after the click: a click that removes the mark passes false and
    // hides the bar.
    a.statusBar = MakeAction(this, "&Status Bar", "Show or hide the status bar",
                             [this](bool shown) { statusBar()->setVisible(shown); });
    a.statusBar->setCheckable(true);
    // setChecked emits toggled but not triggered, so this sets the starting mark without running
    // the slot.
    a.statusBar->setChecked(true);
    a.reportView = MakeAction(this, "&Report View", "Show the reports", [this] { SetTestMode(false); });
    a.testView = MakeAction(this, "&Test View", "Show the back test of this report", [this] {
        const int tab = CurrentReportTab();
        if (tab < 0) return;
        // A test belongs to a report through the rule name in the tab's title. If the document has
        // no test for that rule, the view stays as it is.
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
    // These pictures come from the widget style and follow the look of the platform. The commands
    // at the end of the method take the program's own pictures by name.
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
    a.undo->setIcon(shared::ProgramIcon("undo"));
    a.cut->setIcon(shared::ProgramIcon("cut"));
    a.copy->setIcon(shared::ProgramIcon("copy"));
    a.paste->setIcon(shared::ProgramIcon("paste"));
    a.print->setIcon(shared::ProgramIcon("print"));
    a.chartTicker->setIcon(shared::ProgramIcon("chart-ticker"));
    a.quickLaunch->setIcon(shared::ProgramIcon("chart-quick-launch"));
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
    // The separator and the menu are kept in members so that this place in the File menu can be
    // found again after it is built. QMenu by default draws adjoining separators as one, so the
    // three in a row here look like a single line.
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
    // Export is the same action as in the Report menu, so its state is shared by both menus.
    testMenu_->addActions({a.editTest, a.deleteTest, a.exportReport});
    testMenu_->addSeparator();
    testMenu_->addAction(a.runTest);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addActions({a.statusBar, a.browser});
    view->addSeparator();
    view->addActions({a.reportView, a.testView});
    // Collects the Edit and Report menus in one member so that they can be handled together; the
    // Test menu has its own.
    reportMenus_ = {edit, report};
    // The entry in the menu bar belongs to the menu's action, so it is hidden through that; hiding
    // the QMenu would merely close its popup. Together with the hidden Test toolbar, this starts
    // the window in the report view.
    testMenu_->menuAction()->setVisible(false);
}

void CMainFrame::BuildToolBars() {
    Actions& a = *actions_;
    QToolBar* main = addToolBar(QStringLiteral("Main"));
    // QMainWindow recognizes a toolbar by its object name when it saves and restores the layout.
    // The names must therefore stay distinct, and a changed name no longer matches a saved layout.
    main->setObjectName(QStringLiteral("Main"));
    main->addActions({a.reportView, a.testView});
    main->addSeparator();
    main->addActions({a.newDoc, a.open, a.save, a.print, a.properties, a.browser});
    codeBar_ = addToolBar(QStringLiteral("Code"));
    codeBar_->setObjectName(QStringLiteral("Code"));
    codeBar_->addActions({a.cut, a.copy, a.paste, a.undo, a.builder});
    reportBar_ = addToolBar(QStringLiteral("Report"));
    reportBar_->setObjectName(QStringLiteral("Report"));
    // Top and bottom are the horizontal areas, which suit the row of date box and arrows that this
    // bar holds.
    reportBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    reportBar_->addActions({a.insertReport, a.deleteReport, a.gotoRule});
    reportBar_->addSeparator();
    // Widgets line up in the order they are added, which puts the date just before the run
    // commands. The call also creates dateBox_, which ReportDate dereferences, so the toolbars
    // must exist before a report is run.
    AddDateBox(*reportBar_);
    reportBar_->addSeparator();
    reportBar_->addActions({a.runAll, a.runSingle, a.summary});
    reportBar_->addSeparator();
    reportBar_->addAction(a.cancel);
    reportBar_->addSeparator();
    reportBar_->addActions({a.chartTicker, a.chartList, a.quickLaunch});
    testBar_ = addToolBar(QStringLiteral("Test"));
    testBar_->setObjectName(QStringLiteral("Test"));
    // Cancel sits on this bar as well as on the Report bar; both buttons are one action and set
    // the same flag.
    testBar_->addActions({a.runTest, a.cancel});
    testBar_->addSeparator();
    testBar_->addActions({a.chartTicker, a.chartList, a.quickLaunch});
    testBar_->hide();
}

// Pairs the date box with a spin box used for its arrows. The spin box's value is no date but a
// running position, and the distance from spinPosition_ to the new value is the number of days to
// move. The toolbar takes ownership of both widgets.
void CMainFrame::AddDateBox(QToolBar& bar) {
    dateBox_ = new shared::CFmtDateEdit;
    dateBox_->setMaximumWidth(110);
    dateBox_->setToolTip(QStringLiteral("The report date"));
    bar.addWidget(dateBox_);
    // A step of the arrows moves the report date by a business day.
    dateSpin_ = new QSpinBox;
    // The range reaches both ways from the starting value 0, so the arrows can step back as well
    // as forward.
    dateSpin_->setRange(-32767, 32767);
    dateSpin_->setFixedWidth(20);
    dateSpin_->setToolTip(QStringLiteral("The business day before or after"));
    connect(dateSpin_, &QSpinBox::valueChanged, this, [this](int value) {
        // The date is read afresh at each step, so a date typed in between is the one that moves.
        const marketdb::BusinessDay day = dateBox_->GetDate();
        if (day == marketdb::kNoDate) return;
        // With day number 10000, a position of 4 and a new value of 5, the result is 10001. The
        // sum is formed as int and clamped before the cast, so it fits 16 bits: one step up from
        // 32767 stays at 32767.
        const int moved = std::clamp(day.Number() + (value - spinPosition_), -32767, 32767);
        dateBox_->SetDate(marketdb::BusinessDay(static_cast<std::int16_t>(moved)));
        spinPosition_ = value;
    });
    bar.addWidget(dateSpin_);
}

}  // namespace tickvane::rules::app
