#pragma once

#include <array>
#include <string>
#include <vector>

#include "chart/core/render/chart_style.h"
#include "indicators/indicator.h"
#include "platform/colors.h"

// The colour entries that the palette editors change: the chart element items, or an indicator's lines.
namespace tickvane::chart {

struct ChartColorEntry {
    std::string name;
    int current = 0;       // palette index
    int defaultIndex = 0;  // what "Color" puts back

    friend bool operator==(const ChartColorEntry&, const ChartColorEntry&) = default;
};

// The item whose black-and-white index an indicator's first line takes; its second and third take the two after.
inline constexpr int kFirstIndicatorItem = static_cast<int>(platform::ColorItem::Indicator1);

// The 14 chart element items as they are now.
[[nodiscard]] std::vector<ChartColorEntry> ChartItemEntries();
// Every item's palette index now, and putting such a set in.
[[nodiscard]] std::array<int, platform::kColorItemCount> CurrentItemColors();
void SetItemColors(const std::array<int, platform::kColorItemCount>& colors);

// Every entry takes its default.
void ResetToDefaults(std::vector<ChartColorEntry>& entries);
// Entry k takes the black-and-white index of item `firstItem` + k; the items themselves do not change.
void TakeMonochrome(std::vector<ChartColorEntry>& entries, int firstItem);

struct LineColors {
    std::vector<ChartColorEntry> entries;  // always three, current and default colours of each line
    int count = 0;                         // lines that the plot class draws, 0..3
};

// The lines of an indicator, named by its plot class. The indicator's colours are the same afterwards.
[[nodiscard]] LineColors BuildLineColorEntries(indicators::Indicator& indicator);

}  // namespace tickvane::chart
