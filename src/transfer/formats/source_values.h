#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"

// The values of a text price file's fields, read strictly: a text that is not wholly a value of its kind is none.
namespace tickvane::transfer {

// How the date field is written. The values are those of a field specification's second line.
enum class SourceDateForm : std::uint8_t {
    MonthDayYear,       // MM/DD/YY
    DayMonthYear,       // DD/MM/YY
    YearMonthDay,       // YY/MM/DD
    MonthDayYearPlain,  // MMDDYY or MMDDYYYY
    DayMonthYearPlain,  // DDMMYY or DDMMYYYY
    YearMonthDayPlain,  // YYMMDD or YYYYMMDD
    MonthDayYearShort,  // M/D/Y
    DayMonthYearShort,  // D/M/Y
    YearMonthDayShort,  // Y/M/D
};
inline constexpr int kSourceDateFormCount = 9;

// Fields are separated by '/' or '-'. Two-digit years of 50 or less are of the 2000s, the others of the 1900s.
// An impossible day, such as 2014-02-30, is none.
[[nodiscard]] std::optional<marketdb::CalendarDay> ParseSourceDate(SourceDateForm form, std::string_view text);

// A decimal number, with or without an exponent, or a whole number and a fraction: "12.5", "1e-05", "12 5/8", "5/8".
[[nodiscard]] std::optional<double> ParseSourcePrice(std::string_view text);

// A count such as a volume: the digits before any decimal point, times 10 to the power `zeros`. None if the text
// is no number or the count does not fit 63 bits.
[[nodiscard]] std::optional<std::int64_t> ParseSourceCount(std::string_view text, int zeros);

// The year of a date field: two-digit years get their century, four-digit years stay.
[[nodiscard]] constexpr int SourceYear(int year) {
    if (year >= 1900) return year;
    return year + (year <= 50 ? 2000 : 1900);
}

}  // namespace tickvane::transfer
