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
inline constexpr std::size_t kLongestListName = 8;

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

enum class ListNameCheck { Usable, TooLong, Unusable };

// A list name becomes a file name in the home: at most eight characters, none of which leave the directory.
[[nodiscard]] ListNameCheck CheckListName(std::string_view name);

[[nodiscard]] bool ListExists(std::string_view name);

// Writes the list `name` with the tickers under its top node: beside the old list, which it replaces only once it
// is whole. False, with the old list untouched, when it cannot.
[[nodiscard]] bool WriteReportList(std::string_view name, std::span<const std::string> tickers);

}  // namespace tickvane::reports::viewer
