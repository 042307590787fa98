#include "marketdb/calendar/date_text.h"

#include <array>
#include <chrono>

#include <fmt/format.h>

#include "platform/profile.h"
#include "platform/text.h"

namespace tickvane::marketdb {

namespace {

using platform::IsDigit;

constexpr int kFieldCount = 3;
constexpr std::size_t kLongestField = 4;  // a year written in full

std::chrono::year_month_day ToYmd(CalendarDay day) {
    const Date date = j_to_dmy(day);
    return {std::chrono::year(date.year), std::chrono::month(static_cast<unsigned>(date.month)),
            std::chrono::day(static_cast<unsigned>(date.day))};
}

// Where day, month and year stand in the user's order.
struct FieldPositions {
    int day = 1;
    int month = 0;
    int year = 2;
};

FieldPositions PositionsOf(std::string_view order) {
    FieldPositions positions;
    for (int i = 0; i < kFieldCount && i < static_cast<int>(order.size()); ++i) {
        if (order[static_cast<std::size_t>(i)] == 'D') positions.day = i;
        if (order[static_cast<std::size_t>(i)] == 'M') positions.month = i;
        if (order[static_cast<std::size_t>(i)] == 'Y') positions.year = i;
    }
    return positions;
}

}  // namespace

std::string jdate2str(CalendarDay day) {
    return platform::GetDateFormat().Format(ToYmd(day));
}

std::string bdate2str(BusinessDay day) {
    return jdate2str(cfbday(day));
}

std::string time2str(TimeOfDay time) {
    const Hms hms = t_to_hms(time);
    return fmt::format("{:02}:{:02}:{:02}", hms.hours, hms.minutes, hms.seconds);
}

CalendarDay str2jdate(std::string_view text) {
    const FieldPositions at = PositionsOf(platform::GetDateFormat().order);
    const Date today = j_to_dmy(GetRealDosDate());
    std::array<int, kFieldCount> fields{};
    std::array<int, kFieldCount> digits{};
    fields[static_cast<std::size_t>(at.day)] = today.day;
    fields[static_cast<std::size_t>(at.month)] = today.month;
    fields[static_cast<std::size_t>(at.year)] = today.year % 100;
    std::size_t field = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            field = (field + 1) % kFieldCount;
            continue;
        }
        if (digits[field]++ == 0) fields[field] = 0;
        // Held below a million, so that a run of digits cannot overflow; no date has such a field.
        if (fields[field] < 1'000'000) fields[field] = fields[field] * 10 + (c - '0');
    }
    const int year = fields[static_cast<std::size_t>(at.year)];
    // A year of up to two digits is of 1950 to 2049; one written in full stands as written.
    const bool fullYear = digits[static_cast<std::size_t>(at.year)] > 2;
    return dmy_to_j(fields[static_cast<std::size_t>(at.day)], fields[static_cast<std::size_t>(at.month)],
                    fullYear ? year : FullYear(year % 100));
}

BusinessDay str2bdate(std::string_view text) {
    return ctbday(str2jdate(text));
}

std::optional<CalendarDay> CheckedDay(int day, int month, int year) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) return std::nullopt;
    constexpr std::chrono::year_month_day kFirst{std::chrono::year(1890), std::chrono::April, std::chrono::day(13)};
    constexpr std::chrono::year_month_day kLast{std::chrono::year(2069), std::chrono::September, std::chrono::day(16)};
    if (date < kFirst || date > kLast) return std::nullopt;
    return dmy_to_j(day, month, year);
}

std::optional<CalendarDay> ParseDate(std::string_view text) {
    text = platform::Trim(text);
    std::array<int, kFieldCount> fields{};
    std::array<std::size_t, kFieldCount> widths{};
    std::size_t field = 0;
    for (const char c : text) {
        if (IsDigit(c)) {
            if (++widths[field] > kLongestField) return std::nullopt;
            fields[field] = fields[field] * 10 + (c - '0');
        } else if (widths[field] == 0 || ++field == kFieldCount || c == ' ') {
            // A separator needs a number on each side; blanks belong only around the date.
            return std::nullopt;
        }
    }
    if (field != kFieldCount - 1 || widths[field] == 0) return std::nullopt;
    const FieldPositions at = PositionsOf(platform::GetDateFormat().order);
    const std::size_t yearWidth = widths[static_cast<std::size_t>(at.year)];
    if (yearWidth != 2 && yearWidth != 4) return std::nullopt;
    if (widths[static_cast<std::size_t>(at.day)] > 2 || widths[static_cast<std::size_t>(at.month)] > 2) {
        return std::nullopt;
    }
    const int year = fields[static_cast<std::size_t>(at.year)];
    return CheckedDay(fields[static_cast<std::size_t>(at.day)], fields[static_cast<std::size_t>(at.month)],
                      yearWidth == 2 ? FullYear(year) : year);
}

std::string ToIsoDate(CalendarDay day) {
    const Date date = j_to_dmy(day);
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::optional<CalendarDay> ParseIsoDate(std::string_view text) {
    constexpr std::size_t kLength = 10;
    if (text.size() != kLength || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = platform::ParseNumber<int>(text.substr(0, 4));
    const auto month = platform::ParseNumber<int>(text.substr(5, 2));
    const auto day = platform::ParseNumber<int>(text.substr(8, 2));
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!IsDigit(text[i])) return std::nullopt;
    }
    if (!year || !month || !day) return std::nullopt;
    return CheckedDay(*day, *month, *year);
}

}  // namespace tickvane::marketdb
