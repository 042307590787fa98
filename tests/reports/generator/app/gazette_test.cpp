#include <filesystem>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "reports/db/database_builder.h"
#include "reports/db/database_files.h"
#include "reports/db/report_settings.h"
#include "support/child_process.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::reports::generator {
namespace {

using db::ReportFile;

const marketdb::BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));

// A home whose profile switches on the stock reports alone.
struct Gazette : ::testing::Test {
    Gazette() {
        platform::ReadQorParms();
        EXPECT_TRUE(db::CreateMissingDatabases(db::ReportDirectory()));
        for (const auto key : {db::kDailyGroupReports, db::kDailyMutualReports, db::kMarketLogReport,
                               db::kWeeklyGroupReports, db::kWeeklyMutualReports}) {
            EXPECT_TRUE(db::SaveProfileGenerate(key, false));
        }
        std::vector<double> closes(80, 50);
        for (int i = 1; i <= 5; ++i) closes[closes.size() - 6 + static_cast<std::size_t>(i)] = 50 + i;
        market.Stock("RISE", kReportDay - 79, closes).Stock("FLAT", kReportDay - 79, std::vector<double>(80, 20));
    }

    test::CommandResult Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {test::ProgramPath("gazette")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return test::RunCommand(command);
    }

    // Opened as the programs open it: a run that was killed leaves a journal that the next open rolls back.
    std::string Query(ReportFile file, const std::string& sql) {
        SQLite::Database database(db::GetReportDbPath(file).string(), SQLite::OPEN_READWRITE);
        SQLite::Statement query(database, sql);
        if (!query.executeStep() || query.getColumn(0).isNull()) return {};
        return query.getColumn(0).getString();
    }

    test::TestHome home;
    test::MarketBuilder market;
    test::ScopedEnvironment noDisplay{"DISPLAY", std::nullopt};
};

TEST_F(Gazette, RebuildsAndGeneratesBothPeriodsWithoutADisplay) {
    const auto result = Run({"X", "03/13/98"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2");
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT PrChgST FROM StockRpts WHERE StockID = 'RISE'"), "10.0");
    EXPECT_EQ(Query(ReportFile::Weekly, "SELECT COUNT(*) FROM StockRpts"), "2");
    EXPECT_EQ(Query(ReportFile::Catalog, "SELECT COUNT(*) FROM ReportDate WHERE Database = 'S'"), "2");
    EXPECT_EQ(Query(ReportFile::Catalog, "SELECT StockList FROM GlobalCriteria LIMIT 1"), "All Tickers");
}

TEST_F(Gazette, RefusesADateThatIsNoneBeforeTouchingAnything) {
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    const auto result = Run({"X", "02/30/98"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("\"02/30/98\" is not a date."), std::string::npos) << result.errors;
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2") << "nothing was reset";
    EXPECT_EQ(Query(ReportFile::Catalog, "SELECT COUNT(*) FROM ReportDate WHERE Database = 'S'"), "1");
}

TEST_F(Gazette, AMissingMarketTickerFailsTheRunButNotTheOtherReports) {
    {
        SQLite::Database catalogue(db::GetReportDbPath(ReportFile::Catalog).string(), SQLite::OPEN_READWRITE);
        catalogue.exec("UPDATE NewGlobalCriteria SET MktList = 'NOSUCH'");
    }
    const auto result = Run({"03/13/98", "SLs"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("NOSUCH"), std::string::npos) << result.errors;
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2");
    EXPECT_EQ(Query(ReportFile::Weekly, "SELECT COUNT(*) FROM StockRpts"), "2") << "the weekly pass still runs";
}

TEST_F(Gazette, KilledMidRunLeavesTheTablesOfTheRunBefore) {
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    for (int attempt = 0; attempt < 5; ++attempt) {
        test::ChildProcess run({test::ProgramPath("gazette"), "03/13/98", "S"});
        std::this_thread::sleep_for(std::chrono::milliseconds(40 * attempt));
        run.Kill();
        EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2") << attempt;
    }
    EXPECT_EQ(Run({"03/13/98", "S"}).status, 0);
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2");
}

TEST_F(Gazette, PrintsTheMarkedListsAsPdfs) {
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    {
        SQLite::Database catalogue(db::GetReportDbPath(ReportFile::Catalog).string(), SQLite::OPEN_READWRITE);
        catalogue.exec("UPDATE AllReports SET SelPrintUpper = 1, SelPrintLower = 1 WHERE ID = 29");
        catalogue.exec("UPDATE AllReports SET SelPrintUpper = 1 WHERE ID IN (11, 40)");
    }
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", (home.Outside() / "pdf").string());
    const test::ScopedEnvironment now("TICKVANE_NOW", "1998-03-12T20:00");
    std::filesystem::create_directories(home.Outside() / "pdf");
    const auto result = Run({"PA"});
    EXPECT_EQ(result.status, 0) << result.errors;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(home.Outside() / "pdf")) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    // Both lists of report 29 and the market log; the weekly report waits for the week's end.
    ASSERT_EQ(files.size(), 3U) << ::testing::PrintToString(files);
    EXPECT_EQ(test::ReadFile(home.Outside() / "pdf" / files[0]).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace tickvane::reports::generator
