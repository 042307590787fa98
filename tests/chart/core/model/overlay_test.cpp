/*
 * Checks how a second ticker laid over the main one shares or splits the scales, the date grid and
 * the cursor's range. With a shared scale, FitScales gives both tickers one range in prices. With
 * separate scales the overlay has panes of its own, and ToggleShownPanes swaps which set is up.
 * The grid still comes from the main ticker, while the cursor is limited to dates that both have.
 */
#include <gtest/gtest.h>

#include "chart/core/model/historical_chart.h"
#include "chart/core/model/scale_fit.h"
#include "support/chart/chart_fixtures.h"

namespace tickvane::chart {
namespace {

using test::Day;

// Builds bars on consecutive business days with one constant close, so the expected range follows
// from a single number.
PriceSeries Flat(BusinessDay first, int count, float close, StorageCode storage) {
    std::vector<std::pair<BusinessDay, float>> closes;
    for (int i = 0; i < count; ++i) closes.emplace_back(first + i, close);
    return test::Series(closes, ChartPeriod::Daily, storage);
}

// An index stored with two decimals near 50, overlaid with a stock stored in fractions near 100.
class SharedScaleTest : public testing::Test {
protected:
    // The scale mode and both series are set before the layout, and FitScales comes last because
    // it fills the ranges that the test reads.
    void SetUp() override {
        chart.SetSeries(Flat(Day(2, 1, 2001), 40, 50.5F, StorageCode::TwoDecimals), nullptr);
        chart.SetSeparateScales(false);
        chart.SetOverlay(Flat(Day(2, 1, 2001), 40, 100.5F, StorageCode::Fraction), nullptr);
        chart.Layout({0, 0, 400, 300}, {}, ChartSettings{});
        FitScales(chart);
    }

    HistoricalChart chart{"TEST"};
};

TEST_F(SharedScaleTest, OneRangeInPricesCoversBothTickers) {
    const Pane& price = chart.Panes().front();
    EXPECT_EQ(price.overlay, price.main);
    // Highs and lows 49.5..51.5 and 99.5..101.5, on the main ticker's factor.
    const double factor = price.main.factor;
    // At a factor of 100 the joint range is 4950 to 10150. A hundredth of that span is 52, giving
    // about 4898 and 10202, or 48.98 and 102.02 in prices, within the limits below.
    EXPECT_DOUBLE_EQ(factor, 100);
    EXPECT_LT(price.main.minimum / factor, 49.5);
    EXPECT_GT(price.main.minimum / factor, 48.5);
    EXPECT_GT(price.main.maximum / factor, 101.5);
    EXPECT_LT(price.main.maximum / factor, 102.5);
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

using test::Day;

// The main ticker trades to Friday 19 January 2001 but has no bar on Wednesday 10 January; the overlay trades every
// day to Wednesday 17 January. Both on separate scales.
class SeparateScalesTest : public testing::Test {
protected:
    void SetUp() override {
        indicators.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 0, 0}});
        chart.SetSeries(test::FlatWithout(Day(2, 1, 2001), Day(19, 1, 2001), Day(10, 1, 2001), 20.0F), &indicators);
        const std::vector<IndId> ids = test::Ids({0});
        chart.AddIndicatorPanes(ids);
        chart.SetSeparateScales(true);
        // Twelve business days from 2 January end on 17 January and include the 10th, the day the
        // main ticker lacks.
        chart.SetOverlay(test::Run(Day(2, 1, 2001), std::vector<float>(12, 30.0F)), &indicators);
        chart.ResetOverlayPanes();
        chart.Layout({0, 0, 400, 300}, {}, ChartSettings{});
    }

    HistoricalChart chart{"TEST"};
    test::FixedIndicators indicators;
};

TEST_F(SeparateScalesTest, TheOverlaysPanesStandOnTheMainTickersGrid) {
    // Collects the day's x in each pane that is up, so whole sets of panes can be compared before
    // and after the toggle.
    const auto xOf = [&](BusinessDay day) {
        std::vector<std::optional<int>> xs;
        for (const Pane& pane : chart.Panes()) xs.push_back(chart.Grid(pane).X(day));
        return xs;
    };
    chart.SetCurrentBar(Day(17, 1, 2001));
    const auto mainUp = xOf(Day(3, 1, 2001));
    chart.SetCursorBar(Day(3, 1, 2001));
    const auto cursor = chart.CursorX();
    chart.ToggleShownPanes();
    ASSERT_TRUE(chart.OverlayPanesUp());
    // From 3 to 17 January the main ticker has nine steps and the overlay ten. On a grid of its
    // own, the overlay would put 3 January one bar further left.
    EXPECT_EQ(xOf(Day(3, 1, 2001)), mainUp);
    EXPECT_EQ(chart.CursorX(), cursor);
}

// The main ticker closes at 20, the overlay at 30: each scale shows its own ticker, whichever panes are up.
TEST_F(SeparateScalesTest, EachScaleShowsItsOwnTicker) {
    // Refits first, because the toggle changes which ticker belongs to which side. The middle of a
    // range divided by its factor is a price again, and for these flat series that is close to the
    // ticker's close.
    const auto middles = [&] {
        FitScales(chart);
        const Pane& price = chart.Panes().front();
        const auto middle = [](const LevelRequest& request) {
            return (request.scale.maximum + request.scale.minimum) / 2 / request.scale.factor;
        };
        return std::pair(middle(RightScaleRequest(chart, price, 12)), middle(LeftScaleRequest(chart, price, 12)));
    };
    const auto mainUp = middles();
    EXPECT_NEAR(mainUp.first, 20, 0.5);
    EXPECT_NEAR(mainUp.second, 30, 0.5);
    chart.ToggleShownPanes();
    const auto overlayUp = middles();
    // The right scale belongs to the ticker whose panes are up, the left one to the other, so the
    // toggle exchanges them.
    EXPECT_NEAR(overlayUp.first, 30, 0.5);
    EXPECT_NEAR(overlayUp.second, 20, 0.5);
}

TEST_F(SeparateScalesTest, TheCursorStaysWithinTheCommonDates) {
    // The chart is kept between the two rounds, so a single toggle in the second one brings up the
    // overlay's panes. In both rounds the cursor stops at 17 January, the overlay's last day,
    // although the main ticker trades to the 19th.
    for (const bool overlayUp : {false, true}) {
        if (overlayUp) chart.ToggleShownPanes();
        chart.SetCursorBar(Day(17, 1, 2001));
        EXPECT_FALSE(chart.CanMoveCursor(+1)) << overlayUp;
        EXPECT_EQ(chart.MoveCursor(+1), Moved::Nothing);
        EXPECT_EQ(chart.MoveCursor(-1), Moved::Cursor);
        EXPECT_EQ(chart.CursorBar(), Day(16, 1, 2001));
    }
}

}  // namespace
}  // namespace tickvane::chart
