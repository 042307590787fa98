#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"

// Moments of the live bars: a calendar day and the seconds since its midnight.
namespace tickvane::quotes {

using marketdb::CalendarDay;
using marketdb::TimeOfDay;

inline constexpr int kSecondsPerDay = 86400;

// Ordered by day, then by time. A default one is none: its day is 0x8000, earlier than every real day.
class CDateTime {
public:
    static constexpr CalendarDay kNoDay{INT16_MIN};

    constexpr CDateTime() = default;
    constexpr CDateTime(CalendarDay day, TimeOfDay seconds) : day_(day), seconds_(seconds) {}

    [[nodiscard]] constexpr CalendarDay Day() const { return day_; }
    [[nodiscard]] constexpr TimeOfDay Seconds() const { return seconds_; }
    [[nodiscard]] constexpr bool IsNone() const { return day_ == kNoDay; }

    friend constexpr auto operator<=>(const CDateTime&, const CDateTime&) = default;

private:
    CalendarDay day_ = kNoDay;
    TimeOfDay seconds_ = 0;
};

// From `first` to `last`, both included. Empty when `last` is earlier than `first`.
class CDateTimeRange {
public:
    constexpr CDateTimeRange() = default;
    constexpr CDateTimeRange(CDateTime first, CDateTime last) : first_(first), last_(last) {}

    [[nodiscard]] constexpr CDateTime First() const { return first_; }
    [[nodiscard]] constexpr CDateTime Last() const { return last_; }
    [[nodiscard]] constexpr bool IsEmpty() const { return last_ < first_ || first_.IsNone(); }
    [[nodiscard]] constexpr bool Contains(CDateTime moment) const {
        return !IsEmpty() && first_ <= moment && moment <= last_;
    }

    friend constexpr bool operator==(const CDateTimeRange&, const CDateTimeRange&) = default;

private:
    CDateTime first_;
    CDateTime last_;
};

// The next day on which the market trades: weekends and the holidays of the calendar are skipped.
[[nodiscard]] CalendarDay NextTradingDay(CalendarDay day);

// Whether the day is a Saturday or a Sunday, when no bar may be stamped.
[[nodiscard]] bool IsWeekend(CalendarDay day);

// "2026-12-29" and "10:05:00", as the quote protocol writes them.
[[nodiscard]] std::string IsoDateText(CalendarDay day);
[[nodiscard]] std::string IsoTimeText(TimeOfDay seconds);
[[nodiscard]] std::optional<CalendarDay> ParseIsoDate(std::string_view text);
// "HH:MM:SS" or "HH:MM", from 00:00:00 to 23:59:59.
[[nodiscard]] std::optional<TimeOfDay> ParseIsoTime(std::string_view text);

}  // namespace tickvane::quotes
