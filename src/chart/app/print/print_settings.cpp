/*
 * Carries the print choices between the settings and the settings file, and turns the stored
 * numbers into enum values. Reading brings each number into range, and the two conversions check
 * again, so a number that reached the settings another way still gives a valid choice.
 */
#include "chart/app/print/print_settings.h"

#include <algorithm>

namespace tickvane::chart {
namespace {

constexpr std::string_view kPrintSourceKey = "PRINTSOURCE";
constexpr std::string_view kIndicatorSourceKey = "INDPRINTSOURCE";
constexpr std::string_view kListDailyKey = "PRINTLISTDAILY";
constexpr std::string_view kListKey = "PRINTLIST";

}  // namespace

PrintSource PrintSourceOf(const ChartSettings& settings) {
    // A number out of range goes to the nearest source: -1 gives ActiveChart and 7 gives List.
    return static_cast<PrintSource>(std::clamp(settings.printSource, 0, static_cast<int>(PrintSource::List)));
}

IndicatorSource IndicatorSourceOf(const ChartSettings& settings) {
    return settings.indPrintSource == 1 ? IndicatorSource::Library : IndicatorSource::Chart;
}

bool SavePrintSettings(const ChartSettings& settings, platform::IniFile& file) {
    // All four keys change within one Edit, and its result is the one the caller gets.
    return file.Edit([&](platform::IniText& text) {
        (void)text.SetInt(kSection, kPrintSourceKey, settings.printSource);
        (void)text.SetInt(kSection, kIndicatorSourceKey, settings.indPrintSource);
        (void)text.SetInt(kSection, kListDailyKey, settings.printListDaily ? 1 : 0);
        (void)text.Set(kSection, kListKey, settings.printList);
    });
}

void ReadPrintSettings(const platform::IniFile& file, ChartSettings& settings) {
    settings.printSource =
        std::clamp(file.GetInt(kSection, kPrintSourceKey, 0), 0, static_cast<int>(PrintSource::List));
    settings.indPrintSource = file.GetInt(kSection, kIndicatorSourceKey, 0) == 1 ? 1 : 0;
    // The default is 1 here, so a file without the key prints lists daily.
    settings.printListDaily = file.GetInt(kSection, kListDailyKey, 1) != 0;
    settings.printList = file.GetString(kSection, kListKey).substr(0, kMaxListName);
}

std::optional<std::string_view> PrintRefusal(PrintSource source, std::string_view list, bool listOnly) {
    if ((listOnly || source == PrintSource::List) && list.empty()) return kNoListsFound;
    return std::nullopt;
}

}  // namespace tickvane::chart
