/*
 * Builds the entry lists that the palette editors work on and writes colours back. Chart items go
 * through the platform's colour table in item number order, so a position in the list or array is
 * the item. An indicator's lines are read from the indicator itself, with their names looked up by
 * plot class. ResetToDefaults and TakeMonochrome change just the list they are given.
 */
#include "chart/app/settings/color_entries.h"

#include <string_view>

namespace tickvane::chart {
namespace {

// `count` says how many of the three names are in use; the rest are empty.
struct LineNames {
    int plotClass;
    std::array<std::string_view, 3> names;
    int count;
};

constexpr std::array<LineNames, 15> kLineNames{{
    {2, {"Line"}, 1},
    {3, {"Line", "Support Line"}, 2},
    {4, {"Signal Line", "Average Line"}, 2},
    {5, {"Signal Line", "Average Line", "Support Line"}, 3},
    {6, {"SK Line", "SD Line"}, 2},
    {7, {"Histogram"}, 1},
    {8, {"Line", "Support Lines"}, 2},
    {9, {"Line", "Support Lines"}, 2},
    {10, {"Volume", "ESA Line"}, 2},
    {11, {"Volatility", "MA Line"}, 2},
    {12, {"Up Bars", "Down Bars"}, 2},
    {13, {"Line"}, 1},
    {14, {"Price Phase Line", "Signal Line"}, 2},
    {15, {"Difference Line", "Signal Line"}, 2},
    {0, {}, 0},
}};

platform::ColorItem Item(int i) {
    return static_cast<platform::ColorItem>(i);
}

}  // namespace

std::vector<ChartColorEntry> ChartItemEntries() {
    std::vector<ChartColorEntry> entries;
    for (int i = 0; i < platform::kColorItemCount; ++i)
        entries.push_back({std::string(platform::GetQORSysColorName(Item(i))), platform::GetQORSysColorIndex(Item(i)),
                           platform::GetDefQORSysColorIndex(Item(i))});
    return entries;
}

std::array<int, platform::kColorItemCount> CurrentItemColors() {
    std::array<int, platform::kColorItemCount> colors{};
    for (int i = 0; i < platform::kColorItemCount; ++i)
        colors[static_cast<std::size_t>(i)] = platform::GetQORSysColorIndex(Item(i));
    return colors;
}

void SetItemColors(const std::array<int, platform::kColorItemCount>& colors) {
    for (int i = 0; i < platform::kColorItemCount; ++i)
        platform::SetQORSysColor(Item(i), colors[static_cast<std::size_t>(i)]);
}

void ResetToDefaults(std::vector<ChartColorEntry>& entries) {
    for (ChartColorEntry& entry : entries) entry.current = entry.defaultIndex;
}

void TakeMonochrome(std::vector<ChartColorEntry>& entries, int firstItem) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // With firstItem 5, entry 2 looks up item 7. An entry whose item lies past the end of the
        // table keeps its colour.
        const std::size_t item = static_cast<std::size_t>(firstItem) + k;
        if (item < kMonochromeColors.size()) entries[k].current = kMonochromeColors[item];
    }
}

LineColors BuildLineColorEntries(indicators::Indicator& indicator) {
    const indicators::Colors current = indicator.GetColors();
    // After -1 for each line the indicator reports its defaults. The current colours must be
    // fetched before this and put back after it, or the indicator would be left on its defaults.
    indicator.SetColors(-1, -1, -1);
    const indicators::Colors defaults = indicator.GetColors();
    indicator.SetColors(current[0], current[1], current[2]);

    const int plotClass = indicator.GetPlotClass();
    // The last row serves a plot class that is not listed: count 0 and three blank names. Class 4,
    // by contrast, gives count 2 with "Signal Line", "Average Line" and a blank third entry.
    const LineNames* names = &kLineNames.back();
    for (const LineNames& row : kLineNames)
        if (row.plotClass == plotClass) names = &row;
    LineColors lines{.entries = {}, .count = names->count};
    for (std::size_t k = 0; k < 3; ++k)
        lines.entries.push_back({std::string(names->names[k]), current[k], defaults[k]});
    return lines;
}

}  // namespace tickvane::chart
