#pragma once

#include <QColor>
#include <QCursor>
#include <QPainter>
#include <memory>

#include "chart/core/model/rect_tracker.h"
#include "drawings/attribute.h"

// The rectangle trackers of the drawings that are marks: a text, an arrow, a news marker. They take their rectangle
// from the drawing's box as last painted and do not limit its size.
namespace tickvane::chart {

class CChartTracker : public CQORTracker {
public:
    CChartTracker(Rect box, unsigned style) : CQORTracker(box, style) {}

    // Between drags the rectangle follows the drawing's box.
    void SetFromDrawing(const Rect& box) {
        if (!Dragging()) SetRect(box);
    }
    // The cursor over the point; nothing when the point misses the tracker.
    [[nodiscard]] virtual std::optional<QCursor> CursorAt(QPoint point) const;
    // The frame, hatching and handles of the style; while dragging, the dotted frame where the drag has it.
    void DrawSelection(QPainter& painter, const QColor& color) const;

protected:
    void AdjustDragRect(TrackerHit, Rect&) const override {}
};

// A text is moved, never resized: any press on it takes the whole.
class CTextTracker : public CChartTracker {
public:
    using CChartTracker::CChartTracker;

    bool Track(PixelPoint point, bool allowInvert, const Rect& limit) override;
    [[nodiscard]] std::optional<QCursor> CursorAt(QPoint point) const override;
};

// An arrow moves as a text does.
class CBitmapTracker : public CTextTracker {
public:
    using CTextTracker::CTextTracker;
};

// The tracker a mark of this kind gets, with the solid frame.
[[nodiscard]] std::unique_ptr<CChartTracker> MakeMarkTracker(drawings::AttributeKind kind, const Rect& box);

// The cursor of a hit code: the diagonal, vertical and horizontal sizing cursors for the handles, the move cursor
// inside and on a hatched border.
[[nodiscard]] QCursor TrackerCursor(TrackerHit hit);

}  // namespace tickvane::chart
