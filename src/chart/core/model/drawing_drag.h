#pragma once

#include "chart/core/model/drawing_placement.h"

// How a selected drawing is taken hold of and where a drag puts it. A text or an arrow only moves; a trend line moves
// by the line itself or stretches by one of its end handles.
namespace tickvane::chart {

inline constexpr int kDefaultHandleSize = 6;

enum class Grip { None, FirstEnd, SecondEnd, Whole };

// The square of a handle centred on a point.
[[nodiscard]] Rect HandleSquare(PixelPoint centre, int handleSize);
// The end handles come before the line; a mark is held anywhere in its box.
[[nodiscard]] Grip GripAt(const PlacedDrawing& drawing, int x, int y, int handleSize);

struct DraggedPoints {
    PixelPoint first;
    PixelPoint second;

    friend bool operator==(const DraggedPoints&, const DraggedPoints&) = default;
};

// The drawing's points after the mouse went from `start` to `to` holding `grip`, confined to `limit`: a drawing that
// moves keeps all of itself inside, a dragged end stops at the edge.
[[nodiscard]] DraggedPoints Drag(const PlacedDrawing& drawing, Grip grip, PixelPoint start, PixelPoint to,
                                 const Rect& limit);

// The point moved into `limit`.
[[nodiscard]] PixelPoint ClampInto(PixelPoint point, const Rect& limit);

}  // namespace tickvane::chart
