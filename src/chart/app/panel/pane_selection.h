#pragma once

#include <span>
#include <vector>

#include "chart/core/model/historical_chart.h"

// Which indicators a chart shows, as the control panel's lists choose them.
namespace tickvane::chart {

// The panel's two lists: indicators drawn over the prices, and those in panes of their own.
enum class PanelList { OverPrices, OwnPanes };

// Gives every listed id a pane when it is in `shown` and takes it away when not; ids that are not listed keep
// what they have. True when a pane came or went.
// In zoom mode the own-pane list zooms the one pane it shows when exactly one is selected; a removal with more or
// fewer selected ends zoom mode. The other list leaves zoom alone.
bool ShowIndicatorPanes(HistoricalChart& chart, PanelList list, std::span<const IndId> listed,
                        std::span<const IndId> shown);

}  // namespace tickvane::chart
