#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "indicators/indicator_library.h"
#include "reports/generator/engine/price_history.h"

// The price and indicator measures that fill the report columns. Each reads one ticker's bars and the indicators of
// the library that holds the same bars, and changes no indicator constant for longer than its own call. Walks go bar
// by bar, so a day without data is passed over, and a measure of a day without a bar, or of a span longer than the
// data, is 0.
namespace tickvane::reports::generator {

// (new - old) / old x 100 of the close at `day` against the close `bars` bars before; 0 when either is missing or
// the old close is not positive.
[[nodiscard]] float PercentChange(const PriceHistory& prices, BusinessDay day, int bars);

struct OpenClose {
    float open = 0;
    float close = 0;
};

// The open at the start and the close at the end of the `bars` bars that end at `end`. On daily data a zero price is
// passed over, at most six bars back; on weekly data it fails at once. Nothing when the data does not reach `end`,
// or a price is not found.
[[nodiscard]] std::optional<OpenClose> PeriodOpenClose(const PriceHistory& prices, BusinessDay end, int bars);

// The change over four quarters of `span` bars, the newest weighing 0.4 and the others 0.2 each. A quarter that
// cannot be had ends the sum. 0 for a span of 3 or less.
[[nodiscard]] float RelativeStrength(const PriceHistory& prices, BusinessDay day, int span);

enum class Cross : std::int16_t { Down = -1, None = 0, Up = 1 };

// The stored letter of a cross: "U", "D", or empty for none.
[[nodiscard]] std::string CrossLetter(Cross cross);

// The latest cross of the close and the moving average of `period` within the `bars` bars before `day`: Up when the
// close crossed above the average.
[[nodiscard]] Cross MovingAverageCross(const PriceHistory& prices, indicators::IndicatorLibrary& library, int period,
                                       int bars, BusinessDay day);

struct AverageStand {
    bool crossed = false;  // within the bars, in either direction; also when the average is not positive
    float percent = 0;     // of the close above the average at the day
};
[[nodiscard]] AverageStand MovingAverageStand(const PriceHistory& prices, indicators::IndicatorLibrary& library,
                                              int period, int bars, BusinessDay day);

// The latest cross of the short average of `periodA` and the long average of `periodB`: Up when the short one
// crossed above.
[[nodiscard]] Cross MovingAverageCrossover(const PriceHistory& prices, indicators::IndicatorLibrary& library,
                                           int periodA, int periodB, int bars, BusinessDay day);

struct HighLow {
    bool high = false;
    bool low = false;
};
// Whether a close of the last `testSpan` bars equals the highest or the lowest positive close of the last
// `rangeSpan` bars.
[[nodiscard]] HighLow NewHighLow(const PriceHistory& prices, BusinessDay day, int rangeSpan, int testSpan);

// Money flow and on-balance volume against price over `bars` bars: their weighted range positions less the price
// slope when they point against the price, else 0.
[[nodiscard]] float PriceVolumeDivergence(const PriceHistory& prices, indicators::IndicatorLibrary& library,
                                          BusinessDay day, int bars, int weight16, int weight20);

struct FlowPeriods {
    int periodVolumeAccumulation = 0;  // of indicator 30
    int periodOnBalance = 0;           // of indicator 21
    int weightVolumeAccumulation = 0;
    int weightOnBalance = 0;
};
// The weighted share of rising values of two flow indicators over `bars` - 1 bars; when it is below `threshold`,
// minus the weighted share of falling ones if that reaches the threshold, else 0.
[[nodiscard]] float MoneyFlowPersistence(const PriceHistory& prices, indicators::IndicatorLibrary& library,
                                         BusinessDay day, int bars, int threshold, const FlowPeriods& flow);

// Volume at the day in percent of its average of `period`, when it reaches `threshold`; else 0. Held to 32767.
[[nodiscard]] std::int16_t VolumeSpike(indicators::IndicatorLibrary& library, int period, int threshold,
                                       BusinessDay day);

// The mean volume of the last `bars` bars in percent of the average of `period` at the day, when it reaches
// `threshold`; else 0. Held to 32767.
[[nodiscard]] std::int16_t VolumeTrend(const PriceHistory& prices, indicators::IndicatorLibrary& library, int period,
                                       int bars, int threshold, BusinessDay day);

// The point-and-figure breakout at the day, with the first nine constants of the chart set for the test.
[[nodiscard]] std::int16_t PointFigureSignal(indicators::IndicatorLibrary& library, const std::array<int, 9>& constants,
                                             int breakout, BusinessDay day);

// The smallest and largest of the values a report has seen, for weighting them 0 to 99.
struct WeightRange {
    float minimum = std::numeric_limits<float>::max();
    float maximum = std::numeric_limits<float>::lowest();

    void Record(float value);
    [[nodiscard]] bool IsEmpty() const {
        return minimum == std::numeric_limits<float>::max() || maximum == std::numeric_limits<float>::lowest();
    }
};

enum class Scale { Unsigned, Signed };

// `value` on a scale of 1 to 99 of the range (signed: of the side of 0 that it lies on, negative below 0); 0 for a
// range that has seen no value, and for what rounds below 1.
[[nodiscard]] std::int16_t ScaleToWeight(Scale scale, float value, const WeightRange& range);

}  // namespace tickvane::reports::generator
