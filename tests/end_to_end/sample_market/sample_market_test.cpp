/*
 * Checks the sample market two ways: by running the sample-market program and reading back the
 * databases it leaves, and by building markets in memory with MakeSampleMarket. The program tests
 * run in a fixed order, since the import needs the files that write makes and finish runs after
 * the import. Each test makes its own TestHome, so no database state passes from one to another.
 * BarsWithData and ChildSymbols turn database records into plain vectors, which the tests compare
 * with one another or with values worked out again by hand.
 */
#include "sample_market.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "end_to_end/sample_road.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/options/option_bases.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "platform/directory.h"
#include "reports/db/criteria_recordsets.h"
#include "sample_files.h"
#include "sample_finish.h"
#include "support/child_process.h"
#include "support/test_home.h"

// A small sample market, written by the tool, imported by ferrex as a user would, and finished.
namespace tickvane {
namespace {

using marketdb::ClassType;
using marketdb::OpenMode;
using test::ImportSampleFiles;
using test::RunToEnd;
using ::testing::HasSubstr;
using ::testing::SizeIs;

constexpr int kStocks = 10;
constexpr int kFunds = 2;

// An unknown symbol records a failure and gives an empty vector, so callers check the size before
// they index or take the last bar.
std::vector<marketdb::tagPriceData> BarsWithData(std::string_view symbol) {
    const auto ticker = marketdb::GetTicker(symbol, OpenMode::Read);
    EXPECT_TRUE(ticker) << symbol;
    if (!ticker) return {};
    auto bars = ticker->ReadBars(ticker->GetFirstDate(), ticker->GetLastDate());
    // Written as a negated comparison, the test drops bars with a zero or negative close and also
    // a NaN close, which a plain close <= 0 would keep.
    std::erase_if(bars, [](const marketdb::tagPriceData& bar) { return !(bar.close > 0); });
    return bars;
}

std::vector<std::string> ChildSymbols(marketdb::UserList& list, std::string_view parent) {
    std::vector<std::string> symbols;
    for (const marketdb::NODEKEEPER& node : list.Children(parent)) symbols.push_back(node.symbol);
    return symbols;
}

// The group's change from one day to the next is the mean of its members' changes.
void ExpectEqualWeightedChange(std::string_view group, const std::vector<std::string>& members) {
    const auto levels = BarsWithData(group);
    // The size check also guards the indexing below, which needs at least two bars to form a
    // change.
    ASSERT_GT(levels.size(), 100U) << group;
    EXPECT_NEAR(levels.front().close, 100, 5) << "a composite starts near 100";
    const std::size_t last = levels.size() - 1;
    double sum = 0;
    for (const std::string& member : members) {
        const auto bars = BarsWithData(member);
        // Equal lengths make the index last valid for the member too, and the next check makes
        // sure that it means the same day in both.
        ASSERT_EQ(bars.size(), levels.size()) << member;
        ASSERT_EQ(bars[last].day, levels[last].day);
        sum += bars[last].close / bars[last - 1].close;
    }
    // The mean of the members' ratios carries the group's level forward one day. With a level of
    // 110 and two members at 1.02 and 0.98, the sum is 2.00 and the expected level 110. The
    // tolerance is a thousandth of that, 0.11.
    const double expected = levels[last - 1].close * sum / static_cast<double>(members.size());
    EXPECT_NEAR(levels[last].close, expected, expected * 1e-3) << group;
}

TEST(SampleMarket, WrittenImportedAndFinishedGivesAHomeToStudy) {
    test::TestHome home;
    const platform::Path files = home.Outside() / "files";
    RunToEnd({test::ToolPath("sample-market"), "write", files.string(), "--stocks", std::to_string(kStocks), "--funds",
              std::to_string(kFunds), "--years", "2", "--seed", "7"});
    EXPECT_THAT(test::ReadFile(files / "README.txt"), HasSubstr("MADE-UP"));
    // A fatal assertion inside a helper returns from that helper alone, so this wrapper is what
    // stops the test when the import fails.
    ASSERT_NO_FATAL_FAILURE(ImportSampleFiles(files));
    RunToEnd({test::ToolPath("sample-market"), "finish", files.string()});

    std::map<ClassType, std::vector<marketdb::SymDesc>> byClass;
    {
        // The inner block closes the master list before the user list and the tickers are opened
        // below.
        marketdb::MasterList master(OpenMode::Read);
        ASSERT_FALSE(master.isBad());
        for (marketdb::SymDesc& desc : master.AllTickers()) byClass[desc.type].push_back(std::move(desc));
    }
    EXPECT_THAT(byClass[ClassType::Stock], SizeIs(kStocks));
    EXPECT_THAT(byClass[ClassType::MutualFund], SizeIs(kFunds));
    EXPECT_THAT(byClass[ClassType::Index], SizeIs(2));
    for (const auto& [type, tickers] : byClass) {
        // Tickers of the market class are left out of the check on descriptions.
        if (type == ClassType::Market) continue;
        for (const marketdb::SymDesc& desc : tickers)
            EXPECT_THAT(desc.description, HasSubstr("Made-up")) << desc.ticker;
    }

    marketdb::UserList list(sample::kSampleListName, OpenMode::Read);
    ASSERT_FALSE(list.isBad());
    std::size_t stocks = 0;
    std::string someGroup;
    std::vector<std::string> itsMembers;
    // The list is a tree read from the top: its own name is the root, sectors are the root's
    // children, groups the children of a sector, and stocks the children of a group.
    for (const std::string& sector : ChildSymbols(list, sample::kSampleListName)) {
        ASSERT_FALSE(marketdb::Ticker(sector, OpenMode::Read, ClassType::Sector).isBad()) << sector;
        for (const std::string& group : ChildSymbols(list, sector)) {
            const auto members = ChildSymbols(list, group);
            stocks += members.size();
            // Keeps the largest group, and the first one on a tie, because the comparison is
            // strict. More members make the averaging check below a stronger one.
            if (members.size() > itsMembers.size()) std::tie(someGroup, itsMembers) = std::tie(group, members);
        }
    }
    EXPECT_EQ(stocks, static_cast<std::size_t>(kStocks)) << "each stock in one group";
    ExpectEqualWeightedChange(someGroup, itsMembers);

    for (const auto period : {reports::db::Period::Daily, reports::db::Period::Weekly}) {
        reports::db::GlobalCriteria criteria;
        ASSERT_EQ(reports::db::CNewGlobalSet().LoadRow(platform::Show::No, period, criteria), reports::db::Status::Ok);
        EXPECT_EQ(criteria.groupList, sample::kSampleListName);
    }

    const auto dow = BarsWithData("DJIA");
    ASSERT_FALSE(dow.empty());
    EXPECT_FLOAT_EQ(dow.front().close, 10000);
    marketdb::Market nyse("NYSE", OpenMode::Read);
    ASSERT_FALSE(nyse.isBad());
    // The range runs from the last day to itself, so one record is expected; at(0) throws if none
    // came back.
    const marketdb::tagMarketData breadth = nyse.ReadBreadth(nyse.GetDataLastDate(), nyse.GetDataLastDate()).at(0);
    // A stock is up, down or unchanged on a day, so the three counts must add up to the 10 stocks.
    EXPECT_EQ(breadth.advancing + breadth.declining + breadth.unchanged, kStocks);
    EXPECT_EQ(marketdb::ctbday(breadth.day), marketdb::ctbday(dow.back().day)) << "the breadth reaches the last day";

    // A second finish on the same home must leave the group's members as they were, with none
    // doubled and their order kept.
    RunToEnd({test::ToolPath("sample-market"), "finish", files.string()});
    EXPECT_EQ(ChildSymbols(list, someGroup), itsMembers) << "finishing again changes nothing";
}

// With a feed, the imported days stop short of it, and the stocks with options in it get their bases and the
// options flag, so that a download has days, option lists and prices to fetch.
TEST(SampleMarket, AFeedContinuesPastTheImportedDays) {
    test::TestHome home;
    const platform::Path files = home.Outside() / "files";
    constexpr int kFeedDays = 3;
    RunToEnd({test::ToolPath("sample-market"), "write", files.string(), "--stocks", "30", "--funds", "1", "--years",
              "1", "--feed-days", std::to_string(kFeedDays)});
    ASSERT_NO_FATAL_FAILURE(ImportSampleFiles(files));
    RunToEnd({test::ToolPath("sample-market"), "finish", files.string()});

    const std::vector<std::string> bases = platform::FindFiles(files / "feed" / "options", "*.csv");
    ASSERT_FALSE(bases.empty());
    for (const std::string& name : bases) {
        // The file name without its extension is the underlying's symbol: ABC.csv stands for ABC.
        const std::string base = platform::Path(name).stem().string();
        EXPECT_THAT(marketdb::GetBasesByUnderlying(base), testing::ElementsAre(base));
        const auto ticker = marketdb::GetTicker(base, OpenMode::Read);
        ASSERT_TRUE(ticker) << base;
        EXPECT_TRUE(ticker->HasOptions()) << base;
    }
    const auto dow = BarsWithData("DJIA");
    ASSERT_FALSE(dow.empty());
    const std::string feed = test::ReadFile(files / "feed" / "prices" / "DJIA.csv");
    const std::string lastImported = marketdb::ToIsoDate(dow.back().day);
    const auto at = feed.find(lastImported);
    // Without this stop, substr below would throw when the date is not in the feed.
    ASSERT_NE(at, std::string::npos);
    // Counts line ends from the last imported day onward: that day's own row and the 3 feed days
    // after it give 4.
    EXPECT_EQ(std::ranges::count(feed.substr(at), '\n'), kFeedDays + 1) << "the feed's days follow the imported ones";
}

// Each stock lies in a group of its own sector, whatever the number of groups, and the seed alone decides the market.
TEST(SampleMarket, SpreadsTheStocksOverTheGroupsAsked) {
    test::TestHome home;
    sample::SampleOptions options{.stocks = 600, .funds = 0, .years = 1, .seed = 3};
    options.lastDay = marketdb::ctbday(marketdb::dmy_to_j(31, 12, 2014));
    // Pairs of groups asked and sectors expected. Three groups can fill no more than three
    // sectors, hence the last pair. The first element names std::pair so that the type of the list
    // can be deduced.
    for (const auto& [groups, sectors] : {std::pair{sample::kPlannedGroups, 8}, {100, 8}, {3, 3}}) {
        options.groups = groups;
        const sample::SampleMarket market = sample::MakeSampleMarket(options);
        EXPECT_THAT(market.sectors, SizeIs(sectors)) << groups;
        std::map<std::string, std::string> sectorOf;
        for (const sample::SampleGroup& group : market.groups) {
            EXPECT_LE(group.symbol.size(), marketdb::kMaxSymbolLength) << group.symbol;
            EXPECT_THAT(group.description, ::testing::StartsWith("Made-up group (")) << group.symbol;
            // emplace reports false for a symbol already present, which catches two groups with
            // the same symbol.
            EXPECT_TRUE(sectorOf.emplace(group.symbol, group.sector).second) << "one " << group.symbol;
        }
        EXPECT_THAT(sectorOf, SizeIs(groups));
        std::set<std::string> used;
        for (const sample::SampleTicker& stock : market.stocks) {
            // A stock whose group is not in the market would look up an empty sector here and so
            // fail the comparison.
            EXPECT_EQ(sectorOf[stock.group], stock.sector) << stock.symbol << " in " << stock.group;
            used.insert(stock.group);
        }
        // Integer division rounds the bound down: 100 groups need more than 90 in use, and 3
        // groups need more than 2, so all of them.
        EXPECT_GT(used.size(), static_cast<std::size_t>(groups) * 9 / 10) << "the stocks spread over the groups";

        const sample::SampleMarket again = sample::MakeSampleMarket(options);
        ASSERT_THAT(again.stocks, SizeIs(market.stocks.size()));
        EXPECT_EQ(again.stocks.back().symbol, market.stocks.back().symbol);
        EXPECT_EQ(again.stocks.back().bars.back().close, market.stocks.back().bars.back().close);
    }
}

// A new high closes above every close of the 250 days before it, a new low below.
TEST(SampleMarket, BreadthCountsTheNewHighsAndLowsOfTheYearBefore) {
    constexpr std::size_t kWindow = 250;
    test::TestHome home;
    sample::SampleOptions options{.stocks = 40, .funds = 0, .years = 3, .seed = 9};
    options.lastDay = marketdb::ctbday(marketdb::dmy_to_j(31, 12, 2014));
    const sample::SampleMarket market = sample::MakeSampleMarket(options);
    std::map<std::string, std::map<marketdb::CalendarDay, std::int64_t>> counted;
    // Starts at index 250, the first day with 250 earlier closes: there the inner loop covers
    // indexes 0 to 249. Days and bars share one index.
    for (std::size_t i = kWindow; i < market.days.size(); ++i) {
        for (const sample::SampleTicker& stock : market.stocks) {
            const double close = stock.bars[i].close;
            bool high = true;
            bool low = true;
            for (std::size_t before = i - kWindow; before < i; ++before) {
                // Strict comparisons mean that a close equal to an earlier one in the window is
                // neither a new high nor a new low.
                high = high && close > stock.bars[before].close;
                low = low && close < stock.bars[before].close;
            }
            // A day gets an entry when its first high is counted, so days without any are absent,
            // and the market's series must leave them out too for the maps to match.
            if (high) ++counted["NYHIGHS"][market.days[i]];
            if (low) ++counted["NYLOWS"][market.days[i]];
        }
    }
    for (const sample::BreadthSeries& series : market.breadth) {
        // Passes over series not counted here; contains is used because indexing would add an
        // empty entry and upset the size check at the end.
        if (!counted.contains(series.symbol)) continue;
        const std::map<marketdb::CalendarDay, std::int64_t> values(series.values.begin(), series.values.end());
        EXPECT_EQ(values, counted[series.symbol]) << series.symbol;
        EXPECT_GT(values.size(), 10U) << series.symbol;
    }
    EXPECT_THAT(counted, SizeIs(2));
}

TEST(SampleMarket, RefusesBadArgumentsAndAHomeWithoutTheFiles) {
    test::TestHome home;
    const std::string tool = test::ToolPath("sample-market");
    const std::string files = (home.Outside() / "files").string();
    // Bad command lines end with status 2: a zero count, a number with trailing text, an option
    // without its value, an unknown command and no command. Failures while carrying out a
    // well-formed command end with 1, as below.
    for (const std::vector<std::string>& command : {std::vector<std::string>{tool, "write", files, "--stocks", "0"},
                                                    {tool, "write", files, "--years", "2x"},
                                                    {tool, "write", files, "--groups", "0"},
                                                    {tool, "write", files, "--funds"},
                                                    {tool, "read", files},
                                                    {tool}}) {
        EXPECT_EQ(test::RunCommand(command).status, 2) << command.size();
    }
    // A plain file stands where a parent directory is needed, so making the directory beneath it
    // must fail.
    test::WriteFile(home.Outside() / "plain", "a file, not a directory");
    const test::CommandResult blocked = test::RunCommand({tool, "write", (home.Outside() / "plain" / "files").string(),
                                                          "--stocks", "1", "--funds", "0", "--years", "1"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_THAT(blocked.errors, HasSubstr("cannot make the directory"));

    // The folder does not hold a sample market, because the write commands naming it above were
    // all refused.
    const test::CommandResult finish = test::RunCommand({tool, "finish", files});
    EXPECT_EQ(finish.status, 1);
    EXPECT_THAT(finish.errors, HasSubstr("run write first"));
}

}  // namespace
}  // namespace tickvane
