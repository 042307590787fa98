#include <QApplication>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "shared/controls/modeless_dlg_util.h"
#include "support/benchmark_main.h"

namespace tickvane::shared {
namespace {

// Long work polls its box in its innermost loop; a million polls must cost far less than the work itself.
void PollProgressBox(benchmark::State& state) {
    ModelessDlgUtil box;
    box.Create();
    box.SetTitle("Benchmark");
    for (auto _ : state) {
        bool canceled = false;
        for (int poll = 0; poll < 1'000'000; ++poll) canceled |= box.Canceled();
        benchmark::DoNotOptimize(canceled);
    }
}
BENCHMARK(PollProgressBox)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickvane::shared

int main(int argc, char** argv) {
    return tickvane::test::RunBenchmarks<QApplication>(argc, argv);
}
