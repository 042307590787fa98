#include <filesystem>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "end_to_end/sample_road.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "reports/db/catalogue.h"
#include "reports/db/database_files.h"
#include "support/child_process.h"
#include "support/test_home.h"

// A user's own prices, imported without groups: a group file made into groups, sectors and the group list by
// roster32 --groups, after which the night's gazette fills the group and sector reports.
namespace tickvane {
namespace {

using test::RunToEnd;

constexpr int kStocks = 60;
constexpr int kGroupReport = 12;  // the short price change of the group folder

std::vector<std::string> StockSymbols(const std::filesystem::path& files) {
    std::vector<std::string> symbols;
    for (const auto& entry : std::filesystem::directory_iterator(files / "stocks")) {
        symbols.push_back(entry.path().stem().string());
    }
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

// Three sectors of three groups, the stocks dealt out over the nine groups.
std::string GroupFileText(const std::vector<std::string>& stocks) {
    const std::vector<std::pair<std::string, std::string>> groups{
        {"TECH", "SOFTWARE"}, {"TECH", "CHIPS"}, {"TECH", "NETWORK"}, {"HEALTH", "PHARMA"}, {"HEALTH", "DEVICES"},
        {"HEALTH", "CARE"},   {"ENERGY", "OIL"}, {"ENERGY", "GAS"},   {"ENERGY", "POWER"}};
    std::string text = "# My groups\nlist,MYGROUPS\nsector,group,symbol\n";
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        const auto& [sector, group] = groups[i % groups.size()];
        text += sector + "," + group + "," + stocks[i] + "\n";
    }
    return text;
}

int Rows(const std::string& table) {
    SQLite::Database database(reports::db::GetReportDbPath(reports::db::ReportFile::Daily).string(),
                              SQLite::OPEN_READONLY);
    SQLite::Statement query(database, "SELECT COUNT(*) FROM \"" + table + "\"");
    return query.executeStep() ? query.getColumn(0).getInt() : -1;
}

std::string FileBytes(const platform::Path& path) {
    return test::ReadFile(path);
}

TEST(TickerManagerRoad, AGroupFileFillsTheGroupReportsAndABadOneChangesNothing) {
    test::TestHome home;
    const std::filesystem::path files = home.Outside() / "files";
    const test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:00");
    RunToEnd({test::ToolPath("sample-market"), "write", files.string(), "--stocks", std::to_string(kStocks), "--funds",
              "0", "--years", "1", "--groups", "9"});
    ASSERT_NO_FATAL_FAILURE(test::ImportSampleFiles(files));

    const std::vector<std::string> stocks = StockSymbols(files);
    ASSERT_EQ(stocks.size(), static_cast<std::size_t>(kStocks));
    const platform::Path groups = home.Outside() / "groups.csv";
    test::WriteFile(groups, GroupFileText(stocks));
    RunToEnd({test::ProgramPath("roster32"), "--groups", groups.string()});
    {
        marketdb::UserList list("MYGROUPS", platform::OpenMode::Read);
        ASSERT_FALSE(list.isBad());
        EXPECT_EQ(list.Children("MYGROUPS").size(), 3U);
        EXPECT_EQ(list.Children("TECH").size(), 3U);
        EXPECT_EQ(list.Children("SOFTWARE").size(), 7U);  // 60 stocks over 9 groups: the first six get 7
    }

    RunToEnd({test::ProgramPath("gazette"), "X"});
    // Each of the nine groups is ranked once, in the upper or the lower list of the report.
    EXPECT_EQ(Rows(std::to_string(kGroupReport) + "u") + Rows(std::to_string(kGroupReport) + "l"), 9);
    EXPECT_EQ(home.Log().find("Group Reports were not produced"), std::string::npos) << home.Log();

    // A file with a bad line names it, fails, and leaves the list, the master table and the criteria alone.
    const platform::Path master = marketdb::MasterTableDirectory() / "master.vdf";
    const std::string listBefore = FileBytes(home / "MYGROUPS.lis");
    const std::string masterBefore = FileBytes(master);
    const platform::Path bad = home.Outside() / "bad.csv";
    test::WriteFile(bad, "list,MYGROUPS\nTECH,SOFTWARE," + stocks[0] + "\nNEWSEC,NEWGRP,NOSUCH\n");
    const test::CommandResult result = test::RunCommand({test::ProgramPath("roster32"), "--groups", bad.string()});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.errors.find("line 3: NOSUCH is not in the master table"), std::string::npos) << result.errors;
    EXPECT_EQ(FileBytes(home / "MYGROUPS.lis"), listBefore);
    EXPECT_EQ(FileBytes(master), masterBefore);
    EXPECT_FALSE(platform::QOR_Access(marketdb::TickerFileName(marketdb::ClassType::Sector, "NEWSEC")));
}

}  // namespace
}  // namespace tickvane
