/*
 * Runs the group reports over a small made-up market and reads the results back by SQL from the
 * report files and by text from the log. GroupReports builds the market and points the criteria at
 * the list SECTORS; a test may then change the list, the date, the period or a data file before it
 * calls GenerateGroupReports. One context serves all runs of a test, so what one run leaves in it
 * meets the next. The status is Ok in every test here, even with a missing list, so that failure
 * is read from HasFailures.
 */
#include "reports/generator/engine/group_generator.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "marketdb/tickers/get_ticker.h"
#include "report_fixture.h"
#include "reports/generator/engine/stock_generator.h"

namespace tickvane::reports::generator {
namespace {

using db::ReportFile;
using marketdb::ClassType;

const BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));
constexpr int kBars = 300;
// The report day is itself a bar: 300 bars from 299 business days back end exactly on it.
const BusinessDay kFirst = kReportDay - (kBars - 1);

// A sector of two groups, with a stock in both, and an empty group after them.
struct GroupReports : ::testing::Test {
    // Each pair of the list names an entry and one member of it, and the top pair carries the
    // list's own name. MSFT stands under both groups, so a count per group must include it twice.
    // The group bars rise, fall and stay flat in turn, which gives the sector one rising member of
    // three.
    GroupReports() {
        fixture.market.Stock("IBM", kFirst, tickvane::test::StraightCloses(50, 0.1, kBars))
            .Stock("MSFT", kFirst, tickvane::test::StraightCloses(80, -0.1, kBars))
            .Ticker("COMPUTER", ClassType::Group,
                    tickvane::test::BarsFromCloses(kFirst, tickvane::test::StraightCloses(100, 0.05, kBars)))
            .Ticker("SOFT", ClassType::Group,
                    tickvane::test::BarsFromCloses(kFirst, tickvane::test::StraightCloses(100, -0.05, kBars)))
            .Ticker("EMPTY", ClassType::Group,
                    tickvane::test::BarsFromCloses(kFirst, tickvane::test::StraightCloses(100, 0, kBars)))
            .Ticker("TECH", ClassType::Sector,
                    tickvane::test::BarsFromCloses(kFirst, tickvane::test::StraightCloses(200, 0.1, kBars)))
            .List("SECTORS", {{"SECTORS", "TECH"},
                              {"TECH", "COMPUTER"},
                              {"COMPUTER", "IBM"},
                              {"COMPUTER", "MSFT"},
                              {"TECH", "SOFT"},
                              {"SOFT", "MSFT"},
                              {"TECH", "EMPTY"}});
        fixture.LoadParameters(db::Period::Daily);
        // Set after the parameters are loaded, the order that the weekly tests repeat when they
        // load again.
        fixture.context.Criteria().groupList = "SECTORS";
    }

    std::string Daily(const std::string& sql) { return fixture.Query(ReportFile::Daily, sql); }

    test::ReportFixture fixture;
};

TEST_F(GroupReports, CountsEachEntrysOwnMembers) {
    ASSERT_TRUE(fixture.ready);
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    // TECH counts its three groups, not the stocks below them. A sector has no SectorID; in SQLite
    // a NULL joined by || makes the whole text NULL and group_concat would pass over the row,
    // hence the ifnull. The inner SELECT fixes the order of the rows.
    EXPECT_EQ(Daily("SELECT group_concat(GroupID || ':' || RecType || ':' || ifnull(SectorID, '-') || ':' || "
                    "Count_s, ' ') FROM (SELECT * FROM GroupRpt ORDER BY GroupID)"),
              "COMPUTER:G:TECH:2 EMPTY:G:TECH:0 SOFT:G:TECH:1 TECH:S:-:3");
    EXPECT_EQ(Daily("SELECT COUNT(*) FROM GroupRptSub"), "3");
    EXPECT_EQ(Daily("SELECT group_concat(RecType, '') FROM GSstats"), "GS");
    // The rotation holds the sector alone; a row for a group would lengthen the text.
    EXPECT_EQ(fixture.Query(ReportFile::MarketLog, "SELECT GroupID || Count_s FROM SectorRotation"), "TECH3");
    EXPECT_EQ(fixture.Query(ReportFile::Catalog, "SELECT Date FROM ReportDate WHERE Database = 'G' AND Period = 'D'"),
              "1998-03-13");
}

TEST_F(GroupReports, SharesOfMembersAreTruncatedAfterAddingAHundredth) {
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    // One rising member of two: the MACD of IBM rises, that of MSFT falls.
    EXPECT_EQ(Daily("SELECT MACDI_s FROM GroupRpt WHERE GroupID = 'COMPUTER'"), "50");
    // Of the sector's three groups, the rising one rises.
    EXPECT_EQ(Daily("SELECT MACDI_s FROM GroupRpt WHERE GroupID = 'TECH'"), "33");
}

TEST_F(GroupReports, CountsTheSameAfterTheStockRunOfThePass) {
    const std::string counts =
        "SELECT group_concat(GroupID || Count_s || MACDI_s || DMI_s || MFO_s || UpER || DownER, "
        "' ') FROM (SELECT * FROM GroupRpt ORDER BY GroupID)";
    // The first run counts with no stock run before it. The last one follows a stock run in the
    // same context, so anything that run leaves behind for the groups must lead to the same
    // figures.
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    const std::string alone = Daily(counts);
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(Daily(counts), alone);
}

