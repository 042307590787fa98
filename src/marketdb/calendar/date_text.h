#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"

namespace tickvane::marketdb {

// In the user's order and with their separator, as 03/15/98.
[[nodiscard]] std::string jdate2str(CalendarDay day);
[[nodiscard]] std::string bdate2str(BusinessDay day);

// "hh:mm:ss"
[[nodiscard]] std::string time2str(TimeOfDay time);

// Reads up to three numbers in the user's order and never fails: what is left out is today's, and 02/30 is in March.
[[nodiscard]] CalendarDay str2jdate(std::string_view text);
[[nodiscard]] BusinessDay str2bdate(std::string_view text);

// Nothing unless there is such a date and it lies in the range of CalendarDay. The year has all its digits.
[[nodiscard]] std::optional<CalendarDay> CheckedDay(int day, int month, int year);

// Nothing unless `text` is a whole, real date in the user's order, with a year of two or four digits.
[[nodiscard]] std::optional<CalendarDay> ParseDate(std::string_view text);

// YYYY-MM-DD
[[nodiscard]] std::string ToIsoDate(CalendarDay day);
[[nodiscard]] std::optional<CalendarDay> ParseIsoDate(std::string_view text);

}  // namespace tickvane::marketdb
