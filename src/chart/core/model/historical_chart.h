#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/model/bar_grid.h"
#include "chart/core/model/chart_indicators.h"
#include "chart/core/model/chart_settings.h"
#include "chart/core/model/pane.h"
#include "chart/core/model/price_series.h"
#include "drawings/attribute.h"
#include "drawings/trend_line_fit.h"

// One historical chart as it stands: the ticker's bars, an optional overlay, the panes, the scroll position (the
// current bar, drawn at the right edge) and the cursor bar. It has no window: the view lays it out for its size,
// asks it where bars are, and tells it what the user did.
namespace tickvane::chart {

struct SliderRange {
    BusinessDay first;
    BusinessDay last;
};

// What a move of the user did to the chart: nothing, the cursor alone, or the scroll position too.
enum class Moved { Nothing, Cursor, Scrolled };

class HistoricalChart {
public:
    explicit HistoricalChart(std::string name = {});

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Takes the ticker's bars: the current bar is kept when it lies within the data, else it becomes the last date,
    // and the cursor likewise. Panes of indicators that this ticker does not chart are dropped.
    void SetSeries(PriceSeries series, const ChartIndicators* indicators);
    // Takes the bars of the other period: daily keeps the current bar unless it is at or after the last date,
    // weekly moves current bar and cursor to the Friday of their week.
    void ChangePeriod(PriceSeries series, const ChartIndicators* indicators);
    // An overlay on the main ticker's dates; nothing removes it. The overlay's panes keep their state (which
    // ticker's panes are up, which panes it has) except for panes of indicators the overlay no longer charts.
    void SetOverlay(std::optional<PriceSeries> overlay, const ChartIndicators* indicators);
    // The main ticker's panes up, and on separate scales the overlay's panes made anew from the screen's: a price
    // pane and one for each indicator that the overlay charts.
    void ResetOverlayPanes();

    [[nodiscard]] bool HasData() const { return main_.HasData(); }
    [[nodiscard]] const PriceSeries& Main() const { return main_; }
    [[nodiscard]] const PriceSeries* Overlay() const { return overlay_ ? &*overlay_ : nullptr; }
    [[nodiscard]] const ChartIndicators* MainIndicators() const { return mainIndicators_; }
    [[nodiscard]] const ChartIndicators* OverlayIndicators() const { return overlayIndicators_; }

    // The overlay's panes are up: only with an overlay on separate scales after a click on the scale.
    [[nodiscard]] bool OverlayPanesUp() const;
    [[nodiscard]] bool SeparateScales() const { return overlay_ && separate_; }
    void SetSeparateScales(bool separate) { separate_ = separate; }
    // This chart's own overlay settings (ticker, colours, scale mode); a chart without them uses `defaults`.
    [[nodiscard]] const OverlaySettings& OverlayLook(const OverlaySettings& defaults) const {
        return overlayLook_ ? *overlayLook_ : defaults;
    }
    void SetOverlayLook(const OverlaySettings& look) { overlayLook_ = look; }
    // Brings the other ticker's panes up. Current bar and cursor are applied again, within the dates both tickers
    // have, so that the overlay's panes show its bars.
    void ToggleShownPanes();
    // The ticker, indicators and panes that are shown: the overlay's while its panes are up.
    [[nodiscard]] const PriceSeries& Shown() const;
    [[nodiscard]] const ChartIndicators* ShownIndicators() const;
    [[nodiscard]] std::vector<Pane>& Panes() { return OverlayPanesUp() ? overlayPanes_ : panes_; }
    [[nodiscard]] const std::vector<Pane>& Panes() const { return OverlayPanesUp() ? overlayPanes_ : panes_; }

    // Adds panes for the charted indicators of `ids` that have none to the panes shown (the overlay's while they
    // are up): over the price pane or below it. A chart without data gets none.
    void AddIndicatorPanes(std::span<const IndId> ids);
    // Drops the panes whose indicators this ticker no longer charts. True when one went.
    bool RemoveUnchartedPanes();
    // After the indicators were reloaded: `moved` holds the id that each id before has now, nothing for one that went.
    // Panes follow their indicators, and those of indicators that went are dropped.
    void RenumberIndicators(std::span<const std::optional<IndId>> moved);
    // The indicators of the panes shown, whichever ticker's they are.
    [[nodiscard]] std::vector<IndId> ShownIndicatorIds() const;

