/*
 * Turns mouse and key input on a chart surface into selecting, dragging and editing one drawing.
 * The tracker is the selection: a hit test against the surface's placed drawings creates it, and
 * later events reach the drawing through it. A left press selects or starts a drag, moves feed the
 * drag and the release stores the result, while a right release opens a menu for the drawing or
 * the chart. The surface can go away before the tracker, so the tracker is checked for being alive
 * before the surface is used. Handlers return true when they took the event, and derived tools act
 * on a false.
 */
#include "chart/core/view/tools/selection_tool.h"

#include <QMenu>

#include "chart/core/view/tools/tool_cursors.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

// A tool destroyed with a drawing selected would otherwise leave its cursor and the painted frame
// on the surface.
SelectionTool::~SelectionTool() {
    EndSelection();
}

const drawings::Attribute* SelectionTool::SelectedDrawing() const {
    return Tracking() ? tracker_->Drawing() : nullptr;
}

void SelectionTool::EndSelection() {
    // Surface() follows a plain pointer, so it is used only while the tracker is alive. A tracker
    // whose surface is gone is just discarded, and without a selection the call does nothing.
    if (tracker_ && tracker_->Alive()) {
        tracker_->Surface().SurfaceWidget().unsetCursor();
        tracker_->Surface().UpdateOverlay();
    }
    tracker_.reset();
}

bool SelectionTool::SelectAt(ChartSurface& surface, QPoint point) {
    const std::span<const PlacedDrawing> placed = surface.PlacedDrawings();
    const auto hit = HitDrawing(placed, point.x(), point.y());
    // Placements come from the last paint, so the index of a hit may name no drawing by now. Such
    // a hit selects nothing.
    if (!hit || surface.DrawingAt(placed[*hit].index) == nullptr) return false;
    tracker_ = std::make_unique<DrawingTracker>(surface, placed[*hit].index);
    surface.SurfaceWidget().setCursor(tracker_->CursorAt(point));
    surface.UpdateOverlay();
    return true;
}

std::optional<IndId> SelectionTool::DrawablePaneAt(const ChartSurface& surface, QPoint point) {
    const auto pane = surface.PaneAt(point);
    if (!pane || !surface.TakesDrawings(*pane)) return std::nullopt;
    return pane;
}

drawings::AttributePoint SelectionTool::PointAt(const ChartSurface& surface, IndId pane, QPoint point) {
    return surface.PointAt(pane, point);
}

bool SelectionTool::AddDrawing(ChartSurface& surface, drawings::Attribute drawing, IndId pane) {
    drawings::TickerAttributes* set = surface.Drawings();
    if (set == nullptr) return false;
    // The anchor is worked out from the drawing's first point, so it has to be set before the next
    // line moves the drawing away.
    SetAnchor(drawing, surface.AnchorAtPoint(pane, drawing.Point(0)));
    set->AddAttribute(std::move(drawing));
    return surface.StoreDrawings();
}

bool SelectionTool::MousePressed(ChartSurface& surface, QPoint point, ToolButton button) {
    if (button == ToolButton::Right) {
        // A right press while dragging cancels the drag, as Escape does.
        if (!Dragging()) return false;
        tracker_->CancelDrag();
        EndSelection();
        return true;
    }
    pressedAt_.reset();
    // A press on the selected drawing drags it at once. Off it, or on another surface, the old
    // selection ends and the point is tested anew, so a press on an empty place only deselects.
    if (Tracking() && tracker_->IsOn(surface) && tracker_->BeginDrag(point)) return true;
    EndSelection();
    if (!SelectAt(surface, point)) return false;
    // The drag of a newly selected drawing waits for the first move. If it began here, a release
    // without movement would go to FinishDrag and end the selection, and a plain click could not
    // select.
    pressedAt_ = point;
    return true;
}

bool SelectionTool::MouseMoved(ChartSurface& surface, QPoint point) {
    if (Dragging()) {
        tracker_->DragTo(point);
        return true;
    }
    // The press that selected the drawing is still held: the drag starts where it went down.
    if (pressedAt_ && Tracking() && tracker_->IsOn(surface) && tracker_->BeginDrag(*pressedAt_)) {
        pressedAt_.reset();
        // The drag began at the press, so the way to the first move counts too: pressed at x 10
        // and first moved to x 14, it covers those 4 pixels.
        tracker_->DragTo(point);
        return true;
    }
    if (Tracking() && tracker_->IsOn(surface)) {
        surface.SurfaceWidget().setCursor(tracker_->CursorAt(point));
        return true;
    }
    // A derived tool chooses its own cursor after a false from here, so the plain one is set only
    // for the selection tool itself.
    if (Kind() == ToolKind::Selection) ShowPlainCursor(surface, point);
    return false;
}

void SelectionTool::ShowPlainCursor(ChartSurface& surface, QPoint point) {
    switch (surface.ScaleZoneAt(point)) {
        case ScaleZone::DateStrip:
            surface.SurfaceWidget().setCursor(DateScaleCursor());
            return;
        case ScaleZone::SwitchLeft:
        case ScaleZone::SwitchRight:
            surface.SurfaceWidget().setCursor(ScaleSwitchCursor(surface.ScaleZoneAt(point) == ScaleZone::SwitchLeft));
            return;
        case ScaleZone::None:
            surface.SurfaceWidget().unsetCursor();
            return;
    }
}

