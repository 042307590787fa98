#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QPrinter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "marketdb/lists/user_list.h"
#include "platform/programs.h"
#include "report_home.h"
#include "reports/db/catalogue.h"
#include "reports/db/date_recordsets.h"
#include "reports/viewer/lectern_doc.h"
#include "reports/viewer/main_frame.h"
#include "reports/viewer/rpt_list_view.h"
#include "reports/viewer/rpt_property_sheet.h"
#include "reports/viewer/rpt_tree_view.h"
#include "shared/shell/print_dialogs.h"
#include "support/child_process.h"

namespace tickvane::reports::viewer {
namespace {

// The report most tests use. It has two lists, the upper for stocks that rose and the lower for
// those that fell.
constexpr int kShortPriceChange = 29;

// Accepts, or rejects, the next modal dialog or box once it shows.
void AnswerNextDialog(bool accept = true) {
    // The flag is captured by value because this function has long returned when the timer fires.
    // Set it before the call that opens the dialog; that call runs the event loop in which the
    // timer fires.
    QTimer::singleShot(0, [accept] {
        // A message box is a QDialog too, so both are answered here. While none is up, the timer
        // is set again.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            accept ? dialog->accept() : dialog->reject();
        } else {
            AnswerNextDialog(accept);
        }
    });
}

void AcceptNextDialog() {
    AnswerNextDialog(true);
}

// A home with its report databases, the stand-ins for the programs that the viewer starts, and the window.
class ViewerWindow : public ::testing::Test {
protected:
    // The members are built before this body runs, so the window already exists when the program
    // directory is set. It has to be set before a test makes the viewer start a program.
    ViewerWindow() {
        const std::filesystem::path programs = home_.Outside() / "programs";
        std::filesystem::create_directories(programs);
        for (const char* name : {"gazette", "plotwise"}) {
            const std::filesystem::path built(test::ProgramPath("lectern"));
            std::filesystem::create_symlink(built.parent_path().parent_path() / "tests" / "viewer_stand_in",
                                            programs / name);
        }
        platform::SetProgramDirectory(programs);
    }

    ~ViewerWindow() override { (void)platform::KillApplication("plotwise"); }

    [[nodiscard]] std::string Record() const { return test::ReadFile(record_); }

    // The item of a report, or of one of its lists.
    QTreeWidgetItem* Item(int code, int list = 0) {
        // The tree has the levels root, folder, report and list. Lists count from 1, and 0 means
        // the report itself. The result is null if no report has this code. Refresh() refills the
        // tree, so look items up again after it instead of keeping the pointers.
        QTreeWidgetItem* root = frame_->Tree().topLevelItem(0);
        for (int f = 0; f < root->childCount(); ++f) {
            QTreeWidgetItem* folder = root->child(f);
            for (int r = 0; r < folder->childCount(); ++r) {
                QTreeWidgetItem* report = folder->child(r);
                if (CRptTreeView::ItemData(report) != code) continue;
                return list == 0 ? report : report->child(list - 1);
            }
        }
        return nullptr;
    }

    void Select(QTreeWidgetItem* item) {
        // A failed ASSERT leaves just this helper; the test is marked as failed but goes on after
        // the call.
        ASSERT_NE(item, nullptr);
        frame_->Tree().setCurrentItem(item);
    }

    // Stocks that fell, in the lower list of the short price change, and one that rose.
    void AddStocks(int count) {
        // The rows need a recorded run for their date, 31 December 2014, so the run comes first.
        db::CRptDateSet dates;
        ASSERT_EQ(dates.RecordRun(platform::Show::No, false, "S", marketdb::dmy_to_j(31, 12, 2014), false, true),
                  db::Status::Ok);
        std::string sql =
            "INSERT INTO StockRpts (Date, StockID, Format, TS, DTS, PrChgST, MaxST, Description) VALUES "
            "('2014-12-31', 'RISE', '110.00', 1, 0, 10, 'U', 'Riser')";
        for (int i = 0; i < count; ++i) {
            // The changes run from -10 to -16 and then repeat, so many stocks tie. The three
            // digits keep one ticker from being part of another, which the text searches in the
            // print tests rely on.
            sql += fmt::format(", ('2014-12-31', 'F{:03d}', '90.00', -1, 0, {}, 'U', 'Faller')", i, -10 - i % 7);
        }
        home_.Run(db::ReportFile::Daily, sql);
    }

