#include "marketdb/calendar/holidays.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>

#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/profile.h"

namespace tickvane::marketdb {

namespace {

using namespace std::chrono;

constexpr int kFirstYear = 1970;
constexpr std::size_t kSlots = 10;

// holiday.idx: one record for each year from 1970 on.
constexpr std::size_t kRecordSize = 224;
constexpr std::size_t kNamesOffset = 2;
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kDatesOffset = kNamesOffset + kSlots * kNameWidth;
constexpr std::string_view kHolidayFile = "holiday.idx";

// Day 0 is never a holiday: the file stores it for an unused slot.
constexpr CalendarDay kNoDay{0};

CalendarDay DayOf(year_month_day date) {
    return dmy_to_j(static_cast<int>(static_cast<unsigned>(date.day())),
                    static_cast<int>(static_cast<unsigned>(date.month())), static_cast<int>(date.year()));
}

year_month_day NthWeekday(int year, month inMonth, weekday day, unsigned n) {
    return year_month_day(std::chrono::year(year) / inMonth / day[n]);
}

year_month_day LastWeekday(int year, month inMonth, weekday day) {
    return year_month_day(std::chrono::year(year) / inMonth / day[last]);
}

// A fixed holiday on a Saturday is kept on the Friday before and one on a Sunday on the Monday after.
year_month_day Observed(year_month_day date) {
    const weekday day{sys_days(date)};
    if (day == Saturday) return year_month_day(sys_days(date) - days(1));
    if (day == Sunday) return year_month_day(sys_days(date) + days(1));
    return date;
}

// The exchange's own rules. Closures it announced later, and any change of rule, belong in holiday.idx.
std::vector<Holiday> RuleHolidays(int y) {
    std::vector<Holiday> holidays;
    auto add = [&](year_month_day date, std::string_view name) {
        holidays.push_back({DayOf(date), std::string(name)});
    };

    // New Year's Day on a Saturday is not kept on the Friday before, which lies in the old year.
    const year_month_day newYear = std::chrono::year(y) / January / 1;
    if (weekday(sys_days(newYear)) != Saturday) add(Observed(newYear), "New Year's Day");
    if (y >= 1998) add(NthWeekday(y, January, Monday, 3), "Martin Luther King");
    add(NthWeekday(y, February, Monday, 3), "Presidents' Day");
    holidays.push_back({GoodFridayDate(y), "Good Friday"});
    if (y == 1994) add(std::chrono::year(1994) / April / 27, "Day of Mourning");
    add(LastWeekday(y, May, Monday), "Memorial Day");
    add(Observed(std::chrono::year(y) / July / 4), "Independence Day");
    add(NthWeekday(y, September, Monday, 1), "Labor Day");
    add(NthWeekday(y, November, Thursday, 4), "Thanksgiving Day");
    add(Observed(std::chrono::year(y) / December / 25), "Christmas Day");
    return holidays;
}

// The record of `year`, as far as the file holds it; nothing if the file cannot be read.
std::optional<std::array<std::byte, kRecordSize>> ReadRecord(const platform::Path& path, int year) {
    const platform::QuietLibErrors quiet;
    platform::File file = platform::QOR_Open(path, platform::OpenMode::Read);
    if (!file) return std::nullopt;
    std::array<std::byte, kRecordSize> record{};
    const auto offset = static_cast<std::int64_t>(year - kFirstYear) * static_cast<std::int64_t>(kRecordSize);
    if (!platform::QOR_Read(file, offset, record)) return std::nullopt;
    return record;
}

std::vector<Holiday> FileHolidays(const platform::Path& path, int year) {
    std::vector<Holiday> holidays;
    const auto record = ReadRecord(path, year);
    if (!record) return holidays;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        const auto day = platform::Load<std::int16_t>(*record, kDatesOffset + slot * sizeof(std::int16_t));
        if (day == 0) continue;
        holidays.push_back(
            {CalendarDay(day), platform::LoadText(*record, kNamesOffset + slot * kNameWidth, kNameWidth)});
    }
    return holidays;
}

struct HolidayCache {
    int generation = -1;
    std::map<int, HolidayTable> years;
    // The days that may be holidays of the year last asked for: a year's table may list a day of a year beside it,
    // such as New Year's Day kept on 31 December.
    int windowYear = 0;
    std::vector<CalendarDay> window;
};

// Each thread keeps its own, so that workers ask without a lock.
HolidayCache& Cache() {
    thread_local HolidayCache cache;
    const int generation = platform::ProfileGeneration();
    if (cache.generation != generation) {
        cache.years.clear();
        cache.window.clear();
        cache.generation = generation;
    }
    return cache;
}

const HolidayTable& CachedYear(HolidayCache& cache, int year) {
    auto found = cache.years.find(year);
    if (found == cache.years.end()) found = cache.years.emplace(year, LoadHolidays(year)).first;
    return found->second;
}

bool IsListed(CalendarDay day, int year) {
    HolidayCache& cache = Cache();
    if (cache.window.empty() || cache.windowYear != year) {
        cache.window.clear();
        for (const int near : {year - 1, year, year + 1}) {
            for (const Holiday& holiday : CachedYear(cache, near).holidays) cache.window.push_back(holiday.day);
        }
        // Never empty once made, so that a year without holidays is not loaded again.
        cache.window.push_back(kNoDay);
        cache.windowYear = year;
    }
    return std::ranges::find(cache.window, day) != cache.window.end();
}

}  // namespace

