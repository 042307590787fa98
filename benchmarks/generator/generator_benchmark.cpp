#include <chrono>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "marketdb/tickers/get_ticker.h"
#include "platform/progress.h"
#include "reports/db/database_builder.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/run_driver.h"
#include "support/child_process.h"
#include "support/sample/sample_home.h"

namespace tickvane::reports::generator {
namespace {

using marketdb::ClassType;

constexpr int kYears = 20;
constexpr int kGroups = 100;
constexpr int kStocksPerFund = 10;
// The last end of a week in the sample market, so that both passes run.
const BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(26, 12, 2014));

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The nightly run of the stock, group, market log and fund reports of both periods, with the market's breadth, over
// 20 years of stocks in 100 groups and one fund for every ten stocks. The price files of stocks and funds are what
// md5sum reads.
void BM_GenerateBothPasses(benchmark::State& state) {
    const int stocks = static_cast<int>(state.range(0));
    const test::SampleHome home(
        {.stocks = stocks, .funds = stocks / kStocksPerFund, .years = kYears, .groups = kGroups});
    (void)db::CreateMissingDatabases(db::ReportDirectory());

    std::vector<std::string> md5 = {"md5sum"};
    for (const ClassType type : {ClassType::Stock, ClassType::MutualFund}) {
        for (const auto& symbol : home.Symbols(type)) md5.push_back(marketdb::TickerFileName(type, symbol).string());
    }
    const auto started = std::chrono::steady_clock::now();
    (void)test::RunCommand(md5);
    const double md5Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The sample's criteria, which name its list as the group list of both periods, with the market log of DJIA.
    (void)test::RunCommand({"sqlite3", db::GetReportDbPath(db::ReportFile::Catalog).string(),
                            "UPDATE NewGlobalCriteria SET MktList = 'DJIA', Interest = 1"});

    const GeneratorCommandLine line{
        .form = RunForm::Dated, .start = kReportDay, .end = kReportDay, .letters = ReportLetters("SGLMsgm")};
    const DriverServices services{
        .generators = BuiltGenerators(), .closeViewer = {}, .print = {}, .endsWeek = [](BusinessDay day) {
            return db::isEndofWeek(day);
        }};
    double seconds = 0;
    for (auto _ : state) {
        platform::QuietProgress progress;
        const auto begin = std::chrono::steady_clock::now();
        const bool ok = RunCommandLine(line, progress, services);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (!ok) state.SkipWithError(("the run failed: " + home.Log()).c_str());
    }
    state.counters["md5sum_s"] = md5Seconds;
    state.counters["times_md5sum"] = seconds / md5Seconds;
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GenerateBothPasses)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tickvane::reports::generator
BENCHMARK_MAIN();
