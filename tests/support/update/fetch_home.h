#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fetch/engine/update_session.h"
#include "marketdb/tickers/price_data.h"
#include "support/feed/loopback_feed_server.h"
#include "support/market/market_builder.h"
#include "support/recording_progress.h"
#include "support/test_home.h"

namespace tickvane::test {

// A home as fetchline finds it on a Friday evening, 12 January 2024, after the close: the shipped qorcom.ini with
// setup done, logging on and update=3615 (prices, splits, distributions, checks), the feed folder feed/, and the
// NYSE market's breadth current. Programs started by name are scripts that note their arguments.
class FetchHome {
public:
    FetchHome();
    ~FetchHome();

    // The Friday of the fixture, and the days around it.
    static marketdb::BusinessDay Day(int januaryDay);

    void SetConfig(const std::string& key, const std::string& value);
    // Serves the feed folder over HTTP from now on.
    LoopbackFeedServer& ServeFeed();
    void WritePrices(const std::string& symbol, const std::string& rows);
    // The breadth of NYSE current up to this day.
    void SetBreadthCurrentTo(marketdb::BusinessDay day);

    // One update pass with the stored options, as "/c" (and "/f") starts it.
    fetch::PassOutcome Update(bool fundamentals = false);
    fetch::PassOutcome Reload(marketdb::BusinessDay from, marketdb::BusinessDay to);
    fetch::PassOutcome DownloadOptions();

    [[nodiscard]] std::vector<marketdb::tagPriceData> Bars(const std::string& symbol, marketdb::BusinessDay from,
                                                           marketdb::BusinessDay to) const;
    [[nodiscard]] std::string Log() const { return home.Log(); }
    [[nodiscard]] int CountInLog(const std::string& text) const;
    // The arguments of each run of a program started by name, one line each.
    [[nodiscard]] std::string RunsOf(std::string_view program) const;

    ScopedEnvironment now{"TICKVANE_NOW", "2024-01-12T20:00"};
    TestHome home;
    MarketBuilder market;
    RecordingProgress progress;
    std::string connectionLog;
    // "(" when the window was to take no input while a program ran, ")" when it was to take input again.
    std::string programWaits;
    std::unique_ptr<LoopbackFeedServer> server;

private:
    fetch::PassOutcome Run(const fetch::OptionBlock& options);
    Path programs_;
};

}  // namespace tickvane::test
