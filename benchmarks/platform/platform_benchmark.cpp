#include <cstdio>

#include <benchmark/benchmark.h>

#include "platform/file.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

// A price file is read a 28-byte bar at a time, each read under its own lock.
void BM_ReadRecords(benchmark::State& state) {
    const test::TestHome home;
    const Path path = home.Outside() / "prices.dta";
    test::WriteFile(path, std::string(28 * 4096, 'x'));
    File file = QOR_Open(path, OpenMode::Read);
    std::array<std::byte, 28> bar{};
    std::int64_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QOR_Read(file, offset, bar));
        offset = (offset + 28) % (28 * 4096);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadRecords);

// Under a lock of the whole file, as when a series is loaded at once, reads take no locks of their own.
void BM_ReadRecordsUnderFileLock(benchmark::State& state) {
    const test::TestHome home;
    const Path path = home.Outside() / "prices.dta";
    test::WriteFile(path, std::string(28 * 4096, 'x'));
    File file = QOR_Open(path, OpenMode::Read);
    const FileLock whole(file, LockKind::Shared);
    std::array<std::byte, 28> bar{};
    std::int64_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QOR_Read(file, offset, bar));
        offset = (offset + 28) % (28 * 4096);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadRecordsUnderFileLock);

// Settings are read often and from a file that another program may change at any time.
void BM_IniGet(benchmark::State& state) {
    const test::TestHome home;
    std::string text = "[GraphOns]\n";
    for (int i = 0; i < 200; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    test::WriteFile(home / "plotwise.ini", text);
    const IniFile settings(home / "plotwise.ini");
    for (auto _ : state) benchmark::DoNotOptimize(settings.GetInt("graphons", "key150", 0));
}
BENCHMARK(BM_IniGet);

void BM_IniSet(benchmark::State& state) {
    const test::TestHome home;
    IniFile settings(home / "plotwise.ini");
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(settings.SetInt("GraphOns", "Spacing", value++));
}
BENCHMARK(BM_IniSet);

void BM_DataPaths(benchmark::State& state) {
    const test::TestHome home;
    for (auto _ : state) benchmark::DoNotOptimize(GetEquityPaths());
}
BENCHMARK(BM_DataPaths);

// A chart looks for its ticker's drawings in a data directory of thousands of price files, where most tickers have
// none: each look for a name that is not there lists the directory once, as at a program's start. The directory is
// moved away and back before each look, so that no listing is kept from the last one.
void BM_ResolveMissingNameInLargeDirectory(benchmark::State& state) {
    const test::TestHome home;
    const Path directory = home.Outside() / "TDATA";
    const Path away = home.Outside() / "TDATA.away";
    for (int i = 0; i < state.range(0); ++i) test::WriteFile(directory / ("T" + std::to_string(i) + ".dta"), "");
    for (auto _ : state) {
        std::rename(directory.c_str(), away.c_str());
        std::rename(away.c_str(), directory.c_str());
        benchmark::DoNotOptimize(ResolveName(directory, "NONE.att"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResolveMissingNameInLargeDirectory)->Arg(5000);

}  // namespace
}  // namespace tickvane::platform

BENCHMARK_MAIN();
