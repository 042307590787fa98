/*
 * Runs the whole stock report generation over a small built market and reads the outcome back from
 * the report databases and the log. The fixture sets up four tickers and the daily parameters, and
 * tests then adjust the market, the lists or the criteria before they start the run. Only RISE and
 * FLAT qualify in that market, which is why a count of 2 keeps returning. Weekly tests load the
 * parameters again for their period and then set the price floor again.
 */
#include "reports/generator/engine/stock_generator.h"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "drawings/ticker_attributes.h"
#include "marketdb/tickers/get_ticker.h"
#include "report_fixture.h"

namespace tickvane::reports::generator {
namespace {

using db::ReportFile;
using marketdb::ClassType;

// Monday 2 March 1998; the data ends on Friday 13 March.
const BusinessDay kFirst = marketdb::ctbday(marketdb::dmy_to_j(2, 3, 1998)) - 60;
const BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));

// Builds one close for each business day from kFirst to the report day, 70 in all, with `last` at
// the end and `before` in front of it. Six last closes therefore follow 64 copies of `before`.
// `last` must hold no more than 70 values, as the unsigned subtraction would wrap around.
std::vector<double> Closes(std::initializer_list<double> last, double before) {
    std::vector<double> closes(static_cast<std::size_t>(kReportDay - kFirst + 1) - last.size(), before);
    closes.insert(closes.end(), last);
    return closes;
}

struct StockReports : ::testing::Test {
    StockReports() {
        fixture.market.Stock("RISE", kFirst, Closes({50, 51, 52, 53, 54, 55}, 50))
            .Stock("FLAT", kFirst, Closes({}, 20))
            .Stock("CHEAP", kFirst, Closes({}, 0.5))
            .Index("SPX", kFirst, Closes({}, 900));
        // The load comes first so that the constant and the floor set after it stand over whatever
        // it put in. SetConstant counts from 1, so constant 9 is the row that the first test reads
        // from DCriteria at offset 8. The floor of 1 lets FLAT at 20 pass and keeps CHEAP at 0.5
        // out.
        fixture.LoadParameters(db::Period::Daily);
        fixture.SetConstant(9, 5);
        fixture.context.Criteria().priceFloor = 1;
    }

    // The argument is pasted in after FROM, so it can carry a WHERE clause as well as a table
    // name. It reads the daily database only; the weekly tests write their own queries.
    int Count(std::string_view table) {
        return std::stoi(fixture.Query(ReportFile::Daily, std::string("SELECT COUNT(*) FROM ") + std::string(table)));
    }

    test::ReportFixture fixture;
};

TEST_F(StockReports, StoresOneRowForEachQualifiedStock) {
    ASSERT_TRUE(fixture.ready);
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);

    // The close of 55 against the 50 of five bars before is a rise of 5 in 50, so 10.0 percent.
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT PrChgST FROM StockRpts WHERE StockID = 'RISE'"), "10.0");
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT Price FROM StockRpts WHERE StockID = 'RISE'"), "55.0");
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT PrChgST FROM StockRpts WHERE StockID = 'FLAT'"), "0.0");
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT Date FROM StockRpts LIMIT 1"), "1998-03-13");
    EXPECT_EQ(Count("StockRpts WHERE StockID IN ('CHEAP', 'SPX')"), 0) << "below the floor, and an index";
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT DBcount FROM WALstats"), "2");
    EXPECT_EQ(fixture.Query(ReportFile::Catalog, "SELECT Date FROM ReportDate WHERE Database = 'S' AND Period = 'D'"),
              "1998-03-13");
    // The constants used are those of the last generation now.
    EXPECT_EQ(fixture.Query(ReportFile::Catalog, "SELECT Constant FROM DCriteria LIMIT 1 OFFSET 8"), "5");
}

TEST_F(StockReports, ASecondRunGivesTheSameTables) {
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    // The inner query sorts the rows, so the text compared does not depend on the order in which a
    // run stored them. The count of 2 at the end shows that the second run replaced the rows and
    // did not add to them.
    const std::string dump =
        "SELECT group_concat(StockID || TS || PrChgLT || RsrST || VolAD || PVDWt, ';') FROM "
        "(SELECT * FROM StockRpts ORDER BY StockID)";
    const auto first = fixture.Query(ReportFile::Daily, dump);
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::Daily, dump), first);
    EXPECT_EQ(Count("StockRpts"), 2);
}

