/*
 * Extends the selection tool, which sees moves first and keeps releases that end a drag, use
 * another button or miss a drawable pane; what remains becomes a new arrow.
 */
#include "chart/core/view/tools/arrow_tool.h"

#include "chart/core/view/tools/tool_cursors.h"

namespace tickvane::chart {

bool ArrowTool::MouseMoved(ChartSurface& surface, QPoint point) {
    // The base class goes first so that a cursor it has set is not replaced by the arrow cursor.
    if (SelectionTool::MouseMoved(surface, point)) return true;
    if (DrawablePaneAt(surface, point))
        surface.SurfaceWidget().setCursor(ArrowToolCursor(direction_));
    else
        ShowPlainCursor(surface, point);
    return true;
}

bool ArrowTool::MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) {
    const auto pane = DrawablePaneAt(surface, point);
    if (button != ToolButton::Left || Dragging() || !pane) return SelectionTool::MouseReleased(surface, point, button);
    EndSelection();
    (void)AddDrawing(surface,
                     drawings::Attribute::Arrow(PointAt(surface, *pane, point), direction_, surface.RealtimeDrawings()),
                     *pane);
    return true;
}

}  // namespace tickvane::chart
