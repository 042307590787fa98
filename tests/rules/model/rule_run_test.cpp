/*
 * Checks the loop that takes a rule over many tickers: which tickers a universe selects, how a
 * callback or a cancel hook ends the run, and two uses of it, filling a report and running a back
 * test. RunOverTickers makes each ticker active in the engine before it calls back, so the
 * callback can evaluate rules on it, and leaves none active when it is done. The engine must have
 * compiled its rules first, which the fixture does.
 */
#include "rules/model/rule_run.h"

#include <gtest/gtest.h>

#include "rules/lang/market_tickers.h"
#include "rules/model/report.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::rules {
namespace {

using marketdb::BusinessDay;
using marketdb::ClassType;

// Monday 1 March 1999.
constexpr BusinessDay kFirstDay{5000};

class RuleRun : public ::testing::Test {
protected:
    RuleRun() : rules_(tickers_) {
        // The closes are chosen for the rule "close above 10": AAA passes on its last day only,
        // BBB never, and OLD on both of its days.
        market_.Stock("AAA", kFirstDay, {10, 10, 11})
            .Stock("BBB", kFirstDay, {9, 9, 9})
            .Stock("OLD", kFirstDay, {11, 11})  // its data ends a day early
            .Index("IDX", kFirstDay, {100, 100, 110})
            .List("ONLY", {{"ONLY", "BBB"}});
        EXPECT_TRUE(rules_.RVMCompile("Up if [Close] > 10.", {}));
    }

    // Runs over the universe and returns the symbols in the order visited, checking that a ticker
    // is active during each callback and none afterwards.
    std::vector<std::string> Visited(const TickerUniverse& universe, std::optional<BusinessDay> date) {
        std::vector<std::string> symbols;
        const RunOutcome outcome = RunOverTickers(universe, rules_, date, [&](const marketdb::SymDesc& ticker) {
            EXPECT_NE(rules_.RVMGetActiveTicker(), nullptr);
            symbols.push_back(ticker.ticker);
            return true;
        });
        EXPECT_EQ(outcome, RunOutcome::Finished);
        EXPECT_EQ(rules_.RVMGetActiveTicker(), nullptr);
        return symbols;
    }

    tickvane::test::TestHome home_;
    tickvane::test::MarketBuilder market_;
    MarketTickers tickers_;
    RuleEngine rules_;
};

using Symbols = std::vector<std::string>;

TEST_F(RuleRun, VisitsTheTickersOfTheChosenKindsAndList) {
    const BusinessDay last = kFirstDay + 2;
    EXPECT_EQ(Visited({}, last), (Symbols{"AAA", "BBB"}));
    // Without a date OLD is visited too; with one, a ticker that has no data for that day is left
    // out.
    EXPECT_EQ(Visited({}, std::nullopt), (Symbols{"AAA", "BBB", "OLD"}));
    // The second bit brings in the index. The universes without tickerTypes above give stocks
    // only.
    EXPECT_EQ(Visited({.tickerTypes = 0x2 | 0x20}, last), (Symbols{"AAA", "BBB", "IDX"}));
    EXPECT_EQ(Visited({.listName = "ONLY"}, last), (Symbols{"BBB"}));
    // A list that does not open is no limit.
    EXPECT_EQ(Visited({.listName = "NOPE"}, last), (Symbols{"AAA", "BBB"}));
}

TEST_F(RuleRun, AReportRunAddsARowForEachTickerThatPasses) {
    ASSERT_TRUE(rules_.RVMCompile("Up if [Close] > 10.\r\nTwice is [Close] * 2.", {}));
    Report report;
    report.AddColumn({.code = kFieldCode | kShowDecimals, .name = "Close"});
    report.AddColumn({.code = kFunctionCode | kShowDecimals, .name = "Twice"});
    // No rule has this name. The cell stays empty and the run goes on.
    report.AddColumn({.code = kFunctionCode | kShowDecimals, .name = "Unknown"});
    const BusinessDay date = kFirstDay + 2;
    ASSERT_EQ(RunOverTickers({}, rules_, date,
                             [&](const marketdb::SymDesc&) {
                                 // Adds the row itself when the rule passes. The callback returns
                                 // true either way, since false would end the whole run and not
                                 // just pass over BBB.
                                 EvaluateTicker(report, "Up", rules_, date);
                                 return true;
                             }),
              RunOutcome::Finished);
    ASSERT_EQ(report.Rows().size(), 1U);
    EXPECT_EQ(report.CellText(0, 0), "AAA");
    EXPECT_EQ(report.CellText(0, 1), "11.00");
    EXPECT_EQ(report.CellText(0, 2), "22.00");
    EXPECT_EQ(report.CellText(0, 3), "");
    EXPECT_EQ(ExportText(report, ExportFormat::Comma), "Symbol,Close,Twice,Unknown\r\nAAA,11.00,22.00,\r\n");
}

TEST_F(RuleRun, StopsWhenATickerFailsOrTheRunIsCancelled) {
    int calls = 0;
    // The first call makes `calls` 1, and 1 < 1 is false, so the run fails at its first ticker and
    // visits no other.
    EXPECT_EQ(RunOverTickers({}, rules_, std::nullopt, [&](const marketdb::SymDesc&) { return ++calls < 1; }),
              RunOutcome::Failed);
    EXPECT_EQ(calls, 1);
    int asked = 0;
    // Answers false once and true from then on, so exactly one ticker is handled before the run
    // stops.
    const RunHooks hooks{.cancelled = [&] { return ++asked > 1; }};
    calls = 0;
    EXPECT_EQ(RunOverTickers(
                  {}, rules_, std::nullopt, [&](const marketdb::SymDesc&) { return ++calls > 0; }, hooks),
              RunOutcome::Cancelled);
    EXPECT_EQ(calls, 1);
}

TEST_F(RuleRun, ABackTestWritesItsResultFile) {
    ASSERT_TRUE(rules_.RVMCompile("Up if [Close] > 10.", {}));
    BackTestDefinition test = NewBackTest(kFirstDay + 2);
    test.testName = "Up test";
    test.entryRule = "Up";
    test.index = "IDX";
    test.documentPath = home_ / "doc.rws";
    // Both positions are still open when the data ends, so open ones are included, from 0 days on.
    test.flags |= test_flags::kIncludeOpen;
    test.openMinDays = 0;
    ASSERT_EQ(RunBackTest({}, rules_, tickers_, test), RunOutcome::Finished);

    // A second engine reads the result back from the file that the same definition leads to.
    BackTestEngine reader(tickers_);
    ASSERT_EQ(reader.Open(test, BackTestEngine::Mode::Read), BackTestEngine::OpenResult::Opened);
    // AAA signals on its last bar and enters at its close, OLD at its second bar's open; both are open at the end.
    EXPECT_EQ(reader.Header().openAtEnd, 2);
    // The index rises from 100 to 110, so its return must be positive.
    EXPECT_GT(reader.Header().indexAnnualReturn, 0.0F);
    std::vector<std::string> symbols;
    while (const auto position = reader.ReadPosition()) symbols.push_back(position->symbol);
    EXPECT_EQ(symbols, (Symbols{"AAA", "OLD"}));
}

}  // namespace
}  // namespace tickvane::rules
