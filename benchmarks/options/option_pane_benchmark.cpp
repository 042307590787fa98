#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "marketdb/options/option_bases.h"
#include "options/app/option_list_box.h"
#include "support/benchmark_main.h"
#include "support/market/market_builder.h"
#include "support/options/option_fixtures.h"
#include "support/test_home.h"

namespace tickvane::options {
namespace {

constexpr std::size_t kOptions = 5000;

// A ticker with 5,000 options of one base: every month code and strike letter, year after year.
void StoreOptions() {
    const marketdb::BusinessDay first = marketdb::Get3rdFridayDate(1, 26);
    test::MarketBuilder().Stock("IBM", first, {10, 11});
    (void)marketdb::SetBaseByUnderlying("IBM", "IBM", "CB", 0);
    std::vector<OptionDesc> options;
    for (int year = 26; options.size() < kOptions; ++year)
        for (char month = 'A'; month <= 'X' && options.size() < kOptions; ++month)
            for (char strike = 'A'; strike <= 'Z' && options.size() < kOptions; ++strike)
                options.push_back(
                    test::Option("IBM", month, strike, std::to_string(year), static_cast<float>(5 * (strike - '@'))));
    test::StoreOptions(options);
}

// From the ticker's selection to its options on screen: read from the store, sorted, and the first screen painted.
void FillTheOptionPane(benchmark::State& state) {
    const test::TestHome home;
    StoreOptions();
    COptionListBox list;
    list.resize(1000, 800);
    list.show();
    QImage target(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list.LoadOptions("IBM");
        QPainter painter(&target);
        list.viewport()->render(&painter);
    }
    state.counters["options"] = list.OptionCount();
}
BENCHMARK(FillTheOptionPane)->Unit(benchmark::kMillisecond);

// Sorting the pane again by the strike price, as a header click does.
void SortByStrike(benchmark::State& state) {
    const test::TestHome home;
    StoreOptions();
    COptionListBox list;
    list.LoadOptions("IBM");
    for (auto _ : state) list.SetSortColumn(OptionColumn::Strike);
}
BENCHMARK(SortByStrike)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickvane::options

int main(int argc, char** argv) {
    return tickvane::test::RunBenchmarks<QApplication>(argc, argv);
}
