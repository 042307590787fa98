/*
 * Runs the correlation engine on the components of groups and reads the stored report back through
 * ReportReader. The fixture adds three group tickers and a list that links them to stocks;
 * CheckStrategy judges what a user typed, ApplyStrategy turns it into a RunSetup, and
 * RunCorrelation carries that out. Two tests succeed and compare the partners of each group, while
 * the last one checks the explanation given when a run finds nothing to compare.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "correlation/engine/report_reader.h"
#include "correlation/engine/sources.h"
#include "correlation/engine/strategies.h"
#include "run_fixture.h"

namespace tickvane::correlation::test {
namespace {

using Symbols = std::vector<std::string>;

class Components : public MarchMarket {
protected:
    void SetUp() override {
        // The base fixture has to come first, because the market and the first day used below
        // belong to it.
        MarchMarket::SetUp();
        for (const char* group : {"GRP1", "GRP2", "GRP3"}) {
            // GRP3 gets bars like the others, so whatever is refused about it later is due to its
            // missing members and not to missing prices.
            market_.Ticker(group, marketdb::ClassType::Group,
                           tickvane::test::BarsFromCloses(sixth_, {10, 11, 12, 13, 14, 15}));
        }
        // BBB lies in two groups; the last group has no member.
        market_.List("GROUPS", {{"GROUPS", "GRP1"},
                                {"GRP1", "AAA"},
                                {"GRP1", "BBB"},
                                {"GROUPS", "GRP2"},
                                {"GRP2", "BBB"},
                                {"GRP2", "CCC"},
                                {"GRP2", "DDD"},
                                {"GROUPS", "GRP3"}});
    }

    static Symbols Partners(ReportReader& reader, const std::string& symbol) {
        Symbols partners;
        for (const Correlation& correlation : reader.Correlations(symbol, ReportOrder::Descending)) {
            partners.push_back(correlation.symbol);
        }
        // The report orders partners by correlation; sorting them by symbol keeps the expected
        // lists independent of the figures.
        std::sort(partners.begin(), partners.end());
        return partners;
    }
};

TEST_F(Components, EachGroupListsExactlyItsMembers) {
    RunSetup setup = Setup("");
    // Setup("") leaves the source symbol empty, and ApplyStrategy fills in the setup from the
    // list.
    ApplyStrategy(Strategy::CheckStocks, {.useList = true, .list = "GROUPS", .symbol = {}}, setup);
    ASSERT_EQ(RunCorrelation(setup, *std::make_unique<RecordingProgress>()).result, RunResult::Succeeded);
    auto reader = ReportReader::Open();
    ASSERT_TRUE(reader);
    // GRP3 has no member in the list, so it does not appear as a ticker of the report. BBB belongs
    // to two groups and must be listed under both.
    EXPECT_EQ(reader->Tickers(), (Symbols{"GRP1", "GRP2"}));
    EXPECT_EQ(Partners(*reader, "GRP1"), (Symbols{"AAA", "BBB"}));
    EXPECT_EQ(Partners(*reader, "GRP2"), (Symbols{"BBB", "CCC", "DDD"}));
}

TEST_F(Components, ATypedGroupFindsTheListWhereItHasChildren) {
    EXPECT_EQ(FindListWithChildren("GRP2"), "GROUPS");
    // GRP3 stands in GROUPS but has nothing below it; being named in a list is not enough, and the
    // answer is an empty name.
    EXPECT_EQ(FindListWithChildren("GRP3"), "");
    struct Case {
        StrategyInput input;
        std::string refusal;
    };
    // The typed symbols fail one step later each time: nothing entered, no such ticker, a ticker
    // that is a stock, and a group without children in any list. The last case chooses a list by a
    // name that cannot be one.
    const Case cases[] = {
        {{.useList = false, .list = {}, .symbol = ""}, "Error - You must enter a Group Symbol"},
        {{.useList = false, .list = {}, .symbol = "ZZZ"}, "Error - Group does not exist!"},
        {{.useList = false, .list = {}, .symbol = "AAA"}, "Error - Symbol is not a group!"},
        {{.useList = false, .list = {}, .symbol = "GRP3"},
         "Error - Could not find any list where symbol GRP3 has children!"},
        {{.useList = true, .list = "../x", .symbol = {}}, "Error - You must choose a list!"},
    };
    for (const Case& c : cases) {
        const auto refusal = CheckStrategy(Strategy::CheckStocks, c.input);
        ASSERT_TRUE(refusal) << c.refusal;
        EXPECT_EQ(refusal->message, c.refusal);
    }
    const StrategyInput group{.useList = false, .list = {}, .symbol = "GRP2"};
    // CheckStrategy returns a refusal or nothing, so an empty result means that the input is
    // accepted.
    EXPECT_FALSE(CheckStrategy(Strategy::CheckStocks, group));
    RunSetup setup = Setup("");
    ApplyStrategy(Strategy::CheckStocks, group, setup);
    // No list was given, so ApplyStrategy had to find the one where GRP2 has children and enter it
    // as the second source.
    EXPECT_EQ(setup.sourceB.listNames, "GROUPS");
    ASSERT_EQ(RunCorrelation(setup, *std::make_unique<RecordingProgress>()).result, RunResult::Succeeded);
    auto reader = ReportReader::Open();
    ASSERT_TRUE(reader);
    EXPECT_EQ(Partners(*reader, "GRP2"), (Symbols{"BBB", "CCC", "DDD"}));
}

TEST_F(Components, AParentWithoutChildrenDescribesBothSources) {
    RunSetup setup = Setup("GRP3");
    // Setting the task type directly goes round CheckStrategy, which would refuse GRP3, so the run
    // itself has to notice that there are no components.
    setup.params.matchTaskType = kComponents;
    const RunOutcome outcome = RunCorrelation(setup, *std::make_unique<RecordingProgress>());
    ASSERT_EQ(outcome.result, RunResult::NoSourceTicker);
    // Each string is one line of the message, and the empty ones are the blank lines between its
    // parts. It has to name the ticker looked for as well as where it was looked for.
    EXPECT_EQ(outcome.sourceErrorLines,
              (Symbols{"", "Ticker(s):", "", "GRP3", "", "were not found IN any of the tickers of types:", "",
                       "    Stocks", "", "IN any of the tickers in your Master Ticker List.", "",
                       "(System Messages may have more information)"}));
}

}  // namespace
}  // namespace tickvane::correlation::test
