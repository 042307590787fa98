#pragma once

#include <QColor>
#include <QFont>
#include <array>

#include "chart/core/model/pane.h"
#include "platform/colors.h"

// What a chart is painted with: the colours of its elements, the palette that indicators and overlays name, and the
// font of its scales. A value, so the screen, the clipboard and the printer each pass their own.
namespace tickvane::chart {

// The palette indices of the black-and-white set, by chart element item.
inline constexpr std::array<int, platform::kColorItemCount> kMonochromeColors{15, 0, 0, 0, 0, 8, 7,
                                                                              15, 0, 8, 0, 7, 8, 0};

struct ChartStyle {
    std::array<QColor, platform::kColorItemCount> items;
    std::array<QColor, platform::kPaletteSize> palette;
    QFont font;
    bool printing = false;
    bool monochrome = false;  // a printer of two colours, or colour printing off

    [[nodiscard]] const QColor& Item(platform::ColorItem item) const { return items[static_cast<int>(item)]; }
    [[nodiscard]] const QColor& Palette(int index) const;

    // The suite's colours, and the chart font at `points`.
    [[nodiscard]] static ChartStyle FromProfile(int points);
};

// Text sizes of the style's font, as pane layout needs them.
[[nodiscard]] TextMetrics MeasureText(const QFont& font);

}  // namespace tickvane::chart
