#pragma once

#include <limits>
#include <span>
#include <vector>

#include "marketdb/calendar/days.h"

// The built-in functions over whole series, oldest bar first, one value out for each bar in. NaN stands for no
// value: it goes in and comes out. Each value depends only on its bar and those before it, and a function that needs
// n bars gives no value while fewer than n have been seen or while one of them has no value.
namespace tickvane::rules {

using Column = std::vector<float>;
using ColumnView = std::span<const float>;

inline constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

[[nodiscard]] Column Ago(ColumnView x, int n);
[[nodiscard]] Column MovingAverage(ColumnView x, int n);
[[nodiscard]] Column MovingTotal(ColumnView x, int n);
// Weight 2/(n + 1), seeded with the first value of each run of values; a value from the n-th bar of the run on.
[[nodiscard]] Column ExpAverage(ColumnView x, int n);
[[nodiscard]] Column MovingHighest(ColumnView x, int n);
[[nodiscard]] Column MovingLowest(ColumnView x, int n);
// The population standard deviation.
[[nodiscard]] Column MovingDeviation(ColumnView x, int n);
// The least-squares slope per bar.
[[nodiscard]] Column MovingTrend(ColumnView x, int n);
// How many of the last n booleans are true.
[[nodiscard]] Column CountTrue(ColumnView b, int n);
// 0 when b is true on this bar, 1 when it was on the bar before, and so on up to n - 1; no value when it was not
// true within n bars, or when a bar without value comes first.
[[nodiscard]] Column BarsSinceTrue(ColumnView b, int n);
// The day of that bar.
[[nodiscard]] Column LastTimeTrue(ColumnView b, int n, std::span<const marketdb::BusinessDay> days);
// 1 where x ends above y (below for `above` false) after being at or below it on the bar before.
[[nodiscard]] Column Crosses(ColumnView x, ColumnView y, bool above);

}  // namespace tickvane::rules
