#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"

// The tickers of a report's rows, as the list commands hand them to other programs and to user lists.
namespace tickvane::reports::viewer {

inline constexpr std::size_t kMostChartedTickers = 12;
inline constexpr std::size_t kLongestChartedTicker = 31;
inline constexpr std::size_t kLongestListTicker = 8;
inline constexpr std::string_view kDefaultListName = "REPORTS";

// Whether the first column of a report holds tickers; the market log's holds the names of its rows.
[[nodiscard]] bool HasTickers(int code);

// The first twelve tickers joined by ";", each cut to 31 characters.
[[nodiscard]] std::string ChartTickerText(std::span<const std::string> tickers);

struct ListTickers {
    std::vector<std::string> tickers;  // each once, in report order, cut to 8 characters
    std::string first;                 // empty when none was taken
};

// Takes rows' tickers until `limit` were taken (every row when below 1); empty tickers do not count, repeats do.
[[nodiscard]] ListTickers TakeListTickers(std::span<const std::string> firstColumn, int limit);

}  // namespace tickvane::reports::viewer
