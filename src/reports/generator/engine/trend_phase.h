#pragma once

#include <cstdint>
#include <span>

#include "indicators/indicator.h"
#include "reports/generator/engine/price_history.h"

// The phase of an indicator's trend: 1 to 3 while it rises, 4 to 6 while it falls, 0 when it cannot be told.
namespace tickvane::reports::generator {

// The least-squares slope of the values, oldest first, against 1 ... n, with the sums kept in single precision;
// 0 for fewer than two values.
[[nodiscard]] float RegressionSlope(std::span<const float> values);
[[nodiscard]] float RegressionSlope(std::span<const std::int32_t> values);

// Rising: 1 while the short slope already points down, 3 while the long slope is the steeper, else 2. Falling: 4
// while the short slope already points up, 5 while the long slope is the steeper downwards, else 6.
[[nodiscard]] int ClassifyPhase(bool rising, float slope5, float slope10);

// Rising by the sign of the indicator's 10-bar slope.
[[nodiscard]] int TrendPhaseBySlope(const indicators::Indicator& indicator, BusinessDay day);
// Rising by the sign of the indicator's value.
[[nodiscard]] int TrendPhaseByValue(const indicators::Indicator& indicator, BusinessDay day);
// Rising while the first line is at or above the second; slopes of its last 5 and 10 values. 0 without ten bars
// after the first.
[[nodiscard]] int TrendPhaseBySignal(const PriceHistory& prices, const indicators::Indicator& indicator,
                                     BusinessDay day);

// Between the 15 and 75 lines by the slopes; beyond them 1 while the short slope rises, else 4.
[[nodiscard]] int TrendPhaseBand(const indicators::Indicator& indicator, BusinessDay day);
// The second line against the fourth, by the slopes of the second line over its last 5 and 10 bars.
[[nodiscard]] int TrendPhaseBySignalLine(const PriceHistory& prices, const indicators::Indicator& indicator,
                                         BusinessDay day);
// The same over the second line's last values, oldest first and ending at the day (a slope of more values than
// given is 0), and the fourth line at the day. 0 for fewer than two values.
[[nodiscard]] int TrendPhaseBySignalLine(std::span<const float> line, float smoothed);

// A phase as a bull/bear pair of columns: the other column is 0.
struct PhaseColumns {
    std::int16_t bull = 0;
    std::int16_t bear = 0;
};
[[nodiscard]] PhaseColumns SplitPhase(int phase);

}  // namespace tickvane::reports::generator
