/*
 * Draws trend lines by pressing, dragging and releasing in a pane, and shows the date and value
 * under the pointer in the pane's readout. One target serves both: hovering keeps its surface,
 * pane and end point current for the readout, and a left press restarts it with a start point and
 * a limit and sets its drawing flag. The release turns the two pixel points into a line, which is
 * normalized, given its auto-extend setting and stored. Right clicks and moves over a surface with
 * a selection go to the selection tool.
 */
#include "chart/core/view/tools/trend_line_tool.h"

#include "chart/core/view/tools/tool_cursors.h"
#include "drawings/trend_line_fit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

QPoint Clamped(QPoint point, const Rect& limit) {
    const PixelPoint inside = ClampInto({point.x(), point.y()}, limit);
    return {inside.x, inside.y};
}

}  // namespace

TrendLineTool::~TrendLineTool() {
    DropTarget();
}

// Gives the cursor back and repaints so that the readout disappears. The surface is touched only
// while its widget still exists.
void TrendLineTool::DropTarget() {
    if (target_ && !target_->widget.isNull()) {
        target_->surface->SurfaceWidget().unsetCursor();
        target_->surface->UpdateOverlay();
    }
    target_.reset();
}

bool TrendLineTool::MousePressed(ChartSurface& surface, QPoint point, ToolButton button) {
    if (button == ToolButton::Right) {
        if (!Drawing()) return SelectionTool::MousePressed(surface, point, button);
        // Only the line is given up. The target stays, so the readout goes on following the
        // pointer.
        target_->drawing = false;
        surface.UpdateOverlay();
        return true;
    }
    const auto pane = DrawablePaneAt(surface, point);
    if (!pane) return false;
    // A left press does not look for a drawing under the pointer: it ends the selection and starts
    // a line, even on top of another drawing.
    EndSelection();
    const Rect limit = surface.DrawingLimit(*pane);
    const QPoint start = Clamped(point, limit);
    target_ = Target{.surface = &surface,
                     .widget = &surface.SurfaceWidget(),
                     .pane = *pane,
                     .limit = limit,
                     .start = start,
                     .end = start,
                     .drawing = true};
    surface.SurfaceWidget().setCursor(PencilCursor());
    surface.UpdateOverlay();
    return true;
}

bool TrendLineTool::MouseMoved(ChartSurface& surface, QPoint point) {
    if (Drawing() && TargetIsOn(surface)) {
        // The end is held within the limit taken at the press, so the line cannot leave the pane
        // it started in.
        target_->end = Clamped(point, target_->limit);
        surface.UpdateOverlay();
        return true;
    }
    // With a drawing selected on this surface the selection tool takes the move, and the readout
    // is not updated.
    if (SelectionTool::MouseMoved(surface, point)) return true;
    Hover(surface, point);
    return true;
}

void TrendLineTool::Hover(ChartSurface& surface, QPoint point) {
    const auto pane = DrawablePaneAt(surface, point);
    if (!pane) {
        if (TargetIsOn(surface)) DropTarget();
        ShowPlainCursor(surface, point);
        return;
    }
    if (!TargetIsOn(surface) || target_->pane != *pane) {
        // Dropping the old target first repaints its surface, or the old readout would stay there.
        DropTarget();
        target_ = Target{.surface = &surface, .widget = &surface.SurfaceWidget(), .pane = *pane};
    }
    // The end is not clamped here: the limit is set only by a press, and a hovering target has
    // none.
    target_->end = point;
    surface.SurfaceWidget().setCursor(PencilCursor());
    surface.UpdateOverlay();
}

bool TrendLineTool::MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) {
    if (button != ToolButton::Left || !Drawing() || !TargetIsOn(surface))
        return SelectionTool::MouseReleased(surface, point, button);
    target_->end = Clamped(point, target_->limit);
    // Cleared before the line is stored, so a repaint from then on does not show the pulled line
    // as well.
    target_->drawing = false;
    // A click without a drag draws nothing.
    if (target_->end != target_->start) AddLine(surface);
    surface.UpdateOverlay();
    // The pointer may have been released outside the pane, so the target is moved or dropped to
    // match where it is now.
    Hover(surface, point);
    return true;
}

void TrendLineTool::AddLine(ChartSurface& surface) {
    const IndId pane = target_->pane;
    drawings::Attribute line = drawings::Attribute::Line(
        PointAt(surface, pane, target_->start), PointAt(surface, pane, target_->end), surface.RealtimeDrawings());
    // Normalizing comes before AddDrawing, which takes the anchor from the line's first point as
    // it then stands.
    if (line.IsRealtime())
        drawings::NormalizeRTTrendLine(line);
    else
        drawings::NormalizeTrendLine(line);
    const ChartSettings& settings = Context().settings;
    line.SetAutoExtend(pane == kPricePaneId ? settings.priceAutoExtend : settings.indAutoExtend);
    (void)AddDrawing(surface, std::move(line), pane);
}

bool TrendLineTool::KeyPressed(ChartSurface& surface, int key, QStringView text) {
    if (!Drawing()) {
        // The panel's keys leave a selection as it is, and Delete deletes nothing here.
        if (IsPanelKey(key) && !Dragging()) {
            PassKeyToPanel(key);
            return true;
        }
        // Delete is reported as not taken, while other keys, such as Escape for a selection, go to
        // the selection tool.
        return key != Qt::Key_Delete && SelectionTool::KeyPressed(surface, key, text);
    }
    // Keys are swallowed while the line is drawn; Escape drops it.
    if (key == Qt::Key_Escape) {
        target_->drawing = false;
        surface.UpdateOverlay();
    }
    return true;
}

void TrendLineTool::PaintOver(ChartSurface& surface, QPainter& painter) {
    SelectionTool::PaintOver(surface, painter);
    if (!TargetIsOn(surface)) return;
    if (target_->drawing) {
        painter.save();
        painter.setPen(QPen(surface.Look().text, 0));
        painter.drawLine(target_->start, target_->end);
        painter.restore();
    }
    // The readout is painted while hovering too, not only while a line is drawn.
    PaintReadout(surface, painter);
}

void TrendLineTool::PaintReadout(ChartSurface& surface, QPainter& painter) const {
    const Rect area = surface.ReadoutRect(target_->pane);
    if (area.IsEmpty()) return;
    const auto [date, value] = surface.ReadoutAt(target_->pane, target_->end);
    const SurfaceLook look = surface.Look();
    const QString dateText = shared::ToQString(date);
    const QString valueText = shared::ToQString(value);
    // The date and the value keep two blanks between them; a narrow title line gives way to the left.
    const QFontMetrics metrics(look.font);
    const int needed = metrics.horizontalAdvance(dateText + QStringLiteral("  ") + valueText);
    const int width = std::max(area.Width(), needed);
    // The right edge stays fixed and extra width grows to the left: with the right edge at 400, an
    // area 100 wide and 130 needed, the box starts at 270.
    const QRect rect(area.right - width, area.top, width, area.Height());
    painter.save();
    painter.fillRect(rect, look.background);
    painter.setFont(look.font);
    painter.setPen(look.text);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, dateText);
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, valueText);
    painter.restore();
}

void TrendLineTool::SurfaceChanged(ChartSurface& surface) {
    SelectionTool::SurfaceChanged(surface);
    // A line being drawn is lost as well, since its pixel points and limit belong to the earlier
    // layout. The next move over a pane sets up a new target.
    if (target_ && (target_->widget.isNull() || target_->surface == &surface)) target_.reset();
}

}  // namespace tickvane::chart
