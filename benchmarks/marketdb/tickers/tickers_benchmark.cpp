#include <benchmark/benchmark.h>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

constexpr int kTwentyYears = 20 * 261;
const BusinessDay kFirst = ctbday(dmy_to_j(2, 1, 1995));

std::vector<double> Closes(int count) {
    std::vector<double> closes;
    for (int i = 0; i < count; ++i) closes.push_back(20 + (i % 97) * 0.25);
    return closes;
}

// Reading every bar of a 20-year ticker from a warm cache, in one span and day by day through the price array.
void ReadAllBarsOfTwentyYears(benchmark::State& state) {
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    market.Stock("LONG", kFirst, Closes(kTwentyYears));
    auto ticker = GetTicker("LONG", OpenMode::Read);
    const BusinessDay last = ticker->GetLastDate();
    for (auto _ : state) {
        auto bars = ticker->ReadBars(ticker->GetFirstDate(), last);
        benchmark::DoNotOptimize(bars.data());
    }
    state.SetItemsProcessed(state.iterations() * kTwentyYears);
}
BENCHMARK(ReadAllBarsOfTwentyYears)->Unit(benchmark::kMicrosecond);

void WalkAllBarsOfTwentyYears(benchmark::State& state) {
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    market.Stock("LONG", kFirst, Closes(kTwentyYears));
    auto ticker = GetTicker("LONG", OpenMode::Read);
    const BusinessDay last = ticker->GetLastDate();
    for (auto _ : state) {
        ticker->Prices().Flush();
        float sum = 0;
        for (BusinessDay day = ticker->GetFirstDate(); day <= last; ++day) sum += ticker->Prices()[day].close;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTwentyYears);
}
BENCHMARK(WalkAllBarsOfTwentyYears)->Unit(benchmark::kMicrosecond);

// Opening a ticker by symbol from a master table of 100 or 10,000 tickers.
void OpenTickerBySymbol(benchmark::State& state) {
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    market.Stock("MIDDLE", kFirst, Closes(300));
    {
        MasterList master(OpenMode::ReadWrite);
        for (int n = 1; n < state.range(0); ++n) {
            const SymDesc record{.ticker = fmt::format("T{:05}", n), .type = ClassType::Stock, .active = true};
            if (!master.AddTicker(record)) state.SkipWithError("cannot fill the master table");
        }
    }
    for (auto _ : state) {
        auto ticker = GetTicker("MIDDLE", OpenMode::Read);
        benchmark::DoNotOptimize(ticker.get());
    }
}
BENCHMARK(OpenTickerBySymbol)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// An import of 3,000 tickers that the database does not know yet: each one is looked up, created with a bar, and
// closed, which adds its master record.
void CreateThreeThousandNewTickers(benchmark::State& state) {
    constexpr int kTickers = 3000;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<tickvane::test::TestHome>();
        tickvane::test::MarketBuilder market;
        state.ResumeTiming();
        for (int n = 0; n < kTickers; ++n) {
            auto ticker = GetTicker(fmt::format("N{:05}", n), OpenMode::Create);
            if (!ticker) {
                state.SkipWithError("cannot create a ticker");
                break;
            }
            (void)ticker->SetFirstDate(kFirst);
            ticker->Prices()[kFirst] = {.open = 10, .high = 11, .low = 9, .close = 10, .volume = 100};
            (void)ticker->SetLastDate(kFirst);
            if (!ticker->Close()) state.SkipWithError("cannot write a ticker");
        }
        state.PauseTiming();
        home.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTickers);
}
BENCHMARK(CreateThreeThousandNewTickers)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tickvane::marketdb
BENCHMARK_MAIN();
