// The night's update: 5,000 stocks one day behind each get that day, downloaded by fetchline from a feed folder and
// from a web server on the loopback address, against ferrex's append of the same day from one file, in the same run.
//
//   benchmarks/fetch_benchmark
//
// Each run starts from a copy of the same home, made before its clock starts. ferrex runs as a program, as cron
// would start it; the download runs its engine in this process, as the window does.

#include <QCoreApplication>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "fetch/engine/update_options.h"
#include "fetch/engine/update_session.h"
#include "marketdb/tickers/market.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/progress.h"
#include "service/settings/service_settings.h"
#include "support/benchmark_main.h"
#include "support/child_process.h"
#include "support/feed/loopback_feed_server.h"
#include "support/test_home.h"

namespace tickvane {
namespace {

using test::WriteFile;

constexpr int kTickers = 5000;
constexpr int kHistoryDays = 20;  // weekdays from Monday 2 January 1995 to Friday 27 January
constexpr std::string_view kNewDay = "1995-01-30";

std::string Lines(std::string_view lines) {
    std::string text;
    for (const char c : lines) text += c == '|' ? std::string("\r\n") : std::string(1, c);
    return text + "\r\n";
}

std::string DateOf(marketdb::BusinessDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(marketdb::cfbday(day));
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

double Price(int ticker, int row) {
    return 20 + ticker % 50 + (row % 7) * 0.25;
}

// A home whose tickers ferrex imported, with the feed of the new day beside their history, and the files of
// ferrex's own append of that day.
class BaseHome {
public:
    BaseHome() {
        const marketdb::BusinessDay first = marketdb::ctbday(marketdb::dmy_to_j(2, 1, 1995));
        std::string day;
        for (int t = 0; t < kTickers; ++t) {
            std::string history = "Date,Open,High,Low,Close,Volume\n";
            std::string feed = "Date,Open,High,Low,Close,Volume\n";
            for (int row = 0; row < kHistoryDays; ++row) {
                const double price = Price(t, row);
                const std::string line = fmt::format("{},{:.2f},{:.2f},{:.2f},{:.2f},{}\n", DateOf(first + row), price,
                                                     price + 0.5, price - 0.5, price + 0.1, 100000 + row * 100);
                history += line;
                if (row >= kHistoryDays - 4) feed += line;  // a provider's file holds the last days too
            }
            const double price = Price(t, kHistoryDays);
            const std::string newLine =
                fmt::format("{:.2f},{:.2f},{:.2f},{:.2f},{}", price, price + 0.5, price - 0.5, price + 0.1, 123400);
            feed += fmt::format("{},{}\n", kNewDay, newLine);
            day += fmt::format("T{:04},{},{}\n", t, kNewDay, newLine);
            WriteFile(work_ / fmt::format("in/T{:04}.csv", t), history);
            WriteFile(path_ / fmt::format("feed/prices/T{:04}.csv", t), feed);
        }
        WriteFile(work_ / "day.csv", day);
        WriteFile(path_ / "ferrex.ini", Lines("[NewFile]|BeginDate=25|StorageType=D"));
        WriteFile(path_ / "PVK/OHLCV.PVI", Lines("DOHLCV|2|0"));
        WriteFile(path_ / "PVK/SDOHLCV.PVI", Lines("SDOHLCV|2|0"));
        WriteFile(work_ / "imp.run", Lines("0|1|in/*.csv|OHLCV.PVI|*||00000"));
        WriteFile(work_ / "day.run", Lines("0|0|day.csv|SDOHLCV.PVI|||00000"));
        const test::ScopedEnvironment now("TICKVANE_NOW", "1995-01-27T20:00");
        const auto imported = test::RunCommand({test::ProgramPath("ferrex"), "i", "imp.run"}, work_);
        if (imported.status != 0) throw std::runtime_error("the history could not be imported: " + imported.errors);
        if (!service::PrepareServiceFiles()) throw std::runtime_error("the service files could not be laid out");
        platform::IniFile settings(service::SettingsPath());
        if (!settings.Edit([](platform::IniText& ini) {
                (void)ini.Set("config", "setup", "1");
                (void)ini.Set("config", "update", "3615");
            })) {
            throw std::runtime_error("qorcom.ini could not be written");
        }
        // The breadth is current, so that only the stocks are asked for.
        marketdb::Market nyse("NYSE", platform::OpenMode::ReadWrite);
        const marketdb::BusinessDay last = first + kHistoryDays;
        if (nyse.isBad() || !nyse.SetLastDate(last) || !nyse.SetLastInterdayDate(last) || !nyse.Close()) {
            throw std::runtime_error("NYSE could not be written");
        }
    }

    // A copy of the home as the process's home.
    void CopyTo(const test::TestHome& home) const {
        std::filesystem::copy(
            path_, home.GetPath(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    [[nodiscard]] const platform::Path& Work() const { return work_; }

private:
    test::TestHome home_;  // the process's home while the base is made, and whenever no copy is
    platform::Path path_ = home_.GetPath();
    platform::Path work_ = home_.Outside() / "work";
};

BaseHome& TheBase() {
    static BaseHome base;
    return base;
}

double FerrexSeconds() {
    const test::TestHome home;
    TheBase().CopyTo(home);
    const auto start = std::chrono::steady_clock::now();
    const auto result = test::RunCommand({test::ProgramPath("ferrex"), "i", "day.run"}, TheBase().Work());
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return result.status == 0 ? seconds.count() : 0;
}

void RunUpdate(benchmark::State& state, bool overHttp) {
    BaseHome& base = TheBase();
    const test::ScopedEnvironment now("TICKVANE_NOW", "1995-01-30T20:00");
    double fetchSeconds = 0;
    std::int64_t processed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const test::TestHome home;
        base.CopyTo(home);
        std::unique_ptr<test::LoopbackFeedServer> server;
        if (overHttp) {
            server = std::make_unique<test::LoopbackFeedServer>(home / "feed");
            platform::IniFile settings(service::SettingsPath());
            if (!settings.Set("ZU32", "open_host", server->BaseUrl())) {
                state.SkipWithError("qorcom.ini could not be written");
                return;
            }
        }
        const platform::IniFile settings(service::SettingsPath());
        const fetch::OptionBlock options = fetch::LoadUpdateOptions(settings.Contents(), {.autoStart = true});
        platform::QuietProgress progress;
        fetch::UpdateSession session(progress, {}, fetch::SystemClock);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const fetch::PassOutcome outcome = session.RunUpdatePass(options);
        fetchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        processed = outcome.processed;
        if (!outcome.succeeded || outcome.requests != kTickers) {
            state.SkipWithError(
                fmt::format("the update made {} requests: {}", outcome.requests, outcome.failure).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTickers);
    state.counters["responses"] = static_cast<double>(processed);
    const double ferrex = FerrexSeconds();
    state.counters["ferrex_s"] = ferrex;
    state.counters["times_ferrex"] = ferrex > 0 ? fetchSeconds / static_cast<double>(state.iterations()) / ferrex : 0;
}

void BM_NightlyUpdateFromAFolder(benchmark::State& state) {
    RunUpdate(state, false);
}
void BM_NightlyUpdateFromTheLoopbackServer(benchmark::State& state) {
    RunUpdate(state, true);
}

BENCHMARK(BM_NightlyUpdateFromAFolder)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_NightlyUpdateFromTheLoopbackServer)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace tickvane

int main(int argc, char** argv) {
    return tickvane::test::RunBenchmarks<QCoreApplication>(argc, argv);
}
