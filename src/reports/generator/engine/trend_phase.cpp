/*
 * Turns an indicator's direction and two regression slopes into a phase number, which SplitPhase
 * then separates into bull and bear columns. Most entry points differ only in how they decide that
 * the trend rises and where the slopes come from, and then share ClassifyPhase; the band and
 * signal-line variants apply their own rules. Nothing is kept between calls, and 0 stands for a
 * phase that cannot be told.
 */
#include "reports/generator/engine/trend_phase.h"

#include <algorithm>
#include <array>

#include "indicators/indicator_library.h"

namespace tickvane::reports::generator {

namespace {

constexpr int kShortSlope = 5;
constexpr int kLongSlope = 10;
constexpr int kLastRisingPhase = 3;
constexpr float kBandLow = 15;
constexpr float kBandHigh = 75;

template <typename Number>
float SlopeOf(std::span<const Number> values) {
    const auto n = static_cast<float>(values.size());
    // A single value would make the denominator below 1 * 1 - 1 * 1 = 0, so short input leaves
    // before the division.
    if (values.size() < 2) return 0;
    float sumX = 0;
    float sumY = 0;
    float sumXY = 0;
    float sumXX = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto x = static_cast<float>(i + 1);
        const auto y = static_cast<float>(values[i]);
        sumX += x;
        sumY += y;
        sumXY += x * y;
        sumXX += x * x;
    }
    // For the values 1, 3, 5 the sums are x 6, y 9, xy 22 and xx 14, so the slope is (3 * 22 - 6 *
    // 9) / (3 * 14 - 6 * 6) = 12 / 6 = 2 per bar.
    const float denominator = n * sumXX - sumX * sumX;
    return (n * sumXY - sumX * sumY) / denominator;
}

}  // namespace

float RegressionSlope(std::span<const float> values) {
    return SlopeOf(values);
}

float RegressionSlope(std::span<const std::int32_t> values) {
    return SlopeOf(values);
}

int ClassifyPhase(bool rising, float slope5, float slope10) {
    if (rising) {
        // With a short slope of 0.2 and a long one of 0.5 the result is 3; swapped, it is 2. Equal
        // slopes also give 2.
        if (slope5 < 0) return 1;
        return slope10 > slope5 ? 3 : 2;
    }
    if (slope5 >= 0) return 4;
    return slope10 >= slope5 ? 5 : 6;
}

int TrendPhaseBySlope(const indicators::Indicator& indicator, BusinessDay day) {
    const float slope10 = indicators::Slope(indicator, day, kLongSlope);
    return ClassifyPhase(slope10 >= 0, indicators::Slope(indicator, day, kShortSlope), slope10);
}

int TrendPhaseByValue(const indicators::Indicator& indicator, BusinessDay day) {
    return ClassifyPhase(indicator.Value(day) >= 0, indicators::Slope(indicator, day, kShortSlope),
                         indicators::Slope(indicator, day, kLongSlope));
}

int TrendPhaseBySignal(const PriceHistory& prices, const indicators::Indicator& indicator, BusinessDay day) {
    const auto at = prices.BarAt(day);
    // The index must be at least 10 although ten values are read: at index 10 the loop takes bars
    // 1 to 10, so bar 0 is never used.
    if (!at || *at < static_cast<std::size_t>(kLongSlope)) return 0;
    std::array<float, kLongSlope> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = indicator.Value(prices.Day(*at + 1 - values.size() + i));
    }
    const float slope10 = RegressionSlope(values);
    const float slope5 = RegressionSlope(std::span<const float>(values).last(kShortSlope));
    return ClassifyPhase(indicator.Value(day) >= indicator.Value2(day), slope5, slope10);
}

// Between the 15 and 75 lines the slopes tell the phase; beyond them only the short slope's sign.
int TrendPhaseBand(const indicators::Indicator& indicator, BusinessDay day) {
    const float s5 = indicators::Slope(indicator, day, 5);
    const float s10 = indicators::Slope(indicator, day, 10);
    const float value = indicator.Value(day);
    // Values of exactly 15 or 75 count as beyond the lines.
    if (value > kBandLow && value < kBandHigh) {
        if (s5 >= 0) return s10 > s5 ? 3 : 2;
        return s10 >= s5 ? 5 : 6;
    }
    return s5 >= 0 ? 1 : 4;
}

// The signal line against its smoothing, by the slopes of the signal line.
int TrendPhaseBySignalLine(const PriceHistory& prices, const indicators::Indicator& indicator, BusinessDay day) {
    const auto at = prices.BarAt(day);
    if (!at || *at < 1) return 0;
    std::array<float, static_cast<std::size_t>(kLongSlope)> line{};
    // Early in the history the line is shorter: at index 3 it holds the four bars 0 to 3.
    const std::size_t count = std::min(line.size(), *at + 1);
    for (std::size_t i = 0; i < count; ++i) line[i] = indicator.Value2(prices.Day(*at + 1 - count + i));
    return TrendPhaseBySignalLine(std::span<const float>(line.data(), count), indicator.Value4(day));
}

int TrendPhaseBySignalLine(std::span<const float> line, float smoothed) {
    if (line.size() < 2) return 0;
    // A line of five to nine values has a real short slope but a long slope of 0, so neither phase
    // 3 nor phase 6 can result from it.
    const auto slopeOf = [&](std::size_t n) { return line.size() >= n ? RegressionSlope(line.last(n)) : 0.0F; };
    const float slope5 = slopeOf(static_cast<std::size_t>(kShortSlope));
    const float slope10 = slopeOf(static_cast<std::size_t>(kLongSlope));
    const float now = line.back();
    const float before = line[line.size() - 2];
    // A smoothed value equal to the current one falls through to the falling phases.
    if (smoothed < now) {
        if (before > now) return 1;
        return slope5 > 0 && slope5 < slope10 ? 3 : 2;
    }
    if (before < now) return 4;
    return slope5 < 0 && slope5 > slope10 ? 6 : 5;
}

PhaseColumns SplitPhase(int phase) {
    if (phase <= 0) return {};
    if (phase <= kLastRisingPhase) return {.bull = static_cast<std::int16_t>(phase), .bear = 0};
    // The falling phases 4 to 6 become 1 to 3 in the bear column, so phase 5 gives bull 0 and bear
    // 2.
    return {.bull = 0, .bear = static_cast<std::int16_t>(phase - kLastRisingPhase)};
}

}  // namespace tickvane::reports::generator
