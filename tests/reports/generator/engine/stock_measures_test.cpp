/*
 * Checks price and volume measures against figures worked out from a few hand-made daily bars. The
 * StockMeasures tests load bars into an indicator library, wrap the library's bars in a
 * PriceHistory and ask for a measure as of a report day. Bars start at kMonday and run one day
 * apart, so the report day has to be kMonday plus the index of the last bar. The point and figure
 * test instead checks that a call leaves the library's chart as it found it.
 */
#include "reports/generator/engine/stock_measures.h"

#include <gtest/gtest.h>

#include "reports/generator/engine/indicator_override.h"
#include "reports/generator/engine/measures.h"

namespace tickvane::reports::generator {
namespace {

using indicators::Bar;
using indicators::BarPeriod;
using indicators::BarSeries;
using indicators::IndicatorLibrary;
using indicators::PreferenceSource;

constexpr BusinessDay kMonday{5000};

struct Range {
    float high;
    float low;
};

// Each bar opens at its low and closes at its high, so a case gives just two prices. The volume is
// the same throughout, and the order of the ranges is the order of the days.
BarSeries Ranges(const std::vector<Range>& ranges) {
    BarSeries bars(BarPeriod::Daily, {});
    BusinessDay day = kMonday;
    for (const auto& range : ranges) {
        bars.Append(Bar{
            .day = day, .open = range.low, .high = range.high, .low = range.low, .close = range.high, .volume = 1000});
        ++day;
    }
    return bars;
}

TEST(PriceGap, IsTheGapBetweenTheRangesWhenItIsAtLeastTheLeastGap) {
    struct Case {
        Range before;
        Range today;
        int leastThousandths;
        float gap;
    };
    // A rise is measured from the earlier high to today's low, 10.5 - 10 = 0.5, and a fall from
    // the earlier low to today's high, 8.5 - 9 = -0.5, so the sign tells the direction. The least
    // gap is in thousandths and is held against the gap's size: 500 lets 0.5 through, 501 turns it
    // into 0.
    const Case cases[] = {
        {{10, 9}, {12, 10.5F}, 500, 0.5F},                                  // up, exactly the least gap
        {{10, 9}, {12, 10.5F}, 501, 0},                                     // up, smaller than the least
        {{10, 9}, {8.5F, 8}, 500, -0.5F},                                   // down
        {{10, 9}, {8.5F, 8}, 501, 0},      {{10, 9}, {10.5F, 9.5F}, 0, 0},  // the ranges overlap
        {{10, 9}, {11, 10}, 0, 0},                                          // they touch
    };
    for (const auto& c : cases) {
        IndicatorLibrary library{PreferenceSource::BuiltIn};
        library.SetBars(Ranges({c.before, c.today}));
        const PriceHistory prices(library.Bars());
        const RunConstants constants;
        const StockMeasures measures(prices, library, constants, kMonday + 1, false);
        EXPECT_FLOAT_EQ(measures.PriceGap(c.leastThousandths), c.gap) << c.today.high << " " << c.leastThousandths;
    }
    // A single bar has no earlier range to compare with, and the answer is 0 even with a least gap
    // of 0.
    IndicatorLibrary alone{PreferenceSource::BuiltIn};
    alone.SetBars(Ranges({{12, 10.5F}}));
    const PriceHistory prices(alone.Bars());
    const RunConstants constants;
    EXPECT_FLOAT_EQ(StockMeasures(prices, alone, constants, kMonday, false).PriceGap(0), 0) << "no bar before";
}

TEST(RangePercent, SpansTheRangeOfTheLastBarsWithACloseAndHoldsAt999) {
    struct Case {
        std::vector<Range> ranges;  // the last is the report day
        int bars;
        std::int16_t percent;
        bool outOfRange;
    };
    const Case cases[] = {
        // Highs 12, 11; lows 10, 8 over the last two: (12 - 8) / 8 = 50 %.
        {{{30, 1}, {11, 8}, {12, 10}}, 2, 50, false},
        // (11 - 8) / 8 = 37.5 %, and the half rounds up.
        {{{11, 8}, {11, 9}}, 2, 38, false},
        // More bars than the data: from the first bar on, (30 - 1) / 1 = 2900 %, held.
        {{{30, 1}, {11, 8}, {12, 10}}, 9, 999, true},
    };
    for (const auto& c : cases) {
        IndicatorLibrary library{PreferenceSource::BuiltIn};
        library.SetBars(Ranges(c.ranges));
        const PriceHistory prices(library.Bars());
        const RunConstants constants;
        const StockMeasures measures(prices, library, constants, kMonday + static_cast<int>(c.ranges.size()) - 1,
                                     false);
        // Starts as false, so a true afterwards can only come from the call.
        bool outOfRange = false;
        EXPECT_EQ(measures.RangePercent(c.bars, outOfRange), c.percent) << c.bars;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.bars;
    }
}

TEST(PointFigureSignal, PutsTheChartsConstantsBack) {
    IndicatorLibrary library{PreferenceSource::BuiltIn};
    std::vector<Range> ranges;
    for (int i = 0; i < 60; ++i) ranges.push_back({static_cast<float>(20 + i % 7), static_cast<float>(18 + i % 7)});
    library.SetBars(Ranges(ranges));
    const auto& chart = Required(library, kPointAndFigure);
    const auto values = chart.ConstantValues();
    // Copied before the call, so that nothing done to the chart can alter the values compared
    // below.
    const std::vector<int> before(values.begin(), values.end());
    std::array<int, 9> changed{};
    for (std::size_t i = 0; i < changed.size(); ++i) {
        // Each constant handed in differs by one from the chart's own, so one left behind in the
        // chart would show in the comparison. Entries past the chart's constants become 1.
        changed[i] = (i < before.size() ? before[i] : 0) + 1;
    }
    (void)PointFigureSignal(library, changed, 3, kMonday + 59);
    const auto after = chart.ConstantValues();
    EXPECT_EQ(std::vector<int>(after.begin(), after.end()), before);
}

TEST(VolumeChangeSlope, IsTheAverageVolumesChangePerBar) {
    // An average of one bar is the volume itself: 100, 200, 400, 700, 1100.
    BarSeries bars(BarPeriod::Daily, {});
    const std::array<float, 5> volumes = {100, 200, 400, 700, 1100};
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        bars.Append({.day = kMonday + static_cast<int>(i), .close = 10, .volume = volumes[i]});
    }
    IndicatorLibrary library{PreferenceSource::BuiltIn};
    library.SetBars(bars);
    const PriceHistory prices(library.Bars());
    struct Case {
        short span;
        float slope;
    };
    // The slope joins the two ends of the span and ignores the bars between: a span of 3 goes from
    // 400 to 1100 in two steps, 350 a bar. A span of 1 has no step to divide by and gives 0.
    const Case cases[] = {
        {3, (1100 - 400) / 2.0F},
        {5, (1100 - 100) / 4.0F},
        {9, (1100 - 100) / 8.0F},  // longer than the data: from the first bar, still over eight
        {1, 0},
    };
    for (const auto& c : cases) {
        RunConstants constants;
        constants.Values()[19] = 1;  // the average's period
        constants.Values()[20] = c.span;
        const StockMeasures measures(prices, library, constants, kMonday + 4, false);
        EXPECT_FLOAT_EQ(measures.VolumeChangeSlope(), c.slope) << c.span;
    }
}

}  // namespace
}  // namespace tickvane::reports::generator
