/*
 * Computes a ticker's report figures from its prices and from the indicators of a library. Where a
 * measure starts from the day's bar, a day without one gives 0, Cross::None or an empty result. A
 * measure that needs other constants holds a PeriodOf, MovingAverage or ScopedConstants while it
 * reads the indicator, and the old constants are back when it returns. The library is therefore
 * changed for the length of such a call, and two of them must not share it at the same time.
 */
#include "reports/generator/engine/measures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "reports/generator/engine/indicator_override.h"

namespace tickvane::reports::generator {

namespace {

// Daily data passes over at most six bars with a zero price.
constexpr int kMostZeroPricesSkipped = 7;

// The window over which a divergence measures the range of its flow indicators.
constexpr std::size_t kDivergenceWindowDaily = 66;
constexpr std::size_t kDivergenceWindowWeekly = 3;

constexpr double kMostPercent = 2147483648.0;

// Quarter weights of the relative strength, newest first.
constexpr std::array<float, 4> kQuarterWeights = {0.4F, 0.2F, 0.2F, 0.2F};

// From `from` back, the first bar whose price is positive, as PeriodOpenClose looks for it.
template <typename Price>
std::optional<float> FirstPositive(const PriceHistory& prices, std::size_t from, int bars, Price price) {
    // The number of bars looked at, the first included: 7, or fewer for a short period, so a 3-bar
    // period seeks its price on 3 bars. Weekly data gives up after the first bar.
    const int mostSteps = std::min(bars, kMostZeroPricesSkipped);
    std::size_t index = from;
    for (int steps = 0;;) {
        const float value = price(index);
        if (value > 0) return value;
        if (prices.IsWeekly() || ++steps >= mostSteps) return std::nullopt;
        const auto earlier = PriceHistory::BarsBack(index, 1);
        if (!earlier) return std::nullopt;
        index = *earlier;
    }
}

// The latest cross of two lines over the `bars` bars before `at`. `lines(index)` gives (x, y) at a bar; Up when y
// lay above x before and x has since reached it.
template <typename Lines>
Cross LatestCross(std::size_t at, int bars, Lines lines) {
    auto [laterX, laterY] = lines(at);
    for (std::size_t index = at; bars > 0; --bars) {
        const auto earlier = PriceHistory::BarsBack(index, 1);
        if (!earlier) return Cross::None;
        index = *earlier;
        const auto [x, y] = lines(index);
        // Touching counts as crossing. With y at 10 and x at 9, 10 and then 11, the search starts
        // at 11, passes the equal bar, which meets neither test, and finds 9 below 10, which gives
        // Up.
        if (y > x && !(laterY > laterX)) return Cross::Up;
        if (x > y && laterY >= laterX) return Cross::Down;
        laterX = x;
        laterY = y;
    }
    return Cross::None;
}

// Signed position of the indicator's move from `start` to `at` within its range over the window, in percent.
float RangePosition(const PriceHistory& prices, const indicators::Indicator& indicator, std::size_t at,
                    std::size_t start) {
    const std::size_t window = prices.IsWeekly() ? kDivergenceWindowWeekly : kDivergenceWindowDaily;
    float highest = std::numeric_limits<float>::lowest();
    float lowest = std::numeric_limits<float>::max();
    // The window is cut short at the oldest bar. The start of the move may lie before the window,
    // and then the result can pass 100 percent.
    for (std::size_t i = 0; i < window && i <= at; ++i) {
        const float value = indicator.Value(prices.Day(at - i));
        highest = std::max(highest, value);
        lowest = std::min(lowest, value);
    }
    if (highest == lowest) return 0;
    const float now = indicator.Value(prices.Day(at));
    const float then = indicator.Value(prices.Day(start));
    const float position = std::fabs((now - then) / (highest - lowest) * 100.0F);
    return now < then ? -position : position;
}

// The two need not add up to 100, as a value of 0 counts in neither: 6 values above and 3 below
// out of 10 give 60 and 30.
struct Shares {
    float up = 0;
    float down = 0;
};

// Percent of the values above and below 0 over the `count` bars that end at `at`.
Shares SignShares(const PriceHistory& prices, const indicators::Indicator& indicator, std::size_t at, int count) {
    int read = 0;
    int up = 0;
    int down = 0;
    for (std::size_t index = at; read < count; --index) {
        const float value = indicator.Value(prices.Day(index));
        ++read;
        up += value > 0 ? 1 : 0;
        down += value < 0 ? 1 : 0;
        // Stops at the oldest bar before the unsigned index would wrap; the percentages are then
        // taken of the bars read, not of count.
        if (index == 0) break;
    }
    if (read == 0) return {};
    return {.up = 100.0F * static_cast<float>(up) / static_cast<float>(read),
            .down = 100.0F * static_cast<float>(down) / static_cast<float>(read)};
}

// The threshold is tested before the fraction is cut off: 249.9 gives 249 at a threshold of 249
// and 0 at 250. Results above 32767 are held there to fit the type.
std::int16_t PercentAtThreshold(double percent, int threshold) {
    percent = std::min(percent, kMostPercent);
    if (percent < threshold) return 0;
    return static_cast<std::int16_t>(std::min(std::trunc(percent), double{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace

float PercentChange(const PriceHistory& prices, BusinessDay day, int bars) {
    const auto at = prices.BarAt(day);
    if (!at || bars < 0) return 0;
    const auto before = PriceHistory::BarsBack(*at, static_cast<std::size_t>(bars));
    if (!before) return 0;
    const float old = prices.Close(*before);
    if (!(old > 0)) return 0;
    return (prices.Close(*at) - old) / old * 100.0F;
}

std::optional<OpenClose> PeriodOpenClose(const PriceHistory& prices, BusinessDay end, int bars) {
    if (bars < 1 || !prices.Reaches(end)) return std::nullopt;
    const auto at = prices.BarAt(end);
    if (!at) return std::nullopt;
    const auto close = FirstPositive(prices, *at, bars, [&](std::size_t i) { return prices.Close(i); });
    if (!close) return std::nullopt;
    const auto first = PriceHistory::BarsBack(*at, static_cast<std::size_t>(bars - 1));
    if (!first) return std::nullopt;
    const auto open = FirstPositive(prices, *first, bars, [&](std::size_t i) { return prices.Open(i); });
    if (!open) return std::nullopt;
    return OpenClose{.open = *open, .close = *close};
}

float RelativeStrength(const PriceHistory& prices, BusinessDay day, int span) {
    if (span <= 3) return 0;
    // Each division shares out what remains, so that the quarters add up to the span, with the
    // extra bars in the newer ones: 66 gives q4 = 16, q3 = 16, q2 = 17 and q1 = 17. The smallest
    // span let through, 4, gives each quarter one bar.
    const int q4 = span / 4;
    const int q3 = (span - q4) / 3;
    const int q2 = (span - q3 - q4) / 2;
    const int q1 = span - q2 - q3 - q4;
    const std::array<int, 4> quarters = {q1, q2, q3, q4};

    // Each quarter ends a quarter's length of business days (of weeks, on weekly data) before the newer one, however
    // many bars lie between; a quarter whose end has no bar ends the sum.
    const int daysPerBar = prices.IsWeekly() ? marketdb::kBusinessDaysPerWeek : 1;
    float strength = 0;
    BusinessDay end = day;
    for (std::size_t i = 0; i < quarters.size(); ++i) {
        const auto quarter = PeriodOpenClose(prices, end, quarters[i]);
        if (!quarter) break;
        // A quarter that goes from 50 to 55 gains 10 percent, which adds 4 points when it is the
        // newest and 2 when it is an older one.
        strength += (quarter->close - quarter->open) / quarter->open * 100.0F * kQuarterWeights[i];
        end -= quarters[i] * daysPerBar;
    }
    return strength;
}

Cross MovingAverageCross(const PriceHistory& prices, indicators::IndicatorLibrary& library, int period, int bars,
                         BusinessDay day) {
    const auto at = prices.BarAt(day);
    if (!at) return Cross::None;
    const MovingAverage average(library, period);
    // The close is x and the average y, so Up means that the close rose to the average or through
    // it.
    return LatestCross(*at, bars, [&](std::size_t i) {
        return std::pair{prices.Close(i), average.Get().Value(prices.Day(i))};
    });
}

AverageStand MovingAverageStand(const PriceHistory& prices, indicators::IndicatorLibrary& library, int period, int bars,
                                BusinessDay day) {
    const auto at = prices.BarAt(day);
    if (!at) return {};
    const MovingAverage average(library, period);
    const float mean = average.Get().Value(day);
    // Without a positive average there is nothing to divide by; the stand then counts as crossed,
    // at 0 percent.
    if (!(mean > 0)) return {.crossed = true, .percent = 0};
    const float close = prices.Close(*at);
    const Cross cross = LatestCross(*at, bars, [&](std::size_t i) {
        return std::pair{prices.Close(i), average.Get().Value(prices.Day(i))};
    });
    return {.crossed = cross != Cross::None, .percent = (close - mean) / mean * 100.0F};
}

Cross MovingAverageCrossover(const PriceHistory& prices, indicators::IndicatorLibrary& library, int periodA,
                             int periodB, int bars, BusinessDay day) {
    const auto at = prices.BarAt(day);
    if (!at) return Cross::None;
    // Two different indicators carry the periods, as one indicator holds only one period at a
    // time. Up means that the average of periodA rose to that of periodB or through it.
    const PeriodOf shortAverage(Required(library, kShortAverage), periodA);
    const PeriodOf longAverage(Required(library, kLongAverage), periodB);
    return LatestCross(*at, bars, [&](std::size_t i) {
        return std::pair{shortAverage.Get().Value(prices.Day(i)), longAverage.Get().Value(prices.Day(i))};
    });
}

HighLow NewHighLow(const PriceHistory& prices, BusinessDay day, int rangeSpan, int testSpan) {
    const auto at = prices.BarAt(day);
    if (!at) return {};
    float highest = std::numeric_limits<float>::lowest();
    float lowest = std::numeric_limits<float>::max();
    int seen = 0;
    for (std::size_t index = *at; seen < rangeSpan; --index) {
        const float close = prices.Close(index);
        // A close of 0 is neither compared nor counted, so the range reaches further back until it
        // has rangeSpan positive closes or the history ends.
        if (close > 0) {
            highest = std::max(highest, close);
            lowest = std::min(lowest, close);
            ++seen;
        }
        if (index == 0) break;
    }
    HighLow flags;
    for (std::size_t index = *at, tested = 0; tested < static_cast<std::size_t>(std::max(testSpan, 0));
         ++tested, --index) {
        const float close = prices.Close(index);
        // Exact comparison works because highest and lowest are copies of closes. For closes of
        // 12, 15 and 11, newest first, and a rangeSpan of 3, a testSpan of 1 sets neither flag and
        // one of 2 sets high.
        flags.high = flags.high || close == highest;
        flags.low = flags.low || close == lowest;
        if (index == 0) break;
    }
    return flags;
}

float PriceVolumeDivergence(const PriceHistory& prices, indicators::IndicatorLibrary& library, BusinessDay day,
                            int bars, int weight16, int weight20) {
    const auto at = prices.BarAt(day);
    if (!at || bars <= 1) return 0;
    const std::size_t start = PriceHistory::BarsBack(*at, static_cast<std::size_t>(bars - 1)).value_or(0);
    const float now = prices.Close(*at);
    const float then = prices.Close(start);
    if (!(now > 0) || !(then > 0)) return 0;

    const float moneyFlow = RangePosition(prices, Required(library, kMoneyFlow), *at, start);
    const float onBalance = RangePosition(prices, Required(library, kOnBalanceVolume), *at, start);
    // A price that goes from 52 to 50 over 5 bars has a slope of -0.5. With both weights at 50,
    // positions of 20 for money flow and 40 for on-balance volume combine to 30; the signs differ,
    // so the result is 30.5. Moves in the same direction give 0.
    const float slope = (now - then) / static_cast<float>(bars - 1);
    const float combined =
        static_cast<float>(weight20) / 100.0F * onBalance + static_cast<float>(weight16) / 100.0F * moneyFlow;
    if ((combined > 0 && slope < 0) || (combined < 0 && slope > 0)) return combined - slope;
    return 0;
}

float MoneyFlowPersistence(const PriceHistory& prices, indicators::IndicatorLibrary& library, BusinessDay day, int bars,
                           int threshold, const FlowPeriods& flow) {
    const auto at = prices.BarAt(day);
    if (!at) return 0;
    const PeriodOf accumulation(Required(library, kVolumeAccumulationPercent), flow.periodVolumeAccumulation);
    const PeriodOf onBalance(Required(library, kOnBalanceVolumePercent), flow.periodOnBalance);
    const Shares a = SignShares(prices, accumulation.Get(), *at, bars - 1);
    const Shares b = SignShares(prices, onBalance.Get(), *at, bars - 1);
    const float wa = static_cast<float>(flow.weightVolumeAccumulation) / 100.0F;
    const float wb = static_cast<float>(flow.weightOnBalance) / 100.0F;
    // With weights of 60 for accumulation and 40 for on-balance, and rising shares of 80 and 50,
    // rising is 48 + 20 = 68. A threshold of 65 returns 68; at 70 the falling share is tried, and
    // comes back negative when it reaches the threshold. Rising wins when both would.
    const float rising = wb * b.up + wa * a.up;
    if (!(static_cast<float>(threshold) > rising)) return rising;
    const float falling = wb * b.down + wa * a.down;
    return falling >= static_cast<float>(threshold) ? -falling : 0.0F;
}

std::int16_t VolumeSpike(indicators::IndicatorLibrary& library, int period, int threshold, BusinessDay day) {
    if (!PriceHistory(library.Bars()).BarAt(day)) return 0;
    const PeriodOf volume(Required(library, kVolume), period);
    // Value2 is used as the average for the period set above and Value as the day's own volume:
    // 300000 against 120000 gives 250.
    const double average = volume.Get().Value2(day);
    if (!(average > 0)) return 0;
    return PercentAtThreshold(volume.Get().Value(day) / average * 100.0, threshold);
}

std::int16_t VolumeTrend(const PriceHistory& prices, indicators::IndicatorLibrary& library, int period, int bars,
                         int threshold, BusinessDay day) {
    const auto at = prices.BarAt(day);
    if (!at || bars < 1) return 0;
    const PeriodOf volume(Required(library, kVolume), period);
    double sum = 0;
    int added = 0;
    for (std::size_t index = *at; added < bars; --index) {
        sum += volume.Get().Value(prices.Day(index));
        ++added;
        if (index == 0) break;
    }
    if (!(sum > 0)) return 0;
    const double average = volume.Get().Value2(day);
    if (!(average > 0)) return 0;
    // Divides by the bars actually read, which are fewer than asked for near the start of the
    // history.
    return PercentAtThreshold(sum / added / average * 100.0, threshold);
}

std::int16_t PointFigureSignal(indicators::IndicatorLibrary& library, const std::array<int, 9>& constants, int breakout,
                               BusinessDay day) {
    auto& chart = Required(library, kPointAndFigure);
    // Holds the nine constants until the breakout has been worked out; the return value is ready
    // before the destructor puts the old ones back.
    const ScopedConstants tuned(chart, constants);
    return indicators::PointAndFigureBreakout(chart, day, breakout);
}

void WeightRange::Record(float value) {
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
}

std::int16_t ScaleToWeight(Scale scale, float value, const WeightRange& range) {
    constexpr float kOneNinetyNinth = 0.01010101F;
    constexpr int kMostWeight = 99;
    if (range.IsEmpty()) return 0;
    float span = 0;
    float distance = 0;
    if (scale == Scale::Signed) {
        // The two signs are scaled apart, each against its own extreme. In a range of -20 to 50,
        // the value 10 is 19.8 steps of 50/99 and gives 20, while -5 is 24.75 steps of 20/99 and
        // gives -25.
        span = value < 0 ? -range.minimum : range.maximum;
        distance = std::fabs(value);
    } else {
        span = range.maximum - range.minimum;
        distance = value - range.minimum;
    }
    const float step = span * kOneNinetyNinth;
    // A span of 0 gives the weight 0 instead of a division by 0.
    const float steps = step != 0 ? distance / step : 0.0F;
    int weight = static_cast<int>(steps + 0.5F);
    if (weight < 1) weight = 0;
    weight = std::min(weight, kMostWeight);
    return static_cast<std::int16_t>(value < 0 ? -weight : weight);
}

std::string CrossLetter(Cross cross) {
    if (cross == Cross::Up) return "U";
    if (cross == Cross::Down) return "D";
    return {};
}

}  // namespace tickvane::reports::generator
