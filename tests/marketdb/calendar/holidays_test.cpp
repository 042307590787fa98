#include "marketdb/calendar/holidays.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "platform/bytes.h"
#include "platform/profile.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

CalendarDay Iso(std::string_view text) {
    return ParseIsoDate(text).value();
}

std::vector<std::string> HolidayDates(int year) {
    std::vector<std::string> dates;
    for (const Holiday& holiday : LoadHolidays(year).holidays) dates.push_back(ToIsoDate(holiday.day));
    std::ranges::sort(dates);
    return dates;
}

class Holidays : public testing::Test {
protected:
    test::TestHome home_;
};

// The exchange's published closing days of those years.
TEST_F(Holidays, RulesGiveThePublishedCalendar) {
    EXPECT_EQ(HolidayDates(1994), (std::vector<std::string>{"1994-02-21", "1994-04-01", "1994-04-27", "1994-05-30",
                                                            "1994-07-04", "1994-09-05", "1994-11-24", "1994-12-26"}));
    EXPECT_EQ(HolidayDates(1998),
              (std::vector<std::string>{"1998-01-01", "1998-01-19", "1998-02-16", "1998-04-10", "1998-05-25",
                                        "1998-07-03", "1998-09-07", "1998-11-26", "1998-12-25"}));
    EXPECT_EQ(HolidayDates(2000), (std::vector<std::string>{"2000-01-17", "2000-02-21", "2000-04-21", "2000-05-29",
                                                            "2000-07-04", "2000-09-04", "2000-11-23", "2000-12-25"}));
    EXPECT_EQ(HolidayDates(2014),
              (std::vector<std::string>{"2014-01-01", "2014-01-20", "2014-02-17", "2014-04-18", "2014-05-26",
                                        "2014-07-04", "2014-09-01", "2014-11-27", "2014-12-25"}));
    EXPECT_FALSE(LoadHolidays(2014).fromFile);
}

TEST_F(Holidays, ObservedDaysOfOtherYears) {
    EXPECT_EQ(HolidayDates(1995).front(), "1995-01-02");  // New Year's Day on a Sunday
    const std::vector<std::string> in2004 = HolidayDates(2004);
    EXPECT_NE(std::ranges::find(in2004, "2004-07-05"), in2004.end());
    EXPECT_NE(std::ranges::find(in2004, "2004-12-24"), in2004.end());
    EXPECT_TRUE(LoadHolidays(1969).holidays.empty());
}

TEST_F(Holidays, AHolidayIsAWeekdayOfItsOwn) {
    EXPECT_EQ(daywk(Iso("2014-07-04")), Weekday::Holiday);
    EXPECT_EQ(daywk(Iso("2014-07-03")), Weekday::Thursday);
    EXPECT_EQ(daywk(Iso("2014-07-05")), Weekday::Saturday);
    EXPECT_TRUE(isBdayHoliday(ctbday(Iso("2014-12-25"))));
    EXPECT_FALSE(isBdayHoliday(ctbday(Iso("2014-12-26"))));
}

TEST_F(Holidays, StepsSkipHolidaysOfDailySeriesOnly) {
    const BusinessDay afterIndependence = ctbday(Iso("2014-07-07"));
    const BusinessDay first = ctbday(Iso("2014-01-02"));
    const BusinessDay last = ctbday(Iso("2014-12-31"));
    EXPECT_EQ(nAgo(false, afterIndependence, 1, first), ctbday(Iso("2014-07-03")));
    EXPECT_EQ(nAgo(true, afterIndependence, 1, first), ctbday(Iso("2014-06-30")));
    EXPECT_EQ(nAhead(false, ctbday(Iso("2014-07-03")), 1, last), afterIndependence);
    EXPECT_EQ(nAgo(false, afterIndependence, 1000, first), first);
    EXPECT_EQ(nAhead(true, afterIndependence, 100, last), last);
    EXPECT_EQ(nAgo(false, afterIndependence, 0, first), afterIndependence);
    // Without a limit the next trading day is found however the series ends.
    EXPECT_EQ(nAhead(false, ctbday(Iso("2014-07-03")), 1), afterIndependence);
    EXPECT_EQ(nAhead(false, ctbday(Iso("2014-12-24")), 1), ctbday(Iso("2014-12-26")));
    EXPECT_EQ(nAhead(true, ctbday(Iso("2014-12-24")), 2), ctbday(Iso("2015-01-07")));
    EXPECT_EQ(nAhead(false, kLatestDay - 1, 5), kLatestDay);
}

// A record of holiday.idx: two bytes, ten names of 20 bytes, ten 16-bit days, two bytes.
std::string HolidayFile(int year, const std::vector<std::pair<std::string, CalendarDay>>& holidays) {
    constexpr std::size_t kRecord = 224, kNames = 2, kName = 20, kDates = 202;
    std::string file(static_cast<std::size_t>(year - 1970 + 1) * kRecord, '\0');
    const platform::ByteSpan record = std::as_writable_bytes(std::span(file)).subspan((year - 1970) * kRecord, kRecord);
    for (std::size_t slot = 0; slot < holidays.size(); ++slot) {
        platform::StoreText(record, kNames + slot * kName, kName, holidays[slot].first);
        platform::Store<std::int16_t>(record, kDates + 2 * slot, holidays[slot].second.Number());
    }
    return file;
}

TEST_F(Holidays, TheHolidayFileReplacesTheRules) {
    test::WriteFile(home_ / "holiday.idx",
                    HolidayFile(2015, {{"Year End", Iso("2015-12-31")}, {"A Saturday", Iso("2015-12-26")}}));
    platform::ReadQorParms();

    const HolidayTable table = LoadHolidays(2015);
    EXPECT_TRUE(table.fromFile);
    ASSERT_EQ(table.holidays.size(), 2u);
    EXPECT_EQ(table.holidays[0].name, "Year End");
    EXPECT_EQ(daywk(Iso("2015-12-31")), Weekday::Holiday);
    EXPECT_EQ(daywk(Iso("2015-12-26")), Weekday::Saturday);
    EXPECT_FALSE(isBdayHoliday(ctbday(Iso("2015-12-25"))));  // the Friday before that Saturday
    EXPECT_EQ(daywk(Iso("2015-07-03")), Weekday::Friday);
    // A year past the end of the file has no holidays.
    EXPECT_TRUE(LoadHolidays(2016).holidays.empty());
}

}  // namespace
}  // namespace tickvane::marketdb
