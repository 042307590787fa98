#include <benchmark/benchmark.h>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market_database.h"
#include "marketdb/tickers/master_list.h"
#include "support/sample/sample_home.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

const BusinessDay kFirst = ctbday(dmy_to_j(2, 1, 1995));

// A home with one stock of twenty years from the sample market.
struct TwentyYears {
    tickvane::test::SampleHome home{{.stocks = 1, .funds = 0, .years = 20}};
    std::string symbol = home.Symbols(ClassType::Stock).at(0);
};

// Reading every bar of a 20-year ticker from a warm cache, in one span and day by day through the price array.
void ReadAllBarsOfTwentyYears(benchmark::State& state) {
    const TwentyYears market;
    auto ticker = GetTicker(market.symbol, OpenMode::Read);
    const BusinessDay first = ticker->GetFirstDate();
    const BusinessDay last = ticker->GetLastDate();
    for (auto _ : state) {
        auto bars = ticker->ReadBars(first, last);
        benchmark::DoNotOptimize(bars.data());
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(ReadAllBarsOfTwentyYears)->Unit(benchmark::kMicrosecond);

void WalkAllBarsOfTwentyYears(benchmark::State& state) {
    const TwentyYears market;
    auto ticker = GetTicker(market.symbol, OpenMode::Read);
    const BusinessDay first = ticker->GetFirstDate();
    const BusinessDay last = ticker->GetLastDate();
    for (auto _ : state) {
        ticker->Prices().Flush();
        float sum = 0;
        for (BusinessDay day = first; day <= last; ++day) sum += ticker->Prices()[day].close;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(WalkAllBarsOfTwentyYears)->Unit(benchmark::kMicrosecond);

// Opening a ticker by symbol from a master table of 100 or 10,000 tickers.
void OpenTickerBySymbol(benchmark::State& state) {
    const TwentyYears market;
    {
        MasterList master(OpenMode::ReadWrite);
        for (int n = 1; n < state.range(0); ++n) {
            const SymDesc record{.ticker = fmt::format("T{:05}", n), .type = ClassType::Stock, .active = true};
            if (!master.AddTicker(record)) state.SkipWithError("cannot fill the master table");
        }
    }
    for (auto _ : state) {
        auto ticker = GetTicker(market.symbol, OpenMode::Read);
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
        if (!PrepareMarketDatabase()) state.SkipWithError("cannot prepare the market database");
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
