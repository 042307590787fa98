#include "indicators/trend_crossover.h"

#include <gtest/gtest.h>

#include "series_fixture.h"

namespace tickvane::indicators {
namespace {

using drawings::Attribute;

// Closes 10 to 19, then 12: the close falls through a rising line drawn under the lows.
BarSeries Prices() {
    return test::FromCloses({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 12});
}

Attribute Line(const BarSeries& bars, std::size_t first, float price1, std::size_t second, float price2) {
    return Attribute::Line({bars.Days()[first], 0, price1}, {bars.Days()[second], 0, price2});
}

std::optional<Crossover> Find(const BarSeries& bars, const std::vector<const Attribute*>& drawings, std::size_t from,
                              std::size_t to) {
    return FindTrendCrossover(bars, drawings, bars.Days()[from], bars.Days()[to]);
}

TEST(TrendCrossover, FindsTheLatestBreakBetweenTheDays) {
    const BarSeries bars = Prices();
    Attribute support = Line(bars, 0, 9, 4, 13);  // one below the close, rising one a bar
    support.SetAutoExtend(true);
    const auto found = Find(bars, {&support}, 0, 10);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->direction, -1);
    EXPECT_EQ(found->day, bars.Days()[10]);
    EXPECT_FLOAT_EQ(found->price, 19);
    EXPECT_FALSE(Find(bars, {&support}, 0, 9));    // before the break
    EXPECT_FALSE(Find(bars, {&support}, 10, 10));  // the break must lie after `from`

    Attribute resistance = Line(bars, 0, 11.5F, 10, 11.5F);  // level: crossed upward at bar 2, downward at bar 10
    EXPECT_EQ(Find(bars, {&resistance}, 0, 9)->direction, 1);
    EXPECT_EQ(Find(bars, {&resistance}, 0, 9)->day, bars.Days()[2]);
}

TEST(TrendCrossover, IgnoresWhatIsNoPricePaneLine) {
    const BarSeries bars = Prices();
    Attribute shortLine = Line(bars, 0, 9, 4, 13);  // ends at bar 4 without auto-extend
    Attribute inPane = Line(bars, 0, 9, 4, 13);
    inPane.SetAutoExtend(true);
    inPane.SetIndClass(14);
    Attribute dot = Line(bars, 9, 15, 9, 15);
    Attribute text = Attribute::Label({bars.Days()[9], 0, 15}, "note");
    EXPECT_FALSE(Find(bars, {&shortLine, &inPane, &dot, &text, nullptr}, 0, 10));
    EXPECT_FALSE(Find(bars, {}, 0, 10));
}

}  // namespace
}  // namespace tickvane::indicators