// Keeps the texts of the second and third lines in order, and counts how often the run asks whether to stop.
class WatchedProgress : public platform::QuietProgress {
public:
    // Empty texts are left out, so blanking a line between two steps does not break the sequence
    // that the test looks for.
    void SetLine(int line, std::string_view text) override {
        if ((line == 2 || line == 3) && !text.empty()) texts.emplace_back(text);
        QuietProgress::SetLine(line, text);
    }
    // The answer stays false, so the run goes on to its end while the questions are counted.
    [[nodiscard]] bool Canceled() override {
        ++polls;
        return false;
    }

    std::vector<std::string> texts;
    int polls = 0;
};

TEST_F(StockReports, ShowsTheTablesItClearsAndAsksToStopBetweenAStocksMeasures) {
    // The fixture's context is bound to its own quiet progress, so this test makes a second
    // context around the watched one and loads the same three sets of parameters into it by hand.
    WatchedProgress progress;
    GenerationContext context{progress, platform::Show::No};
    context.SetPeriod(db::Period::Daily);
    ASSERT_EQ(LoadCriteriaConstants(context), db::Status::Ok);
    ASSERT_EQ(LoadRunCriteria(context), db::Status::Ok);
    ASSERT_EQ(LoadTrendWeights(context), db::Status::Ok);
    context.Criteria().priceFloor = 1;
    ASSERT_EQ(GenerateStockReports(context, kReportDay), db::Status::Ok);
    EXPECT_EQ(Count("StockRpts"), 2);

    const std::vector<std::string> clearing = {"Clearing Data Bases...", "Data", "Action Lists", "Signal Review",
                                               "Trendline Breakouts"};
    const auto at = std::ranges::search(progress.texts, clearing);
    EXPECT_FALSE(at.empty()) << testing::PrintToString(progress.texts);
    // Four tickers are asked before and after; the two stocks that are measured ten times between.
    EXPECT_GE(progress.polls, 4 * 2 + 2 * 10);
}

TEST_F(StockReports, WalksAListEntryByEntryAndCountsAStockOnce) {
    // An empty group before a stock, a stock listed twice and a member the master table lacks.
    fixture.market.Group("EMPTY").Group("TECH");
    // Each pair names a list or group and one entry in it, so RISE is reached first through TECH
    // and then again directly from PICKS. The walk has to get past the empty group and GHOST to
    // reach FLAT, and the second RISE is logged and not counted.
    fixture.market.List("PICKS", {{"PICKS", "EMPTY"},
                                  {"PICKS", "TECH"},
                                  {"TECH", "RISE"},
                                  {"TECH", "GHOST"},
                                  {"PICKS", "FLAT"},
                                  {"PICKS", "RISE"}});
    fixture.context.Criteria().stockList = "PICKS";
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(Count("StockRpts"), 2);
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT DBcount FROM WALstats"), "2");
    EXPECT_NE(fixture.home.Log().find("RISE is a duplicate symbol in the list."), std::string::npos);
}

TEST_F(StockReports, AnAccessWriteThatFailsFailsTheRunAndLeavesItUnrecorded) {
    fixture.context.Criteria().interest = 5;
    {
        // The inner block closes this connection before the run starts, so the run meets a missing
        // table and not a database still held open here.
        SQLite::Database marketLog(db::GetReportDbPath(ReportFile::MarketLog).string(), SQLite::OPEN_READWRITE);
        marketLog.exec("DROP TABLE MarketLog");
    }
    EXPECT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Failed);
    EXPECT_EQ(fixture.Query(ReportFile::Catalog, "SELECT Date FROM ReportDate WHERE Database = 'S'"), "");
}

