/*
 * A report catalogue edited by the user is replaced by a fresh one without losing the edits.
 * ConvertReportConstants gets only the log and the home: it finds the fresh SQLite file in RPTCOPY
 * and the live one in RPTDATA, carries the live values over and puts the result in the live place.
 * Rows are paired by their position and, for reports, their ID. The tests edit either file by SQL
 * first, run the conversion and query the live file afterwards.
 */
#include "install/engine/report_constants.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>

#include "platform/file.h"
#include "reports/db/database_builder.h"
#include "support/test_home.h"

namespace tickvane::install {
namespace {

using ::testing::HasSubstr;
using tickvane::test::ReadFile;
using tickvane::test::TestHome;
using tickvane::test::WriteFile;

class ReportConstantsTest : public ::testing::Test {
protected:
    // Only the fresh catalogue is built here. Whether a live one exists, and in what condition, is
    // what the tests vary, so each makes its own.
    void SetUp() override {
        std::filesystem::create_directories(home / "RPTCOPY");
        std::filesystem::create_directories(home / "RPTDATA");
        ASSERT_TRUE(reports::db::BuildDatabase(reports::db::ReportFile::Catalog, fresh));
        ASSERT_TRUE(log.Open(home.GetPath()));
    }

    static std::int64_t Number(const platform::Path& path, const std::string& sql) {
        // SQLiteCpp opens read-only by default, so a query can neither change a catalogue nor
        // create a missing one. The connection closes on return and does not hold the file during
        // a conversion.
        SQLite::Database database(path.string());
        return database.execAndGet(sql).getInt64();
    }
    static void Execute(const platform::Path& path, const std::string& sql) {
        SQLite::Database database(path.string(), SQLite::OPEN_READWRITE);
        database.exec(sql);
    }

