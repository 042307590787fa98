#pragma once

#include <QCoreApplication>
#include <cstdlib>
#include <type_traits>

#include <benchmark/benchmark.h>

namespace tickvane::test {

// A benchmark program's main: the Qt application the benchmarks need (QCoreApplication, or QApplication drawn
// offscreen unless TICKVANE_TEST_DISPLAY names a display to watch), then every benchmark the arguments ask for.
template <class Application>
int RunBenchmarks(int argc, char** argv) {
    if constexpr (!std::is_same_v<Application, QCoreApplication>) {
        if (std::getenv("TICKVANE_TEST_DISPLAY") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tickvane::test