    // The order counts: the home comes first, then the record's path is put into the environment
    // that the started programs inherit, and the window comes last. On destruction the window goes
    // first, while its home still exists.
    db::ReportHome home_;
    test::ScopedEnvironment record_env_{"STAND_IN_RECORD", (home_.Outside() / "record.txt").string()};
    std::filesystem::path record_ = home_.Outside() / "record.txt";
    std::unique_ptr<CMainFrame> frame_ = std::make_unique<CMainFrame>();
};

TEST_F(ViewerWindow, AFreshHomeShowsEveryReportWithItsColumnsAndNoData) {
    QTreeWidgetItem* root = frame_->Tree().topLevelItem(0);
    ASSERT_EQ(root->childCount(), 9);
    int reports = 0;
    for (int f = 0; f < root->childCount(); ++f) {
        QTreeWidgetItem* folder = root->child(f);
        for (int r = 0; r < folder->childCount(); ++r, ++reports) {
            QTreeWidgetItem* report = folder->child(r);
            // A report with lists shows no rows or columns itself, so its second list is chosen;
            // one without lists is selected directly.
            Select(report->childCount() > 0 ? report->child(1) : report);
            const int code = CRptTreeView::ItemData(report);
            EXPECT_GT(frame_->List().Model().columnCount(), 0) << code;
            EXPECT_EQ(frame_->List().Model().rowCount(), 0) << code;
            EXPECT_EQ(frame_->Document().Titles()[1], "No Data") << code;
            EXPECT_EQ(frame_->Document().Titles()[0], db::FindReport(code)->name) << code;
        }
    }
    // The count shows that the loop really met the reports and did not pass by finding few. The
    // empty log shows that a home without data causes no errors.
    EXPECT_EQ(reports, 120);
    EXPECT_EQ(home_.Log(), "");
}

TEST_F(ViewerWindow, AFallenStockShowsInTheLowerListOfTheShortPriceChange) {
    AddStocks(1);
    // The report itself shows no list: it opens on its two.
    Select(Item(kShortPriceChange));
    EXPECT_TRUE(Item(kShortPriceChange)->isExpanded());
    EXPECT_EQ(frame_->List().Model().rowCount(), 0);
    // The one faller has a change of -10 and RISE one of 10, so each list must hold exactly one of
    // the two rows.
    Select(Item(kShortPriceChange, 2));
    // The view keeps one model and refills it, so this reference stays good through the selections
    // and the refresh below.
    const auto& model = frame_->List().Model();
    ASSERT_EQ(model.rowCount(), 1) << home_.Log();
    EXPECT_EQ(model.Cell(0, 0), "F000");
    EXPECT_EQ(frame_->Document().Titles()[2], db::FindReport(kShortPriceChange)->lower);
    Select(Item(kShortPriceChange, 1));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.Cell(0, 0), "RISE");

    // A new document empties the list and the title and refills the tree.
    frame_->Document().Refresh();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(frame_->Document().Titles(), TitleLines{});
    EXPECT_EQ(frame_->Tree().topLevelItem(0)->childCount(), 9);
}

