/*
 * Checks how ticks are gathered into minute bars, how these are combined into bars of a chosen
 * interval, and how the dates and times that stamp them compare, print and parse. MinuteBars takes
 * the ticks and reports the oldest minute that changed; IntervalBars reads those minutes, either
 * all of them through SetInterval or from that point on through Update. A bar is stamped with its
 * end, and a tick exactly on that end still belongs to it. Minutes are kept oldest first, but
 * interval bars are numbered from the newest, so Bar(0) is the latest.
 */
#include "quotes/bars/live_bars.h"

#include <random>

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::quotes {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

// Tuesday 29 December 2026; the 1st of January 2027 is a Friday, and a holiday.
const CalendarDay kTuesday = dmy_to_j(29, 12, 2026);
const CalendarDay kWednesday = dmy_to_j(30, 12, 2026);
const CalendarDay kThursday = dmy_to_j(31, 12, 2026);
const CalendarDay kMonday = dmy_to_j(4, 1, 2027);
const CalendarDay kFriday = dmy_to_j(8, 1, 2027);
const CalendarDay kNextMonday = dmy_to_j(11, 1, 2027);

// With the default volume of 100 a bar's volume tells how many ticks went into it: 400 means four.
Tick At(CalendarDay day, int hours, int minutes, int seconds, double price, double volume = 100) {
    return {.day = day, .seconds = hms_to_t(hours, minutes, seconds), .price = price, .volume = volume};
}

// The calendar's holidays are the home's.
class LiveBars : public testing::Test {
    test::TestHome home_;
};

// Expects each tick to be accepted, so a test that passes an unsound one fails here and not in a
// later comparison.
IntervalBars Build(const std::vector<Tick>& ticks, int interval) {
    MinuteBars minutes;
    for (const Tick& tick : ticks) EXPECT_TRUE(minutes.AddTick(tick));
    IntervalBars bars(interval);
    bars.SetInterval(interval, minutes.Bars());
    return bars;
}

TEST_F(LiveBars, TicksOnFiveMinutesCloseTheBarAtItsEndAndStartTheNextAfterIt) {
    const IntervalBars bars =
        Build({At(kTuesday, 10, 1, 10, 10), At(kTuesday, 10, 3, 0, 12), At(kTuesday, 10, 4, 59, 9),
               At(kTuesday, 10, 5, 0, 11), At(kTuesday, 10, 5, 1, 11.5)},
              300);
    ASSERT_EQ(bars.Count(), 2);
    // The tick at 10:05:00 is the fourth of this bar and gives its close of 11; the one at
    // 10:05:01 is the first of the bar that ends at 10:10.
    EXPECT_EQ(
        bars.Bar(1),
        (LiveBar{
            .time = {kTuesday, hms_to_t(10, 5, 0)}, .open = 10, .high = 12, .low = 9, .close = 11, .volume = 400}));
    EXPECT_EQ(bars.Bar(0), (LiveBar{.time = {kTuesday, hms_to_t(10, 10, 0)},
                                    .open = 11.5,
                                    .high = 11.5,
                                    .low = 11.5,
                                    .close = 11.5,
                                    .volume = 100}));
    // An index outside the bars gives no value instead of failing.
    EXPECT_FALSE(bars.Bar(2));
    EXPECT_FALSE(bars.Bar(-1));
}

TEST_F(LiveBars, StampsAreMultiplesOfTheIntervalAndMidnightIsTheNextTradingDay) {
    struct Case {
        int interval;
        Tick tick;
        CDateTime stamp;
    };
    // Stamps round up to the next multiple counted from midnight. 10:05:01 is 36301 seconds, and
    // the next multiple of 5400 is 7 * 5400 = 37800, or 10:30. 23:59:30 is 86370, and 206 * 420 =
    // 86520 is 120 seconds into the next day.
    const Case cases[] = {
        {300, At(kTuesday, 10, 3, 0, 1), {kTuesday, hms_to_t(10, 5, 0)}},
        {300, At(kTuesday, 10, 5, 0, 1), {kTuesday, hms_to_t(10, 5, 0)}},
        {60, At(kTuesday, 10, 5, 1, 1), {kTuesday, hms_to_t(10, 6, 0)}},
        {5400, At(kTuesday, 10, 5, 1, 1), {kTuesday, hms_to_t(10, 30, 0)}},
        // 24:00 of a Friday is Monday's 00:00.
        {300, At(kFriday, 23, 58, 0, 1), {kNextMonday, 0}},
        // The day after Thursday 31 December is a holiday and then a weekend.
        {3600, At(kThursday, 23, 30, 0, 1), {kMonday, 0}},
        // Seven minutes do not divide a day: the last bar ends 2 minutes after midnight.
        {420, At(kTuesday, 23, 59, 30, 1), {kWednesday, hms_to_t(0, 2, 0)}},
        // A tick at midnight closes the bar of the day before.
        {300, At(kWednesday, 0, 0, 0, 1), {kWednesday, 0}},
        // A day or more is one bar a day, ending at 24:00.
        {86400, At(kTuesday, 10, 0, 0, 1), {kWednesday, 0}},
        {100 * 3600, At(kTuesday, 10, 0, 0, 1), {kWednesday, 0}},
    };
    for (const Case& c : cases) {
        const IntervalBars bars = Build({c.tick}, c.interval);
        ASSERT_EQ(bars.Count(), 1) << c.interval;
        EXPECT_EQ(bars.Bar(0)->time, c.stamp) << c.interval << " at " << c.tick.seconds;
    }
}

TEST_F(LiveBars, IntervalsAreWholeMinutesUpToADayWithADefaultForNone) {
    // Zero and negative values take the default of 300, and values under a minute become 60.
    // Others are cut down to whole minutes, so 86399 becomes 1439 * 60 = 86340, and nothing
    // exceeds a day.
    const std::pair<int, int> cases[] = {{0, 300},       {-60, 300},           {30, 60},
                                         {90, 60},       {3600, 3600},         {86399, 86340},
                                         {86400, 86400}, {1000 * 3600, 86400}, {INT32_MAX, 86400}};
    for (const auto& [asked, effective] : cases) EXPECT_EQ(EffectiveInterval(asked), effective) << asked;
}

TEST_F(LiveBars, RefusesTicksThatNoChartCouldShow) {
    MinuteBars minutes;
    EXPECT_FALSE(minutes.AddTick(At(dmy_to_j(2, 1, 2027), 10, 0, 0, 5)));  // a Saturday
    EXPECT_FALSE(minutes.AddTick(At(kTuesday, 10, 0, 0, std::nan(""))));
    EXPECT_FALSE(minutes.AddTick(At(kTuesday, 10, 0, 0, -1)));
    // The seconds of a tick end at 86399; midnight is second 0 of the next day.
    EXPECT_FALSE(minutes.AddTick({.day = kTuesday, .seconds = 86400, .price = 1}));
    // A refused tick leaves no trace: there is no minute, and no change for IntervalBars to pick
    // up.
    EXPECT_TRUE(minutes.IsEmpty());
    EXPECT_FALSE(minutes.TakeChangedFrom());
}

TEST_F(LiveBars, ALateTickJoinsItsMinuteWithoutChangingItsOpenOrClose) {
    // The tick at 10:00:40 comes after the minute ending at 10:02 has begun. It raises the high of
    // its own minute to 14, but the close stays 10 although 10:00:40 is later than 10:00:30.
    const IntervalBars bars =
        Build({At(kTuesday, 10, 0, 30, 10), At(kTuesday, 10, 1, 30, 11), At(kTuesday, 10, 0, 40, 14)}, 60);
    ASSERT_EQ(bars.Count(), 2);
    EXPECT_EQ(bars.Bar(1)->open, 10);
    EXPECT_EQ(bars.Bar(1)->high, 14);
    EXPECT_EQ(bars.Bar(1)->close, 10);
    EXPECT_EQ(bars.Bar(0)->close, 11);
}

// Whatever order ticks come in, updating from the oldest changed minute gives what building anew gives.
TEST_F(LiveBars, UpdatesBuildWhatARebuildBuilds) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> seconds(9 * 3600, 16 * 3600);
    std::uniform_int_distribution<int> day(0, 2);
    std::uniform_real_distribution<double> price(10, 20);
    // 420 is in the list because it does not divide a day, and 86400 because it puts a whole day
    // into one bar.
    for (const int interval : {60, 300, 420, 3600, 86400}) {
        MinuteBars minutes;
        IntervalBars updated(interval);
        int lastSeconds = 9 * 3600;
        for (int i = 0; i < 2000; ++i) {
            // Mostly forward, sometimes late, sometimes a day apart.
            const bool late = i % 7 == 0;
            // A late tick also moves lastSeconds, so the following ticks go on from its time of
            // day. The cap keeps the time within the day, as 86400 would be refused.
            lastSeconds = late ? seconds(random) : std::min(lastSeconds + 13, 86399);
            const CalendarDay on = late ? kTuesday + day(random) : kTuesday + 2;
            minutes.AddTick({.day = on, .seconds = lastSeconds, .price = price(random), .volume = 1});
            // Updating on every fifth tick only lets several changes, some of them on older days,
            // fall into one update.
            if (i % 5 == 0) updated.Update(minutes.Bars(), minutes.TakeChangedFrom());
        }
        // The loop last updates at i = 1995, so the ticks 1996 to 1999 are still to be taken in.
        updated.Update(minutes.Bars(), minutes.TakeChangedFrom());
        IntervalBars rebuilt(interval);
        rebuilt.SetInterval(interval, minutes.Bars());
        ASSERT_EQ(updated.Count(), rebuilt.Count()) << interval;
        for (int i = 0; i < rebuilt.Count(); ++i) ASSERT_EQ(updated.Bar(i), rebuilt.Bar(i)) << interval << " " << i;
    }
}

