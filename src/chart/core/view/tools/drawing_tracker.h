#pragma once

#include <QPainter>
#include <QPointer>
#include <memory>
#include <optional>

#include "chart/core/model/drawing_drag.h"
#include "chart/core/view/chart_view.h"
#include "chart/core/view/tools/chart_tracker.h"

// The selection frame of one drawing on a chart surface, and the drag of it. It knows the drawing by its place in
// the surface's drawings and takes the drawing's geometry from the surface's last paint.
namespace tickvane::chart {

class DrawingTracker {
public:
    // `surface` may go away before the tracker; the tracker then holds nothing (Alive is false).
    DrawingTracker(ChartSurface& surface, std::size_t index, int handleSize = kDefaultHandleSize);

    [[nodiscard]] bool Alive() const { return !widget_.isNull(); }
    [[nodiscard]] bool IsOn(const ChartSurface& surface) const { return Alive() && surface_ == &surface; }
    [[nodiscard]] ChartSurface& Surface() const { return *surface_; }
    [[nodiscard]] std::size_t Index() const { return index_; }
    // Nothing once the last paint did not show the drawing.
    [[nodiscard]] std::optional<PlacedDrawing> Placement() const;
    [[nodiscard]] drawings::Attribute* Drawing() const;

    [[nodiscard]] Grip GripAt(QPoint point) const;
    [[nodiscard]] Qt::CursorShape CursorAt(QPoint point) const;

    [[nodiscard]] bool Dragging() const { return drag_.has_value(); }
    // Starts a drag when the point holds the drawing; the mouse then stays within the drawing's pane.
    bool BeginDrag(QPoint point);
    void DragTo(QPoint point);
    // True when the drawing moved: its points are then set from where the drag left them, not yet stored.
    bool EndDrag(QPoint point);
    // The drawing stays where it was.
    void CancelDrag();

    void Paint(QPainter& painter) const;

private:
    struct Drag {
        Grip grip = Grip::None;
        PlacedDrawing from;
        PixelPoint start;
        DraggedPoints now;
        Rect limit;
    };

    // The rectangle tracker of a mark, its rectangle on the mark's box; null for a line or a drawing not shown.
    [[nodiscard]] CChartTracker* MarkFrame() const;
    void Commit(const Drag& drag) const;
    void PaintHandles(QPainter& painter, const PlacedDrawing& placed, const QColor& color) const;
    // A trend line's dragged line.
    static void PaintDragFrame(QPainter& painter, const Drag& drag, const QColor& color);

    ChartSurface* surface_;
    QPointer<QWidget> widget_;
    std::size_t index_;
    int handleSize_;
    std::optional<Drag> drag_;
    mutable std::unique_ptr<CChartTracker> markFrame_;
};

}  // namespace tickvane::chart
