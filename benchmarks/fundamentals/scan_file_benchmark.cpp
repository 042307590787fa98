/*
 * Times RunScanFile on a generated scan file of 5,000 tickers, with and without ranking after the
 * import. The steps before the loop depend on their order: the home comes first, then the stocks,
 * then the settings and criteria, and last the scan file, whose field codes are read from those
 * settings. Within the loop the fundamentals tables are deleted with the clock stopped, so that
 * iterations do not build on each other's import.
 */
#include <benchmark/benchmark.h>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/data/shipped_settings.h"
#include "fundamentals/engine/scan_file_run.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

constexpr int kTickers = 5000;
constexpr int kFields = 30;

// Names both the stocks of the market and the entries of the scan file, so the two agree; 42 gives
// T0042.
std::string Symbol(int i) {
    return fmt::format("T{:04d}", i);
}

// Every shipped ProSearch field selected, the first two ranked against the master table.
void SelectThirtyFields() {
    (void)PrepareFundamentalsFiles();
    platform::IniFile ini(SettingsPath());
    (void)ini.Edit([](platform::IniText& text) {
        text.Set("SelectedFields", "fieldstype", "PROSEARCH");
        text.SetInt("SelectedFields", "NumFields", kFields);
        // Keys count from 0 and field numbers from 1: key 0 holds field 1, key 29 holds field 30.
        for (int i = 0; i < kFields; ++i) text.SetInt("SelectedFields", std::to_string(i), i + 1);
        text.Set("LoadStrategies", "StrategyName", "BENCH");
    });
    CritData criteria(platform::OpenMode::Create);
    (void)criteria.AddCritera({1, 'P', true, kAscending, RankSource::Master, 60});
    (void)criteria.AddCritera({2, 'P', true, kDescending, RankSource::Master, 40});
}

// A scan file of 5,000 tickers, each with thirty values over five lines of six.
std::string ScanText() {
    const platform::IniFile ini(SettingsPath());
    const auto codes = ReadScanCodes(ini);
    std::string text = "ProSearch 5.0 scan - 03/13/98\n\n";
    for (int i = 0; i < kTickers; ++i) {
        text += fmt::format(" >{:<18}- Company {}\n", Symbol(i), i);
        for (int line = 0; line < 5; ++line) {
            text += "  ";
            for (int f = 1; f <= 6; ++f) {
                const int field = line * 6 + f;
                // Values run from 0.0 to 99.6: ticker 2, field 5 gives 129, printed as 12.90. They
                // repeat every 997 tickers, so a ranking meets ties.
                text += fmt::format("{:<5}= {:>6.2f}  ", codes.at(static_cast<std::int16_t>(field)),
                                    (i * 37 + field * 11) % 997 / 10.0);
            }
            text += "\n";
        }
        text += "\n";
    }
    return text;
}

// Every ticker of the file is in the master table, so nothing is asked.
class NoQuestions : public ScanFileQuestions {
public:
    // Were a ticker missing after all, the answer is Cancel at once, without waiting for a user.
    MissingTickersAnswer AskMissingTickers(const MissingTickers&) override { return MissingTickersAnswer::Cancel; }
    std::optional<marketdb::BusinessDay> AskStartDate() override { return std::nullopt; }
};

void ImportAndRankAScanFile(benchmark::State& state) {
    const test::TestHome home;
    {
        test::MarketBuilder market;
        for (int i = 0; i < kTickers; ++i) market.Stock(Symbol(i), marketdb::BusinessDay(8000), {10, 11});
    }
    SelectThirtyFields();
    ScanFileJob job;
    job.file = home.Outside() / "SCAN.TXT";
    job.import = true;
    job.rank = state.range(0) != 0;
    test::WriteFile(job.file, ScanText());
    platform::QuietProgress progress;
    NoQuestions questions;
    for (auto _ : state) {
        state.PauseTiming();
        (void)DeleteDbaseFiles(kFundDataName);
        state.ResumeTiming();
        const ScanFileOutcome outcome = RunScanFile(job, progress, questions);
        // The count is checked as well, so an import that accepts fewer tickers is reported as an
        // error and not as a fast run.
        if (!outcome.ok || outcome.accepted.size() != kTickers) state.SkipWithError("the run failed");
    }
}
// Argument 1 ranks after the import, 0 only imports.
BENCHMARK(ImportAndRankAScanFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tickvane::fundamentals

BENCHMARK_MAIN();
