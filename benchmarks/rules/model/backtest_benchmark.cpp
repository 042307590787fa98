/*
 * Times a back test from an empty result file to a sorted report, over generated prices. The rules
 * are compiled once, outside the clock; each timed pass then creates the result file, runs the
 * tickers one after another, closes the file, and opens it again with a second engine to build the
 * summary and the report of positions. The rule engine and both back-test engines share one ticker
 * source.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "rules/model/backtest_engine.h"
#include "rules/model/backtest_summary.h"
#include "support/test_home.h"

namespace tickvane::rules {
namespace {

constexpr int kTickers = 5000;
// 260 weekdays a year for 20 years give 5,200 bars a ticker, so a full pass covers 26 million
// bars.
constexpr int kBars = 20 * 260;
constexpr marketdb::BusinessDay kFirstDay{5000};

// Random walks made when a ticker is opened, each from its own seed, so that the prices of 5,000 tickers need not be
// held at once.
class WalkTickers final : public TickerSource {
public:
    std::unique_ptr<TickerData> Open(std::string_view symbol, bool weekly) override {
        // The low bit is set because a xorshift generator never leaves zero, and a hash of zero
        // would give the same move on every bar. The symbol alone decides the seed, so within one
        // run of the program a ticker gets the same prices each time it is opened.
        std::uint64_t seed = std::hash<std::string_view>{}(symbol) | 1;
        indicators::BarSeries bars(weekly ? indicators::BarPeriod::Weekly : indicators::BarPeriod::Daily, {});
        bars.Reserve(kBars);
        float close = 50;
        for (int i = 0; i < kBars; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            // The remainder, 0 to 2000, becomes a move from -1 to 1, worth at most 2% of the
            // close. A remainder of 1500 gives 0.5, which takes a close of 50 to 50.5; the floor
            // of 1 below keeps a long fall from reaching zero.
            const float move = static_cast<float>(seed % 2001) / 1000.0F - 1.0F;
            const float open = close;
            close = std::max(1.0F, close * (1.0F + move * 0.02F));
            bars.Append({.day = kFirstDay + i,
                         .open = open,
                         .high = std::max(open, close),
                         .low = std::min(open, close),
                         .close = close,
                         .volume = 1000});
        }
        return std::make_unique<TickerData>(std::string(symbol), std::move(bars));
    }
};

// A moving-average cross over 5,000 tickers of 20 years each, the result file written and then shown: its summary and
// the report of its positions, sorted by profit.
void MovingAverageCross(benchmark::State& state) {
    const tickvane::test::TestHome home;
    WalkTickers tickers;
    RuleEngine rules(tickers);
    if (!rules.RVMCompile("Fast is Average([Close], 10).\r\nSlow is Average([Close], 50).\r\n"
                          "Cross if Fast > Slow and Ago(Fast, 1) <= Ago(Slow, 1).\r\n"
                          "Under if Fast < Slow.\r\n",
                          {})) {
        state.SkipWithError("the rules do not compile");
        return;
    }
    // The test ends on the last bar made: day 5000 + 5200 - 1 = 10199.
    BackTestDefinition test = NewBackTest(kFirstDay + kBars - 1);
    test.fromDate = kFirstDay;
    test.testName = "Cross";
    test.entryRule = "Cross";
    test.exitRule = "Under";
    test.flags = test_flags::kLong | test_flags::kExitOnRule | test_flags::kProtectCapital;
    test.index.clear();
    test.documentPath = home / "doc.rws";
    std::int64_t positions = 0;
    for (auto _ : state) {
        BackTestEngine engine(tickers);
        if (engine.Open(test, BackTestEngine::Mode::Create) != BackTestEngine::OpenResult::Opened) {
            state.SkipWithError("the result file does not open");
            return;
        }
        for (int i = 0; i < kTickers; ++i) {
            rules.RVMSetTickerByName("T" + std::to_string(i), false);
            if (!engine.RunTicker(rules)) state.SkipWithError("a write failed");
        }
        positions = engine.Header().winners + engine.Header().losers + engine.Header().neutrals;
        // The file is finished before the second engine opens the same test to read it.
        if (!engine.Close()) state.SkipWithError("the result file was not finished");
        // The test view: the summary of the header and a report of every position, sorted.
        BackTestEngine results(tickers);
        if (results.Open(test, BackTestEngine::Mode::Read) != BackTestEngine::OpenResult::Opened) {
            state.SkipWithError("the result file does not open to read");
            return;
        }
        benchmark::DoNotOptimize(SummaryLines(results.Header()));
        Report report = PositionsReport(results.Header().index);
        results.Rewind();
        while (const std::optional<TestPosition> position = results.ReadPosition()) AddPositionRow(report, *position);
        report.SetSort(SortKey{10, true});
        report.SortRows();
        benchmark::DoNotOptimize(report.Rows().data());
    }
    state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(MovingAverageCross)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace tickvane::rules
BENCHMARK_MAIN();
