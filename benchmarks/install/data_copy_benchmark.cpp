#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "install/engine/data_copy.h"
#include "install/engine/unattended_frontend.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::install {
namespace {

constexpr std::array<std::string_view, 5> kDirectories = {"MDATA", "TDATA", "GRPDATA", "PFTDATA", "NOTES"};
constexpr std::size_t kFileBytes = 256 * 1024;
constexpr int kFilesPerDirectory = 820;  // five directories of 205 MB: 1.07 GB
constexpr int kRounds = 4;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Copies the five data directories of an earlier version, 1 GB in 4,100 price files, into new ones, then moves them
// on into a third set, and compares that with `cp -a` of the same directories. Each side runs four times and keeps its
// fastest time, so that both read from a warm cache.
void BM_CopyAndMoveDataDirectories(benchmark::State& state) {
    const test::TestHome home;
    const std::string block(kFileBytes, 'x');
    std::string sources;
    for (const std::string_view directory : kDirectories) {
        for (int i = 0; i < kFilesPerDirectory; ++i) {
            test::WriteFile(home.Outside() / "old" / directory / ("t" + std::to_string(i) + ".dta"), block);
        }
        if (!sources.empty()) sources += ';';
        sources += (home.Outside() / "old" / directory).string();
    }
    const auto targets = [&](const std::string& set) {
        std::string list;
        for (const std::string_view directory : kDirectories) {
            if (!list.empty()) list += ';';
            list += (home.Outside() / set / directory).string();
        }
        return list;
    };

    SetupLog log;
    (void)log.Open(home.GetPath());
    UnattendedFrontend frontend;
    const DriveMap drives(std::vector<std::pair<char, platform::Path>>{});
    DataCopier copier(log, frontend, drives, home.GetPath());

    double cp = 1e9;
    double copy = 1e9;
    double move = 1e9;
    for (auto _ : state) {
        // Each side goes first once, so that neither writes while the other's pages are still being flushed.
        for (int round = 0; round < kRounds; ++round) {
            std::filesystem::remove_all(home.Outside() / "cp");
            std::filesystem::remove_all(home.Outside() / "new");
            std::filesystem::remove_all(home.Outside() / "moved");
            const auto runCp = [&] {
                const auto started = std::chrono::steady_clock::now();
                (void)test::RunCommand(
                    {"cp", "-a", (home.Outside() / "old").string(), (home.Outside() / "cp").string()});
                cp = std::min(cp, SecondsSince(started));
            };
            const auto runOurs = [&] {
                auto started = std::chrono::steady_clock::now();
                if (const int result = copier.CopyDataDirectories("Data", sources, targets("new"), false);
                    result != 0) {
                    state.SkipWithError(("the copy failed with " + std::to_string(result)).c_str());
                }
                copy = std::min(copy, SecondsSince(started));
                started = std::chrono::steady_clock::now();
                if (copier.CopyDataDirectories("Data", targets("new"), targets("moved"), true) != 0) {
                    state.SkipWithError("the move failed");
                }
                move = std::min(move, SecondsSince(started));
            };
            if (round % 2 == 0) {
                runCp();
                runOurs();
            } else {
                runOurs();
                runCp();
            }
        }
    }
    state.counters["cp_a_s"] = cp;
    state.counters["copy_s"] = copy;
    state.counters["move_s"] = move;
    state.counters["copy_and_move_per_cp_a"] = (copy + move) / cp;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDirectories.size() * kFilesPerDirectory *
                            static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_CopyAndMoveDataDirectories)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tickvane::install

BENCHMARK_MAIN();
