/*
 * Finds which part of a drawing the mouse holds and computes the points a drag gives it. GripAt
 * picks the grip, and Drag turns it with the mouse positions into new points, leaving the drawing
 * itself unchanged.
 */
#include "chart/core/model/drawing_drag.h"

#include <algorithm>

namespace tickvane::chart {
namespace {

// The shift along one axis that keeps [low, high] within [limitLow, limitHigh].
int Confined(int shift, int low, int high, int limitLow, int limitHigh) {
    // A span 20 to 50 within 0 to 100 may shift by -20 to 50, so 70 becomes 50. A span too long
    // for the limits is aligned with the low limit.
    const int least = limitLow - low;
    const int most = limitHigh - high;
    return least > most ? least : std::clamp(shift, least, most);
}

}  // namespace

Rect HandleSquare(PixelPoint centre, int handleSize) {
    const int half = handleSize / 2;
    // The far edges are measured from the near ones, so an odd size keeps its full width: size 5
    // at 10 spans 8 to 13.
    return {centre.x - half, centre.y - half, centre.x - half + handleSize, centre.y - half + handleSize};
}

Grip GripAt(const PlacedDrawing& drawing, int x, int y, int handleSize) {
    if (drawing.IsLine()) {
        if (HandleSquare(drawing.first, handleSize).Contains(x, y)) return Grip::FirstEnd;
        if (HandleSquare(drawing.second, handleSize).Contains(x, y)) return Grip::SecondEnd;
    }
    return Hits(drawing, x, y) ? Grip::Whole : Grip::None;
}

PixelPoint ClampInto(PixelPoint point, const Rect& limit) {
    // Right and bottom lie outside the limit. The inner max keeps the clamp bounds in order when
    // the limit is empty.
    return {std::clamp(point.x, limit.left, std::max(limit.left, limit.right - 1)),
            std::clamp(point.y, limit.top, std::max(limit.top, limit.bottom - 1))};
}

DraggedPoints Drag(const PlacedDrawing& drawing, Grip grip, PixelPoint start, PixelPoint to, const Rect& limit) {
    DraggedPoints points{drawing.first, drawing.second};
    switch (grip) {
        case Grip::None:
            break;
        case Grip::FirstEnd:
            points.first = ClampInto(to, limit);
            break;
        case Grip::SecondEnd:
            points.second = ClampInto(to, limit);
            break;
        case Grip::Whole: {
            const Rect held = drawing.IsLine() ? SpanOf(drawing.first, drawing.second) : drawing.box;
            const int dx = Confined(to.x - start.x, held.left, held.right, limit.left, limit.right);
            const int dy = Confined(to.y - start.y, held.top, held.bottom, limit.top, limit.bottom);
            // Both points get the same shift, so a line keeps its slope and length.
            points.first = {drawing.first.x + dx, drawing.first.y + dy};
            points.second = {drawing.second.x + dx, drawing.second.y + dy};
            break;
        }
    }
    return points;
}

}  // namespace tickvane::chart
