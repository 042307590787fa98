#include "reports/generator/engine/measures.h"

#include <map>

#include <gtest/gtest.h>

#include "reports/generator/engine/indicator_override.h"
#include "reports/generator/engine/trend_phase.h"

namespace tickvane::reports::generator {
namespace {

using indicators::Bar;
using indicators::BarPeriod;
using indicators::BarSeries;
using indicators::IndicatorLibrary;
using indicators::PreferenceSource;

// A Monday.
constexpr BusinessDay kMonday{5000};

struct Price {
    float open;
    float close;
};

// One bar a business day from kMonday on (or one a week, dated Friday), skipping the days in `gaps`.
BarSeries Bars(const std::vector<Price>& prices, BarPeriod period = BarPeriod::Daily,
               const std::vector<int>& gaps = {}) {
    BarSeries bars(period, {});
    BusinessDay day = period == BarPeriod::Weekly ? kMonday + 4 : kMonday;
    for (const auto& price : prices) {
        while (std::find(gaps.begin(), gaps.end(), day - kMonday) != gaps.end()) ++day;
        bars.Append(Bar{.day = day,
                        .open = price.open,
                        .high = std::max(price.open, price.close),
                        .low = std::min(price.open, price.close),
                        .close = price.close,
                        .volume = 1000});
        day += period == BarPeriod::Weekly ? 5 : 1;
    }
    return bars;
}

BarSeries Closes(const std::vector<float>& closes, BarPeriod period = BarPeriod::Daily) {
    std::vector<Price> prices;
    for (const float close : closes) prices.push_back({close, close});
    return Bars(prices, period);
}

BusinessDay LastDay(const BarSeries& bars) {
    return bars.Days().back();
}

TEST(PercentChange, ComparesTheCloseWithTheOneNBarsBefore) {
    const BarSeries bars = Closes({50, 51, 52, 53, 54, 55});
    const PriceHistory prices(bars);
    EXPECT_FLOAT_EQ(PercentChange(prices, LastDay(bars), 5), 10);
    EXPECT_FLOAT_EQ(PercentChange(prices, LastDay(bars), 6), 0) << "longer than the data";
    EXPECT_FLOAT_EQ(PercentChange(prices, LastDay(bars) + 1, 5), 0) << "a day without data";

    const BarSeries zero = Closes({0, 5});
    EXPECT_FLOAT_EQ(PercentChange(PriceHistory(zero), LastDay(zero), 1), 0);
}

TEST(PercentChange, WalksOverAHolidayByBars) {
    // Wednesday is a holiday: five bars back from Monday is the Monday before.
    const BarSeries bars = Bars({{50, 50}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {55, 55}}, BarPeriod::Daily, {2});
    EXPECT_FLOAT_EQ(PercentChange(PriceHistory(bars), LastDay(bars), 5), 10);
}

TEST(PeriodOpenClose, PassesOverZeroPricesOnDailyDataOnly) {
    // Open of bar 1 is the one found; bars 2 and 3 have no open.
    const BarSeries daily = Bars({{5, 6}, {8, 9}, {0, 9}, {0, 10}, {0, 0}, {0, 12}, {11, 0}});
    const auto found = PeriodOpenClose(PriceHistory(daily), LastDay(daily), 4);
    ASSERT_TRUE(found);
    EXPECT_FLOAT_EQ(found->close, 12);
    EXPECT_FLOAT_EQ(found->open, 8);

    const BarSeries weekly = Bars({{8, 9}, {0, 10}}, BarPeriod::Weekly);
    EXPECT_FALSE(PeriodOpenClose(PriceHistory(weekly), LastDay(weekly), 1));

    const BarSeries sevenZeros = Bars({{1, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}});
    EXPECT_FALSE(PeriodOpenClose(PriceHistory(sevenZeros), LastDay(sevenZeros), 8));
    const BarSeries sixZeros = Bars({{1, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}});
    EXPECT_TRUE(PeriodOpenClose(PriceHistory(sixZeros), LastDay(sixZeros), 7));
    EXPECT_FALSE(PeriodOpenClose(PriceHistory(sixZeros), LastDay(sixZeros), 8)) << "longer than the data";
}

TEST(PeriodOpenClose, FindsAWeekWhoseDataEndsBeforeFriday) {
    BarSeries weekly(BarPeriod::Weekly, {});
    weekly.Append({.day = kMonday + 4, .open = 10, .close = 11});
    weekly.Append({.day = kMonday + 8, .open = 11, .close = 12});  // Thursday: Friday is a holiday
    const auto found = PeriodOpenClose(PriceHistory(weekly), kMonday + 9, 2);
    ASSERT_TRUE(found);
    EXPECT_FLOAT_EQ(found->open, 10);
    EXPECT_FLOAT_EQ(found->close, 12);
    EXPECT_FALSE(PeriodOpenClose(PriceHistory(weekly), kMonday + 10, 1)) << "the data ends the week before";
}

TEST(RelativeStrength, WeighsFourQuartersNewestFirst) {
    // Four one-bar quarters: the newest gains 10 %, the others 5 % each.
    const BarSeries four = Bars({{100, 105}, {100, 105}, {100, 105}, {100, 110}});
    EXPECT_NEAR(RelativeStrength(PriceHistory(four), LastDay(four), 4), 0.4 * 10 + 3 * 0.2 * 5, 1e-4);

    // Thirteen bars cut 4, 3, 3, 3 from the newest: (9..12) +25 %, (6..8) +20 %, (3..5) 0, (0..2) +10 %. The bars
    // that a wrong cut would take instead are 50.
    const BarSeries thirteen = Closes({100, 100, 110, 100, 100, 100, 100, 50, 120, 100, 50, 100, 125});
    EXPECT_NEAR(RelativeStrength(PriceHistory(thirteen), LastDay(thirteen), 13), 0.4 * 25 + 0.2 * 20 + 0.2 * 10, 1e-4);
    EXPECT_FLOAT_EQ(RelativeStrength(PriceHistory(thirteen), LastDay(thirteen), 3), 0);

    // Quarters step back by business days, not bars: one-bar quarters end on days 6, 5, 4 and 3, and day 3 has no
    // bar, which ends the sum before the +50 % of day 2.
    const BarSeries gapped =
        Bars({{100, 100}, {100, 100}, {100, 150}, {100, 110}, {100, 110}, {100, 120}}, BarPeriod::Daily, {3});
    EXPECT_NEAR(RelativeStrength(PriceHistory(gapped), kMonday + 6, 4), 0.4 * 20 + 0.2 * 10 + 0.2 * 10, 1e-4);

    // A quarter beyond the data ends the sum: only the newest two count.
    EXPECT_NEAR(RelativeStrength(PriceHistory(four), LastDay(four), 8), 0.4 * (110.0 / 100 - 1) * 100 + 0.2 * 5, 1e-3)
        << "quarters of 2, 2, 2, 2 bars: the newest spans bars 2 and 3";
}

struct Library {
    explicit Library(const BarSeries& bars) : prices(library.Bars()) { library.SetBars(bars); }
    IndicatorLibrary library{PreferenceSource::BuiltIn};
    PriceHistory prices;
};

// An average of one bar is the close itself, which lets a test choose the values a classifier reads.
TEST(TrendPhaseBand, SlopesTellThePhaseOnlyStrictlyBetweenFifteenAndSeventyFive) {
    struct Case {
        float last;  // the last of twelve values that step by `step`
        float step;
        int phase;
    };
    const Case cases[] = {
        {15, 1, 1},   // on the lower line: beyond the band, rising
        {16, 1, 2},   // inside, a straight rise: both slopes 1
        {75, -1, 4},  // on the upper line: beyond, falling
        {74, -1, 5},  // inside, a straight fall: the long slope is not steeper
        {90, 1, 1},  {10, -1, 4},
    };
    for (const auto& c : cases) {
        std::vector<float> closes;
        for (int i = 11; i >= 0; --i) closes.push_back(c.last - c.step * static_cast<float>(i));
        Library fed(Closes(closes));
        const PeriodOf close(Required(fed.library, kShortAverage), 1);
        ASSERT_FLOAT_EQ(close.Get().Value(LastDay(fed.library.Bars())), c.last);
        EXPECT_EQ(TrendPhaseBand(close.Get(), LastDay(fed.library.Bars())), c.phase) << c.last << " " << c.step;
    }
}

// An indicator whose first line is the close and whose second is the open, so that a test sets what the
// classifiers read.
indicators::Lines CloseAndOpen(const indicators::ComputeInput& in) {
    indicators::Lines lines;
    lines[0].values.assign(in.bars.Close().begin(), in.bars.Close().end());
    lines[1].values.assign(in.bars.Open().begin(), in.bars.Open().end());
    return lines;
}
const indicators::IndicatorSpec kCloseAndOpen{.number = 99, .name = "close and open", .compute = CloseAndOpen};

// The shapes of the last ten values: a straight rise (both slopes 1), a rise that turned down over the last five
// (slopes 96 / 82.5 and -0.4), and a rise that flattened (slopes 130 / 82.5 and 1); and their mirrors.
TEST(TrendPhaseClassifiers, ChooseTheSideBySlopeByValueOrBySignal) {
    enum class By { Slope, Value, Signal };
    const std::vector<float> rise = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<float> turn = {0, 2, 4, 6, 8, 10, 12, 11, 10, 9};
    const std::vector<float> flat = {0, 2, 4, 6, 8, 10, 11, 12, 13, 14};
    const auto mirror = [](std::vector<float> values) {
        for (float& value : values) value = -value;
        return values;
    };
    struct Case {
        By by;
        std::vector<float> last10;  // oldest first, the last at the day
        float offset;               // added to every value
        float openAbove;            // the day's second line less its first
        std::size_t bars;           // the first value repeats before the ten
        int phase;
    };
    const Case cases[] = {
        {By::Slope, rise, 100, 0, 12, 2},
        {By::Slope, turn, 100, 0, 12, 1},
        {By::Slope, flat, 100, 0, 12, 3},
        {By::Slope, mirror(rise), 100, 0, 12, 5},
        {By::Slope, mirror(turn), 100, 0, 12, 4},
        {By::Slope, mirror(flat), 100, 0, 12, 6},
        // The side is the sign of the day's value, whatever the slopes; 0 counts as rising.
        {By::Value, rise, -20, 0, 12, 4},
        {By::Value, mirror(rise), 20, 0, 12, 1},
        {By::Value, rise, -10, 0, 12, 2},
        // The side is the first line against the second.
        {By::Signal, rise, 100, 1, 12, 4},
        {By::Signal, rise, 100, 0, 12, 2},
        {By::Signal, turn, 100, -1, 12, 1},
        {By::Signal, turn, 100, 1, 12, 5},
        // Ten values all after the first bar are needed.
        {By::Signal, rise, 100, 0, 11, 2},
        {By::Signal, rise, 100, 0, 10, 0},
    };
    for (const auto& c : cases) {
        std::vector<Price> prices(c.bars - c.last10.size(), {c.last10.front() + c.offset, c.last10.front() + c.offset});
        for (const float value : c.last10) prices.push_back({value + c.offset, value + c.offset});
        prices.back().open += c.openAbove;
        Library fed(Bars(prices));
        const indicators::Indicator indicator(kCloseAndOpen, fed.library);
        const BusinessDay day = LastDay(fed.library.Bars());
        const int phase = c.by == By::Slope   ? TrendPhaseBySlope(indicator, day)
                          : c.by == By::Value ? TrendPhaseByValue(indicator, day)
                                              : TrendPhaseBySignal(fed.prices, indicator, day);
        EXPECT_EQ(phase, c.phase) << static_cast<int>(c.by) << " ending " << c.last10.back() + c.offset << " of "
                                  << c.bars;
    }
}

// The close (an average of one bar) against the long average of three, whose weight is 1 / 2: on 20 ... 10, 15 it
// is 11.94 before the last bar and 13.47 on it, so the close crossed above; on 10 ... 20, 15 it is 18.06 and 16.53,
// so the close crossed below. A walk of no bars finds no cross.
TEST(MovingAverageCrossover, TellsWhichWayTheShortAverageCrossed) {
    struct Case {
        std::vector<float> closes;
        int bars;
        Cross cross;
    };
    const Case cases[] = {
        {{20, 18, 16, 14, 12, 10, 15}, 3, Cross::Up},
        {{10, 12, 14, 16, 18, 20, 15}, 3, Cross::Down},
        {{20, 18, 16, 14, 12, 10, 15}, 0, Cross::None},
        {{20, 18, 16, 14, 12, 10, 9}, 6, Cross::None},
    };
    for (const auto& c : cases) {
        Library fed(Closes(c.closes));
        EXPECT_EQ(MovingAverageCrossover(fed.prices, fed.library, 1, 3, c.bars, LastDay(fed.library.Bars())), c.cross)
            << c.closes.back() << " " << c.bars;
    }
}

TEST(MovingAverageCross, FindsTheLatestCrossWithinTheBars) {
    // The close falls below its average and crosses back above it between bars 5 and 6.
    Library up(Closes({20, 18, 16, 14, 12, 10, 15, 16, 17}));
    const BusinessDay day = LastDay(up.library.Bars());
    EXPECT_EQ(MovingAverageCross(up.prices, up.library, 3, 2, day), Cross::None);
    EXPECT_EQ(MovingAverageCross(up.prices, up.library, 3, 3, day), Cross::Up);
    EXPECT_TRUE(MovingAverageStand(up.prices, up.library, 3, 3, day).crossed);
    EXPECT_FALSE(MovingAverageStand(up.prices, up.library, 3, 2, day).crossed);
    EXPECT_GT(MovingAverageStand(up.prices, up.library, 3, 2, day).percent, 0);

    Library down(Closes({10, 12, 14, 16, 18, 20, 15}));
    EXPECT_EQ(MovingAverageCross(down.prices, down.library, 3, 5, LastDay(down.library.Bars())), Cross::Down);
}

TEST(MovingAverageCross, PutsTheShortAveragesPeriodBack) {
    Library up(Closes({20, 18, 16, 14, 12, 10, 15, 16, 17}));
    const int before = PeriodOfIndicator(*up.library.GetIndicator(indicators::IndNumber(kShortAverage)));
    (void)MovingAverageCross(up.prices, up.library, before + 7, 3, LastDay(up.library.Bars()));
    (void)MovingAverageCrossover(up.prices, up.library, before + 3, 5, 3, LastDay(up.library.Bars()));
    EXPECT_EQ(PeriodOfIndicator(*up.library.GetIndicator(indicators::IndNumber(kShortAverage))), before);
}

TEST(NewHighLow, TestsTheLastBarsAgainstTheRange) {
    const BarSeries bars = Closes({5, 9, 7, 3, 6, 8});
    const PriceHistory prices(bars);
    const BusinessDay day = LastDay(bars);
    struct Case {
        int range, test;
        bool high, low;
    };
    const Case cases[] = {{6, 2, false, false}, {6, 3, false, true}, {2, 1, true, false}, {3, 3, true, true}};
    for (const auto& c : cases) {
        const HighLow flags = NewHighLow(prices, day, c.range, c.test);
        EXPECT_EQ(flags.high, c.high) << c.range << " " << c.test;
        EXPECT_EQ(flags.low, c.low) << c.range << " " << c.test;
    }
}

TEST(Volume, SpikeAndTrendAreHeldToSixteenBits) {
    std::vector<float> closes(30, 10);
    BarSeries bars(BarPeriod::Daily, {});
    for (std::size_t i = 0; i < closes.size(); ++i) {
        bars.Append({.day = kMonday + static_cast<int>(i), .close = 10, .volume = i == 28 ? 1e7F : 1});
    }
    Library quiet(bars);
    const BusinessDay day = LastDay(bars);
    // A one-bar average is the volume itself: the spike is 100 %.
    EXPECT_EQ(VolumeSpike(quiet.library, 1, 100, day), 100);
    EXPECT_EQ(VolumeSpike(quiet.library, 1, 101, day), 0);
    // The mean of the last two volumes is half of 10 000 001, against a one-bar average of 1.
    EXPECT_EQ(VolumeTrend(quiet.prices, quiet.library, 1, 2, 100, day), 32767);
    EXPECT_EQ(VolumeTrend(quiet.prices, quiet.library, 1, 1, 100, day), 100);

    BarSeries none(BarPeriod::Daily, {});
    for (int i = 0; i < 5; ++i) none.Append({.day = kMonday + i, .close = 10, .volume = 0});
    Library empty(none);
    EXPECT_EQ(VolumeSpike(empty.library, 3, 0, LastDay(none)), 0);
}

// Closes fall from 20 to 16 while each bar closes at its high: money flow climbs 1, 2, ... 5 (thousands) while the
// on-balance volume sinks 0, -1, ... -4. The mirror rises from 16 to 20 closing at each low.
const std::vector<Price> kFallingAtHighs = {{19, 20}, {18, 19}, {17, 18}, {16, 17}, {15, 16}};
const std::vector<Price> kRisingAtLows = {{17, 16}, {18, 17}, {19, 18}, {20, 19}, {21, 20}};

TEST(PriceVolumeDivergence, WeighsTheFlowsAgainstThePriceSlope) {
    struct Case {
        std::vector<Price> bars;
        BarPeriod period;
        int n;
        int weight16;
        int weight20;
        float divergence;
    };
    const Case cases[] = {
        // Over all five bars each flow spans its whole range: money flow +100, on-balance volume -100; the slope
        // (16 - 20) / 4 = -1.
        {kFallingAtHighs, BarPeriod::Daily, 5, 100, 0, 100 + 1},
        {kFallingAtHighs, BarPeriod::Daily, 5, 100, 30, 100 - 30 + 1},
        {kFallingAtHighs, BarPeriod::Daily, 5, 0, 100, 0},   // on-balance volume falls with the price
        {kFallingAtHighs, BarPeriod::Daily, 5, 50, 100, 0},  // -50 points the way of the price
        // From bar 2 on: money flow moved 2 of its range of 4 (50); the slope (16 - 18) / 2 = -1.
        {kFallingAtHighs, BarPeriod::Daily, 3, 100, 0, 50 + 1},
        {kRisingAtLows, BarPeriod::Daily, 5, 100, 0, -100 - 1},
        {kRisingAtLows, BarPeriod::Daily, 5, 0, 100, 0},
        {kFallingAtHighs, BarPeriod::Daily, 1, 100, 0, 0},  // no span
        // Weekly the range spans three bars: money flow 3 to 5, so its move from 1 is 200 % of it.
        {kFallingAtHighs, BarPeriod::Weekly, 5, 100, 0, 200 + 1},
    };
    for (const auto& c : cases) {
        Library fed(Bars(c.bars, c.period));
        EXPECT_NEAR(
            PriceVolumeDivergence(fed.prices, fed.library, LastDay(fed.library.Bars()), c.n, c.weight16, c.weight20),
            c.divergence, 1e-3)
            << c.n << " " << c.weight16 << " " << c.weight20;
    }
}

TEST(MoneyFlowPersistence, IsTheWeightedShareOfRisingFlowsOrMinusThatOfFallingOnes) {
    // With periods of one, accumulation is the sign of each bar's close within its range and on-balance volume that
    // of its change. Bars 2 to 5: accumulation - + - + (up 50 %, down 50 %), on-balance 0 + 0 + (up 50 %, down 0).
    const std::vector<Price> mixed = {{10, 10}, {10, 11}, {12, 11}, {11, 12}, {13, 12}, {12, 13}};
    // Every bar closes at its low and below the one before, from bar 1 on.
    const std::vector<Price> falling = {{21, 20}, {20, 19}, {19, 18}, {18, 17}, {17, 16}};
    struct Case {
        const std::vector<Price>* bars;
        int n;
        int threshold;
        int weightAccumulation;
        int weightOnBalance;
        float persistence;
    };
    const Case cases[] = {
        {&mixed, 5, 60, 100, 100, 50 + 50},  // the rising shares reach the threshold
        {&mixed, 5, 50, 100, 0, 50},         // exactly the threshold
        {&mixed, 5, 51, 100, 0, 0},          // below it, and the falling share of 50 is too
        {&mixed, 5, 60, 0, 100, 0},          // below it, and nothing falls
        {&mixed, 2, 60, 100, 0, 100},        // one value: the last bar's
        {&falling, 4, 50, 60, 20, -(60 + 20)},
        {&falling, 4, 81, 60, 20, 0},
    };
    for (const auto& c : cases) {
        Library fed(Bars(*c.bars));
        const FlowPeriods flow{.periodVolumeAccumulation = 1,
                               .periodOnBalance = 1,
                               .weightVolumeAccumulation = c.weightAccumulation,
                               .weightOnBalance = c.weightOnBalance};
        EXPECT_NEAR(MoneyFlowPersistence(fed.prices, fed.library, LastDay(fed.library.Bars()), c.n, c.threshold, flow),
                    c.persistence, 1e-3)
            << c.n << " " << c.threshold << " " << c.weightAccumulation << " " << c.weightOnBalance;
    }
}

TEST(ScaleToWeight, MapsTheRangeOntoOneToNinetyNine) {
    WeightRange range;
    EXPECT_EQ(ScaleToWeight(Scale::Signed, 5, range), 0) << "no value recorded";
    range.Record(-20);
    range.Record(40);
    struct Case {
        Scale scale;
        float value;
        int weight;
    };
    const Case cases[] = {
        {Scale::Signed, 40, 99},  {Scale::Signed, -20, -99}, {Scale::Signed, 20, 50},   {Scale::Signed, -10, -50},
        {Scale::Signed, 0.1F, 0}, {Scale::Unsigned, -20, 0}, {Scale::Unsigned, 40, 99}, {Scale::Unsigned, 10, 50},
    };
    for (const auto& c : cases) EXPECT_EQ(ScaleToWeight(c.scale, c.value, range), c.weight) << c.value;
}

}  // namespace
}  // namespace tickvane::reports::generator

