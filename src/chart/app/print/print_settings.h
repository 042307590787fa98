#pragma once

#include <optional>
#include <string_view>

#include "chart/core/model/chart_settings.h"
#include "platform/ini_file.h"

// What the print commands print and how: the four print keys of the settings file, which only "Save Settings" of
// the print dialog writes and which Quick Print reads again before it prints.
namespace tickvane::chart {

enum class PrintSource { ActiveChart = 0, AllCharts = 1, List = 2 };
enum class IndicatorSource { Chart = 0, Library = 1 };

inline constexpr std::string_view kNoListsFound = "No lists were found.";
inline constexpr std::string_view kPrinterNotInstalled = "Printer not installed, please install a printer driver.";

[[nodiscard]] PrintSource PrintSourceOf(const ChartSettings& settings);
[[nodiscard]] IndicatorSource IndicatorSourceOf(const ChartSettings& settings);

// Writes PRINTSOURCE, INDPRINTSOURCE, PRINTLISTDAILY and PRINTLIST; false when the file could not be written.
[[nodiscard]] bool SavePrintSettings(const ChartSettings& settings, platform::IniFile& file);

// Takes the four keys from the file into `settings`, as Quick Print does; the list name keeps 8 characters at most.
void ReadPrintSettings(const platform::IniFile& file, ChartSettings& settings);

// Why printing cannot start with these choices; nothing when it can. A dialog that offers only lists prints a list.
[[nodiscard]] std::optional<std::string_view> PrintRefusal(PrintSource source, std::string_view list, bool listOnly);

}  // namespace tickvane::chart
