#include "quotes/bars/date_time.h"

#include <charconv>

#include <fmt/format.h>

#include "marketdb/calendar/holidays.h"

namespace tickvane::quotes {

namespace {

constexpr int kFirstYear = 1890;
constexpr int kLastYear = 2069;

std::optional<int> ParseDigits(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

CalendarDay NextTradingDay(CalendarDay day) {
    // A weekend day counts from the Friday before it.
    return marketdb::cfbday(marketdb::nAhead(false, marketdb::ctbday(day), 1));
}

bool IsWeekend(CalendarDay day) {
    const marketdb::CalendarDay monday(0);
    const int weekday = ((day - monday) % 7 + 7) % 7;
    return weekday >= 5;
}

std::string IsoDateText(CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string IsoTimeText(TimeOfDay seconds) {
    const marketdb::Hms hms = marketdb::t_to_hms(seconds);
    return fmt::format("{:02}:{:02}:{:02}", hms.hours, hms.minutes, hms.seconds);
}

std::optional<CalendarDay> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = ParseDigits(text.substr(0, 4));
    const auto month = ParseDigits(text.substr(5, 2));
    const auto day = ParseDigits(text.substr(8, 2));
    if (!year || !month || !day || *year < kFirstYear || *year > kLastYear || *month < 1 || *month > 12 || *day < 1)
        return std::nullopt;
    const CalendarDay result = marketdb::dmy_to_j(*day, *month, *year);
    // A day past the month's end would wrap into the next one.
    if (marketdb::j_to_dmy(result).month != *month) return std::nullopt;
    return result;
}

std::optional<TimeOfDay> ParseIsoTime(std::string_view text) {
    if ((text.size() != 8 && text.size() != 5) || text[2] != ':' || (text.size() == 8 && text[5] != ':'))
        return std::nullopt;
    const auto hours = ParseDigits(text.substr(0, 2));
    const auto minutes = ParseDigits(text.substr(3, 2));
    const auto seconds = text.size() == 8 ? ParseDigits(text.substr(6, 2)) : std::optional<int>(0);
    if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
    return marketdb::hms_to_t(*hours, *minutes, *seconds);
}

}  // namespace tickvane::quotes