TEST_F(LiveBars, FindsBarsByStampByHoldingMomentAndByDay) {
    // Bars at 10:05, 10:10 and (after a gap) 10:30 on Tuesday, and 09:35 on Wednesday.
    const IntervalBars bars = Build(
        {At(kTuesday, 10, 1, 0, 1), At(kTuesday, 10, 6, 0, 2), At(kTuesday, 10, 26, 0, 3), At(kWednesday, 9, 31, 0, 4)},
        300);
    ASSERT_EQ(bars.Count(), 4);
    // Counted from the newest, Wednesday's bar is 0, then come 10:30 as 1, 10:10 as 2 and 10:05 as
    // 3. IndexOf wants the exact stamp; FindBar takes any moment within a bar, so 10:08 finds the
    // bar that ends at 10:10.
    EXPECT_EQ(bars.IndexOf({kTuesday, hms_to_t(10, 10, 0)}), 2);
    EXPECT_EQ(bars.IndexOf({kTuesday, hms_to_t(10, 8, 0)}), -1);
    EXPECT_EQ(bars.FindBar({kTuesday, hms_to_t(10, 8, 0)}), 2);
    EXPECT_EQ(bars.FindBar({kTuesday, hms_to_t(10, 5, 0)}), 3);
    EXPECT_EQ(bars.FindBar({kTuesday, hms_to_t(10, 15, 0)}), -1);  // in the gap
    EXPECT_EQ(bars.FindBar({kWednesday, hms_to_t(9, 33, 0)}), 0);
    EXPECT_EQ(bars.FindBar({}), -1);
    // The pair holds the newest and the oldest index of the day, both included.
    EXPECT_EQ(bars.DayRange(kTuesday), std::pair(1, 3));
    EXPECT_EQ(bars.DayRange(kWednesday), std::pair(0, 0));
    EXPECT_FALSE(bars.DayRange(kThursday));
    EXPECT_EQ(bars.Oldest()->close, 1);
    EXPECT_EQ(bars.Newest()->close, 4);
}

