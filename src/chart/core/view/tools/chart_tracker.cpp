/*
 * Draws the frames around selected marks and picks the cursor over them. MakeMarkTracker chooses
 * the tracker for a kind of drawing; its hit test then yields a code that TrackerCursor turns into
 * a cursor, and DrawSelection paints the frame from the style bits. The text tracker reduces every
 * hit to a press inside, which is what keeps texts and arrows from being resized.
 */
#include "chart/core/view/tools/chart_tracker.h"

#include <array>

#include "chart/core/render/qt_geometry.h"

namespace tickvane::chart {
namespace {

// Indexed by hit code 0-9.
constexpr std::array<Qt::CursorShape, 10> kHitCursors{
    Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
    Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor,   Qt::DragMoveCursor,
};

// The diagonal lines of the hatched styles, eight pixels apart.
QBrush HatchBrush(const QColor& color) {
    return {color, Qt::BDiagPattern};
}

// The top and bottom strips span the full outer width and the side strips only the inner height,
// so no corner is filled twice. With an outer square of 0 to 20 and an inner one of 4 to 16, they
// measure 20 by 4 and 4 by 12.
void DrawHatchedBorder(QPainter& painter, const Rect& inner, const Rect& outer, const QColor& color) {
    const QBrush hatch = HatchBrush(color);
    painter.fillRect(QRect(outer.left, outer.top, outer.Width(), inner.top - outer.top), hatch);
    painter.fillRect(QRect(outer.left, inner.bottom, outer.Width(), outer.bottom - inner.bottom), hatch);
    painter.fillRect(QRect(outer.left, inner.top, inner.left - outer.left, inner.Height()), hatch);
    painter.fillRect(QRect(inner.right, inner.top, outer.right - inner.right, inner.Height()), hatch);
}

}  // namespace

QCursor TrackerCursor(TrackerHit hit) {
    const int code = static_cast<int>(hit);
    // A code outside the table, negative ones included, gets the plain arrow instead of reading
    // past the array.
    if (code < 0 || code >= static_cast<int>(kHitCursors.size())) return QCursor(Qt::ArrowCursor);
    return QCursor(kHitCursors[static_cast<std::size_t>(code)]);
}

std::optional<QCursor> CChartTracker::CursorAt(QPoint point) const {
    const TrackerHit hit = CursorHit(point.x(), point.y());
    if (hit == TrackerHit::Nothing) return std::nullopt;
    return TrackerCursor(hit);
}

void CChartTracker::DrawSelection(QPainter& painter, const QColor& color) const {
    painter.save();
    const Rect rect = Normalized(GetRect());
    const unsigned style = Style();
    // A drag shows only the dotted frame, without hatching or handles; the painter is restored on
    // this early way out too.
    if (Dragging()) {
        painter.setPen(QPen(color, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // With a one pixel pen, drawRect covers one pixel more than the rectangle's width and
        // height, so both are reduced by one: a 10 pixel box would otherwise take 11.
        painter.drawRect(ToQRect(Inflated(rect, 1)).adjusted(0, 0, -1, -1));
        painter.restore();
        return;
    }
    if ((style & (kTrackerSolidLine | kTrackerDottedLine)) != 0) {
        painter.setPen(QPen(color, 0, (style & kTrackerDottedLine) != 0 ? Qt::DotLine : Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ToQRect(Inflated(rect, 1)).adjusted(0, 0, -1, -1));
    }
    if ((style & kTrackerHatchInside) != 0)
        painter.fillRect(QRect(rect.left + 1, rect.top + 1, rect.Width() - 1, rect.Height() - 1), HatchBrush(color));
    if ((style & kTrackerHatchedBorder) != 0) DrawHatchedBorder(painter, rect, GetOuterRect(), color);
    if ((style & (kTrackerResizeInside | kTrackerResizeOutside)) != 0) {
        const unsigned mask = GetHandleMask();
        // Bit n of the mask stands for handle code n, and handles whose bit is clear are not
        // drawn.
        for (int code = 0; code < kTrackerHandles; ++code)
            if ((mask & (1U << code)) != 0) painter.fillRect(ToQRect(GetHandleRect(HandleOf(code))), color);
    }
    painter.restore();
}

bool CTextTracker::Track(PixelPoint point, bool allowInvert, const Rect& limit) {
    // The hit only decides whether a drag starts. BeginDrag is always told Inside, so a press on a
    // corner handle moves the box.
    return HitTestHandles(point.x, point.y) != TrackerHit::Nothing &&
           BeginDrag(TrackerHit::Inside, point, allowInvert, limit);
}

std::optional<QCursor> CTextTracker::CursorAt(QPoint point) const {
    if (HitTest(point.x(), point.y()) == TrackerHit::Nothing) return std::nullopt;
    return TrackerCursor(TrackerHit::Inside);
}

std::unique_ptr<CChartTracker> MakeMarkTracker(drawings::AttributeKind kind, const Rect& box) {
    switch (kind) {
        case drawings::AttributeKind::Text:
        case drawings::AttributeKind::RTText:
            return std::make_unique<CTextTracker>(box, kTrackerSolidLine);
        case drawings::AttributeKind::Bitmap:
        case drawings::AttributeKind::RTBitmap:
            return std::make_unique<CBitmapTracker>(box, kTrackerSolidLine);
        default:
            return std::make_unique<CChartTracker>(box, kTrackerSolidLine);
    }
}

}  // namespace tickvane::chart
