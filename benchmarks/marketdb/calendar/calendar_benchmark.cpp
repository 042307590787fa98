#include <benchmark/benchmark.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

// Charts and reports step over every bar of a series, asking each day whether it is a holiday.
void BM_StepOverTenYearsOfBars(benchmark::State& state) {
    const test::TestHome home;
    const BusinessDay last = ctbday(dmy_to_j(31, 12, 2014));
    const BusinessDay first = ctbday(dmy_to_j(2, 1, 2005));
    for (auto _ : state) benchmark::DoNotOptimize(nAgo(false, last, 2520, first));
    state.SetItemsProcessed(state.iterations() * 2520);
}
BENCHMARK(BM_StepOverTenYearsOfBars);

void BM_DateText(benchmark::State& state) {
    const test::TestHome home;
    CalendarDay day = dmy_to_j(1, 1, 2000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(str2jdate(jdate2str(day)));
        ++day;
    }
}
BENCHMARK(BM_DateText);

}  // namespace
}  // namespace tickvane::marketdb

BENCHMARK_MAIN();
