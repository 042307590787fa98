#pragma once

#include <span>
#include <vector>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/pane.h"

// Where the chart windows go in the chart area: arranged, minimised along its foot, fitted into it, and placed as
// they open. Rectangles are in pixels of the area, right and bottom exclusive.
namespace tickvane::chart {

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// The frames of `count` windows that are not minimised, in the order they opened, arranged in `free` (the area above
// the row of minimised ones). Cascade sets each `titleStep` below and to the right of the one before, all of one size
// that fills the rest but never less than half the room; the tilings share the room out in equal whole pixels, one
// above another or side by side. Arrange Icons moves none of them: the result is empty.
[[nodiscard]] std::vector<Rect> ArrangedFrames(Arrangement arrangement, Rect free, int count, int titleStep);

// The top left corners of minimised windows of these sizes, in order along the foot of `area` from its left edge,
// starting again at the left where the next would pass the right edge.
[[nodiscard]] std::vector<Point> IconPlaces(Rect area, std::span<const Size> sizes);

// `frame` made no larger than `area` and moved into it, the top left edges winning where it cannot hold all four.
[[nodiscard]] Rect FittedFrame(Rect frame, Rect area);

// The frame of a chart that opens beside `open` others: the first fills the area, later ones cascade from the top
// left, each at least large enough to read.
[[nodiscard]] Rect NewChartFrame(Rect area, int open);

}  // namespace tickvane::chart
