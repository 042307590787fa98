/*
 * Drives a HistoricalChart through cursor steps, scrolling, paging, date jumps, period changes and
 * zoom. The chart is given a series and then laid out, since what is visible depends on the plot's
 * width and the bar spacing. Two dates carry the state: the current bar at the right edge and the
 * cursor bar. The Moved result tells whether a call moved the cursor, scrolled the plot or did
 * nothing. Later tests add indicators, whose anchors are set while the scales are fitted.
 */
#include <gtest/gtest.h>

#include "chart/core/model/historical_chart.h"
#include "chart/core/model/scale_fit.h"
#include "support/chart/chart_fixtures.h"

namespace tickvane::chart {
namespace {

using test::Day;

// Bars from Monday 30 June to Monday 14 July 1997 without Friday 4 July, in a chart 20 bars wide.
class NavigationTest : public testing::Test {
protected:
    // The right scale takes wideX pixels, which leaves 120 for the plot, or 20 bars at a spacing
    // of 6. The series has only ten bars, so all of them fit when the last one is at the right
    // edge.
    void SetUp() override {
        chart.SetSeries(test::FlatWithout(Day(30, 6, 1997), Day(14, 7, 1997), Day(4, 7, 1997), 10.0F), nullptr);
        settings.spacing = 6;
        chart.Layout({0, 0, 120 + TextMetrics{}.wideX, 300}, TextMetrics{}, settings);
    }

    HistoricalChart chart{"TEST"};
    ChartSettings settings;
};

TEST_F(NavigationTest, OpensAtTheLastDate) {
    EXPECT_EQ(chart.CurrentBar(), Day(14, 7, 1997));
    EXPECT_EQ(chart.CursorBar(), Day(14, 7, 1997));
    EXPECT_EQ(chart.Title().substr(0, 5), "TEST ");
}

TEST_F(NavigationTest, CursorStepsOverTheHolidayAndStopsAtTheEnds) {
    // One step back from Monday 7 July crosses the weekend and the missing Friday to Thursday 3
    // July: steps count bars, not calendar or business days.
    chart.SetCursorBar(Day(7, 7, 1997));
    EXPECT_EQ(chart.MoveCursor(-1), Moved::Cursor);
    EXPECT_EQ(chart.CursorBar(), Day(3, 7, 1997));
    EXPECT_EQ(chart.MoveCursor(+1), Moved::Cursor);
    EXPECT_EQ(chart.CursorBar(), Day(7, 7, 1997));

    chart.SetCursorBar(Day(14, 7, 1997));
    // CanMoveCursor has to agree with what MoveCursor then does at both ends of the data.
    EXPECT_FALSE(chart.CanMoveCursor(+1));
    EXPECT_TRUE(chart.CanMoveCursor(-1));
    EXPECT_EQ(chart.MoveCursor(+1), Moved::Nothing);
    chart.SetCursorBar(Day(30, 6, 1997));
    EXPECT_FALSE(chart.CanMoveCursor(-1));
    EXPECT_TRUE(chart.CanMoveCursor(+1));
    EXPECT_EQ(chart.MoveCursor(-1), Moved::Nothing);
}

TEST_F(NavigationTest, CursorLeavingThePlotScrollsIt) {
    // The plot now ends at 3 July with the cursor on its last bar, so the next bar is out of view.
    // The step has to bring the right edge along to 7 July.
    chart.SetCurrentBar(Day(3, 7, 1997));
    chart.SetCursorBar(Day(3, 7, 1997));
    EXPECT_EQ(chart.MoveCursor(+1), Moved::Scrolled);
    EXPECT_EQ(chart.CurrentBar(), Day(7, 7, 1997));

    chart.SetCurrentBar(Day(14, 7, 1997));
    const BusinessDay oldest = chart.Grid(chart.Panes().front()).FirstVisible();
    chart.SetCursorBar(oldest);
    if (oldest > Day(30, 6, 1997)) {
        EXPECT_EQ(chart.MoveCursor(-1), Moved::Scrolled);
        EXPECT_LT(chart.CurrentBar(), Day(14, 7, 1997));
        EXPECT_TRUE(chart.CursorX());
    }
}

TEST_F(NavigationTest, PagesAndDatesLandOnBarsWithinTheData) {
    // A page is longer than the ten bars of data, so paging stops at the first bar, and paging
    // forward stops at the last.
    EXPECT_EQ(chart.Page(-1), Moved::Scrolled);
    EXPECT_EQ(chart.CurrentBar(), Day(30, 6, 1997));
    EXPECT_EQ(chart.Page(+1), Moved::Scrolled);
    EXPECT_EQ(chart.CurrentBar(), Day(14, 7, 1997));

    // A date without a bar moves on to the next one, 4 July to 7 July. A date past the last bar is
    // refused and leaves the cursor where it was.
    EXPECT_EQ(chart.GoToDate(Day(4, 7, 1997)), Moved::Scrolled);
    EXPECT_EQ(chart.CursorBar(), Day(7, 7, 1997));
    EXPECT_EQ(chart.GoToDate(Day(15, 7, 1997)), Moved::Nothing);
    EXPECT_EQ(chart.CursorBar(), Day(7, 7, 1997));
}

TEST_F(NavigationTest, WeeklyBarsLieOnFridaysAndDailyComesBack) {
    chart.SetCursorBar(Day(9, 7, 1997));
    chart.SetCurrentBar(Day(9, 7, 1997));
    chart.ChangePeriod(
        test::Series({{Day(4, 7, 1997), 10}, {Day(11, 7, 1997), 10}, {Day(18, 7, 1997), 10}}, ChartPeriod::Weekly),
        nullptr);
    // Wednesday 9 July lies in the week of the bar dated Friday 11 July, so both dates move there,
    // although the weekly data runs on to 18 July.
    EXPECT_EQ(chart.CurrentBar(), Day(11, 7, 1997));
    EXPECT_EQ(chart.CursorBar(), Day(11, 7, 1997));
    // Eleven business days from 30 June reach 14 July. The chart stays on Friday 11 July; the
    // Wednesday it showed before the weekly view is not restored.
    chart.ChangePeriod(test::Run(Day(30, 6, 1997), std::vector<float>(11, 10.0F)), nullptr);
    EXPECT_EQ(chart.CurrentBar(), Day(11, 7, 1997));
}

TEST(HistoricalChart, WithoutDataKeepsItsName) {
    HistoricalChart chart("ZZZ");
    chart.SetSeries(PriceSeries{}, nullptr);
    EXPECT_FALSE(chart.HasData());
    // With data the title has more text after the name; without it the bare name remains, and
    // moves do nothing.
    EXPECT_EQ(chart.Title(), "ZZZ");
    EXPECT_EQ(chart.MoveCursor(-1), Moved::Nothing);
    EXPECT_EQ(chart.Page(+1), Moved::Nothing);
}

TEST(HistoricalChart, AnchoredIndicatorsFollowTheRightEdge) {
    test::FixedIndicators indicators;
    indicators.Add({PlotClass::OneLine, IndicatorPlacement::PricePane, {1, 0, 0}, kResistanceNumber});
    indicators.Add({PlotClass::PlusMinus, IndicatorPlacement::OwnPane, {1, 0, 0}, kRangePositionNumber});
    indicators.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 0, 0}, IndNumber(7)});
    HistoricalChart chart("TEST");
    chart.SetSeries(test::Run(Day(2, 1, 2001), std::vector<float>(200, 5.0F)), &indicators);
    const std::vector<IndId> ids = test::Ids({0, 1, 2});
    chart.AddIndicatorPanes(ids);
    chart.Layout({0, 0, 300, 400}, {}, ChartSettings{});
    // The right edge is placed 150 business days into 200 bars, so it differs from the end of the
    // series and the anchors can be seen to follow it.
    chart.SetCurrentBar(Day(2, 1, 2001) + 150);
    FitScales(chart);
    const BusinessDay current = chart.CurrentBar();
    // The resistance indicator is anchored from day 0 to the right edge, the range position from
    // the first visible bar to the right edge. Any other number, such as 7, gets no anchor.
    EXPECT_EQ(indicators.Get(IndId(0)).anchor, std::pair(BusinessDay(0), current));
    EXPECT_EQ(indicators.Get(IndId(1)).anchor, std::pair(chart.Grid(chart.Panes().front()).FirstVisible(), current));
    // The first visible bar must lie after the first bar of the series, or the two could not be
    // told apart.
    EXPECT_GT(indicators.Get(IndId(1)).anchor->first, Day(2, 1, 2001));
    EXPECT_FALSE(indicators.Get(IndId(2)).anchor);
}

