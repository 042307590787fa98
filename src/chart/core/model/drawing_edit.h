#pragma once

#include <string>

#include "chart/core/model/historical_chart.h"
#include "drawings/attribute.h"

// What a historical chart stores with a drawing besides its points, and how an edited drawing is settled onto the
// ticker's data. No window is involved: the tools and the dialogs both call these.
namespace tickvane::chart {

// The pane a drawing belongs to and the value it was drawn against.
struct DrawingAnchor {
    IndNumber indicatorNumber{drawings::kPricePane};
    float refPrice = 0;
    int dataClass = 1;  // the price pane's; an indicator pane gives its placement
};

// For a drawing in pane `paneId` (kPricePaneId for prices) at `day`: the shown ticker's close, or the indicator's
// first value, on the bar of that day.
[[nodiscard]] DrawingAnchor AnchorOf(const HistoricalChart& chart, IndId paneId, BusinessDay day);
// The same with the close taken from `prices`, the shown ticker's daily bars when the chart shows weeks.
[[nodiscard]] DrawingAnchor AnchorOn(const HistoricalChart& chart, const PriceSeries& prices, IndId paneId,
                                     BusinessDay day);
void SetAnchor(drawings::Attribute& drawing, const DrawingAnchor& anchor);
// The pane id of the drawing's indicator: kPricePaneId for the price pane, nothing for one no longer known.
[[nodiscard]] std::optional<IndId> PaneOf(const HistoricalChart& chart, const drawings::Attribute& drawing);

// After its dates were typed: each date back to the nearest trading day, the start no earlier than the first bar, a
// trend line's end no later than the last and the line normalized, then the reference price at the start. `daily`
// holds the shown ticker's daily bars, which the dates and the close are taken from also on a weekly chart.
void SettleEditedDrawing(drawings::Attribute& drawing, const HistoricalChart& chart, const PriceSeries& daily);

// Refits a trend line from its start to the chart's newest shown bar, within the value range of `pane`, which shows
// the line. False when there is nothing to fit over.
bool ExtendToNewestBar(drawings::Attribute& line, const HistoricalChart& chart, const Pane& pane);

// The live readout's value text. `pricePane` false for an indicator pane, whose values are whole numbers when
// `wholeValues`. Price values get as many digits as the ticker's price format asks for.
[[nodiscard]] std::string ReadoutValue(double value, bool pricePane, bool wholeValues, StorageCode priceFormat);

// "Indicator", "Type", "Date", "Price/Value" in columns of 15 characters.
[[nodiscard]] std::string DrawingRowText(const drawings::Attribute& drawing, const ChartIndicators* indicators);

}  // namespace tickvane::chart
