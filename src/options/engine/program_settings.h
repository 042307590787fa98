#pragma once

#include <string>
#include <string_view>

#include "platform/home.h"

// strikeboard's own settings, strikeboard.ini in the home beside the suite profile, and the clock format that its
// status bar takes from win.ini.
namespace tickvane::options {

inline constexpr std::string_view kSettingsFile = "strikeboard.ini";
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kWindowKey = "Window";
inline constexpr std::string_view kOptionPathAskedKey = "SetOptionPath";

[[nodiscard]] platform::Path SettingsPath();

// Whether the first start has asked for the option data path yet.
[[nodiscard]] bool OptionPathAsked();
// False when the settings cannot be written.
[[nodiscard]] bool MarkOptionPathAsked();

// [intl] iTime, sTime, s1159 and s2359 of win.ini; texts hold at most 15 characters.
struct IntlTime {
    bool twentyFourHours = false;
    std::string separator = ":";
    std::string am = "AM";
    std::string pm = "PM";
};
[[nodiscard]] IntlTime ReadIntlTime();

// "02:05 PM", "14.05 PM": the hour on the clock asked for, the separator, the minutes, and AM or PM on either clock.
[[nodiscard]] std::string ClockText(int hour, int minute, const IntlTime& format);

}  // namespace tickvane::options
