// The cost of the indicators per bar: items per second are bars per second.

#include <cmath>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "indicators/expert_rating.h"
#include "indicators/formulas.h"
#include "indicators/indicator_library.h"

namespace tickvane::indicators {
namespace {

constexpr std::size_t kBars = 5000;  // twenty years of days

const BarSeries& Bars() {
    // Built at the first call and kept until the program ends, so every benchmark works on the
    // same bars and the returned reference stays valid.
    static const BarSeries bars = [] {
        BarSeries series(BarPeriod::Daily, {});
        std::uint32_t state = 12345;
        double close = 30;
        for (std::size_t i = 0; i < kBars; ++i) {
            // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits;
            // the fixed start value makes the series repeatable.
            state = state * 1664525U + 1013904223U;
            // The upper 24 bits become a number from -0.5 up to but not including 0.5. A state of
            // 2147483648 gives 0 and leaves the close as it was.
            const double step = static_cast<double>(state >> 8) / (1 << 24) - 0.5;
            // The factor lies between about 0.985 and 1.015, and as an exponential it keeps the
            // close above zero.
            close *= std::exp(0.03 * step);
            // High and low stand one percent either side of the close, so no bar has an empty
            // range. Volume runs from 100,000 to 165,535.
            series.Append({.day = BusinessDay(static_cast<int>(i)),
                           .high = static_cast<float>(close * 1.01),
                           .low = static_cast<float>(close * 0.99),
                           .close = static_cast<float>(close),
                           .volume = static_cast<float>(1e5 + (state & 0xFFFF))});
        }
        return series;
    }();
    return bars;
}

// Call it after the timed loop, when iterations() gives the full count; 100 iterations make
// 500,000 bars.
void PerBar(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBars));
}

void BM_Ema(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Ema(Bars().Close(), static_cast<int>(state.range(0))));
    PerBar(state);
}
// A short and a long period: if the work per bar does not depend on the period, the two rates come
// out close, while rescanning the window for each bar would show as a wide gap.
BENCHMARK(BM_Ema)->Arg(10)->Arg(400);

void BM_Sma(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Sma(Bars().Close(), static_cast<int>(state.range(0))));
    PerBar(state);
}
BENCHMARK(BM_Sma)->Arg(10)->Arg(400);

void BM_StdDev(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(StdDev(Bars().Close(), static_cast<int>(state.range(0))));
    PerBar(state);
}
BENCHMARK(BM_StdDev)->Arg(10)->Arg(400);

void BM_Highest(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Highest(Bars().High(), static_cast<int>(state.range(0))));
    PerBar(state);
}
BENCHMARK(BM_Highest)->Arg(14)->Arg(400);

void BM_Rsi(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Rsi(Bars().Close(), static_cast<int>(state.range(0))));
    PerBar(state);
}
BENCHMARK(BM_Rsi)->Arg(14)->Arg(400);

void BM_Macd(benchmark::State& state) {
    // The customary MACD periods, fixed here, so the benchmark takes no argument.
    for (auto _ : state) benchmark::DoNotOptimize(Macd(Bars().Close(), 12, 26, 9));
    PerBar(state);
}
BENCHMARK(BM_Macd);

void BM_DirectionalMovement(benchmark::State& state) {
    const BarSeries& b = Bars();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DirectionalMovement(b.High(), b.Low(), b.Close(), static_cast<int>(state.range(0))));
    }
    PerBar(state);
}
BENCHMARK(BM_DirectionalMovement)->Arg(14)->Arg(400);

void BM_StochasticK(benchmark::State& state) {
    const BarSeries& b = Bars();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StochasticK(b.High(), b.Low(), b.Close(), static_cast<int>(state.range(0))));
    }
    PerBar(state);
}
BENCHMARK(BM_StochasticK)->Arg(14)->Arg(400);

// Every built-in indicator through the library, as a chart computes them after loading a ticker.
void BM_EveryIndicator(benchmark::State& state) {
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    for (auto _ : state) {
        // Set again in each iteration, since handing over the bars is part of what a newly loaded
        // ticker costs.
        library.SetBars(Bars(), {});
        for (IndId id{0}; id < IndId{library.Count()}; ++id) benchmark::DoNotOptimize(library[id]->Computed());
    }
    // An item is still one bar, however many indicators ran over it, so this rate is for the whole
    // set together.
    PerBar(state);
}
BENCHMARK(BM_EveryIndicator);

// As the library and the report generator rate: ticker after ticker into the same buffers.
void BM_ExpertRating(benchmark::State& state) {
    // Both buffers live outside the loop, so later iterations can reuse what the first one
    // allocated.
    RatingWorkspace workspace;
    RatingSeries ratings;
    for (auto _ : state) {
        ComputeRatings(Bars(), workspace, ratings);
        // The ratings come back through a parameter, so their address is passed to keep the
        // compiler from dropping the work.
        benchmark::DoNotOptimize(ratings.data());
    }
    PerBar(state);
}
BENCHMARK(BM_ExpertRating);

// With new buffers for each rating.
void BM_ExpertRatingAlone(benchmark::State& state) {
    // The gap between this rate and that of BM_ExpertRating is the price of fresh buffers.
    for (auto _ : state) benchmark::DoNotOptimize(ComputeRatings(Bars()));
    PerBar(state);
}
BENCHMARK(BM_ExpertRatingAlone);

}  // namespace
}  // namespace tickvane::indicators

BENCHMARK_MAIN();