// A run dates the breakouts only when it found one: one that found none still made the reports, empty.
TEST_F(ViewerWindow, TheBreakoutsOfARunThatFoundNoneShowAsEmpty) {
    // These are the codes of the daily and the weekly report on trendline breakouts.
    constexpr int kDaily = 14;
    constexpr int kWeekly = 23;
    const QString notMade = QStringLiteral("No generation has made this report yet. Generate makes it.");
    const QString empty = QStringLiteral("No ticker met this list's criteria in the last generation.");
    Select(Item(kDaily));
    EXPECT_EQ(frame_->List().Hint(), notMade);
    db::CRptDateSet dates;
    // This call and the later one differ only in their last argument: false for a run that found
    // no breakouts, true for the one whose breakout is inserted below.
    ASSERT_EQ(dates.RecordRun(platform::Show::No, false, "S", marketdb::dmy_to_j(31, 12, 2014), false, false),
              db::Status::Ok);
    Select(Item(kWeekly));
    EXPECT_EQ(frame_->List().Hint(), notMade) << "only a daily run was made";
    Select(Item(kDaily));
    EXPECT_EQ(frame_->Document().Titles()[0], "Daily Trendline Breakouts");
    EXPECT_EQ(frame_->List().Model().rowCount(), 0);
    EXPECT_EQ(frame_->List().Hint(), empty);

    ASSERT_EQ(dates.RecordRun(platform::Show::No, false, "S", marketdb::dmy_to_j(31, 12, 2014), false, true),
              db::Status::Ok);
    home_.Run(db::ReportFile::Daily,
              "INSERT INTO TrendlineBreakout VALUES ('2014-12-31', 'IBM', 'S', '150.00', 'Intl Business', NULL)");
    // Selecting an item that is already current signals no change, so the test goes to the weekly
    // report and back to have the daily one loaded again.
    Select(Item(kWeekly));
    Select(Item(kDaily));
    ASSERT_EQ(frame_->List().Model().rowCount(), 1) << home_.Log();
    EXPECT_EQ(frame_->List().Model().Cell(0, 0), "IBM");
}

TEST_F(ViewerWindow, AWidenedColumnIsKeptForThatReportAlone) {
    // Joins the stored sizes of a report's columns into one text, so a change to any of them shows
    // in a single comparison.
    const auto sizes = [this](int code) {
        return home_.Query(
            db::ReportFile::Catalog,
            fmt::format("SELECT group_concat(Size) FROM \"{}\" WHERE Format >= 0", db::QueryName(code, 'h')));
    };
    const std::string before = sizes(kShortPriceChange);
    const std::string other = sizes(27);
    // No rows yet: the widths still belong to the report whose columns show.
    Select(Item(kShortPriceChange, 1));
    CRptListView& list = frame_->List();
    // The step is twenty letters of the list's own font, so it is a clear change whatever font the
    // platform provides.
    list.header()->resizeSection(0, list.columnWidth(0) + 20 * list.fontMetrics().horizontalAdvance(QLatin1Char('X')));
    // The widths are checked after moving on to another report, by which time they must be stored,
    // and under the report that was left.
    Select(Item(27, 1));
    EXPECT_NE(sizes(kShortPriceChange), before);
    EXPECT_EQ(sizes(27), other);
    const std::string widened = sizes(kShortPriceChange);
    // The second lists are now opened and left without touching a column, which must not write
    // other widths over the stored ones.
    Select(Item(kShortPriceChange, 2));
    Select(Item(27, 2));
    EXPECT_EQ(sizes(kShortPriceChange), widened);
}

TEST_F(ViewerWindow, GenerateRefusesToCloseUntilTheGeneratorEnds) {
    // The generator stays alive for 1500 ms, so the timer at 300 ms falls well within its run.
    test::ScopedEnvironment wait("STAND_IN_WAIT", "1500");
    frame_->show();
    bool visibleAfterClose = false;
    // Set before RunGenerator(), which returns once the generator has ended. The timer can fire in
    // between because events are still handled during the wait; the refused close leaves the
    // window visible.
    QTimer::singleShot(300, [&] {
        EXPECT_TRUE(frame_->IsBusy());
        frame_->close();
        visibleAfterClose = frame_->isVisible();
    });
    EXPECT_TRUE(frame_->RunGenerator({"12/31/14", "SL"}));
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(Record(), "gazette [12/31/14] [SL]\n");
    EXPECT_TRUE(frame_->close());
}

TEST_F(ViewerWindow, TheSelectedReportShowsAgainAfterAGeneratorRun) {
    AddStocks(2);
    Select(Item(kShortPriceChange, 2));
    ASSERT_EQ(frame_->List().Model().rowCount(), 2);
    EXPECT_TRUE(frame_->RunGenerator({"12/31/14", "S"}));
    EXPECT_EQ(frame_->List().Model().rowCount(), 2);
    EXPECT_EQ(frame_->Document().Titles()[2], db::FindReport(kShortPriceChange)->lower);
}

