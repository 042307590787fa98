/*
 * Checks the daily row of the MarketLog table, which two runs fill: GenerateStockReports stores
 * the breadth counts and GenerateMarketLog the market's own columns. The MarketLog fixture
 * supplies two indexes and one rising stock, and its Log reads the row of the report day. Tests
 * that look at breadth therefore make the stock run first. ClassifyDay is tested apart from any
 * market, by a table of signs.
 */
#include "reports/generator/engine/market_log_generator.h"

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "reports/generator/engine/access_computation.h"
#include "reports/generator/engine/stock_generator.h"

namespace tickvane::reports::generator {
namespace {

using db::ReportFile;

const BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));
constexpr int kBars = 300;
// Bar i falls on kFirst + i, so the last close of a straight series is its start plus 299 steps.
const BusinessDay kFirst = kReportDay - (kBars - 1);

struct MarketLog : ::testing::Test {
    MarketLog() {
        fixture.market.Index("DOW", kFirst, tickvane::test::StraightCloses(8000, 2, kBars))
            .Index("SPX", kFirst, tickvane::test::StraightCloses(900, -0.5, kBars));
        fixture.market.Stock("RISE", kFirst, tickvane::test::StraightCloses(10, 0.1, kBars));
        fixture.LoadParameters(db::Period::Daily);
        fixture.context.Criteria().mktList = "DOW";
        fixture.context.Criteria().secIndex = "SPX";
    }

    // The text goes into the SELECT as it stands, so whole expressions can be asked for. The date
    // is kReportDay written out and must change with it.
    std::string Log(const std::string& column) {
        return fixture.Query(ReportFile::MarketLog, "SELECT " + column + " FROM MarketLog WHERE Date = '1998-03-13'");
    }

    test::ReportFixture fixture;
};

