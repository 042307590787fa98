#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "chart/core/model/custom_indicators.h"
#include "indicators/ticker_bars.h"
#include "marketdb/calendar/days.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/replacement_file.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

constexpr int kTwentyYearsOfBars = 20 * 252;

// Twenty years of a ticker in the market database, and its bars as a chart reads them.
indicators::BarSeries Bars(test::MarketBuilder& market, int count) {
    std::vector<double> closes;
    closes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) closes.push_back(50 + 10 * std::sin(static_cast<double>(i) / 40));
    market.Stock("MAIN", marketdb::ctbday(marketdb::dmy_to_j(2, 1, 1995)), closes);
    const auto ticker = marketdb::GetTicker("MAIN", platform::OpenMode::Read);
    return ticker ? indicators::ReadTickerBars(*ticker) : indicators::BarSeries{};
}

std::string Document(std::string_view code) {
    std::string document = "VOKE";
    const auto put = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) document.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(0);
    put(static_cast<std::uint32_t>(code.size()));
    return document + std::string(code);
}

// A custom indicator's lines over twenty years of daily bars, as a chart computes them when its bars are set: the
// compiled document is kept, the ticker is opened in the database for its kind and index, the chart's bars are handed
// to the rule engine and the functions evaluated over every bar.
void BM_CustomIndicator(benchmark::State& state) {
    test::TestHome home;
    test::MarketBuilder market;
    const platform::Path path = home.Outside() / "custom.rws";
    if (!platform::ReplaceFile(path, Document("Mid is ([High] + [Low]) / 2.\r\nSlow is Average([Close], 50).")))
        state.SkipWithError("The rule document could not be written.");
    CustIndDesc descriptor;
    descriptor.description = "Custom";
    descriptor.path = path.string();
    descriptor.function1 = "Slow";
    descriptor.function2 = "Mid";
    descriptor.plotClass = state.range(0);
    const auto indicator = RuntimeIndicatorOf(descriptor);
    const indicators::BarSeries bars = Bars(market, kTwentyYearsOfBars);
    if (indicator.evaluator->Evaluate(bars, "MAIN")[0].values.empty()) state.SkipWithError("Nothing was computed.");
    state.counters["bars"] = static_cast<double>(bars.Size());
    for (auto _ : state) benchmark::DoNotOptimize(indicator.evaluator->Evaluate(bars, "MAIN"));
}
BENCHMARK(BM_CustomIndicator)->Arg(kOneLine)->Arg(kTwoLinesDifference)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tickvane::chart

BENCHMARK_MAIN();
