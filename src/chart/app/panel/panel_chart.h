#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/app/panel/pane_selection.h"
#include "chart/app/panel/quote_text.h"
#include "indicators/expert_rating.h"
#include "indicators/indicator_library.h"

// What the control panel shows of a chart, and the panes it changes there, whatever the chart's kind.
namespace tickvane::chart {

class HistoricalPlot;
class RealtimePlot;

class PanelChart {
public:
    virtual ~PanelChart() = default;

    // The chart's widget, which the arrow keys and the focus go back to; null once the chart is gone.
    [[nodiscard]] virtual QWidget* Widget() const = 0;
    [[nodiscard]] virtual bool HasTicker() const = 0;
    [[nodiscard]] virtual bool HasData() const = 0;
    [[nodiscard]] virtual std::string Symbol() const = 0;
    // Null once the chart is gone.
    [[nodiscard]] virtual indicators::IndicatorLibrary* Library() const = 0;
    [[nodiscard]] virtual std::vector<IndId> ShownIndicators() const = 0;
    // Whether the lists stand for the overlay's panes.
    [[nodiscard]] virtual bool OverlayPanesUp() const { return false; }
    // The cursor bar's quote; nothing when the cursor has no bar.
    [[nodiscard]] virtual std::optional<QuoteTexts> Quote() const = 0;
    // Whether the panel shows the expert rating, and the rating on the cursor bar.
    [[nodiscard]] virtual bool Rated() const = 0;
    [[nodiscard]] virtual std::optional<indicators::ExpertRating> Rating() const = 0;
    // An indicator's first value and its signal on the cursor bar.
    [[nodiscard]] virtual float Value(const indicators::Indicator& indicator) const = 0;
    [[nodiscard]] virtual indicators::SignalState Signal(const indicators::Indicator& indicator) const = 0;
    [[nodiscard]] virtual marketdb::PriceFormat PriceFormat() const = 0;
    // Shows the listed ids that are in `shown` and takes the others away; when a pane came or went the chart is
    // laid out and painted anew, and true comes back.
    virtual bool ShowPanes(PanelList list, std::span<const IndId> listed, std::span<const IndId> shown) = 0;
};

[[nodiscard]] std::unique_ptr<PanelChart> PanelChartOf(HistoricalPlot& plot);
[[nodiscard]] std::unique_ptr<PanelChart> PanelChartOf(RealtimePlot& plot);

}  // namespace tickvane::chart
