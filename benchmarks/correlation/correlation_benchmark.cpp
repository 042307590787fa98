/*
 * Times the rank correlation of daily price changes in two ways: as a complete run over stocks in
 * a test home, and as bare calls of CorrelateSeries over series held in memory. Both draw their
 * prices from Walks. The complete runs go through WholeRun, which creates the home before Market
 * fills it, and builds the stocks before the timed loop starts. The in-memory benchmark also hands
 * its changes to a Python process through a temporary file and shows SciPy's time as a counter
 * next to its own.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <benchmark/benchmark.h>

#include "correlation/engine/correlation_run.h"
#include "correlation/engine/correlator.h"
#include "marketdb/tasks/tic_task.h"
#include "platform/progress.h"
#include "support/market/market_builder.h"
#include "support/recording_progress.h"
#include "support/test_home.h"

namespace tickvane::correlation {
namespace {

using marketdb::BusinessDay;

// Random walks, the same ones on every run.
std::vector<std::vector<double>> Walks(int tickers, int days) {
    std::mt19937 random(20260101);
    // The seed fixes the engine's numbers, but the standard leaves the algorithm of
    // normal_distribution to the library, so another standard library may give other prices.
    std::normal_distribution<double> step(0.0, 0.015);
    std::vector<std::vector<double>> walks(static_cast<std::size_t>(tickers));
    for (auto& walk : walks) {
        double close = 50;
        for (int day = 0; day < days; ++day) {
            close *= 1 + step(random);
            // Only the stored price is rounded to cents; the walk goes on from the unrounded
            // close, so rounding errors do not add up.
            walk.push_back(std::round(close * 100) / 100);
        }
    }
    return walks;
}

std::string Symbol(int index) {
    return "S" + std::to_string(index);
}

using NoProgress = tickvane::test::RecordingProgress;

// A Tuesday: the day before, 2 January 2023, is a holiday, which would make the base day one without data.
const BusinessDay kFirst = marketdb::ctbday(marketdb::dmy_to_j(3, 1, 2023));

// A home with `tickers` stocks of `periods` daily changes, and a run of the first `outer` against all of them.
RunSetup Market(int tickers, int periods, int outer) {
    test::MarketBuilder market;
    // One close more than there are changes: 50 periods take 51 closes, on kFirst to kFirst + 50.
    const auto walks = Walks(tickers, periods + 1);
    for (int i = 0; i < tickers; ++i) market.Stock(Symbol(i), kFirst, walks[static_cast<std::size_t>(i)]);
    RunSetup setup;
    marketdb::InitialzeTaskStructure(setup.sourceA);
    marketdb::InitialzeTaskStructure(setup.sourceB);
    // With outer equal to tickers both sources stay as initialised. Otherwise the first source
    // becomes a list in which a semicolon follows each symbol, the last one too: outer 1 gives
    // "S0;".
    if (outer < tickers) {
        setup.sourceA.kind = marketdb::TaskKind::Tickers;
        for (int i = 0; i < outer; ++i) setup.sourceA.tickers += Symbol(i) + ";";
    }
    setup.params.weekly = false;
    // The first change falls on the second close, so the range starts a day after kFirst, which
    // serves as the base day.
    setup.params.firstDate = kFirst + 1;
    setup.params.lastDate = kFirst + periods;
    setup.params.removeIndex = false;
    return setup;
}

// The whole run: series, ranks, PLREPORT, the sort and the report's replacement.
void WholeRun(benchmark::State& state, int tickers, int periods, int outer) {
    const test::TestHome home;
    const RunSetup setup = Market(tickers, periods, outer);
    NoProgress progress;
    for (auto _ : state) {
        const RunOutcome outcome = RunCorrelation(setup, progress);
        if (outcome.result != RunResult::Succeeded) state.SkipWithError("the run did not succeed");
    }
    // An item is one pair of tickers: 1 against 5,000 counts 5,000 items an iteration, 1,000
    // against 1,000 a million.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(outer) * tickers);
}

void OneAgainst5000Over50Periods(benchmark::State& state) {
    WholeRun(state, 5000, 50, 1);
}
void ThousandAgainstThousandOver250Days(benchmark::State& state) {
    WholeRun(state, 1000, 250, 1000);
}

// The same matrix as a vectorised rank correlation takes it, timed by /usr/bin/python3 with SciPy, in seconds; a
// negative value when SciPy is missing.
double SciPySeconds(const std::vector<std::vector<float>>& changes) {
    const std::filesystem::path directory = std::filesystem::temp_directory_path();
    const std::filesystem::path data = directory / "pairloom-benchmark-matrix.bin";
    {
        // The inner scope closes the stream, and so flushes it, before Python opens the file.
        std::ofstream out(data, std::ios::binary);
        // Written day by day, so that each row is a day and each column a series; spearmanr takes
        // columns as its variables. Swapping the loops would correlate the wrong numbers without
        // an error.
        for (std::size_t day = 0; day < changes.front().size(); ++day) {
            for (const auto& series : changes) out.write(reinterpret_cast<const char*>(&series[day]), sizeof(float));
        }
    }
    // The clock in the script starts after the imports and the reading of the file, so the printed
    // time covers spearmanr alone.
    const std::string command =
        "/usr/bin/python3 -c \"import sys,time,numpy as np\nfrom scipy.stats import spearmanr\n"
        "m=np.fromfile(sys.argv[1],dtype=np.float32).reshape(-1," +
        std::to_string(changes.size()) + ")\nt=time.perf_counter();spearmanr(m);print(time.perf_counter()-t)\" " +
        data.string() + " 2>/dev/null";
    double seconds = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // Without SciPy the script prints no number, the scan fails and the result stays negative,
        // which the caller reads as missing.
        if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
        pclose(pipe);
    }
    std::filesystem::remove(data);
    return seconds;
}

// The correlations alone, every pair of 1,000 series of 250 changes, as spearmanr computes its matrix.
void CorrelationsAloneThousandByThousand(benchmark::State& state) {
    constexpr int kSeries = 1000;
    constexpr int kChanges = 250;
    const auto walks = Walks(kSeries, kChanges + 1);
    std::vector<ChangeSeries> series(kSeries);
    std::vector<std::vector<float>> changes(kSeries);
    for (int i = 0; i < kSeries; ++i) {
        const auto& walk = walks[static_cast<std::size_t>(i)];
        for (int day = 0; day < kChanges; ++day) {
            // The change in percent: from 50.00 to 50.50 gives 1.0.
            const auto change = static_cast<float>((walk[day + 1] - walk[day]) / walk[day] * 100);
            // Every series gets the same days, 0 to 249, so any two of them overlap in full.
            series[i].days.emplace_back(day);
            series[i].changes.push_back(change);
            changes[i].push_back(change);
        }
        // Ranked here, before the loop, so the timed part holds only the calls of CorrelateSeries.
        series[i].ranks = RankSeries(series[i].changes);
    }
    for (auto _ : state) {
        for (const ChangeSeries& a : series) {
            // Both orders of a pair and each series with itself are computed, a million calls an
            // iteration, which is the full square matrix counted below.
            for (const ChangeSeries& b : series) benchmark::DoNotOptimize(CorrelateSeries(a, b));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSeries * kSeries);
    const double scipy = SciPySeconds(changes);
    if (scipy >= 0) {
        state.counters["scipy_s"] = scipy;
    } else {
        state.SetLabel("SciPy not installed: scripts/install-packages python3-scipy");
    }
}

BENCHMARK(CorrelationsAloneThousandByThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(OneAgainst5000Over50Periods)->Unit(benchmark::kMillisecond);
// A fixed count of one keeps the library from calling the function again to find an iteration
// count, which would rebuild the thousand stocks.
BENCHMARK(ThousandAgainstThousandOver250Days)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tickvane::correlation

BENCHMARK_MAIN();
