#pragma once

#include <compare>
#include <cstdint>

// The two day counts of the market database. Both start at 0 on Monday 31 December 1979 and are stored in 16 bits.
namespace tickvane::marketdb {

// A count of days that does not mix with plain numbers or with a count of another kind.
template <typename Kind>
class DayCount {
public:
    constexpr DayCount() = default;
    constexpr explicit DayCount(int number) : number_(static_cast<std::int16_t>(number)) {}

    // As it is stored.
    [[nodiscard]] constexpr std::int16_t Number() const { return number_; }

    friend constexpr auto operator<=>(DayCount, DayCount) = default;
    friend constexpr DayCount operator+(DayCount day, int days) { return DayCount(day.number_ + days); }
    friend constexpr DayCount operator-(DayCount day, int days) { return DayCount(day.number_ - days); }
    friend constexpr int operator-(DayCount later, DayCount earlier) { return later.number_ - earlier.number_; }
    constexpr DayCount& operator+=(int days) { return *this = *this + days; }
    constexpr DayCount& operator-=(int days) { return *this = *this - days; }
    constexpr DayCount& operator++() { return *this += 1; }
    constexpr DayCount& operator--() { return *this -= 1; }

private:
    std::int16_t number_ = 0;
};

// Seven to a week, from 13 April 1890 to 16 September 2069.
using CalendarDay = DayCount<struct CalendarDayKind>;

// Five to a week. A holiday keeps its place in the count.
using BusinessDay = DayCount<struct BusinessDayKind>;

// "No date" in records and controls. It is earlier than every day.
inline constexpr BusinessDay kNoDate{INT16_MIN};

inline constexpr int kBusinessDaysPerWeek = 5;

enum class Weekday : std::int16_t { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday, Holiday };

struct Date {
    int day = 1;
    int month = 1;
    int year = 1980;

    friend bool operator==(const Date&, const Date&) = default;
};

// Lenient: day 0 is the last of the month before, month 13 is January of the next year and month 0 December of the
// year before, and a date outside the range wraps. Input from outside goes through CheckedDay.
[[nodiscard]] constexpr CalendarDay dmy_to_j(int day, int month, int year) {
    // The formula holds for months 1 to 12 only, so other months first move into their year.
    const int yearsOver = month >= 1 ? (month - 1) / 12 : -((12 - month) / 12);
    year += yearsOver;
    month -= 12 * yearsOver;
    // Fliegel and Van Flandern's Julian Day Number, less that of day 0.
    const long long a = (month - 14LL) / 12;
    const long long julian = 1461 * (year + 4800LL + a) / 4 + 367 * (month - 2LL - 12 * a) / 12 -
                             3 * ((year + 4900LL + a) / 100) / 4 + day - 32075;
    return CalendarDay(static_cast<std::int16_t>(julian - 2444239));
}

[[nodiscard]] constexpr Date j_to_dmy(CalendarDay day) {
    int l = day.Number() + 2444239 + 68569;
    const int n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const int i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int k = 80 * l / 2447;
    return {.day = l - 2447 * k / 80, .month = k + 2 - 12 * (k / 11), .year = 100 * (n - 49) + i + k / 11};
}

namespace detail {
// Division that rounds down, so that the weeks before day 0 start on Monday too.
constexpr int WholeWeeks(int days, int daysPerWeek) {
    return (days >= 0 ? days : days - daysPerWeek + 1) / daysPerWeek;
}
}  // namespace detail

// Saturday and Sunday give the Friday before.
[[nodiscard]] constexpr BusinessDay ctbday(CalendarDay day) {
    const int weeks = detail::WholeWeeks(day.Number(), 7);
    const int weekday = day.Number() - 7 * weeks;
    return BusinessDay(kBusinessDaysPerWeek * weeks + (weekday < 4 ? weekday : 4));
}

[[nodiscard]] constexpr CalendarDay cfbday(BusinessDay day) {
    return CalendarDay(day.Number() + 2 * detail::WholeWeeks(day.Number(), kBusinessDaysPerWeek));
}

// Monday to Friday, holiday or not.
[[nodiscard]] constexpr Weekday bdaywk(BusinessDay day) {
    return static_cast<Weekday>(day.Number() -
                                kBusinessDaysPerWeek * detail::WholeWeeks(day.Number(), kBusinessDaysPerWeek));
}

[[nodiscard]] constexpr BusinessDay MondayOfWeek(BusinessDay day) {
    return day - static_cast<int>(bdaywk(day));
}

[[nodiscard]] constexpr BusinessDay FridayOfWeek(BusinessDay day) {
    return MondayOfWeek(day) + 4;
}

// Years 50 to 99 are of the 1900s and 0 to 49 of the 2000s; any other stays as it is.
[[nodiscard]] constexpr int FullYear(int year) {
    if (year < 0 || year >= 100) return year;
    return year + (year >= 50 ? 1900 : 2000);
}

// The option expiry day of a month. The year may have two digits.
[[nodiscard]] BusinessDay Get3rdFridayDate(int month, int year);

// Seconds since midnight.
using TimeOfDay = std::int32_t;

struct Hms {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

[[nodiscard]] constexpr TimeOfDay hms_to_t(int hours, int minutes, int seconds) {
    return 3600 * hours + 60 * minutes + seconds;
}

[[nodiscard]] constexpr Hms t_to_hms(TimeOfDay time) {
    return {.hours = time / 3600, .minutes = time % 3600 / 60, .seconds = time % 60};
}

// Today, and the time now, by platform::Now().
[[nodiscard]] CalendarDay GetRealDosDate();
[[nodiscard]] BusinessDay GetDosDate();
[[nodiscard]] TimeOfDay GetDosTime();

}  // namespace tickvane::marketdb