TEST_F(MarketLog, RecordsTheMarketAndTheBreadthOfTheDay) {
    ASSERT_TRUE(fixture.ready);
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    ASSERT_EQ(GenerateMarketLog(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_FALSE(fixture.context.HasFailures());
    // The DOW ends at 8000 + 2 * 299 = 8598 and the SPX at 900 - 0.5 * 299 = 750.5; the changes
    // are one step of each series.
    EXPECT_EQ(Log("DJIA || ' ' || DJIA_change || ' ' || SP || ' ' || SP_change"),
              std::to_string(8000 + 2 * (kBars - 1)) + ".0 2.0 " + "750.5 -0.5");
    EXPECT_EQ(Log("DJIA_name || SP_name"), "DOWSPX");
    EXPECT_EQ(Log("A_DBcount"), "1") << "the stock run's count";
    // Every phase pair holds one phase, in one of its columns.
    EXPECT_EQ(Log("(Macdi_bull > 0) + (Macdi_bear > 0) + (DirMov_bull > 0) + (DirMov_bear > 0)"), "2");
    EXPECT_EQ(fixture.Query(ReportFile::Catalog, "SELECT Date FROM ReportDate WHERE Database = 'L'"), "1998-03-13");

    ASSERT_EQ(GenerateMarketLog(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::MarketLog, "SELECT COUNT(*) FROM MarketLog"), "1") << "the row is edited";
}

TEST_F(MarketLog, KeepsTheDayAndTheFifteenBusinessDaysBeforeIt) {
    // Twenty runs, oldest first, leave the last 16 days.
    for (int back = 19; back >= 0; --back) {
        ASSERT_EQ(GenerateMarketLog(fixture.context, kReportDay - back), db::Status::Ok) << back;
    }
    EXPECT_EQ(fixture.Query(ReportFile::MarketLog, "SELECT COUNT(*) FROM MarketLog"), "16");
    ASSERT_EQ(GenerateMarketLog(fixture.context, kReportDay + 3000), db::Status::Ok) << "a date without data";
    EXPECT_EQ(fixture.Query(ReportFile::MarketLog, "SELECT COUNT(*) FROM MarketLog"), "16");
}

// Flat, then a turn over the last fifteen bars: the MACD leaves its lagging signal line on the side of the turn, and
// the directional movement follows it. Each lands in the columns of its own side.
TEST_F(MarketLog, ATurnUpAndATurnDownFillTheirOwnColumns) {
    const auto turn = [](double step) {
        std::vector<double> closes(kBars, 8000);
        // Bars 285 to 299 move by one step each: with a step of 20 they go from 8020 to 8300.
        for (int i = 0; i < 15; ++i) closes[kBars - 15 + i] = 8000 + step * (i + 1);
        return closes;
    };
    fixture.market.Index("UP", kFirst, turn(20)).Index("DOWN", kFirst, turn(-20));
    // Here || joins the four results into digits: 1010 is both bull columns filled, 0101 both bear
    // columns.
    const std::string columns = "(Macdi_bull > 0) || (Macdi_bear > 0) || (DirMov_bull > 0) || (DirMov_bear > 0)";
    fixture.context.Criteria().mktList = "UP";
    ASSERT_EQ(GenerateMarketLog(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(Log(columns), "1010");
    fixture.context.Criteria().mktList = "DOWN";
    // The same day is run again, so the row that held the upturn is edited. The zeros expected
    // below show that its bull columns are emptied too.
    ASSERT_EQ(GenerateMarketLog(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(Log(columns), "0101");
}

// The stock run of a later day replaces the breadth tables; the market log of the earlier day then keeps the
// breadth its own stock run stored.
TEST_F(MarketLog, ARunForAnEarlierDayKeepsTheBreadthStoredThen) {
    // The fixture's Log is bound to the report day; this reads the business day before it.
    const auto earlier = [&](const std::string& column) {
        return fixture.Query(ReportFile::MarketLog, "SELECT " + column + " FROM MarketLog WHERE Date = '1998-03-12'");
    };
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay - 1), db::Status::Ok);
    const std::string breadth = "A_DBcount || ' ' || ifnull(WAL, '-') || ' ' || ifnull(US, '-')";
    const std::string stored = earlier(breadth);
    // Makes sure that the stock run did store a count for its one stock; otherwise the comparison
    // at the end could match two empty texts.
    ASSERT_EQ(stored.substr(0, 2), "1 ");
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    ASSERT_EQ(GenerateMarketLog(fixture.context, kReportDay - 1), db::Status::Ok);
    EXPECT_EQ(earlier(breadth), stored);
    // One bar short of the end: 8000 + 2 * 298 = 8596.
    EXPECT_EQ(earlier("DJIA"), std::to_string(8000 + 2 * (kBars - 2)) + ".0") << "the market's own columns are made";
}

// The breadth tables are read for the row; one that cannot be read fails the market log instead of leaving its
// columns out.
TEST(MarketLogBreadth, ATableThatCannotBeReadFailsTheRun) {
    for (const char* table : {"WALstats", "GSstats"}) {
        test::ReportFixture broken;
        broken.market.Index("DOW", kFirst, tickvane::test::StraightCloses(8000, 2, kBars));
        broken.LoadParameters(db::Period::Daily);
        broken.context.Criteria().mktList = "DOW";
        // The context lets go of its databases before a second connection drops the table. The
        // inner block closes that connection again before the market log is run.
        broken.context.Databases().CloseAll();
        {
            SQLite::Database daily(db::GetReportDbPath(ReportFile::Daily).string(), SQLite::OPEN_READWRITE);
            daily.exec(std::string("DROP TABLE ") + table);
        }
        EXPECT_EQ(GenerateMarketLog(broken.context, kReportDay), db::Status::Failed) << table;
        // The failure comes before anything is stored, so no row with missing breadth is left.
        EXPECT_EQ(broken.Query(ReportFile::MarketLog, "SELECT COUNT(*) FROM MarketLog"), "0") << table;
        EXPECT_NE(broken.home.Log().find(table), std::string::npos) << table;
    }
}

TEST_F(MarketLog, AMissingMarketTickerIsLoggedAndFailsTheRunWithoutEndingIt) {
    fixture.context.Criteria().mktList = "NOSUCH";
    EXPECT_EQ(GenerateMarketLog(fixture.context, kReportDay), db::Status::Ok);
    // Unlike a breadth table that cannot be read, a missing ticker leaves the status at Ok and
    // shows only in the flag and the log.
    EXPECT_TRUE(fixture.context.HasFailures());
    EXPECT_NE(fixture.home.Log().find("NOSUCH cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace tickvane::reports::generator

namespace tickvane::reports::generator {
namespace {

TEST(ClassifyDay, FollowsTheTableOfSlopesGapAndValue) {
    struct Case {
        float s7, gap, value, s8;
        int kind;
    };
    // Only the sign of each input varies, and zero is a case of its own: with the other three at
    // 0, an s8 of 1 gives kind 1 and an s8 of 0 gives kind 4.
    const Case cases[] = {
        {1, 1, 1, 1, 3},   {1, 1, 1, -1, 2},  {1, 1, -1, 1, 4}, {1, 1, -1, -1, 5}, {1, -1, 1, 1, 3},  {1, -1, 1, 0, 1},
        {1, -1, -1, 1, 1}, {1, 0, -1, 0, 5},  {0, 1, 1, 1, 2},  {0, 1, 1, 0, 1},   {-1, 1, -1, 1, 1}, {-1, 1, 0, 0, 4},
        {-1, 0, 1, 1, 2},  {-1, 0, 1, -1, 1}, {0, 0, 0, 1, 1},  {0, 0, 0, 0, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyDay(c.s7, c.gap, c.value, c.s8), c.kind) << c.s7 << c.gap << c.value;
}

TEST_F(MarketLog, TheStockRunCountsTheMarketsBreadth) {
    fixture.market.Stock("FALL", kFirst, tickvane::test::StraightCloses(90, -0.1, kBars));
    fixture.context.Criteria().interest = 5;
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_FALSE(fixture.context.HasFailures());
    // No market log has been run here; the stock run alone has written this row.
    EXPECT_EQ(Log("A_DBcount"), "2");
    // One stock above its averages, one below: the counts stand still, and each pair holds one phase.
    EXPECT_EQ(Log("(A_MA_21_bull > 0) + (A_MA_21_bear > 0) + (A_Index_bull > 0) + (A_Index_bear > 0)"), "2");
}

}  // namespace
}  // namespace tickvane::reports::generator
