#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/home.h"

// The report settings file QORrpts.ini in the home, which the viewer writes and both report programs read: which
// reports an unattended run makes, the fonts of the screen and the printer, and the page margins. What it lacks
// reads as the defaults.
namespace tickvane::reports::db {

[[nodiscard]] platform::Path ReportSettingsPath();

// The keys of [Generate], one for each report run.
inline constexpr std::string_view kDailyStockReports = "Daily Stock Reports";
inline constexpr std::string_view kDailyGroupReports = "Daily Group/Sector Reports";
inline constexpr std::string_view kDailyMutualReports = "Daily Mutual Fund Reports";
inline constexpr std::string_view kMarketLogReport = "Market Log";
inline constexpr std::string_view kWeeklyStockReports = "Weekly Stock Reports";
inline constexpr std::string_view kWeeklyGroupReports = "Weekly Group/Sector Reports";
inline constexpr std::string_view kWeeklyMutualReports = "Weekly Mutual Fund Reports";

// A missing key counts as on.
[[nodiscard]] bool GetProfileGenerate(std::string_view key);
[[nodiscard]] bool SaveProfileGenerate(std::string_view key, bool on);

inline constexpr std::string_view kScreenFont = "ScreenFont";
inline constexpr std::string_view kPrinterFont = "PrinterFont";

// A font as the settings file stores it.
struct LogFont {
    std::int32_t height = -13;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 1;
    std::uint8_t clipPrecision = 2;
    std::uint8_t quality = 1;
    std::uint8_t pitchAndFamily = 34;
    std::string faceName;  // at most 31 characters

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

inline constexpr std::size_t kLongestFaceName = 31;

// What the reset commands write for [ScreenFont] or [PrinterFont].
[[nodiscard]] LogFont DefaultFont(std::string_view section);

// The font of the section; missing or unreadable keys take the default's value.
[[nodiscard]] LogFont GetProfileFont(std::string_view section);
[[nodiscard]] bool SaveProfileFont(std::string_view section, const LogFont& font);

// Hundredths of an inch.
struct Margins {
    int top = 50;
    int bottom = 100;
    int left = 50;
    int right = 50;

    friend bool operator==(const Margins&, const Margins&) = default;
};

[[nodiscard]] Margins GetProfileMargins();
[[nodiscard]] bool SaveProfileMargins(const Margins& margins);

}  // namespace tickvane::reports::db
