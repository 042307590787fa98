/*
 * Lets one selected drawing be dragged, either as a line with three handles or as a mark inside a
 * tracker frame. The drawing is known by its index, and its pixels are looked up afresh among the
 * surface's placed drawings. BeginDrag records the starting pixels, DragTo changes only a preview
 * on the overlay, and EndDrag writes the result into the drawing through Commit. CancelDrag drops
 * the preview and leaves the drawing alone.
 */
#include "chart/core/view/tools/drawing_tracker.h"

#include "chart/core/render/qt_geometry.h"
#include "drawings/trend_line_fit.h"

namespace tickvane::chart {
DrawingTracker::DrawingTracker(ChartSurface& surface, std::size_t index, int handleSize)
    : surface_(&surface), widget_(&surface.SurfaceWidget()), index_(index), handleSize_(handleSize) {}

// A result implies Alive(), so callers that hold one may use surface_ directly.
std::optional<PlacedDrawing> DrawingTracker::Placement() const {
    if (!Alive()) return std::nullopt;
    for (const PlacedDrawing& placed : surface_->PlacedDrawings())
        if (placed.index == index_) return placed;
    return std::nullopt;
}

drawings::Attribute* DrawingTracker::Drawing() const {
    return Alive() ? surface_->DrawingAt(index_) : nullptr;
}

// The frame is made on first use and then kept. Each call fits it to the latest box, except during
// a drag, when SetFromDrawing leaves the dragged rectangle as it is. Lines get null, which is how
// callers tell the two cases apart.
CChartTracker* DrawingTracker::MarkFrame() const {
    const auto placed = Placement();
    if (!placed || placed->IsLine()) return nullptr;
    if (!markFrame_) markFrame_ = MakeMarkTracker(placed->kind, placed->box);
    markFrame_->SetFromDrawing(placed->box);
    return markFrame_.get();
}

Grip DrawingTracker::GripAt(QPoint point) const {
    const auto placed = Placement();
    return placed ? chart::GripAt(*placed, point.x(), point.y(), handleSize_) : Grip::None;
}

Qt::CursorShape DrawingTracker::CursorAt(QPoint point) const {
    if (const CChartTracker* frame = MarkFrame())
        return frame->CursorAt(point).value_or(QCursor(Qt::ArrowCursor)).shape();
    const auto placed = Placement();
    switch (GripAt(point)) {
        case Grip::None:
            return Qt::ArrowCursor;
        case Grip::Whole:
            return Qt::SizeAllCursor;
        case Grip::FirstEnd:
        case Grip::SecondEnd: {
            // The handle of the upper end points up-left, as the frame's corner handles do.
            const bool rising = placed->first.y > placed->second.y;
            return rising ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
        }
    }
    return Qt::ArrowCursor;
}

bool DrawingTracker::BeginDrag(QPoint point) {
    const auto placed = Placement();
    const Grip grip = GripAt(point);
    if (!placed || grip == Grip::None) return false;
    const Rect limit = surface_->DrawingLimit(placed->pane);
    // Track comes before drag_ is set, so a frame that refuses the press leaves no half-started
    // drag behind.
    if (CChartTracker* frame = MarkFrame(); frame && !frame->Track({point.x(), point.y()}, true, limit)) return false;
    drag_ = Drag{.grip = grip,
                 .from = *placed,
                 .start = {point.x(), point.y()},
                 .now = {placed->first, placed->second},
                 .limit = limit};
    return true;
}

void DrawingTracker::DragTo(QPoint point) {
    if (!drag_) return;
    if (markFrame_ && markFrame_->Dragging()) {
        markFrame_->DragTo({point.x(), point.y()});
        // The frame's shift moves both points alike: if its left edge went from 100 to 130, dx is
        // 30 and each point moves 30 to the right. Measuring from the start of the drag keeps
        // steps from adding up.
        const int dx = markFrame_->GetRect().left - drag_->from.box.left;
        const int dy = markFrame_->GetRect().top - drag_->from.box.top;
        drag_->now = {{drag_->from.first.x + dx, drag_->from.first.y + dy},
                      {drag_->from.second.x + dx, drag_->from.second.y + dy}};
        surface_->UpdateOverlay();
        return;
    }
    drag_->now = chart::Drag(drag_->from, drag_->grip, drag_->start, {point.x(), point.y()}, drag_->limit);
    surface_->UpdateOverlay();
}

// Applies the last position, then clears the drag before committing. A drag that ends on its
// starting pixels returns false and leaves the drawing untouched, so a plain click does not snap
// its points to bars.
bool DrawingTracker::EndDrag(QPoint point) {
    if (!drag_) return false;
    DragTo(point);
    const Drag drag = *drag_;
    drag_.reset();
    if (markFrame_) markFrame_->CancelDrag();  // the frame takes the drawing's new box at the next paint
    const bool moved = drag.now != DraggedPoints{drag.from.first, drag.from.second};
    if (moved && Alive()) Commit(drag);
    return moved;
}

void DrawingTracker::CancelDrag() {
    if (!drag_) return;
    drag_.reset();
    if (markFrame_) markFrame_->CancelDrag();
    if (Alive()) surface_->UpdateOverlay();
}

// Turns the preview pixels back into days, times and values, always in the pane where the drag
// began. Normalising waits until all points are set, since it works on the whole line. Nothing is
// stored here.
void DrawingTracker::Commit(const Drag& drag) const {
    drawings::Attribute* drawing = Drawing();
    if (drawing == nullptr) return;
    const IndId pane = drag.from.pane;
    const std::array<PixelPoint, 2> points{drag.now.first, drag.now.second};
    // The array holds two pixels, so a drawing may have at most two points; one with a single
    // point uses only the first.
    for (int i = 0; i < drawing->NumPoints(); ++i) {
        const PixelPoint at = points[static_cast<std::size_t>(i)];
        drawing->SetPoint(i, surface_->PointAt(pane, QPoint(at.x, at.y)));
    }
    if (drawing->IsTrendLine() && drawing->IsRealtime())
        drawings::NormalizeRTTrendLine(*drawing);
    else if (drawing->IsTrendLine())
        drawings::NormalizeTrendLine(*drawing);
}

void DrawingTracker::Paint(QPainter& painter) const {
    const auto placed = Placement();
    if (!placed) return;
    const QColor color = surface_->Look().text;
    if (const CChartTracker* frame = MarkFrame()) {
        frame->DrawSelection(painter, color);
        return;
    }
    painter.save();
    if (drag_)
        PaintDragFrame(painter, *drag_, color);
    else
        PaintHandles(painter, *placed, color);
    painter.restore();
}

void DrawingTracker::PaintHandles(QPainter& painter, const PlacedDrawing& placed, const QColor& color) const {
    // Whole-number division drops the half: ends at 10 and 15 put the middle handle at 12.
    const PixelPoint middle{(placed.first.x + placed.second.x) / 2, (placed.first.y + placed.second.y) / 2};
    for (const PixelPoint centre : {placed.first, placed.second, middle})
        painter.fillRect(ToQRect(HandleSquare(centre, handleSize_)), color);
}

void DrawingTracker::PaintDragFrame(QPainter& painter, const Drag& drag, const QColor& color) {
    // A pen of width 0 is cosmetic in Qt and stays one pixel wide at any painter scale.
    painter.setPen(QPen(color, 0, Qt::DotLine));
    painter.drawLine(drag.now.first.x, drag.now.first.y, drag.now.second.x, drag.now.second.y);
}

}  // namespace tickvane::chart