TEST_F(LiveBars, AReplacedHistoryKeepsOnlyOrderedSoundMinutes) {
    MinuteBars minutes;
    const MinuteBar a{.day = kTuesday, .end = 600, .open = 1, .high = 2, .low = 1, .close = 2};
    const MinuteBar b{.day = kTuesday, .end = 660, .open = 2, .high = 3, .low = 2, .close = 3};
    const MinuteBar unordered{.day = kTuesday, .end = 600, .open = 1, .high = 1, .low = 1, .close = 1};
    const MinuteBar offMinute{.day = kTuesday, .end = 690, .open = 1, .high = 1, .low = 1, .close = 1};
    const MinuteBar upsideDown{.day = kTuesday, .end = 720, .open = 1, .high = 1, .low = 2, .close = 1};
    // Only a and b are kept. The third ends at 600 after one that ended at 660, the fourth ends at
    // 690, which is no multiple of 60, and the last has its low of 2 above its high of 1.
    const MinuteBar history[] = {a, b, unordered, offMinute, upsideDown};
    minutes.Replace(history);
    ASSERT_EQ(minutes.Bars().size(), 2u);
    EXPECT_EQ(minutes.Bars()[1], b);
    // Zero means that all minutes are new, so the interval bars have to be built again from the
    // first one.
    EXPECT_EQ(minutes.TakeChangedFrom(), 0u);
}

TEST(DateTime, OrdersByDayThenTimeWithNoneFirst) {
    const CDateTime none;
    const CDateTime morning{kTuesday, 100};
    const CDateTime evening{kTuesday, 80000};
    const CDateTime next{kWednesday, 0};
    EXPECT_TRUE(none.IsNone());
    EXPECT_LT(none, morning);
    EXPECT_LT(morning, evening);
    EXPECT_LT(evening, next);
    // Both ends belong to the range, and a range whose end lies before its start is empty.
    const CDateTimeRange range(morning, evening);
    EXPECT_TRUE(range.Contains(morning));
    EXPECT_TRUE(range.Contains(evening));
    EXPECT_FALSE(range.Contains(next));
    EXPECT_TRUE(CDateTimeRange(evening, morning).IsEmpty());
}

TEST(DateTime, ReadsAndWritesTheProtocolsDatesAndTimes) {
    EXPECT_EQ(IsoDateText(kTuesday), "2026-12-29");
    EXPECT_EQ(ParseIsoDate("2026-12-29"), kTuesday);
    EXPECT_EQ(IsoTimeText(hms_to_t(9, 5, 7)), "09:05:07");
    EXPECT_EQ(ParseIsoTime("09:05:07"), hms_to_t(9, 5, 7));
    EXPECT_EQ(ParseIsoTime("09:05"), hms_to_t(9, 5, 0));
    // The reader wants the exact form with two-digit months and days, and a day that exists: 30
    // February is refused.
    for (const char* bad : {"2026-02-30", "2026-13-01", "1889-12-31", "2026-1-01", "20261229", "2026-12-2x"})
        EXPECT_FALSE(ParseIsoDate(bad)) << bad;
    // 24:00:00 is no time of day here, although a bar may end at it.
    for (const char* bad : {"24:00:00", "10:60:00", "10:00:60", "1000:00", "-1:00:00", ""})
        EXPECT_FALSE(ParseIsoTime(bad)) << bad;
}

}  // namespace
}  // namespace tickvane::quotes
