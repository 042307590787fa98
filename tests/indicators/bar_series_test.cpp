/*
 * A small series is filled bar by bar and then asked which bar belongs to a day, or to a day and
 * time. The lookup gives the last bar at or before the moment asked for, and the first bar when
 * the moment lies before the data. Prefixes must answer the same way from their own bars alone.
 */
#include "indicators/bar_series.h"

#include <gtest/gtest.h>

namespace tickvane::indicators {
namespace {

TEST(BarSeries, LiveBarsAreFoundByDayAndTime) {
    BarSeries live(BarPeriod::Live, {});
    // Times are seconds since midnight: 34200 is 9:30 and 34500 is 9:35.
    for (const auto& [day, time] : std::vector<std::pair<int, TimeOfDay>>{{10, 34200}, {10, 34500}, {11, 34200}}) {
        live.Append({.day = BusinessDay(day), .time = time, .close = 1});
    }
    struct Case {
        int day;
        TimeOfDay time;
        std::size_t index;
    };
    // One second before the 9:35 bar the 9:30 bar still counts. Midnight of day 11 comes before
    // that day's first bar, so it falls back to index 1, the last bar of day 10.
    for (const Case c : {Case{10, 34200, 0},
                         {10, 34499, 0},
                         {10, 34500, 1},
                         {10, 86399, 1},
                         {11, 0, 1},
                         {11, 34200, 2},
                         {12, 0, 2},
                         {9, 50000, 0}}) {
        EXPECT_EQ(live.IndexOf(BusinessDay(c.day), c.time), c.index) << c.day << " " << c.time;
    }
    EXPECT_EQ(live.IndexOf(BusinessDay(10)), 1U);  // by day alone, the day's last bar
    // An empty series has no bar to fall back on, so the result holds no index at all.
    EXPECT_FALSE(BarSeries().IndexOf(BusinessDay(10)));
}

TEST(BarSeries, DaysWithoutBarsFindTheBarBefore) {
    BarSeries bars(BarPeriod::Daily, {});
    for (const int day : {3, 4, 7, 10}) bars.Append({.day = BusinessDay(day), .close = 1});
    // Day: 0 1 2 3 4 5 6 7 8 9 10 11 (before the data, the first bar; after it, the last).
    const std::vector<std::size_t> expected = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
    for (std::size_t day = 0; day < expected.size(); ++day) {
        EXPECT_EQ(bars.IndexOf(BusinessDay(static_cast<int>(day))), expected[day]) << day;
    }
    // A prefix knows only its own bars, also on a day whose later bars it cut.
    const BarSeries prefix = bars.Prefix(2);
    EXPECT_EQ(prefix.IndexOf(BusinessDay(6)), 1U);
    BarSeries live(BarPeriod::Live, {});
    for (const TimeOfDay time : {100, 200, 300}) live.Append({.day = BusinessDay(5), .time = time, .close = 1});
    // The uncut series would answer 2 here. A prefix that kept the lookup data of the whole series
    // would point past its own end.
    EXPECT_EQ(live.Prefix(2).IndexOf(BusinessDay(5)), 1U);
}

TEST(BarSeries, PrefixKeepsEveryColumn) {
    // The breadth option is set because the advances column is checked below along with the close.
    BarSeries bars(BarPeriod::Daily, {.breadth = true});
    for (int i = 0; i < 5; ++i) bars.Append({.day = BusinessDay(i), .close = 1.0F + i, .advances = 10.0F + i});
    const BarSeries prefix = bars.Prefix(3);
    ASSERT_EQ(prefix.Size(), 3U);
    EXPECT_EQ(prefix.Close().back(), 3);
    EXPECT_EQ(prefix.Advances().size(), 3U);
    EXPECT_EQ(prefix.Advances().back(), 12);
    // A length beyond the end is cut to the size of the series.
    EXPECT_EQ(bars.Prefix(99).Size(), 5U);
}

}  // namespace
}  // namespace tickvane::indicators