    // Sizes the right scale for the price labels; FitScales widens it when a pane's labels need more room.
    void Layout(Rect client, const TextMetrics& text, const ChartSettings& settings, bool printing = false);
    // Makes the right scale of every pane wide enough for labels of `labelChars` characters. True when the panes'
    // rectangles changed; a scale is never narrowed here, only by the next Layout.
    bool WidenRightScale(int labelChars);
    [[nodiscard]] Rect Client() const { return client_; }
    [[nodiscard]] const TextMetrics& Metrics() const { return text_; }
    [[nodiscard]] int Step() const { return step_; }
    [[nodiscard]] const LayoutFlags& Flags() const { return flags_; }

    [[nodiscard]] BusinessDay CurrentBar() const { return current_; }
    [[nodiscard]] BusinessDay CursorBar() const { return cursor_; }
    // The scroll position. The cursor stays where it is.
    void SetCurrentBar(BusinessDay day);
    void SetCursorBar(BusinessDay day) { cursor_ = day; }

    // The grid of a pane's plot, over the main ticker's bars whichever ticker's panes are up.
    [[nodiscard]] BarGrid Grid(const Pane& pane) const;
    // The pane the cursor is drawn in: the zoomed one, else the first.
    [[nodiscard]] const Pane* CursorPane() const;
    [[nodiscard]] std::optional<int> CursorX() const;

    // Cursor one bar left or right, to the nearest bar with data; scrolls when it leaves the plot.
    Moved MoveCursor(int direction);
    // Whether a bar with data lies beyond the cursor in `direction`, within the dates that both tickers have.
    [[nodiscard]] bool CanMoveCursor(int direction) const;
    // A hundred bars left or right of the current bar, onto a bar with data.
    Moved Page(int direction);
    // Cursor and current bar to the bar on or after `day`; nothing when that lies after the last date.
    Moved GoToDate(BusinessDay day);
    [[nodiscard]] SliderRange Slider() const;

    // The pane of kind Own whose plot holds the point, with a bar under it.
    [[nodiscard]] const Pane* PaneAt(int x, int y) const;

    // The drawings of each ticker, as their store holds them; the chart draws copies and never changes them.
    void SetDrawings(std::vector<drawings::Attribute> main, std::vector<drawings::Attribute> overlay);
    [[nodiscard]] const std::vector<drawings::Attribute>& Drawings(bool mainTicker) const {
        return mainTicker ? mainDrawings_ : overlayDrawings_;
    }
    // The bars with data of a ticker, oldest first, as trend lines are fitted over them.
    [[nodiscard]] const std::vector<drawings::BarKey>& BarKeys(bool mainTicker) const {
        return mainTicker ? mainKeys_ : overlayKeys_;
    }

    [[nodiscard]] bool LogScale() const { return log_; }
    void SetLogScale(bool on) { log_ = on; }
    [[nodiscard]] bool ZoomMode() const { return zoom_; }
    // Zooms the pane under the point, or ends zoom. Nothing with one pane.
    bool ToggleZoom(int x, int y);

    // "ORCL 12/29/2006" with data, else the name.
    [[nodiscard]] std::string Title() const;

private:
    void FitCursorIntoView();
    // The bar the cursor moves to, on the main ticker's bars within the common dates.
    [[nodiscard]] std::optional<BusinessDay> NextCursorBar(int direction) const;
    [[nodiscard]] bool CursorVisible() const;

    std::string name_;
    PriceSeries main_;
    std::optional<PriceSeries> overlay_;
    const ChartIndicators* mainIndicators_ = nullptr;
    const ChartIndicators* overlayIndicators_ = nullptr;
    std::vector<drawings::Attribute> mainDrawings_;
    std::vector<drawings::Attribute> overlayDrawings_;
    std::vector<drawings::BarKey> mainKeys_;
    std::vector<drawings::BarKey> overlayKeys_;
    std::vector<Pane> panes_;
    std::vector<Pane> overlayPanes_;
    BusinessDay current_ = marketdb::kNoDate;
    BusinessDay cursor_ = marketdb::kNoDate;
    bool log_ = false;
    bool zoom_ = false;
    bool separate_ = true;
    std::optional<OverlaySettings> overlayLook_;
    bool mainPanesUp_ = true;
    Rect client_;
    TextMetrics text_;
    LayoutFlags flags_;
    int step_ = 6;
};

inline constexpr int kPageBars = 100;

}  // namespace tickvane::chart
