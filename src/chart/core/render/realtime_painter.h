#pragma once

#include <QPainter>
#include <string>
#include <vector>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/realtime_chart.h"
#include "chart/core/render/chart_style.h"

// Paints the panes of a realtime chart, the same way on screen, into the clipboard's image and on paper.
namespace tickvane::chart::realtime {

// One pane as the view holds it.
struct PaneToPaint {
    const LiveSeries& series;
    const ChartIndicator* indicator = nullptr;    // none for the price pane
    std::vector<const ChartIndicator*> overlays;  // indicators drawn over the price pane
    Regions regions;
    LayoutMode mode = LayoutMode::Normal;
    int firstVisible = 0;
    int cursorOffset = -1;  // the cursor's bars from the first visible one; none when negative
    std::string readout;    // the readout box's text
    [[nodiscard]] bool IsPricePane() const { return indicator == nullptr; }
};

struct PaintOptions {
    const ChartSettings& settings;
    const ChartStyle& style;
    bool printing = false;
};

// What a pane measured as it was painted, for the tools that work on it afterwards.
struct PaintedPane {
    ValueRange range;
    double labelStep = 0;
    int visibleBars = 0;
};

// Nothing for a hidden pane.
PaintedPane PaintPane(QPainter& painter, const PaneToPaint& pane, const PaintOptions& options);

// The title line: the symbol, description, days in view and interval of the price pane, or the indicator's name.
[[nodiscard]] std::string PaneTitle(const PaneToPaint& pane, int visibleBars);

// The price pane's range: its plotter's and its overlays'.
[[nodiscard]] ValueRange PaneRange(const PaneToPaint& pane, const ChartSettings& settings, int visibleBars);

}  // namespace tickvane::chart::realtime