TEST_F(ViewerWindow, AFailedGeneratorRunIsReported) {
    test::ScopedEnvironment status("STAND_IN_STATUS", "3");
    // The failure brings up a box, which has to be answered for RunGenerator() to return. The
    // window must not stay busy afterwards, or its commands would remain blocked.
    AcceptNextDialog();
    EXPECT_FALSE(frame_->RunGenerator({"PA"}));
    EXPECT_FALSE(frame_->IsBusy());
}

TEST_F(ViewerWindow, ChartAndBuildListHandTheTickersToTheChartProgram) {
    AddStocks(5);
    Select(Item(kShortPriceChange, 2));
    CRptListView& list = frame_->List();
    ASSERT_EQ(list.Model().rowCount(), 5);
    // The rows are not adjacent, so the text sent must come from the selection itself and not from
    // a range between its ends.
    for (int row : {0, 2, 3}) {
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    const std::string three =
        fmt::format("{};{};{}", list.Model().Cell(0, 0), list.Model().Cell(2, 0), list.Model().Cell(3, 0));
    list.OnChart();
    // The record's line holds the program's name, the kind of message and its text. The chart
    // program has to start first and writes from its own process, hence the wait of up to ten
    // seconds.
    ASSERT_TRUE(test::WaitUntil([&] { return Record().find("plotwise 1 " + three) != std::string::npos; },
                                std::chrono::seconds(10)))
        << Record();
    AcceptNextDialog();
    list.OnBuildReportList();
    // Two messages in a row: kind 6 names the list, then kind 1 sends the first ticker. Looking
    // for both lines as one text also checks their order and that nothing comes between them.
    const std::string wanted = "plotwise 6 REPORTS\nplotwise 1 " + list.Model().Cell(0, 0) + "\n";
    EXPECT_TRUE(test::WaitUntil([&] { return Record().find(wanted) != std::string::npos; }, std::chrono::seconds(10)))
        << Record();
    EXPECT_TRUE(std::filesystem::exists(home_ / "REPORTS.lis"));
}

TEST_F(ViewerWindow, TwoHundredRowsPrintEachOnceWithTheCriteriaLast) {
    const std::filesystem::path printed = home_.Outside() / "printed";
    // Sends the print to this directory as a PDF, where the test can find it.
    test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", printed.string());
    home_.Run(db::ReportFile::Catalog, "UPDATE NewGlobalCriteria SET PrtCriteria = 1");
    AddStocks(200);
    Select(Item(kShortPriceChange, 2));
    ASSERT_EQ(frame_->List().Model().rowCount(), 200);
    frame_->List().OnPrint();
    std::vector<std::filesystem::path> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(printed)) pdfs.push_back(entry.path());
    ASSERT_EQ(pdfs.size(), 1u);
    // Turns the PDF back into text, which needs pdftotext on the machine; without it the test is
    // skipped.
    const test::CommandResult text = test::RunCommand({"pdftotext", "-layout", pdfs[0].string(), "-"});
    if (text.status != 0) GTEST_SKIP() << "pdftotext is not installed";
    for (int i = 0; i < 200; ++i) {
        const std::string ticker = fmt::format("F{:03d}", i);
        // The second search starts one character after the first hit. Finding nothing there means
        // that the row was not printed twice, for instance on both sides of a page break.
        const auto at = text.output.find(ticker);
        ASSERT_NE(at, std::string::npos) << ticker;
        EXPECT_EQ(text.output.find(ticker, at + 1), std::string::npos) << ticker;
    }
    std::string packed = text.output;
    // The layout mode fills gaps with spaces, so the page numbers are looked for in a text without
    // any.
    std::erase(packed, ' ');
    EXPECT_NE(packed.find("-1-"), std::string::npos);
    EXPECT_NE(packed.find("-2-"), std::string::npos);
    EXPECT_NE(text.output.find("QOR Tickvane"), std::string::npos);
    EXPECT_GT(text.output.find("Trend Score Constants"), text.output.find("F199"));
}

