#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QWidget>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/drawing_edit.h"
#include "chart/core/model/drawing_placement.h"
#include "chart/core/model/price_series.h"
#include "drawings/ticker_attributes.h"
#include "marketdb/calendar/days.h"

// What the main window asks of any chart view, historical or realtime, and what drawing tools and printing ask of
// a chart's surface.
namespace tickvane::chart {

using marketdb::BusinessDay;

class ChartView {
public:
    virtual ~ChartView() = default;

    [[nodiscard]] virtual ChartType Kind() const = 0;
    [[nodiscard]] virtual QWidget& Widget() = 0;
    // The shown ticker's symbol; empty without a ticker.
    [[nodiscard]] virtual std::string Symbol() const = 0;
    [[nodiscard]] virtual bool HasData() const = 0;
    [[nodiscard]] virtual bool IsWeekly() const = 0;
    [[nodiscard]] virtual BusinessDay CursorDate() const = 0;
    // Another ticker in this view, in the program's period; false when there is none of that symbol.
    [[nodiscard]] virtual bool ShowTicker(std::string_view symbol, ChartPeriod period) = 0;
    // Reads the ticker again, in the program's period.
    [[nodiscard]] virtual bool Reload(ChartPeriod period) = 0;
    // Cursor and right edge to the bar on or after the day; false when it lies after the data.
    virtual bool GoToDate(BusinessDay day) = 0;
    // The right edge to the last bar.
    virtual void ShowLastBar() = 0;
    virtual void StepCursor(int direction) = 0;
    [[nodiscard]] virtual std::vector<IndId> ShownIndicators() const = 0;
    // Drops panes of indicators no longer charted, then lays out and repaints.
    virtual void RefreshLayout() = 0;
    virtual void Redraw() = 0;

    // Commands that every kind of chart answers.
    // False, with nothing changed, when the chart has no ticker, already shows `period` or cannot show it.
    [[nodiscard]] virtual bool SetPeriod(ChartPeriod period) = 0;
    virtual void ToggleZoom() = 0;
    virtual void CopyToClipboard() = 0;
};

struct SurfaceLook {
    QColor background;
    QColor text;  // the scales and texts, which selections are framed in
    QFont font;
};

// The parts of a chart's scales that take clicks of their own.
enum class ScaleZone {
    None,
    DateStrip,    // moves the cursor bar
    SwitchLeft,   // the left scale, which brings the main ticker's panes up
    SwitchRight,  // the right scale, which brings the overlay's panes up
};

// The chart's geometry for drawing tools.
class ChartSurface {
public:
    virtual ~ChartSurface() = default;

    // The indicator id of the pane of its own under the point (-1 the price pane); nothing over none.
    [[nodiscard]] virtual std::optional<IndId> PaneAt(QPoint point) const = 0;
    [[nodiscard]] virtual BusinessDay DayAt(IndId pane, int x) const = 0;
    [[nodiscard]] virtual double ValueAt(IndId pane, int y) const = 0;
    [[nodiscard]] virtual std::optional<int> XOf(IndId pane, BusinessDay day) const = 0;
    [[nodiscard]] virtual int YOf(IndId pane, double value) const = 0;

    // Drawings. Tools keep positions into PlacedDrawings and Drawings, both in the store's order.
    [[nodiscard]] virtual QWidget& SurfaceWidget() = 0;
    // Where the last screen paint put the shown ticker's drawings.
    [[nodiscard]] virtual std::span<const PlacedDrawing> PlacedDrawings() const = 0;
    // The shown ticker's drawings; null without a ticker.
    [[nodiscard]] virtual drawings::TickerAttributes* Drawings() = 0;
    // The drawing at a position of Drawings; null past the end.
    [[nodiscard]] drawings::Attribute* DrawingAt(std::size_t index);
    // Writes the drawings after a change and paints them anew. False, after telling the user, when they could not
    // be written.
    virtual bool StoreDrawings() = 0;
    // Whether the pane takes drawings: the point-and-figure pane does not.
    [[nodiscard]] virtual bool TakesDrawings(IndId pane) const = 0;
    // What a drawing in the pane stores besides its points, taken on `day`.
    [[nodiscard]] virtual DrawingAnchor AnchorAt(IndId pane, BusinessDay day) const = 0;
    // The part of the pane that a drawing stays in while the mouse draws or drags it.
    [[nodiscard]] virtual Rect DrawingLimit(IndId pane) const = 0;
    // The right part of the pane's title line, and the date and value that it shows for a point.
    [[nodiscard]] virtual Rect ReadoutRect(IndId pane) const = 0;
    [[nodiscard]] virtual std::pair<std::string, std::string> ReadoutAt(IndId pane, QPoint point) const = 0;
    // The colours and the font that the chart paints its drawings with.
    [[nodiscard]] virtual SurfaceLook Look() const = 0;
    // After a drawing's dates were typed: onto the ticker's trading days and data, normalized, reference taken anew.
    virtual void SettleEdited(drawings::Attribute& drawing) const = 0;
    // Refits a trend line from its start to the newest shown bar, within its pane's range. False when no pane shows
    // the line's indicator.
    virtual bool ExtendTrendLine(drawings::Attribute& line) const = 0;
    // Whether the point lies on the date strip or on a price scale, which take clicks of their own.
    [[nodiscard]] virtual bool OnScales(QPoint point) const = 0;
    // Which scale's click the point would make; None elsewhere.
    [[nodiscard]] virtual ScaleZone ScaleZoneAt(QPoint point) const = 0;
    // Paints again what tools draw over the chart.
    virtual void UpdateOverlay() = 0;

    // Whether the drawings are realtime ones, placed by day and time of day.
    [[nodiscard]] virtual bool RealtimeDrawings() const { return false; }
    // Where a point of a drawing in the pane falls: the day of the bar under x (with its time of day on a realtime
    // chart) and the value at y.
    [[nodiscard]] virtual drawings::AttributePoint PointAt(IndId pane, QPoint point) const {
        return {.day = DayAt(pane, point.x()), .time = 0, .price = static_cast<float>(ValueAt(pane, point.y()))};
    }
    // What a drawing in the pane stores besides its points, taken at its first point.
    [[nodiscard]] virtual DrawingAnchor AnchorAtPoint(IndId pane, const drawings::AttributePoint& point) const {
        return AnchorAt(pane, point.day);
    }
    // Whether the Delete key deletes the selected drawing.
    [[nodiscard]] virtual bool DeleteKeyDeletes() const { return true; }
};

inline drawings::Attribute* ChartSurface::DrawingAt(std::size_t index) {
    drawings::TickerAttributes* set = Drawings();
    if (set == nullptr) return nullptr;
    const std::vector<drawings::Attribute*> all = set->All();
    return index < all.size() ? all[index] : nullptr;
}

}  // namespace tickvane::chart
