#pragma once

#include <array>

#include "chart/core/render/chart_style.h"

// The colours a chart prints in. Paper is white: an element that is white on the screen prints black, and what the
// screen fills with its background (hollow candles) stays white.
namespace tickvane::chart {

// The style for paper from the screen's; `monochrome` takes the black-and-white set first.
[[nodiscard]] ChartStyle PaperStyle(const ChartStyle& screen, bool monochrome);

}  // namespace tickvane::chart
