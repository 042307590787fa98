#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

// The tickers charted last, most recent first, as File > Recent Tickers lists them; kept in the chart settings file.
namespace tickvane::chart {

inline constexpr std::size_t kRecentTickers = 4;

// The stored list: the entries that still name a ticker, as a file name or a symbol.
[[nodiscard]] std::vector<std::string> ReadRecentTickers(const platform::IniText& settings);

// Stores `recent`, emptying the entries it does not fill.
void WriteRecentTickers(platform::IniText& settings, std::span<const std::string> recent);

// Puts `symbol` first, once, and keeps at most kRecentTickers.
void AddRecentTicker(std::vector<std::string>& recent, const std::string& symbol);

}  // namespace tickvane::chart
