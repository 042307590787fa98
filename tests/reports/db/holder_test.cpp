#include <gtest/gtest.h>

#include "report_home.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_loader.h"

namespace tickvane::reports::db {
namespace {

TEST(ReportDatabaseHolder, ThePeriodTakesEffectWhenTheReportDatabaseReopens) {
    ReportHome home;
    CRptDatabases databases(Period::Daily, platform::Show::No);
    EXPECT_EQ(databases.GetReportDb().GetPath(), home.PathOf(ReportFile::Daily));
    databases.SetPeriod(Period::Weekly);
    EXPECT_EQ(databases.GetReportDb().GetPath(), home.PathOf(ReportFile::Daily)) << "still open";
    databases.CloseReportDb();
    EXPECT_EQ(databases.GetReportDb().GetPath(), home.PathOf(ReportFile::Weekly));
}

TEST(ReportDatabaseHolder, AReportOfTheOtherPeriodReleasesTheFirstDatabase) {
    ReportHome home;
    CRptDateSet dates;
    const marketdb::CalendarDay day = marketdb::dmy_to_j(31, 12, 2014);
    ASSERT_EQ(dates.RecordRun(platform::Show::No, false, "S", day, false, false), Status::Ok);
    ASSERT_EQ(dates.RecordRun(platform::Show::No, true, "S", day, false, false), Status::Ok);
    CRptDatabases databases(Period::Daily, platform::Show::No);
    EXPECT_EQ(LoadReport(databases, 29, ListChoice::Report).code, 29);
    EXPECT_EQ(LoadReport(databases, 44, ListChoice::Report).code, 44);
    EXPECT_EQ(databases.GetPeriod(), Period::Weekly);

    Database other;
    EXPECT_EQ(other.Open(home.PathOf(ReportFile::Daily), Access::Exclusive), std::nullopt);
    EXPECT_NE(other.Open(home.PathOf(ReportFile::Weekly), Access::Exclusive), std::nullopt);
    databases.CloseAll();
    EXPECT_EQ(other.Open(home.PathOf(ReportFile::Weekly), Access::Exclusive), std::nullopt);
}

TEST(ReportDatabaseHolder, ACleanCopyReplacesTheDatabaseOnlyWhenNobodyHoldsIt) {
    ReportHome home;
    home.Run(ReportFile::Daily, "INSERT INTO StockRpts (StockID) VALUES ('AAA')");
    {
        CRptDatabases databases(Period::Daily, platform::Show::No);
        ASSERT_TRUE(databases.GetReportDb().IsOpen());
        EXPECT_FALSE(ResetFromCleanCopy(Period::Daily));
        EXPECT_EQ(home.Query(ReportFile::Daily, "SELECT count(*) FROM StockRpts"), "1");
    }
    EXPECT_TRUE(ResetFromCleanCopy(Period::Daily));
    EXPECT_EQ(home.Query(ReportFile::Daily, "SELECT count(*) FROM StockRpts"), "0");
    EXPECT_EQ(home.Query(ReportFile::Daily, "SELECT count(*) FROM sqlite_master WHERE name = '29u'"), "1");
}

TEST(ConstantLimits, BothLimitsAreAllowed) {
    test::TestHome home;
    EXPECT_TRUE(CheckConstantLimits(1000, 5, 5, 1));
    EXPECT_TRUE(CheckConstantLimits(1001, 1, 5, 1));
    EXPECT_FALSE(CheckConstantLimits(1002, 6, 5, 1));
    EXPECT_FALSE(CheckConstantLimits(1003, 0, 5, 1));
}

}  // namespace
}  // namespace tickvane::reports::db
