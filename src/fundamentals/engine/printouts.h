#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/progress.h"

// The two printouts of the fundamentals program: the summary of a strategy (STRATEGY.TXT) and the fundamental data
// of a choice of stocks (FUNDDATA.TXT). Both are text files in the home with CR LF line ends, which the message
// viewer prints.
namespace tickvane::fundamentals {

inline constexpr std::string_view kStrategyPrintout = "STRATEGY.TXT";
inline constexpr std::string_view kFundamentalsPrintout = "FUNDDATA.TXT";

// A strategy as the Specify Strategy dialog holds it.
struct StrategySummary {
    std::string displayName;  // of the field set
    std::string name;
    std::string description;
    bool modified = false;
    // The selected fields in order: number and name.
    std::vector<std::pair<std::int16_t, std::string>> fields;
};

// The text of STRATEGY.TXT. Criteria come from FUNDCRIT, lists and codes from balsheet.ini. `criteriaOpened` is
// false when FUNDCRIT is there but cannot be read.
[[nodiscard]] std::string StrategyText(const StrategySummary& strategy, const platform::IniFile& settings,
                                       bool& criteriaOpened);

// The text of FUNDDATA.TXT for these stocks: their overall ratings only, or all their selected values.
[[nodiscard]] std::string FundamentalsText(std::span<const std::string> tickers, bool ratingsOnly,
                                           const platform::IniFile& settings, platform::Progress& progress);

// Writes the text to the file in the home, replacing it whole. False when it could not be written.
[[nodiscard]] bool WritePrintout(std::string_view fileName, std::string_view text);

// What the user is told when the file could not be written.
[[nodiscard]] std::string PrintoutNotWrittenText(std::string_view fileName);

// Hands the file to the message viewer to print, under a title. False when the viewer could not be started.
[[nodiscard]] bool PrintTextFile(std::string_view fileName, std::string_view title);

}  // namespace tickvane::fundamentals
