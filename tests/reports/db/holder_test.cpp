#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report_home.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_loader.h"

namespace tickvane::reports::db {
namespace {

using ::testing::HasSubstr;

std::size_t CountOf(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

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

TEST(ReportDatabaseHolder, ACleanCopyThatIsMissingOrDamagedReplacesNothing) {
    struct Case {
        std::string_view name;
        std::optional<std::string> copy;  // nothing: no copy at all
        std::string_view logged;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "(Error = 3024)"},
        {"damaged", std::string(4096, 'x'), "(Error = 26)"},
        {"empty", std::string(), "is not a report database"},
    };
    for (const Case& entry : cases) {
        ReportHome home;
        home.Run(ReportFile::Daily, "INSERT INTO StockRpts (StockID) VALUES ('AAA')");
        const platform::Path clean = home.PathOf(ReportFile::DailyClean);
        std::filesystem::remove(clean);
        if (entry.copy) test::WriteFile(clean, *entry.copy);
        EXPECT_FALSE(ResetFromCleanCopy(Period::Daily)) << entry.name;
        EXPECT_EQ(home.Query(ReportFile::Daily, "SELECT count(*) FROM StockRpts"), "1") << entry.name;
        EXPECT_THAT(home.Log(), HasSubstr(entry.logged)) << entry.name;
        EXPECT_THAT(home.Log(), HasSubstr("drpts.mdc")) << entry.name;
    }
}

// One database that does not open is one message, whichever report asked for it and whoever holds it.
TEST(ReportDatabaseHolder, AFailedOpenIsReportedOnce) {
    struct Case {
        ReportFile missing;
        int code;
        LabelStyle labels;
        std::string_view label;
    };
    const Case cases[] = {
        {ReportFile::Catalog, 29, LabelStyle::Viewer, "qorrpts Data Base Error."},
        {ReportFile::Daily, 29, LabelStyle::Generator, "DRPTS Data Base Error."},
        {ReportFile::Daily, 25, LabelStyle::Viewer, "drpts Data Base Error."},
        {ReportFile::MarketLog, 11, LabelStyle::Generator, "MKTLOG Data Base Error."},
    };
    for (const Case& entry : cases) {
        ReportHome home;
        CRptDateSet dates;
        const marketdb::CalendarDay day = marketdb::dmy_to_j(31, 12, 2014);
        ASSERT_EQ(dates.RecordRun(platform::Show::No, false, "S", day, false, false), Status::Ok);
        ASSERT_EQ(dates.RecordRun(platform::Show::No, false, "L", day, false, false), Status::Ok);
        std::filesystem::remove(home.PathOf(entry.missing));
        CRptDatabases databases(Period::Daily, platform::Show::No, entry.labels);
        EXPECT_EQ(LoadReport(databases, entry.code, ListChoice::Upper).code, 0) << entry.label;
        EXPECT_EQ(CountOf(home.Log(), "Data Base Error."), 1U) << home.Log();
        EXPECT_THAT(home.Log(), HasSubstr(entry.label));
    }
}

TEST(ReportDatabaseHolder, AnOpenNamesTheFileAndWhyItFailed) {
    ReportHome home;
    const platform::Path daily = home.PathOf(ReportFile::Daily);
    // A file cut to nothing reads as an empty database, which is not one of ours.
    test::WriteFile(daily, "");
    Database database;
    const auto empty = database.Open(daily, Access::Exclusive, KeyTable(ReportFile::Daily));
    ASSERT_NE(empty, std::nullopt);
    EXPECT_EQ(empty->code, kErrorNotADatabase);
    EXPECT_THAT(empty->description, HasSubstr(daily.string()));
    EXPECT_FALSE(database.IsOpen());
    // The catalogue is a database, but not a report database.
    EXPECT_NE(database.Open(home.PathOf(ReportFile::Catalog), Access::Shared, KeyTable(ReportFile::Daily)),
              std::nullopt);

    // A lock file that cannot be made is no other program's doing.
    const platform::Path weekly = home.PathOf(ReportFile::Weekly);
    std::filesystem::create_directory(LockPathOf(weekly));
    const auto unlockable = database.Open(weekly, Access::Exclusive);
    ASSERT_NE(unlockable, std::nullopt);
    EXPECT_EQ(unlockable->code, kErrorCannotOpen);
    EXPECT_THAT(unlockable->description, HasSubstr(LockPathOf(weekly).string()));
}

TEST(ConstantLimits, BothLimitsAreAllowed) {
    test::TestHome home;
    EXPECT_TRUE(CheckConstantLimits(1000, 5, 5, 1));
    EXPECT_TRUE(CheckConstantLimits(1001, 1, 5, 1));
    EXPECT_FALSE(CheckConstantLimits(1002, 6, 5, 1));
    EXPECT_FALSE(CheckConstantLimits(1003, 0, 5, 1));

    EXPECT_EQ(ConstantLimitsWarning(1000, 5, 5, 1), std::nullopt);
    EXPECT_EQ(ConstantLimitsWarning(1001, 6, 5, 1), "Group value exceeds high or low limits.\nData will be ignored.");
    EXPECT_THAT(ConstantLimitsWarning(1002, 0, 5, 1).value_or(""), HasSubstr("Sector value"));
}

}  // namespace
}  // namespace tickvane::reports::db
