/*
 * Checks the fitting of trend lines to the bars a chart shows. Slopes are measured in bars and not
 * in days, so BarAxis first turns dates into bar positions. FitTrendLine then clips a line to a
 * window of dates and a range of prices, and gives nothing when no part of it is left.
 * FitRTTrendLine does the same for live bars, with the window given as bar indices, and the
 * normalizing functions put a line's two points in order of time.
 */
#include "drawings/trend_line_fit.h"

#include <cmath>

#include <gtest/gtest.h>

namespace tickvane::drawings {
namespace {

// Bars on days 100 to 104 and 106 to 110: day 105 is a holiday.
std::vector<BarKey> Bars() {
    // Ten bars: days 100 to 104 stand at positions 0 to 4, days 106 to 110 at 5 to 9.
    std::vector<BarKey> bars;
    for (int day = 100; day <= 110; ++day) {
        if (day != 105) bars.push_back({BusinessDay(day), 0});
    }
    return bars;
}

Attribute LineOf(int day1, float price1, int day2, float price2) {
    return Attribute::Line({BusinessDay(day1), 0, price1}, {BusinessDay(day2), 0, price2});
}

TEST(BarAxis, CountsBarsNotDays) {
    const std::vector<BarKey> bars = Bars();
    const BarAxis axis(bars);
    EXPECT_EQ(axis.Position({BusinessDay(104), 0}), 4);
    EXPECT_EQ(axis.Position({BusinessDay(105), 0}), 4);  // the holiday stands with the bar before
    EXPECT_EQ(axis.Position({BusinessDay(106), 0}), 5);
    // Beyond the bars a business day counts as one position: the last bar, day 110, is at 9, so
    // day 112 is at 11. Before the first bar the positions turn negative.
    EXPECT_EQ(axis.Position({BusinessDay(112), 0}), 11);
    EXPECT_EQ(axis.Position({BusinessDay(98), 0}), -2);
    EXPECT_EQ(axis.KeyAt(5).day, BusinessDay(106));
    EXPECT_EQ(axis.KeyAt(11).day, BusinessDay(112));
}

TEST(FitTrendLine, ClipsToTheWindowAndTheRange) {
    const std::vector<BarKey> bars = Bars();
    struct Case {
        const char* what;
        Attribute line;
        int from, to;
        float high, low;
        bool extend;
        // Empty when nothing of the line is to be drawn; the prices are then not looked at.
        std::optional<std::pair<int, int>> days;
        std::pair<float, float> prices;
    };
    // One unit a bar from 10 at day 100: across the holiday the line gains one unit, not two.
    const std::vector<Case> cases{
        {"inside", LineOf(101, 11, 104, 14), 100, 110, 100, 0, false, {{101, 104}}, {11, 14}},
        {"across the holiday", LineOf(100, 10, 110, 19), 103, 107, 100, 0, false, {{103, 107}}, {13, 16}},
        {"cut by the window", LineOf(100, 10, 110, 19), 102, 108, 100, 0, false, {{102, 108}}, {12, 17}},
        {"cut by the range", LineOf(100, 10, 110, 19), 100, 110, 15, 12, false, {{102, 106}}, {12, 15}},
        {"prolonged", LineOf(100, 10, 102, 12), 100, 110, 100, 0, true, {{100, 110}}, {10, 19}},
        {"not prolonged", LineOf(100, 10, 102, 12), 103, 110, 100, 0, false, std::nullopt, {}},
        {"above the range", LineOf(100, 50, 104, 60), 100, 110, 40, 0, false, std::nullopt, {}},
        {"a click without a drag", LineOf(103, 12, 103, 12), 100, 110, 100, 0, false, {{103, 103}}, {12, 12}},
        {"a click outside", LineOf(103, 12, 103, 12), 100, 110, 11, 0, false, std::nullopt, {}},
    };
    // Take "cut by the range": the line climbs from 10 to 19 over nine bars, so it meets 12 at
    // position 2, day 102, and 15 at position 5, which is day 106 because of the holiday. A click
    // has two equal points and so no slope; it is kept or dropped as a single point.
    for (const Case& c : cases) {
        const auto fitted = FitTrendLine(c.line, bars, BusinessDay(c.from), BusinessDay(c.to), c.high, c.low, c.extend);
        // Stops the test on a mismatch, since the lines below read both the fitted line and the
        // expected days.
        ASSERT_EQ(fitted.has_value(), c.days.has_value()) << c.what;
        if (!fitted) continue;
        EXPECT_EQ(fitted->first.day, BusinessDay(c.days->first)) << c.what;
        EXPECT_EQ(fitted->second.day, BusinessDay(c.days->second)) << c.what;
        EXPECT_FLOAT_EQ(fitted->first.price, c.prices.first) << c.what;
        EXPECT_FLOAT_EQ(fitted->second.price, c.prices.second) << c.what;
    }
}

TEST(FitTrendLine, IsStraightInLogPricesOnALogScale) {
    const std::vector<BarKey> bars = Bars();
    // Day 102 is position 2 of 4, where the price is the root of 10 times 40, which is 20; a
    // straight line in plain prices would give 25. Without prolonging, the line ends at its own
    // day 104, although the window runs to 110.
    const auto fitted = FitTrendLine(LineOf(100, 10, 104, 40), bars, BusinessDay(102), BusinessDay(110), 1000, 1, false,
                                     PriceScale::Logarithmic);
    ASSERT_TRUE(fitted);
    EXPECT_NEAR(fitted->first.price, 20, 1e-4);  // halfway in bars is the geometric mean
    EXPECT_NEAR(fitted->second.price, 40, 1e-4);
}

TEST(FitRTTrendLine, CountsIndicesFromTheNewestBar) {
    std::vector<BarKey> bars;
    for (int minute = 0; minute < 10; ++minute) bars.push_back({BusinessDay(200), 34200 + 60 * minute});
    // From the first bar to the tenth, nine minutes later, rising by one a bar. Index 5 from the
    // newest is bar 9 - 5 = 4, four minutes in, at price 5; index 2 is bar 7.
    const Attribute line = Attribute::Line({BusinessDay(200), 34200, 1}, {BusinessDay(200), 34200 + 540, 10}, true);
    const auto fitted = FitRTTrendLine(line, 5, 2, bars, 100, 0, false);  // bars 4 to 7 of the oldest first
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->first.time, 34200 + 240);
    EXPECT_EQ(fitted->second.time, 34200 + 420);
    EXPECT_FLOAT_EQ(fitted->first.price, 5);
}

TEST(NormalizeTrendLine, PutsTheEarlierPointFirst) {
    Attribute line = LineOf(110, 5, 100, 9);
    NormalizeTrendLine(line);
    EXPECT_EQ(line.Date(0), BusinessDay(100));
    // The price moves together with its date: 9 belonged to day 100.
    EXPECT_EQ(line.Price(0), 9);
    EXPECT_EQ(line.Price(1), 5);
    // Both points are on the same day, so the time has to decide the order.
    Attribute live = Attribute::Line({BusinessDay(5), 600, 1}, {BusinessDay(5), 300, 2}, true);
    NormalizeRTTrendLine(live);
    EXPECT_EQ(live.Time(0), 300);
    EXPECT_EQ(live.Price(0), 2);
}

}  // namespace
}  // namespace tickvane::drawings