TEST_F(StockReports, NothingToReportIsLoggedAndIsNoFailure) {
    // The highest close on the report day is 55, so a floor of 1000 leaves no stock to report.
    fixture.context.Criteria().priceFloor = 1000;
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(Count("StockRpts"), 0);
    EXPECT_NE(fixture.home.Log().find("The Daily Stock Reports were not produced - no data."), std::string::npos);
    EXPECT_EQ(fixture.Query(ReportFile::Catalog, "SELECT Date FROM ReportDate WHERE Database = 'S'"), "");

    EXPECT_FALSE(fixture.context.HasFailures()) << "nothing to report is no failure";

    // A named list that is not there is.
    fixture.context.Criteria().stockList = "NOSUCH";
    // The status is Ok here too, so it does not tell a missing list from a good run; only
    // HasFailures does. That is why the flag is checked as false before this second run on the
    // same context.
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_NE(fixture.home.Log().find("The NOSUCH user list cannot be found."), std::string::npos);
    EXPECT_TRUE(fixture.context.HasFailures());
}

// A level line at 45 that the close of BREAK falls through on the report day; FLAT's line is never crossed.
TEST_F(StockReports, RecordsTheBreakoutsOfDrawnTrendLines) {
    // BREAK goes from 50 to 40 and DROP from 50 to 40.5 on the last day, both through 45. FLAT
    // stays at 20, below the line throughout.
    fixture.market.Stock("BREAK", kFirst, Closes({40}, 50)).Index("DROP", kFirst, Closes({40.5}, 50));
    for (const auto& [symbol, level] :
         {std::pair{"BREAK", 45.0F}, std::pair{"FLAT", 45.0F}, std::pair{"DROP", 45.0F}}) {
        drawings::TickerAttributes drawn(symbol);
        // The line is drawn only up to five business days before the report day. The automatic
        // extension carries it on to the day of the fall; without it there would be no line there
        // to cross.
        auto line = drawings::Attribute::Line({kReportDay - 10, 0, level}, {kReportDay - 5, 0, level});
        line.SetAutoExtend(true);
        drawn.AddAttribute(line);
        drawn.SetChanged();
        ASSERT_EQ(drawn.Write(), drawings::WriteResult::Written);
    }
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT group_concat(TickerID || TicType, ' ') FROM TrendlineBreakout"),
              "BREAKS DROPI");
    // An index is not measured, but its breakout shows its close all the same.
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT Price FROM TrendlineBreakout WHERE TickerID = 'DROP'"), "40.50");
    EXPECT_EQ(fixture.Query(ReportFile::Catalog, "SELECT COUNT(*) FROM ReportDate WHERE Database = 'T'"), "1")
        << "the trend-line reports are recorded with the stock run";
}

TEST_F(StockReports, AWeeklyRunMidweekReportsTheFridayAsIntraday) {
    fixture.LoadParameters(db::Period::Weekly);
    fixture.context.Criteria().priceFloor = 1;
    // Two business days before the report day is Wednesday 11 March, yet the rows carry the date
    // of that week's Friday, and the catalog marks the run as intraday.
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay - 2), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT Date FROM StockRpts LIMIT 1"), "1998-03-13");
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT COUNT(*) FROM StockRpts"), "2");
    // A null in any of the four columns would make the sum null and the query's text empty, so 0.0
    // also shows that all four were stored.
    EXPECT_EQ(fixture.Query(ReportFile::Weekly,
                            "SELECT PrGap + VolSpike + VolTrend + MFPersistence FROM StockRpts "
                            "WHERE StockID = 'RISE'"),
              "0.0");
    EXPECT_EQ(
        fixture.Query(ReportFile::Catalog, "SELECT Intraday FROM ReportDate WHERE Database = 'S' AND Period = 'W'"),
        "1");
}

