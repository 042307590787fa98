/*
 * Pins down the arithmetic that turns bars and values into places on the chart. LayoutPanes
 * divides an area among the panes, BarGrid maps dates to x positions and back, and FitPriceScale
 * and FitIndicatorScale choose a factor and a range for the values. For prices, a RangeWalk first
 * gathers the scaled values and is then handed to the fit; indicators are read directly over a
 * list of days.
 */
#include <gtest/gtest.h>

#include "chart/core/model/bar_grid.h"
#include "chart/core/model/pane.h"
#include "chart/core/model/value_scale.h"
#include "support/chart/chart_fixtures.h"

namespace tickvane::chart {
namespace {

using test::Day;

// Two shares for the price pane and one for each of three indicator panes make five: 403 / 5 is
// 80, and the remaining 3 pixels go to the price pane, 2 * 80 + 3 = 163. The OverPrice pane takes
// no share and gets the price pane's rectangles.
TEST(PaneLayout, SharesTheHeightTwoSharesToThePricePane) {
    std::vector<Pane> panes{{},
                            {.indicatorId = IndId(0)},
                            {.indicatorId = IndId(1)},
                            {.indicatorId = IndId(2)},
                            {.indicatorId = IndId(3), .kind = PaneKind::OverPrice}};
    const TextMetrics text;
    LayoutPanes(panes, {0, 0, 600, 403}, text, {});
    EXPECT_EQ(panes[0].rects.Bounds().Height(), 163);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(panes[static_cast<std::size_t>(i)].rects.Bounds().Height(), 80);
        EXPECT_EQ(panes[static_cast<std::size_t>(i)].rects.title.top, 163 + 80 * (i - 1));
    }
    EXPECT_EQ(panes[4].rects, panes[0].rects);
    // The price pane carries the date axis, the others a thin strip.
    EXPECT_EQ(panes[0].rects.bottomStrip.Height(), text.height * 3 / 2);
    EXPECT_EQ(panes[1].rects.bottomStrip.Height(), text.height / 2);
    EXPECT_EQ(panes[0].rects.rightScale.Width(), text.wideX);
}

TEST(PaneLayout, ZoomGivesTheWholeAreaToOnePane) {
    std::vector<Pane> panes{{}, {.indicatorId = IndId(0), .zoomed = true}};
    LayoutPanes(panes, {0, 0, 600, 400}, {}, {.zoomMode = true});
    EXPECT_TRUE(panes[0].rects.plot.IsEmpty());
    EXPECT_EQ(panes[1].rects.Bounds(), (Rect{0, 0, 600, 400}));
}

TEST(BarGrid, GapsTakeNoPlaceAndWeeksTakeAnyOfTheirDays) {
    // Thursday 3 July 1997, then Monday 7 July: the Friday holiday has no bar.
    const auto series = test::Series({{Day(3, 7, 1997), 10}, {Day(7, 7, 1997), 11}});
    // Bars are 6 pixels wide and the plot ends at 100, so the newest bar's centre is 100 - 3 + 1 =
    // 98 and the one before it stands at 92. A date without a bar takes the place of the bar
    // before it, while a date after the last bar has no place at all.
    const BarGrid grid(series, Day(7, 7, 1997), 6, 0, 100);
    ASSERT_EQ(grid.Visible().size(), 2U);
    EXPECT_EQ(grid.X(Day(7, 7, 1997)), 100 - 3 + 1);
    EXPECT_EQ(grid.X(Day(3, 7, 1997)), 100 - 3 + 1 - 6);
    EXPECT_EQ(grid.X(Day(4, 7, 1997)), grid.X(Day(3, 7, 1997)));
    EXPECT_EQ(grid.X(Day(8, 7, 1997)), std::nullopt);
    EXPECT_EQ(grid.BarAt(92), Day(3, 7, 1997));
    // An x far left of the oldest bar still answers with that bar instead of failing.
    EXPECT_EQ(grid.BarAt(0), Day(3, 7, 1997));

    // Weekly bars are dated on their Friday, so a day inside the week maps forward: Wednesday 9
    // July shares the place of Friday 11 July. In daily data a missing day maps backward.
    const auto weekly = test::Series({{Day(4, 7, 1997), 10}, {Day(11, 7, 1997), 11}}, ChartPeriod::Weekly);
    const BarGrid weeks(weekly, Day(11, 7, 1997), 6, 0, 100);
    EXPECT_EQ(weeks.X(Day(9, 7, 1997)), weeks.X(Day(11, 7, 1997)));
    EXPECT_EQ(weeks.X(Day(2, 7, 1997)), weeks.X(Day(4, 7, 1997)));
}

TEST(PriceScale, ShrinksTheFactorUntilTheMaximumFits) {
    RangeWalk walk;
    walk.Add(ScaledPrice(50.0, StorageFactor(StorageCode::TwoDecimals)));
    walk.Add(ScaledPrice(40.0, StorageFactor(StorageCode::TwoDecimals)));
    const ValueScale scale = FitPriceScale(walk, StorageCode::TwoDecimals, false);
    // The span is 5000 - 4000 = 1000, so each end moves out by 10.
    EXPECT_DOUBLE_EQ(scale.factor, 100.0);
    // 5000 and 4000 widened by a hundredth of the span.
    EXPECT_DOUBLE_EQ(scale.maximum, 5010);
    EXPECT_DOUBLE_EQ(scale.minimum, 3990);
}

TEST(PriceScale, HoldsTheMinimumAboveZeroAndWidensAFlatRange) {
    RangeWalk low;
    low.Add(ScaledPrice(1.0, 10000));
    low.Add(ScaledPrice(0.0001, 10000));
    // The scaled values are 10000 and 1, and widening by a hundredth of the span, about 100, would
    // push the minimum below zero. It is held at 1 when the last argument is true and at 0
    // otherwise.
    EXPECT_DOUBLE_EQ(FitPriceScale(low, StorageCode::TwoDecimals, true).minimum, 1);
    EXPECT_DOUBLE_EQ(FitPriceScale(low, StorageCode::TwoDecimals, false).minimum, 0);

    RangeWalk flat;
    flat.Add(ScaledPrice(20.0, 10000));
    const ValueScale scale = FitPriceScale(flat, StorageCode::TwoDecimals, false);
    EXPECT_GT(scale.maximum, scale.minimum);
    // At 10000 the price of 20 would be 200000; one step down to 1000 brings it to 20000, which
    // fits.
    EXPECT_DOUBLE_EQ(scale.factor, 1000);
    EXPECT_GT(scale.maximum, 20000);
    EXPECT_LT(scale.minimum, 20000);
    // A walk to which nothing was added must still give a usable, positive multiplier.
    EXPECT_GT(FitPriceScale(RangeWalk{}, StorageCode::Whole, true).logMultiplier, 0);
}

TEST(IndicatorScale, FitsByPlotClass) {
    const std::vector<BusinessDay> days{BusinessDay(100), BusinessDay(101)};
    struct Case {
        PlotClass plotClass;
        std::array<float, 3> values;
        double maximum;
        double minimum;
        double factor;
    };
    // Worked for the first row: 10 * 256 = 2560, and 2 % either way gives 2611.2 and 2508.8, cut
    // to whole numbers. SecondAndThird leaves the first value out: 99 has no effect, and 4 * 256 =
    // 1024 sets both ends.
    const Case cases[] = {
        // A flat line gets 2 % above and below it.
        {PlotClass::OneLine, {10, 0, 0}, 2611, 2508, 256},
        {PlotClass::Percent, {10, 0, 0}, 100, 0, 1},
        {PlotClass::PlusMinus, {10, 0, 0}, 100, -100, 1},
        {PlotClass::SecondAndThird, {99, 4, -4}, 1024, -1024, 256},
        // A volume of 100 million: in 32 bits the factor of 256 would wrap it negative.
        {PlotClass::Volume, {1e8F, 0, 0}, 0, 0, 256.0 / 1048576},
    };
    for (const Case& c : cases) {
        const test::FixedIndicator indicator(c.plotClass, IndicatorPlacement::OwnPane, c.values);
        const auto scale = FitIndicatorScale(indicator, days);
        ASSERT_TRUE(scale);
        EXPECT_NEAR(scale->factor, c.factor, 1e-9) << static_cast<int>(c.plotClass);
        // The volume row's maximum and minimum of 0 are fillers that are not compared. Its range
        // only has to be non-empty and below the limit; 1e8 at this factor comes to about 24414.
        if (c.plotClass != PlotClass::Volume) {
            EXPECT_DOUBLE_EQ(scale->maximum, c.maximum) << static_cast<int>(c.plotClass);
            EXPECT_DOUBLE_EQ(scale->minimum, c.minimum) << static_cast<int>(c.plotClass);
        } else {
            EXPECT_GT(scale->maximum, scale->minimum);
            EXPECT_LT(scale->maximum, kScaleLimit);
        }
    }
    // Two per cent of zero is zero, so a percentage alone would leave this range empty.
    const test::FixedIndicator zero(PlotClass::OneLine, IndicatorPlacement::OwnPane, {0, 0, 0});
    const auto flatZero = FitIndicatorScale(zero, days);
    EXPECT_GT(flatZero->maximum, flatZero->minimum);
}

}  // namespace
}  // namespace tickvane::chart
