#include "marketdb/calendar/days.h"

#include <chrono>

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = sys_days(1979y / December / 31);

year_month_day AsYmd(const Date& date) {
    return year(date.year) / month(static_cast<unsigned>(date.month)) / day(static_cast<unsigned>(date.day));
}

TEST(Days, EveryDayOfTheRangeConvertsBothWaysAsTheCalendarHasIt) {
    for (int number = INT16_MIN; number <= INT16_MAX; ++number) {
        const CalendarDay calendarDay(number);
        const Date date = j_to_dmy(calendarDay);
        ASSERT_EQ(AsYmd(date), year_month_day(kDayZero + days(number))) << number;
        ASSERT_EQ(dmy_to_j(date.day, date.month, date.year), calendarDay) << number;

        // Weekdays are their own business day; a weekend gives the Friday before.
        const weekday dayOfWeek{kDayZero + days(number)};
        const int back = dayOfWeek == Saturday ? 1 : dayOfWeek == Sunday ? 2 : 0;
        ASSERT_EQ(cfbday(ctbday(calendarDay)), calendarDay - back) << number;
        if (back == 0) {
            ASSERT_EQ(static_cast<unsigned>(bdaywk(ctbday(calendarDay))), dayOfWeek.iso_encoding() - 1) << number;
        }
    }
}

TEST(Days, BusinessDaysAroundDayZero) {
    EXPECT_EQ(ctbday(CalendarDay(5)), BusinessDay(4));  // Saturday 5 January 1980
    EXPECT_EQ(ctbday(CalendarDay(6)), BusinessDay(4));
    EXPECT_EQ(ctbday(CalendarDay(7)), BusinessDay(5));
    EXPECT_EQ(ctbday(CalendarDay(-1)), BusinessDay(-1));  // Sunday 30 December 1979
    EXPECT_EQ(ctbday(CalendarDay(-2)), BusinessDay(-1));
    EXPECT_EQ(cfbday(BusinessDay(-1)), CalendarDay(-3));  // Friday 28 December 1979
    EXPECT_EQ(bdaywk(BusinessDay(-1)), Weekday::Friday);
    EXPECT_EQ(MondayOfWeek(BusinessDay(7)), BusinessDay(5));
    EXPECT_EQ(FridayOfWeek(BusinessDay(-3)), BusinessDay(-1));
}

TEST(Days, DayAndMonthOutsideTheirRangeCarryOver) {
    EXPECT_EQ(dmy_to_j(31, 12, 1979), CalendarDay(0));
    EXPECT_EQ(dmy_to_j(1, 1, 1980), CalendarDay(1));
    EXPECT_EQ(dmy_to_j(0, 3, 2000), dmy_to_j(29, 2, 2000));
    EXPECT_EQ(dmy_to_j(-1, 4, 1998), dmy_to_j(30, 3, 1998));
    EXPECT_EQ(dmy_to_j(5, 13, 1998), dmy_to_j(5, 1, 1999));
    // Every month beyond the year lands on its own day of the month, however far it runs.
    EXPECT_EQ(dmy_to_j(15, 15, 2022), dmy_to_j(15, 3, 2023));
    EXPECT_EQ(dmy_to_j(31, 24, 2022), dmy_to_j(31, 12, 2023));
    EXPECT_EQ(dmy_to_j(1, 25, 2022), dmy_to_j(1, 1, 2024));
    EXPECT_EQ(dmy_to_j(10, 0, 2022), dmy_to_j(10, 12, 2021));
    EXPECT_EQ(dmy_to_j(10, -11, 2022), dmy_to_j(10, 1, 2021));
    EXPECT_EQ(dmy_to_j(29, 14, 2023), dmy_to_j(29, 2, 2024));  // a leap day of the next year
}

TEST(Days, TimeOfDay) {
    EXPECT_EQ(hms_to_t(13, 5, 9), 47109);
    const Hms hms = t_to_hms(47109);
    EXPECT_EQ(hms.hours, 13);
    EXPECT_EQ(hms.minutes, 5);
    EXPECT_EQ(hms.seconds, 9);
}

TEST(Days, ThirdFridayIsTheOptionExpiry) {
    struct Case {
        int month;
        int year;
        year_month_day expiry;
    };
    const Case cases[] = {
        {1, 2014, 2014y / January / 17}, {11, 13, 2013y / November / 15},  // the 1st is a Friday
        {3, 98, 1998y / March / 20},     {6, 2000, 2000y / June / 16},     // the 1st is a Thursday
        {8, 2069, 2069y / August / 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cfbday(Get3rdFridayDate(c.month, c.year)),
                  CalendarDay(static_cast<int>((sys_days(c.expiry) - kDayZero).count())))
            << c.month << "/" << c.year;
    }
}

TEST(Days, TodayFollowsTheClock) {
    const test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:15:30");
    EXPECT_EQ(GetRealDosDate(), dmy_to_j(31, 12, 2014));
    EXPECT_EQ(GetDosDate(), ctbday(dmy_to_j(31, 12, 2014)));
    EXPECT_EQ(GetDosTime(), hms_to_t(20, 15, 30));
}

}  // namespace
}  // namespace tickvane::marketdb
