#include "marketdb/calendar/days.h"

#include <chrono>

#include "platform/clock.h"

namespace tickvane::marketdb {

namespace {

constexpr int kDaysPerWeek = 7;

std::chrono::local_seconds Now() {
    return platform::Now();
}

}  // namespace

BusinessDay Get3rdFridayDate(int month, int year) {
    const CalendarDay first = dmy_to_j(1, month, FullYear(year));
    // Day 0 is a Monday, so a day's weekday is its number modulo 7.
    const int weekday = ((first.Number() % kDaysPerWeek) + kDaysPerWeek) % kDaysPerWeek;
    const int toFriday = (static_cast<int>(Weekday::Friday) - weekday + kDaysPerWeek) % kDaysPerWeek;
    return ctbday(first + toFriday + 2 * kDaysPerWeek);
}

CalendarDay GetRealDosDate() {
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(Now())};
    return dmy_to_j(static_cast<int>(static_cast<unsigned>(today.day())),
                    static_cast<int>(static_cast<unsigned>(today.month())), static_cast<int>(today.year()));
}

BusinessDay GetDosDate() {
    return ctbday(GetRealDosDate());
}

TimeOfDay GetDosTime() {
    const std::chrono::local_seconds now = Now();
    return static_cast<TimeOfDay>((now - std::chrono::floor<std::chrono::days>(now)).count());
}

}  // namespace tickvane::marketdb