TEST_F(ViewerWindow, AListWithAPageLimitHoldsTheTickersOfThePrintedPages) {
    const std::filesystem::path printed = home_.Outside() / "printed";
    test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", printed.string());
    home_.Run(db::ReportFile::Catalog,
              fmt::format("UPDATE NewGlobalCriteria SET PrtCriteria = 1; UPDATE AllReports SET Pages = 1 WHERE ID = {}",
                          kShortPriceChange));
    AddStocks(200);
    // A row without a ticker at the head of the report takes a printed line but no place in the list.
    constexpr std::size_t kEmptyRows = 1;
    // Its change of -50 is below the fallers' lowest of -16, which puts this row at the head of
    // the lower list.
    home_.Run(db::ReportFile::Daily,
              "INSERT INTO StockRpts (Date, StockID, Format, TS, DTS, PrChgST, MaxST, Description) VALUES "
              "('2014-12-31', '', '90.00', -1, 0, -50, 'U', 'Nameless')");
    Select(Item(kShortPriceChange, 2));
    frame_->List().OnPrint();
    std::vector<std::filesystem::path> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(printed)) pdfs.push_back(entry.path());
    ASSERT_EQ(pdfs.size(), 1u);
    const test::CommandResult text = test::RunCommand({"pdftotext", "-layout", pdfs[0].string(), "-"});
    if (text.status != 0) GTEST_SKIP() << "pdftotext is not installed";
    // The page's capacity is taken from the print itself, since it depends on paper and font. Some
    // tickers but not all 200 must be on it, or the limit of one page had no effect.
    std::vector<std::string> onPaper;
    for (int i = 0; i < 200; ++i) {
        const std::string ticker = fmt::format("F{:03d}", i);
        if (text.output.find(ticker) != std::string::npos) onPaper.push_back(ticker);
    }
    ASSERT_GT(onPaper.size(), 0u);
    ASSERT_LT(onPaper.size(), 200u);

    AcceptNextDialog();
    frame_->List().OnBuildReportList();
    marketdb::UserList list("REPORTS", platform::OpenMode::Read);
    std::vector<std::string> listed;
    for (const auto& node : list.Children("REPORTS")) listed.push_back(node.symbol);
    // Both sides are sorted before the comparison, so the test covers which tickers are in the
    // list and not their order.
    std::sort(listed.begin(), listed.end());
    // As many tickers as the page has rows: those on it and the next ones, in the report's order.
    const auto& model = frame_->List().Model();
    ASSERT_EQ(model.Cell(0, 0), "") << "the rows without a ticker come first";
    std::vector<std::string> expected;
    // Say the page holds 40 rows: one is the row without a ticker, so 39 tickers are on paper. The
    // list still takes 39 + 1 = 40, that is those 39 and the next one in the report.
    for (int row = 0; row < model.rowCount() && expected.size() < onPaper.size() + kEmptyRows; ++row)
        if (!model.Cell(row, 0).empty()) expected.push_back(model.Cell(row, 0));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(ViewerWindow, TheMarketLogAsksForItsDayAndShowsItsHeaderAndBars) {
    db::CRptDateSet dates;
    ASSERT_EQ(dates.RecordRun(platform::Show::No, false, "L", marketdb::dmy_to_j(31, 12, 2014), false, false),
              db::Status::Ok);
    home_.Run(db::ReportFile::MarketLog, R"sql(
        INSERT INTO MarketLog (Date, UpER, DnER, LastUpER, LastDnER, DaysSinceSig, DJIA, DJIA_change, Macdi_bull,
                               Macdi_bear, A_Macdi_bull, A_Macdi_bear, RS_bull, WAL, US, GroupScoreUp, DJIA_name,
                               SP_name)
        VALUES ('2014-12-31', 60, 40, 70, 30, 5, 1234.5, -3.25, 2, 0, 0, 3, 1, 101, 55, 62, 'DJIA', 'SPX');
    )sql");
    // Selecting the market log asks for a day, so the answer must be waiting before the selection.
    AcceptNextDialog();
    Select(Item(11));
    const auto& model = frame_->List().Model();
    // The single record becomes sixteen rows, each with its label in the first column.
    ASSERT_EQ(model.rowCount(), 16) << home_.Log();
    EXPECT_EQ(model.Cell(0, 0), "MACD");
    EXPECT_EQ(frame_->Document().Titles()[1].substr(0, 6), "ER    ");
    // Its first column holds labels: no ticker command, whatever rows are chosen.
    frame_->List().selectAll();
    // Makes sure that rows are chosen, so that the commands are off because of the report and not
    // for want of a selection.
    ASSERT_TRUE(frame_->List().HasSelection());
    EXPECT_FALSE(frame_->List().CanChart());
    EXPECT_FALSE(frame_->List().CanBuildList());

    // Asked again and cancelled: the columns stay, without rows.
    AnswerNextDialog(false);
    // The item is already current, and selecting it again would do nothing. The double click's
    // signal is emitted directly to have the day asked for once more.
    frame_->Tree().itemDoubleClicked(Item(11), 0);
    EXPECT_GT(model.columnCount(), 0);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ViewerWindow, MarkingOnlyTheLowerListMarksItsReportAndFolder) {
    QTreeWidgetItem* report = Item(kShortPriceChange);
    ASSERT_FALSE(CRptTreeView::IsMarked(report));
    // This timer fires in the event loop of the sheet that OnReportProperties() opens below. It
    // does not try again, so the sheet must be the first thing to run a loop after it.
    QTimer::singleShot(0, [] {
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        const auto boxes = sheet->findChild<CRptPrintPage*>()->findChildren<QCheckBox*>();
        // One box for each list: index 0 is the upper, index 1 the lower.
        ASSERT_EQ(boxes.size(), 2);
        boxes[1]->setChecked(true);
        sheet->accept();
    });
    Select(report->child(1));
    frame_->Tree().OnReportProperties();
    // The mark rises from the list to its report and folder but does not spread to the upper list
    // beside it.
    EXPECT_TRUE(CRptTreeView::IsMarked(report));
    EXPECT_FALSE(CRptTreeView::IsMarked(report->child(0)));
    EXPECT_TRUE(CRptTreeView::IsMarked(report->child(1)));
    EXPECT_TRUE(CRptTreeView::IsMarked(report->parent()));
    // The two flags joined as text, upper first: 01 means that the lower list alone is chosen.
    EXPECT_EQ(home_.Query(db::ReportFile::Catalog,
                          fmt::format("SELECT SelPrintUpper || SelPrintLower FROM AllReports WHERE ID = {}",
                                      kShortPriceChange)),
              "01");
}

