/*
 * Times one compiled rule over the stocks of a sample market and sets it beside a Python script
 * that gets the same bars. A single engine is compiled once and then moved from ticker to ticker.
 * After the timed loop the bars go to the script through a binary file, and the numbers it prints
 * become counters next to the engine's own.
 */
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/file.h"
#include "rules/lang/market_tickers.h"
#include "rules/lang/rule_engine.h"
#include "support/child_process.h"
#include "support/sample/sample_home.h"

namespace tickvane::rules {
namespace {

// The script receives only the bars, not this text, so a change to the rule has to be made there
// as well.
constexpr std::string_view kRule =
    "Up if CrossesAbove(Average([Close], 20), Average([Close], 50)) and [Volume] > Average([Volume], 50).";
// The market of the report generator's benchmark, so that the two share one kept home.
constexpr int kYears = 20;
constexpr int kGroups = 100;
constexpr int kStocksPerFund = 10;

struct Pass {
    std::size_t bars = 0;
    std::size_t passes = 0;
    double evaluatingSeconds = 0;  // of the whole, without reading the bars
};

// Every bar of every ticker, the bars read from the database.
Pass RunOverMarket(RuleEngine& engine, const std::vector<std::string>& symbols) {
    Pass pass;
    for (const std::string& symbol : symbols) {
        // A ticker that cannot be set adds no bars and no time. BarsFile skips on the same
        // condition, which keeps the two sides comparable.
        if (!engine.RVMSetTickerByName(symbol, false)) continue;
        // The clock starts once the ticker is set, so the time covers only the evaluation of the
        // series.
        const auto started = std::chrono::steady_clock::now();
        const ColumnView up = engine.SeriesOf("Up");
        pass.evaluatingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        pass.bars += up.size();
        for (const float value : up) pass.passes += value == 1.0F ? 1 : 0;
    }
    return pass;
}

// The closes and volumes, for numpy.
std::string BarsFile(RuleEngine& engine, const std::vector<std::string>& symbols) {
    std::string out;
    const auto put = [&out](const void* data, std::size_t bytes) { out.append(static_cast<const char*>(data), bytes); };
    for (const std::string& symbol : symbols) {
        if (!engine.RVMSetTickerByName(symbol, false)) continue;
        const indicators::BarSeries& bars = engine.RVMGetActiveTicker()->Bars();
        const auto count = static_cast<std::uint32_t>(bars.Size());
        // Each ticker is a 32-bit count, then that many closes, then as many volumes, in the
        // machine's own byte order. 250 bars take 4 + 1,000 + 1,000 bytes.
        put(&count, sizeof count);
        put(bars.Close().data(), count * sizeof(float));
        put(bars.Volume().data(), count * sizeof(float));
    }
    return out;
}

// The benchmark rule over 5,000 stocks of 20 years, and the same computation in numpy over the same bars, already in
// memory.
void BM_RuleOverMarket(benchmark::State& state) {
    const int stocks = static_cast<int>(state.range(0));
    const test::SampleHome home(
        {.stocks = stocks, .funds = stocks / kStocksPerFund, .years = kYears, .groups = kGroups});
    const std::vector<std::string> symbols = home.Symbols(marketdb::ClassType::Stock);
    MarketTickers tickers;
    RuleEngine engine(tickers);
    if (!engine.RVMCompile(kRule, {})) {
        state.SkipWithError("the rule does not compile");
        return;
    }
    Pass pass;
    // Each iteration replaces the totals, so they describe one run over the market and are
    // multiplied by the iterations below.
    for (auto _ : state) pass = RunOverMarket(engine, symbols);

    const platform::Path bars = home.GetPath() / "bars.bin";
    if (!platform::AppendToFile(bars, BarsFile(engine, symbols))) {
        state.SkipWithError("the bars for numpy could not be written");
        return;
    }
    std::istringstream numpy(test::RunCommand({"/usr/bin/python3", TICKVANE_NUMPY_RULE, bars.string()}).output);
    double numpySeconds = 0;
    std::size_t numpyBars = 0, numpyPasses = 0;
    // The script's output must begin with seconds, bars and passes in this order. If it cannot be
    // parsed from the start, all three stay zero.
    numpy >> numpySeconds >> numpyBars >> numpyPasses;
    state.counters["bars"] = static_cast<double>(pass.bars);
    state.counters["passes"] = static_cast<double>(pass.passes);
    state.counters["numpy_passes"] = static_cast<double>(numpyPasses);
    state.counters["numpy_s"] = numpySeconds;
    state.counters["evaluating_s"] = pass.evaluatingSeconds;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pass.bars));
}
BENCHMARK(BM_RuleOverMarket)->Arg(100)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tickvane::rules
BENCHMARK_MAIN();
