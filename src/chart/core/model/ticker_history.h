#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The lists of symbols typed into the Chart Ticker box, most recent first, one a line, kept in a small file.
namespace tickvane::chart {

// The history is always shorter than this many bytes.
inline constexpr std::size_t kTickerHistoryBytes = 256;

// The part of a stored history that is read: its first bytes, cut before the limit.
[[nodiscard]] std::string_view ReadableHistory(std::string_view stored);

// `history` with `text` put first: the old lines follow in order without one equal to `text`, up to the first that
// would make the whole reach the limit. An empty text leaves the history as it is.
[[nodiscard]] std::string AddToHistory(std::string_view history, std::string_view text);

// The readable part of the history kept in the home; empty while there is none.
[[nodiscard]] std::string ReadTickerHistory();

// Puts `text` first in the history kept in the home. An empty text writes nothing. False when the file could not be
// replaced; the failure is reported as every file's is.
[[nodiscard]] bool SaveTickerHistory(std::string_view text);

}  // namespace tickvane::chart
