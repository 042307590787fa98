#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "reports/generator/engine/trend_phase.h"

// The votes and phases of the market breadth series: pure functions over the counts of the last 166 trading days,
// index 0 the oldest.
namespace tickvane::reports::generator {

inline constexpr std::size_t kAccessDays = 166;

using AccessCounts = std::array<std::int32_t, kAccessDays>;
using AccessSmoothed = std::array<float, kAccessDays>;

// The count series: 0 to 12 the indicator conditions, then new lows, new highs, bullish and bearish days, and the
// number of stocks.
inline constexpr std::size_t kNewLowSeries = 13;
inline constexpr std::size_t kNewHighSeries = 14;
inline constexpr std::size_t kBullishSeries = 15;
inline constexpr std::size_t kBearishSeries = 16;
inline constexpr std::size_t kStockCountSeries = 17;
using AccessCountTable = std::array<AccessCounts, kStockCountSeries + 1>;

// The order in which the indicator series vote, and in which their phases fill the market log.
inline constexpr std::array<std::size_t, 13> kVotingSeries = {0, 1, 2, 4, 3, 5, 6, 9, 7, 8, 10, 11, 12};

// The least-squares slope of the `count` entries that end at `end`; `end` + 1 must be at least `count`.
template <typename Series>
[[nodiscard]] float SlopeOver(const Series& series, std::size_t end, std::size_t count) {
    using Value = typename Series::value_type;
    return RegressionSlope(std::span<const Value>(series.data() + end + 1 - count, count));
}

// The phase of a series by its last two entries and its slopes over the last 5 and 10. Up: 2, or 3 while the long
// slope rises the steeper, and 4 when the short slope does not rise. Down: 1 while the short slope does not fall,
// else 5, or 6 while the long slope falls the steeper. Unchanged: 4 on a rising short slope, else 1.
template <typename Series>
[[nodiscard]] int SeriesPhase(const Series& series) {
    const std::size_t last = kAccessDays - 1;
    const auto a = static_cast<float>(series[last - 1]);
    const auto b = static_cast<float>(series[last]);
    const float s5 = SlopeOver(series, last, 5);
    const float s10 = SlopeOver(series, last, 10);
    if (a < b) return s5 > 0 ? (s10 > s5 ? 3 : 2) : 4;
    if (a > b) return s5 >= 0 ? 1 : (s10 >= s5 ? 5 : 6);
    return s5 > 0 ? 4 : 1;
}

// The phase of the smoothed votes `index` against their own smoothing `raw`, by the slopes of `index`.
[[nodiscard]] int IndexPhase(const AccessSmoothed& index, const AccessSmoothed& raw);

struct Votes {
    float up = 0;
    float down = 0;
};

// The up and down points of day `p` (5 to 165): each series votes by its move from the day before and its slope over
// five days, and the bullish against the bearish days add theirs. 45 points make 100, and each side gets 0.5 more.
[[nodiscard]] Votes DayVotes(const AccessCountTable& counts, const AccessSmoothed& highLow, std::size_t p);

}  // namespace tickvane::reports::generator
