#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "marketdb/tickers/get_ticker.h"
#include "platform/profile.h"
#include "platform/progress.h"
#include "reports/db/database_builder.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/run_driver.h"
#include "support/child_process.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::reports::generator {
namespace {

using marketdb::ClassType;

constexpr int kYears = 20;
constexpr int kBars = kYears * 52 * 5;
constexpr int kGroups = 100;
const BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998)) + kBars / 2;

// A random walk with a one-percent daily range.
std::vector<double> Walk(std::uint32_t seed) {
    std::vector<double> closes(kBars);
    double close = 20 + seed % 80;
    for (auto& value : closes) {
        seed = seed * 1664525U + 1013904223U;
        close *= 1 + 0.02 * (static_cast<double>(seed >> 8) / (1U << 24) - 0.5);
        value = close;
    }
    return closes;
}

constexpr int kStocksPerFund = 10;

// `stocks` stocks of 20 years in 100 groups of ten sectors, as the group list of both periods.
std::vector<std::string> BuildMarket(test::MarketBuilder& market, int stocks) {
    const BusinessDay first = kReportDay - (kBars - 1);
    std::vector<std::string> symbols;
    std::vector<test::ListLink> links;
    for (int sector = 0; sector < kGroups / 10; ++sector) {
        const std::string name = "SEC" + std::to_string(sector);
        market.Ticker(name, ClassType::Sector, test::BarsFromCloses(first, Walk(7000 + sector)));
        links.push_back({"GROUPS", name});
    }
    for (int group = 0; group < kGroups; ++group) {
        const std::string name = "GRP" + std::to_string(group);
        market.Ticker(name, ClassType::Group, test::BarsFromCloses(first, Walk(9000 + group)));
        links.push_back({"SEC" + std::to_string(group % 10), name});
    }
    for (int i = 0; i < stocks; ++i) {
        const std::string symbol = "S" + std::to_string(i);
        market.Stock(symbol, first, Walk(static_cast<std::uint32_t>(i)));
        links.push_back({"GRP" + std::to_string(i % kGroups), symbol});
        symbols.push_back(symbol);
    }
    market.Index("DJIA", first, Walk(1)).Index("SPX", first, Walk(2));
    market.List("GROUPS", links);
    return symbols;
}

// One fund for every ten stocks, all in the master table.
std::vector<std::string> BuildFunds(test::MarketBuilder& market, int stocks) {
    const BusinessDay first = kReportDay - (kBars - 1);
    std::vector<std::string> funds;
    for (int i = 0; i < stocks / kStocksPerFund; ++i) {
        const std::string symbol = "F" + std::to_string(i);
        market.Fund(symbol, first, Walk(static_cast<std::uint32_t>(20000 + i)));
        funds.push_back(symbol);
    }
    return funds;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The nightly run of the stock, group, market log and fund reports of both periods, with the market's breadth.
// The price files of stocks and funds are what md5sum reads.
void BM_GenerateBothPasses(benchmark::State& state) {
    const test::TestHome home;
    platform::ReadQorParms();
    (void)db::CreateMissingDatabases(db::ReportDirectory());
    test::MarketBuilder market;
    const auto symbols = BuildMarket(market, static_cast<int>(state.range(0)));

    std::vector<std::string> md5 = {"md5sum"};
    for (const auto& symbol : symbols) md5.push_back(marketdb::TickerFileName(ClassType::Stock, symbol).string());
    for (const auto& symbol : BuildFunds(market, static_cast<int>(state.range(0)))) {
        md5.push_back(marketdb::TickerFileName(ClassType::MutualFund, symbol).string());
    }
    const auto started = std::chrono::steady_clock::now();
    (void)test::RunCommand(md5);
    const double md5Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The shipped criteria with the group list chosen for both periods.
    (void)test::RunCommand({"sqlite3", db::GetReportDbPath(db::ReportFile::Catalog).string(),
                            "UPDATE NewGlobalCriteria SET GroupList = 'GROUPS', MktList = 'DJIA', Interest = 1"});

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
