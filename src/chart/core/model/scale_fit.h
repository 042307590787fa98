#pragma once

#include "chart/core/model/historical_chart.h"
#include "chart/core/model/scale_levels.h"

// Gives every pane of a laid-out chart its value range for the bars now visible: the price pane (and the panes over
// it) from the prices, on one scale with the overlay or on one each; indicator panes by their plot class.
namespace tickvane::chart {

// Fits every pane, then widens the right scale until the widest label of any pane fits it (which narrows the plots,
// so they are fitted again).
void FitScales(HistoricalChart& chart);

// Whether the pane writes labels on its right scale: not an indicator pane of the main ticker while the overlay's
// panes are up on their own scales.
[[nodiscard]] bool WritesRightLabels(const HistoricalChart& chart, const Pane& pane);
// The levels of the pane's right scale, as they are painted, for text `textHeight` pixels high.
[[nodiscard]] LevelRequest RightScaleRequest(const HistoricalChart& chart, const Pane& pane, int textHeight);
// The characters of the widest label that a right scale of the fitted chart writes.
[[nodiscard]] int WidestRightLabel(const HistoricalChart& chart);

// Anchors the indicators that measure up to the chart's right edge: resistance, support and point and figure from
// the first bar, range position from the first visible bar. Runs before the scales are fitted.
void AnchorIndicators(const HistoricalChart& chart);

// The range of the point-and-figure pane: the columns' extremes, grown by a box at each end until the columns fit
// across the plot one box apart, or until each box is one pixel.
[[nodiscard]] ValueScale FitFigureScale(const FigureColumns& columns, const Rect& plot, StorageCode code);

}  // namespace tickvane::chart
