#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tickvane::platform {

// How the user writes dates: [intl] iDate and sDate of win.ini in the home.
struct DateFormat {
    std::string_view order = "MDY";  // "MDY", "DMY" or "YMD"
    char separator = '/';

    // Three two-digit fields, as in 03/15/98.
    [[nodiscard]] std::string Format(std::chrono::year_month_day date) const;
};

// Reads win.ini now. Most callers want GetDateFormat() of profile.h, which is read once.
[[nodiscard]] DateFormat ReadIntlDateFormat();

// "hh:mm:ss"
[[nodiscard]] std::string FormatTime(std::chrono::seconds sinceMidnight);

}  // namespace tickvane::platform