TEST_F(ViewerWindow, WhileBusyNoSheetOrDialogOpensOverTheDatabases) {
    frame_->Tree().SetBusy(true);
    bool opened = false;
    // Looks once for a dialog and rejects it. Should a command open one after all, the test fails
    // instead of hanging in it.
    const auto watch = [&opened] {
        QTimer::singleShot(0, [&opened] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
    };
    Select(Item(kShortPriceChange));
    for (void (CRptTreeView::*command)() :
         {&CRptTreeView::OnReportProperties, &CRptTreeView::OnCurrentCriteria, &CRptTreeView::OnGlobalProperties}) {
        watch();
        (frame_->Tree().*command)();
        // No dialog means no event loop of its own, so the pending look is carried out here,
        // before the next command is tried.
        QApplication::processEvents();
    }
    EXPECT_FALSE(opened);
    // The counter-check: once no longer busy, the same command opens its sheet and the same watch
    // sees it. Without this, a watch that never noticed anything would pass the test.
    frame_->Tree().SetBusy(false);
    watch();
    frame_->Tree().OnReportProperties();
    EXPECT_TRUE(opened);
}

// The command of the window that a key or a menu item names.
QAction* FindCommand(QWidget& window, const std::function<bool(const QAction&)>& wanted) {
    // The first command that fits is returned, or null if there is none.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (wanted(*action)) return action;
    }
    return nullptr;
}

