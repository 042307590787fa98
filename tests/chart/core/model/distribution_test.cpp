#include "chart/core/model/distribution.h"

#include <gtest/gtest.h>

#include "support/chart/day.h"

namespace tickvane::chart {
namespace {

using marketdb::BusinessDay;
using marketdb::tagPriceData;

using tickvane::test::Day;

tagPriceData Bar(float close) {
    return {.weekday = marketdb::Weekday::Monday,
            .open = close,
            .high = close,
            .low = close,
            .close = close,
            .volume = 500,
            .openInterest = 7};
}

TEST(Distribution, LowersTheBarsBeforeItsDay) {
    // Tuesday 2 to Monday 8 January 2001, with Friday 5 empty.
    const BusinessDay first = Day(2, 1, 2001);
    std::vector<tagPriceData> bars{Bar(10), Bar(0.5F), Bar(12), tagPriceData{}, Bar(14)};
    EXPECT_EQ(SubtractDistribution(bars, first, 1.0F, Day(8, 1, 2001)), 3);
    EXPECT_FLOAT_EQ(bars[0].close, 9);
    // A distribution larger than the prices leaves zeros and no volume.
    EXPECT_FLOAT_EQ(bars[1].high, 0);
    EXPECT_EQ(bars[1].volume, 0U);
    EXPECT_EQ(bars[1].openInterest, 0);
    EXPECT_FLOAT_EQ(bars[2].close, 11);
    EXPECT_EQ(bars[3], tagPriceData{});
    // The distribution's own day is untouched.
    EXPECT_FLOAT_EQ(bars[4].close, 14);
}

TEST(Distribution, ANegativeAmountLeavesEmptyDaysEmpty) {
    const BusinessDay first = Day(2, 1, 2001);
    std::vector<tagPriceData> bars{Bar(10), tagPriceData{}, Bar(12)};
    EXPECT_EQ(SubtractDistribution(bars, first, -2.0F, Day(10, 1, 2001)), 2);
    EXPECT_FLOAT_EQ(bars[0].close, 12);
    EXPECT_EQ(bars[1], tagPriceData{});
    EXPECT_FLOAT_EQ(bars[2].close, 14);
    // Before the first date there is nothing to change.
    EXPECT_EQ(SubtractDistribution(bars, first, 1.0F, first), 0);
}

}  // namespace
}  // namespace tickvane::chart