    TestHome home;
    platform::Path fresh = home / "RPTCOPY/qorrpts.mdb";
    platform::Path live = home / "RPTDATA/qorrpts.mdb";
    SetupLog log;
};

TEST_F(ReportConstantsTest, CarriesTheEditedValuesOfEveryTableIntoTheFreshCatalogue) {
    ASSERT_TRUE(reports::db::BuildDatabase(reports::db::ReportFile::Catalog, live));
    // The edits hit a second, a first and a last row, so a loop that skips either end shows. 40000
    // does not fit a signed 16-bit number, and -5 checks the sign. Period is edited too, but must
    // not be carried over.
    Execute(live,
            "UPDATE AllReports SET Pages = 9, SelPrintUpper = 1 WHERE rowid = (SELECT rowid FROM AllReports "
            "ORDER BY rowid LIMIT 1 OFFSET 1);"
            "UPDATE NwWCriteria SET Constant = 40000 WHERE rowid = (SELECT MIN(rowid) FROM NwWCriteria);"
            "UPDATE NwDCriteria SET Constant = -5 WHERE rowid = (SELECT MAX(rowid) FROM NwDCriteria);"
            "UPDATE NewTrendScoreConstants SET StockValue = 77;"
            "UPDATE NewGlobalCriteria SET PriceCeiling = 123.5, StockList = 'MINE', Period = 'X' "
            "WHERE rowid = (SELECT MAX(rowid) FROM NewGlobalCriteria);");
    // Counted before the conversion, so the expected number comes from the untouched fresh
    // catalogue.
    const std::int64_t periods = Number(fresh, "SELECT COUNT(DISTINCT Period) FROM NewGlobalCriteria");

    const ReportConstantsResult result = ConvertReportConstants(log, home.GetPath());

    EXPECT_TRUE(result.placed);
    EXPECT_FALSE(result.carryFailed);
    // One number checks two columns: 9 pages * 10 + 1 gives 91.
    EXPECT_EQ(Number(live, "SELECT Pages * 10 + SelPrintUpper FROM AllReports ORDER BY rowid LIMIT 1 OFFSET 1"), 91);
    EXPECT_EQ(Number(live, "SELECT Constant FROM NwWCriteria ORDER BY rowid LIMIT 1"), 40000);
    EXPECT_EQ(Number(live, "SELECT Constant FROM NwDCriteria ORDER BY rowid DESC LIMIT 1"), -5);
    // Every row was set to 77, so a row still holding a lower fresh value would bring the minimum
    // down.
    EXPECT_EQ(Number(live, "SELECT MIN(StockValue) FROM NewTrendScoreConstants"), 77);
    EXPECT_EQ(Number(live,
                     "SELECT COUNT(*) FROM NewGlobalCriteria WHERE PriceCeiling = 123.5 AND "
                     "StockList = 'MINE'"),
              1);
    // Each row keeps its own period.
    EXPECT_EQ(Number(live, "SELECT COUNT(DISTINCT Period) FROM NewGlobalCriteria WHERE Period <> 'X'"), periods);
    // The working copy must not be left beside the live file.
    EXPECT_FALSE(platform::QOR_Access(home / "RPTDATA/qorrpts.mdb.new"));
}

TEST_F(ReportConstantsTest, RowsAfterAReportTheFreshCatalogueDropsKeepTheFreshValues) {
    ASSERT_TRUE(reports::db::BuildDatabase(reports::db::ReportFile::Catalog, live));
    Execute(live, "UPDATE AllReports SET Pages = 42");
    // Without its third row the fresh table runs 1, 2, 4, 5 against 1, 2, 3, 4 in the live one, so
    // from the third position on the IDs no longer agree.
    Execute(fresh,
            "DELETE FROM AllReports WHERE rowid = (SELECT rowid FROM AllReports ORDER BY rowid LIMIT 1 "
            "OFFSET 2)");
    ASSERT_TRUE(ConvertReportConstants(log, home.GetPath()).placed);
    // The two rows before the gap match by position and ID; every row after it differs in ID at its position.
    EXPECT_EQ(Number(live,
                     "SELECT COUNT(*) FROM (SELECT Pages FROM AllReports ORDER BY rowid LIMIT 2) "
                     "WHERE Pages = 42"),
              2);
    // The count over the whole table shows that no row after the gap took a 42 either.
    EXPECT_EQ(Number(live, "SELECT COUNT(*) FROM AllReports WHERE Pages = 42"), 2);
}

TEST_F(ReportConstantsTest, ACatalogueThatCannotBeReadIsKeptAsABackupBesideTheFreshOne) {
    WriteFile(live, "not a database");
    const ReportConstantsResult result = ConvertReportConstants(log, home.GetPath());
    log.Close();
    // Placing and carrying are separate results: the fresh catalogue goes in even though no value
    // could be read from the old file.
    EXPECT_TRUE(result.placed);
    EXPECT_TRUE(result.carryFailed);
    EXPECT_EQ(ReadFile(home / "RPTDATA" / kReportBackupName), "not a database");
    EXPECT_GT(Number(live, "SELECT COUNT(*) FROM AllReports"), 0);
    EXPECT_THAT(ReadFile(home / "QORSetup.LOG"), HasSubstr("Unable to Copy Report Constants\r\n"));
}

TEST_F(ReportConstantsTest, WithoutALiveCatalogueTheFreshOneIsPutInPlace) {
    const ReportConstantsResult result = ConvertReportConstants(log, home.GetPath());
    EXPECT_TRUE(result.placed);
    // With nothing to carry over, nothing has failed, and the file put in place equals the fresh
    // one byte for byte.
    EXPECT_FALSE(result.carryFailed);
    EXPECT_EQ(ReadFile(live), ReadFile(fresh));
}

TEST_F(ReportConstantsTest, WithoutAFreshCatalogueTheLiveOneStays) {
    // This text is no database, but with no fresh catalogue to put in its place the file must not
    // be touched at all.
    WriteFile(live, "mine");
    std::filesystem::remove(fresh);
    EXPECT_FALSE(ConvertReportConstants(log, home.GetPath()).placed);
    EXPECT_EQ(ReadFile(live), "mine");
}

}  // namespace
}  // namespace tickvane::install