// The reports print within Page Setup's margins: Print Setup chooses the paper alone, and margins that an older one
// stored on the printer go.
TEST_F(ViewerWindow, PrintSetupChoosesThePaperAndPageSetupTheMargins) {
    QAction* printSetup =
        FindCommand(*frame_, [](const QAction& action) { return action.text() == "P&rint Setup..."; });
    ASSERT_NE(printSetup, nullptr);
    // Stays empty if no dialog appears, so the comparison below fails in that case too.
    QString title;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    printSetup->trigger();
    EXPECT_EQ(title, "Print Setup");

    ASSERT_TRUE(shared::ProgramPrinter().setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    // The new window is built before the old one is destroyed. Building it must drop the margins
    // of 20 mm that the shared printer was just given, down to the least that the paper allows.
    frame_ = std::make_unique<CMainFrame>();
    const QPageLayout page = shared::ProgramPrinter().pageLayout();
    EXPECT_EQ(page.margins(), page.minimumMargins());
}

TEST_F(ViewerWindow, TheViewMenuHidesTheStatusBarAndF6MovesBetweenThePanes) {
    frame_->show();
    frame_->activateWindow();
    // A widget has the focus only in an active window, so the focus checks below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    QAction* bar = FindCommand(*frame_, [](const QAction& action) { return action.text() == "&Status Bar"; });
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(frame_->statusBar()->isVisible());
    bar->trigger();
    EXPECT_FALSE(frame_->statusBar()->isVisible());
    bar->trigger();
    EXPECT_TRUE(frame_->statusBar()->isVisible());

    QAction* next =
        FindCommand(*frame_, [](const QAction& action) { return action.shortcut() == QKeySequence(Qt::Key_F6); });
    QAction* previous = FindCommand(
        *frame_, [](const QAction& action) { return action.shortcut() == QKeySequence(Qt::SHIFT | Qt::Key_F6); });
    ASSERT_TRUE(next != nullptr && previous != nullptr);
    frame_->Tree().setFocus();
    next->trigger();
    EXPECT_TRUE(frame_->List().hasFocus());
    // With two panes the next one after the last is the first again, which is why F6 and Shift+F6
    // both lead from the tree to the list.
    next->trigger();
    EXPECT_TRUE(frame_->Tree().hasFocus());
    previous->trigger();
    EXPECT_TRUE(frame_->List().hasFocus());
}

TEST_F(ViewerWindow, ToggleScreenHidesTheTreeAndBringsItBack) {
    frame_->show();
    // The tree has its real width once the window has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    QAction* toggle = FindCommand(*frame_, [](const QAction& action) { return action.text() == "Toggle Screen"; });
    ASSERT_NE(toggle, nullptr);
    const int shown = frame_->Tree().width();
    // Without this the check for a hidden tree, a width of at most 9, could hold before anything
    // was toggled.
    ASSERT_GT(shown, 9);
    // The second round shows that the width to return to is still right after the tree has been
    // hidden and brought back once.
    for (int twice = 0; twice < 2; ++twice) {
        toggle->trigger();
        EXPECT_LE(frame_->Tree().width(), 9);
        toggle->trigger();
        EXPECT_EQ(frame_->Tree().width(), shown);
    }
}

TEST(ViewerProgram, ClosesWhenAnotherProgramAsksWhileIdle) {
    test::TestHome home;
    // Set before the program starts, since the child takes over the environment; it then needs no
    // display.
    test::ScopedEnvironment screen("QT_QPA_PLATFORM", "offscreen");
    test::ChildProcess viewer({test::ProgramPath("lectern")});
    // The request can reach the program only once it has registered under its name. The exit
    // status of 0 then shows an orderly end.
    ASSERT_TRUE(test::WaitUntil([] { return platform::GetAppObject("lectern").has_value(); }));
    EXPECT_TRUE(platform::KillApplication("lectern"));
    EXPECT_EQ(viewer.Wait(), 0);
}

}  // namespace
}  // namespace tickvane::reports::viewer
