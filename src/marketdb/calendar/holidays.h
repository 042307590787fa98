#pragma once

#include <string>
#include <vector>

#include "marketdb/calendar/days.h"

// The days on which the exchange is closed: those of holiday.idx in the home if there is one, else those of the
// United States exchange calendar. Each year is read once by each thread that asks, and again after
// platform::ReadQorParms.
namespace tickvane::marketdb {

struct Holiday {
    CalendarDay day;
    std::string name;
};

struct HolidayTable {
    std::vector<Holiday> holidays;
    bool fromFile = false;
};

// Years before 1970 have none.
[[nodiscard]] HolidayTable LoadHolidays(int year);

[[nodiscard]] CalendarDay GoodFridayDate(int year);

// Whether the calendar day of `day` is a holiday; a weekend holiday makes no Friday one.
[[nodiscard]] bool isBdayHoliday(BusinessDay day);

// Weekday::Holiday for a holiday from Monday to Friday.
[[nodiscard]] Weekday daywk(CalendarDay day);

// The day `bars` bars before `day`, but not before `first`. Daily bars skip holidays; weekly ones are five days apart.
[[nodiscard]] BusinessDay nAgo(bool weekly, BusinessDay day, int bars, BusinessDay first);

// Likewise forwards, but not after `last`.
[[nodiscard]] BusinessDay nAhead(bool weekly, BusinessDay day, int bars, BusinessDay last);

// The latest day that a business day number holds (16 September 2069).
inline constexpr BusinessDay kLatestDay{INT16_MAX};

// The day `bars` bars after `day` with no limit but kLatestDay: the next trading day of a series that is still
// growing, as a live chart needs it.
[[nodiscard]] BusinessDay nAhead(bool weekly, BusinessDay day, int bars);

}  // namespace tickvane::marketdb
