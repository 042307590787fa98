#include <gtest/gtest.h>

#include "chart/app/panel/quote_text.h"
#include "marketdb/calendar/days.h"
#include "support/chart/live_series_fixture.h"

namespace tickvane::chart {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

quotes::CDateTime At(int hour, int minute) {
    return {dmy_to_j(29, 12, 2026), hms_to_t(hour, minute, 0)};
}

TEST(LiveQuote, ABarAgainstTheOneBeforeItDatedWithItsTime) {
    const test::FixedSeries series({{At(10, 5), 10, 12, 9, 11, 500}, {At(10, 10), 11.5, 11.5, 10.25, 10.5, 300}}, 300,
                                   '4');
    const auto newest = LiveQuoteOf(series, At(10, 10));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->date, "12/29/26 10:10:00");
    EXPECT_EQ(newest->close, (QuoteLine{"10.5000", "-0.5000"}));
    EXPECT_EQ(newest->high, (QuoteLine{"11.5000", "-0.5000"}));
    EXPECT_EQ(newest->low, (QuoteLine{"10.2500", "1.2500"}));
    EXPECT_EQ(newest->open, (QuoteLine{"11.5000", "1.5000"}));

    // The oldest bar is its own bar before; every field shows, whatever the attributes.
    const auto oldest = LiveQuoteOf(series, At(10, 5));
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->close, (QuoteLine{"11.0000", "Unch"}));

    // A bar that left the series, as after new history or another interval, has no quote.
    EXPECT_FALSE(LiveQuoteOf(series, At(10, 15)));
    EXPECT_FALSE(LiveQuoteOf(test::FixedSeries({}), At(10, 5)));
}

}  // namespace
}  // namespace tickvane::chart
