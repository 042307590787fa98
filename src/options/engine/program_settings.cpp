/*
 * Keeps the flag that the option data path has been asked for in the program's own ini file, and
 * builds the clock text from the time settings in win.ini. Each call opens its ini file anew, so
 * no setting is cached here; ReadIntlTime gives the format that ClockText then takes.
 */
#include "options/engine/program_settings.h"

#include <fmt/printf.h>

#include "platform/ini_file.h"
#include "platform/text.h"

namespace tickvane::options {
namespace {

constexpr std::size_t kLongestIntlText = 15;
constexpr int kNoon = 12;

std::string IntlText(const platform::IniFile& winIni, std::string_view key, std::string_view fallback) {
    const auto value = winIni.Get("intl", key);
    return std::string(platform::Truncate(value ? std::string_view(*value) : fallback, kLongestIntlText));
}

}  // namespace

platform::Path SettingsPath() {
    return platform::InHome(kSettingsFile);
}

bool OptionPathAsked() {
    // A missing key counts as 0, so a new settings file means not asked yet.
    return platform::IniFile(SettingsPath()).GetInt(kSettingsSection, kOptionPathAskedKey, 0) != 0;
}

bool MarkOptionPathAsked() {
    return platform::IniFile(SettingsPath()).SetInt(kSettingsSection, kOptionPathAskedKey, 1);
}

IntlTime ReadIntlTime() {
    const platform::IniFile winIni(platform::InHome("win.ini"));
    IntlTime format;
    format.twentyFourHours = winIni.GetInt("intl", "iTime", 0) != 0;
    format.separator = IntlText(winIni, "sTime", ":");
    format.am = IntlText(winIni, "s1159", "AM");
    format.pm = IntlText(winIni, "s2359", "PM");
    return format;
}

std::string ClockText(int hour, int minute, const IntlTime& format) {
    int shown = hour;
    // The remainder 0 is shown as 12: hour 0 gives 12, 12 gives 12 and 14 gives 2. AM or PM is
    // still chosen from the full hour.
    if (!format.twentyFourHours) shown = hour % kNoon == 0 ? kNoon : hour % kNoon;
    return fmt::sprintf("%02d%s%02d %s", shown, format.separator, minute, hour >= kNoon ? format.pm : format.am);
}

}  // namespace tickvane::options
