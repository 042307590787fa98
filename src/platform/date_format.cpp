/*
 * Writes dates and times as text with two-digit fields. The order of the date fields and their
 * separator come from win.ini through ReadIntlDateFormat, whereas the time layout is fixed.
 */
#include "platform/date_format.h"

#include <fmt/format.h>

#include "platform/ini_file.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

constexpr std::string_view kIntlSection = "intl";
constexpr std::string_view kOrders[] = {"MDY", "DMY", "YMD"};

}  // namespace

std::string DateFormat::Format(std::chrono::year_month_day date) const {
    // Adding 100 before the second remainder keeps the year within 0 to 99 even when it is
    // negative: 2014 gives 14 and -1 gives 99.
    const int fields[3] = {static_cast<int>(static_cast<unsigned>(date.month())),
                           static_cast<int>(static_cast<unsigned>(date.day())),
                           ((static_cast<int>(date.year()) % 100) + 100) % 100};
    std::string text;
    for (const char field : order) {
        if (!text.empty()) text += separator;
        const int value = field == 'M' ? fields[0] : field == 'D' ? fields[1] : fields[2];
        text += fmt::format("{:02}", value);
    }
    return text;
}

DateFormat ReadIntlDateFormat() {
    const IniFile settings(InHome("win.ini"));
    DateFormat format;
    const int order = settings.GetInt(kIntlSection, "iDate", 0);
    // An iDate outside 0 to 2 leaves the default order of DateFormat.
    if (order >= 0 && order < static_cast<int>(std::size(kOrders))) format.order = kOrders[order];
    const std::string separator = settings.GetString(kIntlSection, "sDate", "/");
    // Only the first character is used, and a digit is refused because it would run into the
    // numbers.
    if (!separator.empty() && !IsDigit(separator.front())) format.separator = separator.front();
    return format;
}

std::string FormatTime(std::chrono::seconds sinceMidnight) {
    const auto total = sinceMidnight.count();
    // Hours do not wrap at a day: 3661 seconds give 01:01:01, and 90000 give 25:00:00.
    return fmt::format("{:02}:{:02}:{:02}", total / 3600, total % 3600 / 60, total % 60);
}

}  // namespace tickvane::platform
