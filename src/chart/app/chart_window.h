#pragma once

#include <QWidget>
#include <string>

#include "chart/core/model/explore_state.h"
#include "chart/core/model/tag_list.h"
#include "chart/core/view/chart_view.h"

// What the explore and tag commands ask of the window of a chart, whatever its kind: its view, its place in the
// explore list and its tag state.
namespace tickvane::chart {

class ChartWindow {
public:
    virtual ~ChartWindow() = default;

    [[nodiscard]] virtual ChartView& View() = 0;
    // The symbol the chart was opened for, which exploring and tagging go by; empty without a ticker.
    [[nodiscard]] virtual std::string ChartName() const = 0;
    // Where the explore commands lead from this chart, and whether its ticker may be tagged.
    [[nodiscard]] virtual ExploreState& Explore() = 0;
    [[nodiscard]] virtual TagState& Tags() = 0;
    // Whether the chart shows an overlay's own panes, so that Up and Down move the overlay instead of the chart.
    [[nodiscard]] virtual bool ShowsOverlayPanes() const = 0;
    // Shows `symbol` as the overlay, in the overlay's look. False, after the user was told why, when it cannot be
    // overlaid; the overlay is left as it was then.
    [[nodiscard]] virtual bool MoveOverlay(const std::string& symbol) = 0;
};

}  // namespace tickvane::chart
