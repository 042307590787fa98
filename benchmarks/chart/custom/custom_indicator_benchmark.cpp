#include <cmath>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "chart/core/model/custom_indicators.h"
#include "platform/replacement_file.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

constexpr int kTwentyYearsOfBars = 20 * 252;

indicators::BarSeries Bars(int count) {
    indicators::BarSeries bars(indicators::BarPeriod::Daily, {});
    bars.Reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float close = 50 + 10 * std::sin(static_cast<float>(i) / 40);
        indicators::Bar bar;
        bar.day = indicators::BusinessDay(1000 + i);
        bar.open = close;
        bar.high = close + 1;
        bar.low = close - 1;
        bar.close = close;
        bar.volume = 1000;
        bars.Append(bar);
    }
    return bars;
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
// compiled document is kept, the bars are handed to the rule engine and the functions evaluated over every bar.
void BM_CustomIndicator(benchmark::State& state) {
    test::TestHome home;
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
    const indicators::BarSeries bars = Bars(kTwentyYearsOfBars);
    if (indicator.evaluator->Evaluate(bars)[0].values.empty()) state.SkipWithError("Nothing was computed.");
    for (auto _ : state) benchmark::DoNotOptimize(indicator.evaluator->Evaluate(bars));
}
BENCHMARK(BM_CustomIndicator)->Arg(kOneLine)->Arg(kTwoLinesDifference)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tickvane::chart

BENCHMARK_MAIN();