bool SelectionTool::MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) {
    if (button == ToolButton::Left) {
        pressedAt_.reset();
        // A click that only selected ends here: the drawing stays selected and the release counts
        // as not taken.
        if (!Dragging()) return false;
        FinishDrag(surface, point);
        return true;
    }
    // The right button selects afresh, so the menu's commands act on the drawing under the pointer
    // and not on one selected earlier.
    EndSelection();
    if (SelectAt(surface, point)) {
        ShowDrawingMenu(surface, point);
        return true;
    }
    if (surface.OnScales(point) || context_.commands == nullptr) return false;
    context_.commands->ShowChartMenu(surface, point);
    return true;
}

// EndDrag returns false when the drawing did not move, so a click on a selected drawing deselects
// it. After a real move the selection stays and the new points are stored.
void SelectionTool::FinishDrag(ChartSurface& surface, QPoint point) {
    if (tracker_->EndDrag(point))
        (void)surface.StoreDrawings();
    else
        EndSelection();
}

bool SelectionTool::KeyPressed(ChartSurface& surface, int key, QStringView) {
    if (Dragging()) {
        // Every key but Escape is ignored until the button comes up.
        if (key == Qt::Key_Escape) {
            tracker_->CancelDrag();
            EndSelection();
        }
        return true;
    }
    // These keys are taken even with nothing selected, and the selection ends before the panel
    // gets the key.
    if (IsPanelKey(key)) {
        EndSelection();
        PassKeyToPanel(key);
        return true;
    }
    if (!Tracking()) return false;
    switch (key) {
        case Qt::Key_Delete:
            if (!surface.DeleteKeyDeletes()) return false;
            DeleteSelected(surface);
            return true;
        case Qt::Key_Escape:
            EndSelection();
            return true;
        default:
            return false;
    }
}

bool SelectionTool::IsPanelKey(int key) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

void SelectionTool::PassKeyToPanel(int key) const {
    if (context_.commands != nullptr) context_.commands->PassKeyToPanel(key);
}

void SelectionTool::PaintOver(ChartSurface& surface, QPainter& painter) {
    if (Tracking() && tracker_->IsOn(surface)) tracker_->Paint(painter);
}

// The tracker knows its drawing by index, and after a change that index may belong to another
// drawing or to none. A selection on another living surface is kept.
void SelectionTool::SurfaceChanged(ChartSurface& surface) {
    if (tracker_ && (!tracker_->Alive() || tracker_->IsOn(surface))) EndSelection();
}

void SelectionTool::ShowDrawingMenu(ChartSurface& surface, QPoint point) {
    const drawings::Attribute* drawing = tracker_->Drawing();
    const drawings::TickerAttributes* set = surface.Drawings();
    // A news marker can be selected but gets no menu.
    if (drawing == nullptr || set == nullptr || drawing->Kind() == drawings::AttributeKind::News) return;
    QWidget& widget = surface.SurfaceWidget();
    QMenu menu(&widget);
    menu.addAction(QStringLiteral("&Delete"), [this, &surface] { DeleteSelected(surface); });
    menu.addAction(QStringLiteral("Delete &all items in Ticker ") + shared::ToQString(set->Symbol()),
                   [this, &surface] { DeleteAll(surface); });
    // Read before the menu opens. The commands fetch the drawing again when they run and do not
    // keep this pointer.
    const bool line = drawing->IsTrendLine();
    if (line) menu.addAction(QStringLiteral("&Extend"), [this, &surface] { ExtendSelected(surface); });
    if (context_.commands != nullptr) {
        menu.addSeparator();
        menu.addAction(line ? QStringLiteral("Individual &Properties...") : QStringLiteral("&Properties..."),
                       [this, &surface] { EditSelected(surface); });
        if (line)
            menu.addAction(QStringLiteral("&Global Preferences..."), [this] {
                if (Tracking()) context_.commands->EditTrendLinePreferences(tracker_->Surface().SurfaceWidget());
            });
    }
    menu.exec(widget.mapToGlobal(point));
}

// The menu's commands run after the menu closed: each first checks that the selection, and with it the surface,
// is still there.
void SelectionTool::DeleteSelected(ChartSurface& surface) {
    const drawings::Attribute* drawing = SelectedDrawing();
    drawings::TickerAttributes* set = drawing ? surface.Drawings() : nullptr;
    if (set == nullptr) return;
    // Ends first because the tracker's index could name another drawing, or none, once this one is
    // deleted.
    EndSelection();
    set->DelAttribute(drawing);
    (void)surface.StoreDrawings();
}

void SelectionTool::DeleteAll(ChartSurface& surface) {
    drawings::TickerAttributes* set = Tracking() ? surface.Drawings() : nullptr;
    if (set == nullptr) return;
    EndSelection();
    // News markers go too: the command says every item of the ticker.
    for (const drawings::Attribute* one : set->All()) set->DelAttribute(one);
    (void)surface.StoreDrawings();
}

void SelectionTool::ExtendSelected(ChartSurface& surface) {
    drawings::Attribute* line = Tracking() ? tracker_->Drawing() : nullptr;
    if (line == nullptr || !line->IsTrendLine() || !surface.ExtendTrendLine(*line)) return;
    (void)surface.StoreDrawings();
}

void SelectionTool::EditSelected(ChartSurface& surface) {
    drawings::Attribute* drawing = Tracking() ? tracker_->Drawing() : nullptr;
    if (drawing == nullptr || context_.commands == nullptr) return;
    // The drawing is edited in place, and only a true from the command leads to storing it.
    if (context_.commands->EditDrawing(surface, *drawing)) (void)surface.StoreDrawings();
}

}  // namespace tickvane::chart
