/*
 * Loads, stores and updates the short list of recent tickers in numbered settings entries. Reading
 * gives a list without gaps, adding reorders it in memory, and writing is a separate step.
 */
#include "chart/core/model/recent_tickers.h"

#include <algorithm>

#include "chart/core/model/chart_requests.h"

namespace tickvane::chart {

namespace {

constexpr std::string_view kRecentSection = "Recent File List";

std::string EntryKey(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

}  // namespace

std::vector<std::string> ReadRecentTickers(const platform::IniText& settings) {
    std::vector<std::string> recent;
    for (std::size_t i = 0; i < kRecentTickers; ++i) {
        const std::string entry = settings.Get(kRecentSection, EntryKey(i)).value_or("");
        // Empty or unusable entries are skipped, so later ones move up and the result may be
        // shorter than kRecentTickers.
        if (entry.empty()) continue;
        std::string symbol = SymbolOfFile(entry);
        if (!TickerList(symbol).empty()) recent.push_back(std::move(symbol));
    }
    return recent;
}

void WriteRecentTickers(platform::IniText& settings, std::span<const std::string> recent) {
    for (std::size_t i = 0; i < kRecentTickers; ++i)
        settings.Set(kRecentSection, EntryKey(i), i < recent.size() ? recent[i] : "");
}

void AddRecentTicker(std::vector<std::string>& recent, const std::string& symbol) {
    // Removing the symbol first avoids a duplicate: adding C to A, B, C, D gives C, A, B, D.
    // Adding E instead drops D.
    std::erase(recent, symbol);
    recent.insert(recent.begin(), symbol);
    if (recent.size() > kRecentTickers) recent.resize(kRecentTickers);
}

}  // namespace tickvane::chart
