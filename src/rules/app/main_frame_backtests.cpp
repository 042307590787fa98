/*
 * Switches the window between report view and test view, and creates, shows, edits, runs and
 * deletes back tests. The definitions live in document_, while currentTest_ is a copy of the one
 * on show, so editing and running look the stored definition up again by its entry rule. The
 * dialog works on a local copy that goes back into the document only when it is accepted. Results
 * are read by ShowTest through a BackTestEngine, which is why a run ends by calling it.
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
#include "shared/shell/program_requests.h"

// rulewright's main window: the back tests.
namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

void CMainFrame::SetTestMode(bool test) {
    testMode_ = test;
    reportTabs_->setVisible(!test);
    testTabs_->setVisible(test);
    codeBar_->setVisible(!test);
    reportBar_->setVisible(!test);
    testBar_->setVisible(test);
    // A menu's entry in the menu bar is its menuAction; showing the QMenu itself would pop it up
    // as a window.
    for (QMenu* menu : reportMenus_) menu->menuAction()->setVisible(!test);
    testMenu_->menuAction()->setVisible(test);
    actions_->hide->setVisible(!test);
    actions_->unhide->setVisible(!test);
    UpdateCommands();
}

void CMainFrame::NewBackTest() {
    const int tab = CurrentReportTab();
    // A test starts from a report, so the code tab, which gives -1, is refused, as are rules that
    // do not compile.
    if (tab < 0 || !Compile()) return;
    // A test's range ends on the default report date, whatever date the reports were run for.
    const marketdb::BusinessDay lastDay = reports::db::DefaultReportDate();
    BackTestDefinition test = document_.NewTestFor(document_.Tabs()[static_cast<std::size_t>(tab)].title, lastDay);
    if (!EditBackTest(this, test, true, rules_, lastDay)) return;
    document_.AddTest(test);
    // Dereferenced without a check, since AddTest has just put a test with this entry rule into
    // the document.
    ShowTest(*document_.FindTestByRule(test.entryRule));
}

void CMainFrame::ShowTest(const BackTestDefinition& test) {
    // Kept as a copy, because the argument may refer to a definition inside document_, which later
    // edits can replace or remove.
    currentTest_ = test;
    BackTestEngine engine(tickers_);
    testSummary_->clearContents();
    testSummary_->setItem(
        1, 0,
        new QTableWidgetItem(
            QStringLiteral("%1 has no results yet: Run it from the Test menu.").arg(ToQString(test.testName))));
    // Without results the list still gets its columns, here from the test's own index.
    positionsReport_ = PositionsReport(test.index);
    if (engine.Open(test, BackTestEngine::Mode::Read) == BackTestEngine::OpenResult::Opened) {
        const std::vector<SummaryLine> lines = SummaryLines(engine.Header());
        for (std::size_t row = 0; row < lines.size(); ++row) {
            for (std::size_t column = 0; column < 5; ++column) {
                auto* item = new QTableWidgetItem(ToQString(lines[row][column]));
                // Column 0 holds the labels and stays left-aligned; the other four are set flush
                // right.
                if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                testSummary_->setItem(static_cast<int>(row), static_cast<int>(column), item);
            }
        }
        // The index now comes from the header stored with the results, because the definition may
        // have been edited since they were made.
        positionsReport_ = PositionsReport(engine.Header().index);
        engine.Rewind();
        while (const std::optional<TestPosition> position = engine.ReadPosition()) {
            AddPositionRow(positionsReport_, *position);
        }
        positionsReport_.SortRows();
    }
    testSummary_->resizeColumnsToContents();
    // The report was refilled at the same address, so the model is given it again. This precedes
    // the widths, which need the new columns to exist.
    positionsModel_->SetReport(&positionsReport_);
    for (std::size_t c = 0; c < positionsReport_.Columns().size(); ++c) {
        positions_->header()->resizeSection(static_cast<int>(c), positionsReport_.Columns()[c].width);
    }
    // Rules that do not compile keep the window from changing to test view.
    if (Compile()) SetTestMode(true);
}

void CMainFrame::EditTest() {
    if (!currentTest_ || !Compile()) return;
    const BackTestDefinition* stored = document_.FindTestByRule(currentTest_->entryRule);
    if (stored == nullptr) return;
    BackTestDefinition test = *stored;
    if (!EditBackTest(this, test, false, rules_, reports::db::DefaultReportDate())) return;
    // Only the definition changes; the results on show stay until the test is run.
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
    // Stored before the run, so the edited settings are kept even if the run then fails.
    document_.ReplaceTest(test);
    BeginProgress(1);
    const RunHooks hooks = ProgressHooks();
    const RunOutcome outcome = RunBackTest(document_.Universe(), rules_, tickers_, test, hooks);
    // Progress ends before any message box, so the window is no longer in its running state while
    // the box waits.
    EndProgress();
    if (outcome == RunOutcome::Failed || outcome == RunOutcome::NoMasterTable) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Error occured running test"));
    }
    // Reached after a failed run too: it shows whatever results can be opened, or the line saying
    // there are none.
    ShowTest(test);
}

void CMainFrame::DeleteTest() {
    if (!currentTest_) return;
    // Copied first, since the reset destroys the text that DeleteTest needs.
    const std::string name = currentTest_->testName;
    currentTest_.reset();
    SetTestMode(false);
    document_.DeleteTest(name);
    UpdateCommands();
}

}  // namespace tickvane::rules::app
