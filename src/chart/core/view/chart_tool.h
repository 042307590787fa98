#pragma once

#include <QKeyEvent>
#include <QPainter>
#include <QPoint>
#include <QStringView>

#include "chart/core/view/chart_view.h"

// The drawing tool that the user has chosen in the main window. A chart view offers it the mouse and the keys
// before it handles them itself; the tool works on the chart through its surface.
namespace tickvane::chart {

enum class ToolButton { Left, Right };

class ChartTool {
public:
    virtual ~ChartTool() = default;

    // Each returns whether the tool took the event; a view handles what the tool leaves.
    virtual bool MousePressed(ChartSurface& surface, QPoint point, ToolButton button) = 0;
    virtual bool MouseMoved(ChartSurface& surface, QPoint point) = 0;
    virtual bool MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) = 0;
    // `text` is what the key types, empty for keys that type nothing.
    virtual bool KeyPressed(ChartSurface& surface, int key, QStringView text) = 0;

    // While true, letters reach the tool before the window's shortcuts see them.
    [[nodiscard]] virtual bool HoldsKeys() const { return false; }
    // Paints the tool's own marks (a selection, a line being drawn, a text being typed) over the chart.
    virtual void PaintOver(ChartSurface& surface, QPainter& painter) {
        (void)surface;
        (void)painter;
    }
    // The surface was laid out anew, took other data or goes away: the tool lets go of what it held there.
    virtual void SurfaceChanged(ChartSurface& surface) { (void)surface; }
};

// Whether the tool takes the key of a shortcut override: while it types or holds a drawing, every key but help
// reaches the chart instead of starting a command. The event is accepted then.
[[nodiscard]] inline bool ToolTakesShortcut(const ChartTool* tool, QEvent& event) {
    if (event.type() != QEvent::ShortcutOverride || tool == nullptr || !tool->HoldsKeys()) return false;
    if (static_cast<QKeyEvent&>(event).key() == Qt::Key_F1) return false;
    event.accept();
    return true;
}

}  // namespace tickvane::chart
