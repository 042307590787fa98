#include <gtest/gtest.h>

#include "report_home.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/recordset.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_loader.h"

namespace tickvane::reports::db {
namespace {

using ::testing::HasSubstr;

class DatabaseErrors : public ::testing::Test {
protected:
    DatabaseErrors() {
        CRptDateSet dates;
        const marketdb::CalendarDay day = marketdb::dmy_to_j(31, 12, 2014);
        for (const auto& [letter, weekly] : {std::pair{"S", false}, std::pair{"S", true}, std::pair{"L", false}}) {
            EXPECT_EQ(dates.RecordRun(platform::Show::No, weekly, letter, day, false, false), Status::Ok);
        }
    }

    ReportHome home_;
    CRptDatabases databases_{Period::Daily, platform::Show::No};
};

TEST_F(DatabaseErrors, AMissingDamagedOrLockedDatabaseIsReportedWithItsLabel) {
    std::filesystem::remove(home_.PathOf(ReportFile::Daily));
    test::WriteFile(home_.PathOf(ReportFile::Weekly), std::string(4096, 'x'));
    Database holder;
    ASSERT_EQ(holder.Open(home_.PathOf(ReportFile::MarketLog), Access::Exclusive), std::nullopt);

    struct Case {
        int code;
        std::string_view message;
    };
    const Case cases[] = {
        {29, "drpts Data Base Error."},
        {44, "wrpts Data Base Error."},
        {11, "mktlog Data Base Error."},
    };
    for (const Case& entry : cases) {
        const LoadedReport report = LoadReport(databases_, entry.code, ListChoice::Upper);
        EXPECT_EQ(report.code, 0) << entry.code;
        EXPECT_TRUE(report.list.rows.empty());
        EXPECT_THAT(home_.Log(), HasSubstr(entry.message));
    }
    CStockRpt4ColA recordset;
    recordset.SetDatabase(databases_.GetReportDb());
    ReportList list;
    EXPECT_EQ(recordset.FillReportList(platform::Show::No, list, 29, true, Period::Daily, {}), Status::Failed);
    EXPECT_THAT(home_.Log(), HasSubstr("(Error = 3024)"));
    EXPECT_THAT(home_.Log(), HasSubstr("(Error = 26)"));
    EXPECT_THAT(home_.Log(), HasSubstr("(Error = 3045)"));
    EXPECT_TRUE(databases_.HasFailedToOpen());
}

TEST_F(DatabaseErrors, TheCatalogueIsSharedAndTheReportDatabasesAreNot) {
    Database first;
    Database second;
    EXPECT_EQ(first.Open(home_.PathOf(ReportFile::Catalog), Access::Shared), std::nullopt);
    EXPECT_EQ(second.Open(home_.PathOf(ReportFile::Catalog), Access::Shared), std::nullopt);
    EXPECT_NE(second.Open(home_.PathOf(ReportFile::Catalog), Access::Exclusive), std::nullopt);
    EXPECT_EQ(first.Open(home_.PathOf(ReportFile::Daily), Access::Exclusive), std::nullopt);
    EXPECT_NE(second.Open(home_.PathOf(ReportFile::Daily), Access::Shared), std::nullopt);
    EXPECT_FALSE(second.IsOpen());
}

TEST_F(DatabaseErrors, AQueryWithoutABoundColumnFailsTheFill) {
    home_.Run(ReportFile::Daily, R"sql(DROP VIEW "29u"; CREATE VIEW "29u" AS SELECT StockID FROM StockRpts)sql");
    CStockRpt4ColA recordset;
    recordset.SetDatabase(databases_.GetReportDb());
    ReportList list;
    EXPECT_EQ(recordset.FillReportList(platform::Show::No, list, 29, true, Period::Daily, {}), Status::Failed);
    EXPECT_THAT(home_.Log(), HasSubstr("29u Data Base Error."));
    EXPECT_THAT(home_.Log(), HasSubstr("(Error = 3265)"));
    EXPECT_EQ(recordset.RowsRead(), 0);
}

TEST_F(DatabaseErrors, ASecondRowForATickerIsADuplicateWhateverItsCase) {
    Database& database = databases_.GetReportDb();
    const auto insert = [&](std::string_view sql) { return Try([&] { Execute(database, sql); }); };
    EXPECT_EQ(insert("INSERT INTO StockRpts (StockID) VALUES ('AAA')"), std::nullopt);
    const auto stock = insert("INSERT INTO StockRpts (StockID) VALUES ('aaa')");
    ASSERT_NE(stock, std::nullopt);
    EXPECT_TRUE(IsDuplicate(*stock));
    EXPECT_EQ(insert("INSERT INTO TrendlineBreakout (TickerID, TicType) VALUES ('AAA', 'S')"), std::nullopt);
    EXPECT_EQ(insert("INSERT INTO TrendlineBreakout (TickerID, TicType) VALUES ('AAA', 'M')"), std::nullopt);
    const auto breakout = insert("INSERT INTO TrendlineBreakout (TickerID, TicType) VALUES ('Aaa', 'S')");
    ASSERT_NE(breakout, std::nullopt);
    EXPECT_TRUE(IsDuplicate(*breakout));
    const auto missing = insert("INSERT INTO NoSuchTable VALUES (1)");
    ASSERT_NE(missing, std::nullopt);
    EXPECT_FALSE(IsDuplicate(*missing));
    const auto withoutKind = insert("INSERT INTO TrendlineBreakout (TickerID) VALUES ('BBB')");
    ASSERT_NE(withoutKind, std::nullopt);
    EXPECT_EQ(withoutKind->code, kErrorConstraint);
    EXPECT_FALSE(IsDuplicate(*withoutKind)) << "a missing value is an error of its own";
    EXPECT_EQ(home_.Log(), "") << "a caller that tries reports nothing";
}

TEST_F(DatabaseErrors, AFailedSaveWritesNothing) {
    home_.Run(ReportFile::Catalog, R"sql(
        CREATE TRIGGER refuse BEFORE UPDATE ON NwDCriteria WHEN NEW.ID = 16 BEGIN SELECT RAISE(ABORT, 'refused'); END
    )sql");
    CRptCriteriaSet criteria;
    const short constants[] = {90, 91, 92, 93};
    EXPECT_EQ(criteria.SaveConstants(platform::Show::No, 25, 1000, constants), Status::Failed);
    EXPECT_THAT(home_.Log(), HasSubstr("refused"));

    std::vector<std::string> descriptions;
    std::vector<CriterionLimits> values;
    int last = -1;
    ASSERT_EQ(criteria.LoadConstants(platform::Show::No, descriptions, 25, 1000, values, last), Status::Ok);
    ASSERT_EQ(last, 3);
    EXPECT_EQ(values[0].constant, 95) << "the rows before the refused one are rolled back";
}

}  // namespace
}  // namespace tickvane::reports::db
