#pragma once

#include "chart/core/model/historical_chart.h"

// Gives every pane of a laid-out chart its value range for the bars now visible: the price pane (and the panes over
// it) from the prices, on one scale with the overlay or on one each; indicator panes by their plot class.
namespace tickvane::chart {

void FitScales(HistoricalChart& chart);

// Anchors the indicators that measure up to the chart's right edge: resistance, support and point and figure from
// the first bar, range position from the first visible bar. Runs before the scales are fitted.
void AnchorIndicators(const HistoricalChart& chart);

// The range of the point-and-figure pane: the columns' extremes, grown by a box at each end until the columns fit
// across the plot one box apart, or until each box is one pixel.
[[nodiscard]] ValueScale FitFigureScale(const FigureColumns& columns, const Rect& plot, StorageCode code);

}  // namespace tickvane::chart