namespace tickvane::reports::generator {
namespace {

TEST(OverrideConstants, PutsInEveryConstantWithinTheIndicatorsBounds) {
    indicators::IndicatorLibrary library{indicators::PreferenceSource::BuiltIn};
    auto& three = Required(library, 14);
    const auto valuesOf = [](const indicators::Indicator& indicator) {
        const auto values = indicator.ConstantValues();
        return std::vector<int>(values.begin(), values.end());
    };
    const auto before = valuesOf(three);
    ASSERT_GE(before.size(), 3U);
    const std::array<ConstantOverride, 2> table = {{{14, {152, 153, 154}}, {8, {155, 0, 0}}}};
    const std::map<int, int> runConstants = {{152, 0}, {153, before[1] + 7}, {154, before[2] + 9}, {155, -1}};
    auto& eight = Required(library, 8);
    const auto eightBefore = valuesOf(eight);
    {
        const auto tuned = OverrideConstants(library, table, [&](int n) { return runConstants.at(n); });
        const auto during = valuesOf(three);
        EXPECT_EQ(during[0], three.GetParameterSet()[0].low) << "0 goes in as the lowest value the slot allows";
        EXPECT_EQ(during[1], before[1] + 7) << "constant 153 belongs in the second slot";
        EXPECT_EQ(during[2], before[2] + 9);
        auto eightDuring = valuesOf(eight);
        EXPECT_EQ(eightDuring[0], eight.GetParameterSet()[0].low);
        eightDuring[0] = eightBefore[0];
        EXPECT_EQ(eightDuring, eightBefore) << "the other slots keep their values";
    }
    EXPECT_EQ(valuesOf(eight), eightBefore);
    EXPECT_EQ(valuesOf(three), before) << "the old values come back";
}

}  // namespace
}  // namespace tickvane::reports::generator