// Indicators without point and figure name no pane as its own: the price pane, whose id is what a missing number
// looks up, stays an ordinary one.
TEST(HistoricalChart, NamesThePointAndFigurePaneOnlyWhenTheIndicatorsHaveOne) {
    test::FixedIndicators without;
    without.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 0, 0}, IndNumber(7)});
    HistoricalChart chart("TEST");
    chart.SetSeries(test::Run(Day(2, 1, 2001), {1, 2, 3}), &without);
    chart.Layout({0, 0, 400, 300}, {}, ChartSettings{});
    EXPECT_FALSE(chart.Flags().pointAndFigureId);
    EXPECT_FALSE(chart.Flags().IsPointAndFigure(kPricePaneId));

    // A copy with one more indicator: the added one gets id 1, after the existing id 0.
    test::FixedIndicators with = without;
    with.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 0, 0}, kPointAndFigureNumber});
    chart.SetSeries(test::Run(Day(2, 1, 2001), {1, 2, 3}), &with);
    chart.Layout({0, 0, 400, 300}, {}, ChartSettings{});
    EXPECT_TRUE(chart.Flags().IsPointAndFigure(IndId(1)));
    EXPECT_FALSE(chart.Flags().IsPointAndFigure(kPricePaneId));
}

TEST(HistoricalChart, ZoomNeedsTwoPanes) {
    test::FixedIndicators indicators;
    indicators.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 0, 0}});
    HistoricalChart chart("TEST");
    chart.SetSeries(test::Run(Day(2, 1, 2001), {1, 2, 3}), &indicators);
    ChartSettings settings;
    chart.Layout({0, 0, 400, 300}, {}, settings);
    // The indicator exists but has no pane yet, so the price pane is alone and zoom is refused.
    EXPECT_FALSE(chart.ToggleZoom(10, 250));
    const std::vector<IndId> ids = test::Ids({0});
    chart.AddIndicatorPanes(ids);
    chart.Layout({0, 0, 400, 300}, {}, settings);
    // In a height of 300 the price pane takes 200 and the indicator pane 100, so y 250 falls in
    // the indicator pane and zooms that one.
    EXPECT_TRUE(chart.ToggleZoom(10, 250));
    EXPECT_TRUE(chart.Panes()[1].zoomed);
    // A second toggle ends the zoom, even at a point other than the one that started it.
    EXPECT_TRUE(chart.ToggleZoom(0, 0));
    EXPECT_FALSE(chart.ZoomMode());
}

}  // namespace
}  // namespace tickvane::chart
