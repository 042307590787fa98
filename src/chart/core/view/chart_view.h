#pragma once

#include <QPainter>
#include <QRect>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/price_series.h"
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
    [[nodiscard]] virtual std::vector<int> ShownIndicators() const = 0;
    // Drops panes of indicators no longer charted, then lays out and repaints.
    virtual void RefreshLayout() = 0;
    virtual void Redraw() = 0;

    // Commands that every kind of chart answers.
    virtual void SetPeriod(ChartPeriod period) = 0;
    virtual void ToggleLogScale() = 0;
    virtual void ToggleZoom() = 0;
    virtual void CopyToClipboard() = 0;
};

// The chart's geometry for drawing tools.
class ChartSurface {
public:
    virtual ~ChartSurface() = default;

    // The indicator id of the pane of its own under the point (-1 the price pane); nothing over none.
    [[nodiscard]] virtual std::optional<int> PaneAt(QPoint point) const = 0;
    [[nodiscard]] virtual BusinessDay DayAt(int pane, int x) const = 0;
    [[nodiscard]] virtual double ValueAt(int pane, int y) const = 0;
    [[nodiscard]] virtual std::optional<int> XOf(int pane, BusinessDay day) const = 0;
    [[nodiscard]] virtual int YOf(int pane, double value) const = 0;
};

// A chart that can paint itself onto a page.
class Printable {
public:
    virtual ~Printable() = default;
    virtual void PrintPage(QPainter& painter, const QRect& page) = 0;
};

}  // namespace tickvane::chart
