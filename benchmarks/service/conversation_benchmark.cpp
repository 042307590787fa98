// One conversation of a nightly download: 5,000 stocks, each with a year of prices in its file and one new day asked
// for, from a folder and from a web server on the loopback address.

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/ini_file.h"
#include "service/connection.h"
#include "service/records.h"
#include "service/settings/service_settings.h"
#include "support/benchmark_main.h"
#include "support/feed/loopback_feed_server.h"
#include "support/feed/recording_program.h"
#include "support/test_home.h"

namespace tickvane {
namespace {

constexpr int kSymbols = 5000;
constexpr int kDaysInAFile = 250;

// Weekdays from Monday 2 January 2023; the last is the day asked for.
std::string PricesFile(int seed) {
    std::string text = "Date,Open,High,Low,Close,Volume\n";
    std::chrono::sys_days day = std::chrono::sys_days(std::chrono::year(2023) / 1 / 2);
    // Only a weekday advances i, while the day moves on at each turn, so weekends are passed over
    // and the file still gets its 250 rows.
    for (int i = 0; i < kDaysInAFile; ++day) {
        const std::chrono::weekday weekday(day);
        if (weekday == std::chrono::Saturday || weekday == std::chrono::Sunday) continue;
        // Prices repeat every 50 seeds and climb in quarter steps over 17 days: seed 53 on row 18
        // gives 20 + 3 + 0.25 = 23.25.
        const double close = 20 + (seed % 50) + (i % 17) * 0.25;
        const std::chrono::year_month_day date(day);
        text += fmt::format("{:04}-{:02}-{:02},{:.2f},{:.2f},{:.2f},{:.2f},{}\n", static_cast<int>(date.year()),
                            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), close - 0.1,
                            close + 0.5, close - 0.5, close, 100000 + i);
        ++i;
    }
    return text;
}

// The price files and settings that both benchmarks use. The constructor throws when the settings
// files cannot be prepared, so no Feed exists without them.
struct Feed {
    test::TestHome home;
    std::string lastDay;

    Feed() {
        for (int i = 0; i < kSymbols; ++i) {
            test::WriteFile(home / fmt::format("feed/prices/S{:04}.csv", i), PricesFile(i));
        }
        // The 250th weekday from 2 January 2023 is 15 December 2023.
        lastDay = "12/15/23";
        if (!service::PrepareServiceFiles()) throw std::runtime_error("no settings");
    }
};

// Built on the first call and kept until the program ends, so that the 5,000 files are written
// once for both benchmarks. The first call comes before a timed loop, not inside it.
Feed& TheFeed() {
    static Feed feed;
    return feed;
}

void RunConversation(benchmark::State& state, const std::string& host) {
    Feed& feed = TheFeed();
    // The host is the one setting in which the two benchmarks differ.
    platform::IniFile settings(service::SettingsPath());
    if (!settings.Set("ZU32", "open_host", host)) state.SkipWithError("settings");
    test::RecordingProgram program;
    for (int i = 0; i < kSymbols; ++i) {
        const std::string symbol = fmt::format("S{:04}", i);
        program.requests.push_back(test::Request(symbol, symbol, 'S', service::kTodayFlag, feed.lastDay, feed.lastDay));
    }
    for (auto _ : state) {
        // The program is used again in each pass, so its events and its count of responses start
        // from nothing; an old count would spoil the comparison with kSymbols below.
        program.events.clear();
        program.responses = 0;
        // A new connection for each pass puts starting the session and connecting inside the
        // measured time. The three steps run in order, and the first that fails keeps the later
        // ones from being tried.
        service::ServiceConnection connection;
        if (!connection.StartSession(program.Text(), program.Events()) || !connection.Connect() ||
            !connection.StartServiceConversation()) {
            state.SkipWithError("the conversation failed");
            break;
        }
        connection.EndSession();
        if (program.responses != kSymbols) state.SkipWithError("a symbol was not answered");
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_ConversationFromAFolder(benchmark::State& state) {
    RunConversation(state, "feed/");
}
BENCHMARK(BM_ConversationFromAFolder)->Unit(benchmark::kMillisecond);

void BM_ConversationFromTheLoopbackServer(benchmark::State& state) {
    // The server is given the same folder that the other benchmark reads directly, and it lives
    // until RunConversation has returned.
    test::LoopbackFeedServer server(TheFeed().home / "feed");
    RunConversation(state, server.BaseUrl());
}
BENCHMARK(BM_ConversationFromTheLoopbackServer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickvane

int main(int argc, char** argv) {
    return tickvane::test::RunBenchmarks<QCoreApplication>(argc, argv);
}