TEST_F(StockReports, AWeeklyRunSkipsAWeekWithoutTradingDays) {
    // Two stocks of flat closes over a year; one misses a whole week five weeks before the report.
    const BusinessDay first = kReportDay - 259;
    std::vector<double> closes(static_cast<std::size_t>(kReportDay - first + 1), 30);
    fixture.market.Stock("STEADY", first, closes);
    // The day 25 business days back is a Friday, and its Monday is 29 back, so the gap starts at
    // index 259 - 29 = 230 and covers 230 to 234. STEADY is stored before the zeros go in and
    // keeps its full year.
    const auto gapMonday = static_cast<std::size_t>(marketdb::MondayOfWeek(kReportDay - 25) - first);
    std::fill_n(closes.begin() + static_cast<std::ptrdiff_t>(gapMonday), 5, 0.0);
    fixture.market.Stock("GAPPED", first, closes);
    fixture.LoadParameters(db::Period::Weekly);
    fixture.context.Criteria().priceFloor = 1;
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    // Every measure but the volume's change, whose window of weeks reaches one week further back over the gap and
    // so takes in another week shortened by a holiday.
    const std::string columns =
        "Price, Volume, TS, DTS, UpER, DownER, PrChgST, PrChgLT, VltyST, VltyLT, RsrST, RsrLT, MvsST, MvsLT, MaxST, "
        "MaxLT, HiLo, PrVolDiv, SimVoltyST, SimVoltyLT, PVDWt, MASPctST, MASPctLT, VolAD, VolADWt, GPrChg, "
        "MFPersistence, PtFigure, MASxover";
    const auto rowOf = [&](std::string_view stock) {
        return "SELECT " + columns + " FROM StockRpts WHERE StockID = '" + std::string(stock) + "'";
    };
    // This has to hold first: without a row for GAPPED, the EXCEPT below would also count 0 and
    // prove nothing. StockID is not among the compared columns, because it would make the two rows
    // differ in any case.
    ASSERT_EQ(fixture.Query(ReportFile::Weekly, "SELECT COUNT(*) FROM StockRpts WHERE StockID = 'GAPPED'"), "1");
    EXPECT_EQ(fixture.Query(ReportFile::Weekly,
                            "SELECT COUNT(*) FROM (" + rowOf("GAPPED") + " EXCEPT " + rowOf("STEADY") + ")"),
              "0")
        << "the empty week is no bar of price 0";
}

// Price files are read on worker threads, yet what their reading logs stands where one thread would have logged it:
// each damaged file's own line, then the run's line that leaves it out, in the order of the scan.
TEST_F(StockReports, TheLogOfDamagedPriceFilesKeepsTheOrderOfTheScan) {
    const BusinessDay first = kReportDay - 599;
    std::vector<std::string> damaged;
    for (int i = 10; i < 40; ++i) {
        // Two digits in each symbol make the order of creation the alphabetical order too. Of the
        // 30 stocks, the ten whose number divides by 3, from S12 to S39, are damaged.
        const std::string symbol = "S" + std::to_string(i);
        fixture.market.Stock(symbol, first, std::vector<double>(600, 30));
        if (i % 3 != 0) continue;
        // Its last days' block is cut off.
        const platform::Path file = marketdb::TickerFileName(ClassType::Stock, symbol);
        const std::string sound = tickvane::test::ReadFile(file);
        // The division comes first and drops any remainder. A file of 6144 bytes, for example, has
        // 5 whole units of 1024 after the first 1024 bytes, so 1024 + 5 x 512 = 3584 bytes are
        // kept.
        tickvane::test::WriteFile(file, sound.substr(0, 1024 + (sound.size() - 1024) / 1024 * 512));
        damaged.push_back(symbol);
    }
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);

    std::vector<std::string> expected;
    for (const auto& symbol : damaged) {
        expected.push_back(symbol + " is unusable");
        expected.push_back(symbol + " is left out");
    }
    std::vector<std::string> logged;
    std::istringstream log(fixture.home.Log());
    for (std::string line; std::getline(log, line);) {
        // "The ticker " is 11 characters long, so the symbol starts at `at + 11` and runs to the
        // next space.
        if (const auto at = line.find("The ticker ");
            at != std::string::npos && line.find(" is unusable") != std::string::npos) {
            logged.push_back(line.substr(at + 11, line.find(' ', at + 11) - at - 11) + " is unusable");
        } else if (const auto left = line.find(" cannot be opened; it is left out"); left != std::string::npos) {
            // Here the symbol stands just before the phrase, so it is found backwards from there
            // to the space in front of it. If the line began with the symbol, rfind would give
            // npos, and adding 1 would wrap to 0, the start of the line.
            const auto symbol = line.rfind(' ', left - 1) + 1;
            logged.push_back(line.substr(symbol, left - symbol) + " is left out");
        }
    }
    // Comparing the whole sequence checks the order of the files, the order of the two lines for
    // each, and that no sound file was reported.
    EXPECT_EQ(logged, expected);
    EXPECT_EQ(Count("StockRpts"), 2 + 30 - static_cast<int>(damaged.size()));
}

}  // namespace
}  // namespace tickvane::reports::generator
