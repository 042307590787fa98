#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "chart/core/model/explore_state.h"
#include "chart/core/model/tag_list.h"
#include "chart/core/view/chart_view.h"
#include "indicators/indicator_library.h"

// The window of one chart, whatever its kind: what the main window, the explore and the tag commands ask of it. A
// kind of chart is a window of its own that derives from this one; the main window holds every chart through it.
namespace tickvane::chart {

class HistoricalCommands;

// The main ticker's names as the status bar shows them.
struct TickerNames {
    std::string symbol;
    std::string code;
};

class ChartWindow : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    [[nodiscard]] virtual ChartView& View() = 0;
    // Opens the ticker and its default indicators. False when no ticker of that symbol exists.
    [[nodiscard]] virtual bool Open(std::string_view symbol) = 0;
    // Whether a failed Open or ShowTicker has told the user why, so that the main window says nothing more.
    [[nodiscard]] virtual bool ToldWhyOpenFailed() const { return false; }
    // The symbol the chart was opened for, by which the main window finds it and exploring and tagging go; empty
    // without a ticker.
    [[nodiscard]] virtual std::string ChartName() const = 0;
    // Nothing without a ticker.
    [[nodiscard]] virtual std::optional<TickerNames> MainTicker() const = 0;
    // The library that the chart's indicators come from, whose constants the user edits.
    [[nodiscard]] virtual indicators::IndicatorLibrary& Library() = 0;
    // Where the explore commands lead from this chart, and whether its ticker may be tagged.
    [[nodiscard]] virtual ExploreState& Explore() = 0;
    [[nodiscard]] virtual TagState& Tags() = 0;
    // Whether the chart shows an overlay's own panes, so that Up and Down move the overlay instead of the chart.
    [[nodiscard]] virtual bool ShowsOverlayPanes() const = 0;
    // Shows `symbol` as the overlay, in the overlay's look. False, after the user was told why, when it cannot be
    // overlaid; the overlay is left as it was then.
    [[nodiscard]] virtual bool MoveOverlay(const std::string& symbol) = 0;
    // The commands that only a historical chart offers; null for the other kinds, which leaves them disabled.
    [[nodiscard]] virtual HistoricalCommands* Historical() { return nullptr; }

protected:
    // The plot over its slider bar, the plot taking the keys, the symbol as the title; the window goes when closed.
    void PlacePlot(QWidget& plot, QWidget& bar, const std::string& symbol);

signals:
    void statusText(const QString& text);
    // The cursor bar, the title or the ticker changed.
    void cursorChanged();
    void newsRequested(tickvane::marketdb::BusinessDay day);
};

}  // namespace tickvane::chart
