/*
 * Gives the local time, either from an environment variable or from the system clock. The variable
 * is looked up on each call and its text is parsed strictly; text that does not parse leads to one
 * warning and then to the system clock. Both ways end in a local_seconds, a wall-clock time that
 * carries no time zone.
 */
#include "platform/clock.h"

#include <ctime>
#include <optional>
#include <string>

#include "platform/system.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

using namespace std::chrono;

constexpr const char* kNowVariable = "TICKVANE_NOW";

// Gives nothing when the text is too short or holds a character other than a digit, so a sign or
// blank is refused before the number is parsed.
std::optional<int> Field(std::string_view text, std::size_t offset, std::size_t width) {
    if (text.size() < offset + width) return std::nullopt;
    const std::string_view digits = text.substr(offset, width);
    for (const char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
    }
    return ParseNumber<int>(digits);
}

// YYYY-MM-DD, then optionally THH:MM and :SS.
std::optional<local_seconds> ParseNow(std::string_view text) {
    constexpr std::size_t kDateLength = 10, kMinutesLength = 16, kSecondsLength = 19;
    // The length selects the form: 10 is a date, 16 adds the minutes and 19 the seconds. Passing
    // this test also makes the fixed positions read below lie inside the text.
    if (text.size() != kDateLength && text.size() != kMinutesLength && text.size() != kSecondsLength) {
        return std::nullopt;
    }
    const auto year = Field(text, 0, 4), month = Field(text, 5, 2), day = Field(text, 8, 2);
    if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(*month), std::chrono::day(*day)};
    // Refuses dates that the calendar lacks, such as 2014-02-30.
    if (!date.ok()) return std::nullopt;
    local_seconds when{local_days(date)};
    // A date alone means midnight at its start.
    if (text.size() == kDateLength) return when;
    const auto hours = Field(text, 11, 2), minutes = Field(text, 14, 2);
    if (text[10] != 'T' || text[13] != ':' || !hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    when += std::chrono::hours(*hours) + std::chrono::minutes(*minutes);
    if (text.size() == kMinutesLength) return when;
    const auto seconds = Field(text, 17, 2);
    if (text[16] != ':' || !seconds || *seconds > 59) return std::nullopt;
    return when + std::chrono::seconds(*seconds);
}

local_seconds SystemNow() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 114 and 11 become December 2014.
    const year_month_day date{std::chrono::year(local.tm_year + 1900), std::chrono::month(local.tm_mon + 1),
                              std::chrono::day(local.tm_mday)};
    return local_days(date) + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
}

}  // namespace

local_seconds Now() {
    const auto setting = GetEnvironment(kNowVariable);
    if (!setting) return SystemNow();
    // A valid setting gives the same moment on each call: the time stands still while it is set.
    if (const auto when = ParseNow(*setting)) return *when;
    // Static, so repeated calls with a bad setting write the warning once per process.
    static bool warned = false;
    if (!warned) {
        warned = true;
        WriteToStandardError(std::string(kNowVariable) + " should be like 2014-12-31T20:00, not " + *setting +
                             "; the system clock is used");
    }
    return SystemNow();
}

}  // namespace tickvane::platform
