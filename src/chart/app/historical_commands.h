#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "chart/app/chart_window.h"
#include "chart/core/model/chart_document.h"
#include "chart/core/model/chart_settings.h"
#include "chart/core/view/historical_plot.h"
#include "indicators/expert_rating.h"

// What a historical chart offers beyond every chart: the log scale, the overlay, splits and distributions, the
// expert ratings and rules, and the plot and document that the control panel, the drawing commands and printing
// work on. The main window finds it through ChartWindow::Historical and enables these commands only with it.
namespace tickvane::chart {

// The expert rating of the cursor bar, with the description of the ticker it was computed for.
struct CursorRating {
    std::string description;
    indicators::ExpertRating rating;
};

class HistoricalCommands {
public:
    virtual ~HistoricalCommands() = default;

    [[nodiscard]] virtual HistoricalPlot& Plot() = 0;
    [[nodiscard]] virtual ChartDocument& Document() = 0;

    [[nodiscard]] virtual bool LogScale() const = 0;
    virtual void ToggleLogScale() = 0;

    [[nodiscard]] virtual bool HasOverlay() const = 0;
    // The chart's own overlay settings, or the program's defaults while it has none.
    [[nodiscard]] virtual OverlaySettings OverlayLook() const = 0;
    // The overlay shown; empty without one.
    [[nodiscard]] virtual std::string OverlaySymbol() const = 0;
    // Makes `look` the chart's overlay settings and shows its ticker; an empty ticker removes the overlay.
    virtual void ApplyOverlay(const OverlaySettings& look) = 0;
    // Brings the other ticker's scale and panes up.
    virtual void SwitchShownPanes() = 0;

    [[nodiscard]] virtual bool CanSplit() const = 0;
    // Asks for a split or a distribution and applies it to the ticker's prices. True when they changed.
    [[nodiscard]] virtual bool Split(QWidget* parent) = 0;

    // Whether the main ticker is a stock, which has fundamental data.
    [[nodiscard]] virtual bool IsStock() const = 0;
    // Whether the shown ticker is rated, so that the scans can move the cursor.
    [[nodiscard]] virtual bool Rated() const = 0;
    // The cursor bar by bar until the rating reaches the scan thresholds.
    virtual void ScanRatings(int direction) = 0;
    // Nothing for a ticker without ratings.
    [[nodiscard]] virtual std::optional<CursorRating> RatingAtCursor() const = 0;
};

// The chart's historical commands; null without a chart or for another kind.
[[nodiscard]] inline HistoricalCommands* HistoricalOf(ChartWindow* chart) {
    return chart != nullptr ? chart->Historical() : nullptr;
}

// The plot that the control panel and the drawing commands work on: a historical chart's, else null.
[[nodiscard]] inline HistoricalPlot* PlotOf(ChartWindow* chart) {
    HistoricalCommands* historical = HistoricalOf(chart);
    return historical != nullptr ? &historical->Plot() : nullptr;
}

}  // namespace tickvane::chart
