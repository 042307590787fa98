/*
 * Sets up a home in which update passes can run, and starts those passes for the tests. The
 * constructor lays out the service files, writes the settings, brings the NYSE breadth up to date
 * and puts stub programs in place; Update, Reload and DownloadOptions then read the settings
 * afresh and run a new session. Progress, connection text and program waits gather in the
 * fixture's members over all its passes, so a test that runs two sees the output of both.
 */
#include "support/update/fetch_home.h"

#include <sys/stat.h>

#include <fmt/format.h>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "platform/ini_file.h"
#include "platform/programs.h"
#include "service/settings/service_settings.h"

namespace tickvane::test {

FetchHome::FetchHome() : programs_(home.Outside() / "bin") {
    if (!service::PrepareServiceFiles()) throw std::runtime_error("the service files could not be laid out");
    SetConfig("setup", "1");
    SetConfig("logging", "1");
    SetConfig("update", "3615");
    SetBreadthCurrentTo(Day(12));
    for (const std::string_view program : {"gazette", "evlog32"}) {
        const Path path = programs_ / program;
        // The script appends its arguments to a file beside itself, so runs of gazette end up in
        // bin/gazette.runs, where RunsOf looks for them.
        WriteFile(path, "#!/bin/sh\necho \"$@\" >> \"$0.runs\"\n");
        ::chmod(path.c_str(), 0755);
    }
    // This setting outlives the object unless it is undone, which the destructor does by setting
    // an empty path.
    platform::SetProgramDirectory(programs_);
}

FetchHome::~FetchHome() {
    platform::SetProgramDirectory({});
}

marketdb::BusinessDay FetchHome::Day(int januaryDay) {
    return marketdb::ctbday(marketdb::dmy_to_j(januaryDay, 1, 2024));
}

void FetchHome::SetConfig(const std::string& key, const std::string& value) {
    platform::IniFile settings(service::SettingsPath());
    if (!settings.Set(service::kConfigSection, key, value)) throw std::runtime_error("qorcom.ini cannot be written");
}

LoopbackFeedServer& FetchHome::ServeFeed() {
    server = std::make_unique<LoopbackFeedServer>(home / "feed");
    platform::IniFile settings(service::SettingsPath());
    // The server's address reaches a pass through the settings file, so ServeFeed must come before
    // the pass that is to use it.
    if (!settings.Set("ZU32", "open_host", server->BaseUrl())) throw std::runtime_error("qorcom.ini cannot be written");
    return *server;
}

void FetchHome::WritePrices(const std::string& symbol, const std::string& rows) {
    WriteFile(home / "feed/prices" / (symbol + ".csv"), "Date,Open,High,Low,Close,Volume,Split,Distribution\n" + rows);
}

void FetchHome::SetBreadthCurrentTo(marketdb::BusinessDay day) {
    marketdb::Market nyse("NYSE", platform::OpenMode::ReadWrite);
    // The conditions stop at the first failure, so Close runs after both dates were accepted.
    if (nyse.isBad() || !nyse.SetLastDate(day) || !nyse.SetLastInterdayDate(day) || !nyse.Close()) {
        throw std::runtime_error("the NYSE market cannot be written");
    }
}

fetch::PassOutcome FetchHome::Run(const fetch::OptionBlock& options) {
    fetch::UpdateSession session(progress,
                                 {.print = [this](std::string_view text) { connectionLog += text; },
                                  .programRunning = [this](bool running) { programWaits += running ? '(' : ')'; }},
                                 fetch::SystemClock);
    return session.RunUpdatePass(options);
}

fetch::PassOutcome FetchHome::Update(bool fundamentals) {
    const platform::IniFile settings(service::SettingsPath());
    return Run(fetch::LoadUpdateOptions(settings.Contents(), {.autoStart = true, .fundamentals = fundamentals}));
}

fetch::PassOutcome FetchHome::Reload(marketdb::BusinessDay from, marketdb::BusinessDay to) {
    const platform::IniFile settings(service::SettingsPath());
    // The stored options are loaded first and then given the caller's range in place of their own.
    fetch::OptionBlock options = fetch::LoadUpdateOptions(settings.Contents(), {.autoStart = true});
    options.from = from;
    options.to = to;
    return Run(options);
}

fetch::PassOutcome FetchHome::DownloadOptions() {
    // No programRunning callback is given here, so programWaits stays as it was.
    fetch::UpdateSession session(progress, {.print = [this](std::string_view text) { connectionLog += text; }},
                                 fetch::SystemClock);
    const platform::IniFile settings(service::SettingsPath());
    return session.RunOptionsDownload(fetch::LoadUpdateOptions(settings.Contents(), {.activeOptions = true}));
}

std::vector<marketdb::tagPriceData> FetchHome::Bars(const std::string& symbol, marketdb::BusinessDay from,
                                                    marketdb::BusinessDay to) const {
    const auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
    // An unknown symbol throws, so an empty result means a ticker without bars in the range.
    if (!ticker) throw std::runtime_error("no ticker " + symbol);
    return ticker->ReadBars(from, to);
}

int FetchHome::CountInLog(const std::string& text) const {
    const std::string log = Log();
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

std::string FetchHome::RunsOf(std::string_view program) const {
    // A program that never ran has no file, which reads as an empty string.
    return ReadFile(programs_ / (std::string(program) + ".runs"));
}

}  // namespace tickvane::test
