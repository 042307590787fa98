#pragma once

#include <span>
#include <vector>

#include "chart/core/model/historical_chart.h"

// Which indicators a chart shows, as the control panel's lists choose them.
namespace tickvane::chart {

// Gives every listed id a pane when it is in `shown` and takes it away when not; ids that are not listed keep
// what they have. True when a pane came or went.
bool ShowIndicatorPanes(HistoricalChart& chart, std::span<const int> listed, std::span<const int> shown);

}  // namespace tickvane::chart
