/*
 * Checks that a main ticker and its overlay on shared scales get one price range wide enough for
 * both. The fixture gives the chart two flat series over the same dates, turns separate scales
 * off, lays the chart out and then fits the scales, and the test reads the front pane.
 */
#include <gtest/gtest.h>

#include "chart/core/model/historical_chart.h"
#include "chart/core/model/scale_fit.h"
#include "chart_fixtures.h"

namespace tickvane::chart {
namespace {

using test::Day;

PriceSeries Flat(BusinessDay first, int count, float close, StorageCode storage) {
    std::vector<std::pair<BusinessDay, float>> closes;
    for (int i = 0; i < count; ++i) closes.emplace_back(first + i, close);
    return test::Series(closes, ChartPeriod::Daily, storage);
}

// An index stored with two decimals near 50, overlaid with a stock stored in fractions near 100.
class SharedScaleTest : public testing::Test {
protected:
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
    // The pane holds its range multiplied by this factor, so a price of 49.5 stands at 4950, and
    // the bounds below divide by it to compare prices.
    EXPECT_DOUBLE_EQ(factor, 100);
    EXPECT_LT(price.main.minimum / factor, 49.5);
    EXPECT_GT(price.main.minimum / factor, 48.5);
    EXPECT_GT(price.main.maximum / factor, 101.5);
    EXPECT_LT(price.main.maximum / factor, 102.5);
}

}  // namespace
}  // namespace tickvane::chart