TEST_F(GroupReports, AMemberThatCannotBeOpenedIsLoggedAndSkipped) {
    // Only the data file goes; the list still names IBM. Both runs below come across it, yet the
    // shared context yields a single log line, and COMPUTER is left with MSFT as its one member.
    std::filesystem::remove(marketdb::TickerFileName(ClassType::Stock, "IBM"));
    ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(fixture.LogCount("IBM cannot be opened"), 1) << "once in the pass, by whichever run meets it first";
    EXPECT_EQ(Daily("SELECT Count_s FROM GroupRpt WHERE GroupID = 'COMPUTER'"), "1");
}

TEST_F(GroupReports, AGroupUnderTwoSectorsIsSavedAndCountedOnce) {
    const std::string groupStats =
        "SELECT Score || ':' || Delta || ':' || AvgDeltaUp || ':' || AvgDeltaDown "
        "FROM GSstats WHERE RecType = 'G'";
    // The figures of the plain list are the yardstick. COMPUTER then also hangs under HARD, and if
    // it were added twice the averages over the groups would shift.
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    const std::string once = Daily(groupStats);
    fixture.market
        .Ticker("HARD", ClassType::Sector,
                tickvane::test::BarsFromCloses(kFirst, tickvane::test::StraightCloses(150, 0.1, kBars)))
        .List("SECTORS", {{"SECTORS", "TECH"},
                          {"TECH", "COMPUTER"},
                          {"COMPUTER", "IBM"},
                          {"COMPUTER", "MSFT"},
                          {"TECH", "SOFT"},
                          {"SOFT", "MSFT"},
                          {"TECH", "EMPTY"},
                          {"SECTORS", "HARD"},
                          {"HARD", "COMPUTER"}});
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    // HARD is a sector and falls outside this count, so the groups stay at three; a second row for
    // COMPUTER would make four.
    EXPECT_EQ(Daily("SELECT COUNT(*) FROM GroupRpt WHERE RecType = 'G'"), "3");
    EXPECT_EQ(Daily(groupStats), once);
    EXPECT_EQ(fixture.LogCount("COMPUTER is a duplicate symbol"), 1) << fixture.home.Log();
}

TEST_F(GroupReports, AWeeklyChangeBeyondItsColumnIsHeldAtItsEnd) {
    // From 1 to 1000 in the last thirteen weeks: 99,900 percent.
    std::vector<double> closes(kBars, 1.0);
    // Forty daily bars are eight weeks, so the close thirteen weeks back is still 1: (1000 - 1) /
    // 1 * 100 = 99,900. The column ends at 32767, the largest signed 16-bit value, and the log
    // names the value that was held.
    std::fill(closes.end() - 40, closes.end(), 1000.0);
    fixture.market.Ticker("ROCKET", ClassType::Group, tickvane::test::BarsFromCloses(kFirst, closes))
        .List("SECTORS", {{"SECTORS", "TECH"}, {"TECH", "ROCKET"}, {"ROCKET", "IBM"}});
    fixture.LoadParameters(db::Period::Weekly);
    fixture.context.Criteria().groupList = "SECTORS";
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT Q1chg || ':' || Q4chg FROM GroupRpt WHERE GroupID = 'ROCKET'"),
              "32767:32767");
    EXPECT_EQ(fixture.LogCount("The Q1chg of ROCKET"), 1) << fixture.home.Log();
}

TEST_F(GroupReports, AGroupListThatIsNotThereFailsTheRun) {
    fixture.context.Criteria().groupList = "NOSUCH";
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    // The status above is Ok, so the flag in the context is what tells a caller that the list was
    // missing.
    EXPECT_TRUE(fixture.context.HasFailures());
    EXPECT_EQ(fixture.LogCount("The NOSUCH user list cannot be found."), 1) << fixture.home.Log();
}

TEST_F(GroupReports, TheSectorRotationKeepsFifteenDaysAndSurvivesAMistypedDate) {
    // Oldest day first, 21 runs with one sector row each. The report day and the fifteen business
    // days before it remain, which makes 16.
    for (int back = 20; back >= 0; --back) {
        ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay - back), db::Status::Ok) << back;
    }
    EXPECT_EQ(fixture.Query(ReportFile::MarketLog, "SELECT COUNT(*) FROM SectorRotation"), "16");
    // Were old rows cleared by this far date, all 16 would lie outside its fifteen days and be
    // lost.
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay + 2000), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::MarketLog, "SELECT COUNT(*) FROM SectorRotation"), "16");
}

TEST_F(GroupReports, AListWithoutAnEntryOfItsOwnNameIsLoggedAndIsNoFailure) {
    // The walk starts at the entry named like the list, and no pair here begins with ROOTLESS.
    // TECH and its group are therefore never reached, although both exist.
    fixture.market.List("ROOTLESS", {{"TECH", "COMPUTER"}, {"COMPUTER", "IBM"}});
    fixture.context.Criteria().groupList = "ROOTLESS";
    EXPECT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_FALSE(fixture.context.HasFailures());
    EXPECT_EQ(fixture.LogCount("The Daily Group Reports were not produced - no data."), 1) << fixture.home.Log();
    EXPECT_EQ(Daily("SELECT COUNT(*) FROM GroupRpt"), "0");
}

TEST_F(GroupReports, AWeeklyRunMidweekCountsTheMembersOfThatWeek) {
    fixture.LoadParameters(db::Period::Weekly);
    fixture.context.Criteria().groupList = "SECTORS";
    // Two business days before Friday 13 March 1998 is a Wednesday, while the bars run on to the
    // Friday. The counts must equal those of the daily run.
    ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay - 2), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::Weekly,
                            "SELECT group_concat(GroupID || Count_s, ' ') FROM "
                            "(SELECT * FROM GroupRpt ORDER BY GroupID)"),
              "COMPUTER2 EMPTY0 SOFT1 TECH3");
}

}  // namespace
}  // namespace tickvane::reports::generator