HolidayTable LoadHolidays(int year) {
    if (year < kFirstYear) return {};
    const platform::Path path = platform::InHome(kHolidayFile);
    if (!platform::QOR_Access(path)) return {.holidays = RuleHolidays(year), .fromFile = false};
    return {.holidays = FileHolidays(path, year), .fromFile = true};
}

CalendarDay GoodFridayDate(int year) {
    // Meeus, Jones and Butcher's Gregorian Easter.
    const int c = year / 100;
    const int h = (19 * (year % 19) + c - c / 4 - (c - (c + 8) / 25 + 1) / 3 + 15) % 30;
    const int l = (32 + 2 * (c % 4) + 2 * ((year % 100) / 4) - h - (year % 100) % 4) % 7;
    const int m = ((year % 19) + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    // Two days before Easter Sunday; day 0 or -1 of April lies in March.
    return dmy_to_j((n % 31) - 1, n / 31, year);
}

Weekday daywk(CalendarDay day) {
    const auto weekday = static_cast<Weekday>(((day.Number() % 7) + 7) % 7);
    if (weekday == Weekday::Saturday || weekday == Weekday::Sunday) return weekday;
    return IsListed(day, j_to_dmy(day).year) && day != kNoDay ? Weekday::Holiday : weekday;
}

// A holiday that holiday.idx lists on a Saturday or Sunday shares its business day with the Friday before, which
// trades. So a business day is a holiday exactly when its own calendar day is one, and daywk and isBdayHoliday never
// disagree.
bool isBdayHoliday(BusinessDay day) {
    return daywk(cfbday(day)) == Weekday::Holiday;
}

BusinessDay nAgo(bool weekly, BusinessDay day, int bars, BusinessDay first) {
    const int step = weekly ? kBusinessDaysPerWeek : 1;
    for (int counted = 0; counted < bars;) {
        if (day - first < step) return first;
        day -= step;
        if (weekly || !isBdayHoliday(day)) ++counted;
    }
    return day;
}

BusinessDay nAhead(bool weekly, BusinessDay day, int bars, BusinessDay last) {
    const int step = weekly ? kBusinessDaysPerWeek : 1;
    for (int counted = 0; counted < bars;) {
        if (last - day < step) return last;
        day += step;
        if (weekly || !isBdayHoliday(day)) ++counted;
    }
    return day;
}

BusinessDay nAhead(bool weekly, BusinessDay day, int bars) {
    return nAhead(weekly, day, bars, kLatestDay);
}

}  // namespace tickvane::marketdb
