/*
 * Tests a point against drawings as they were last painted, a line by its distance and a mark by
 * its box. Where several overlap, the earliest in the span wins.
 */
#include "chart/core/model/drawing_placement.h"

#include <algorithm>
#include <cmath>

namespace tickvane::chart {
namespace {

// The distance from the point to the segment, in pixels.
double DistanceToSegment(PixelPoint a, PixelPoint b, int x, int y) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // Ends on the same pixel give length 0, which must not be divided by.
    double t = length == 0 ? 0 : ((x - a.x) * dx + (y - a.y) * dy) / length;
    // Ends (0,0) and (10,0) with point (14,3) give t = 1.4, clamped to 1: distance 5, no hit.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

}  // namespace

bool Hits(const PlacedDrawing& drawing, int x, int y) {
    if (drawing.IsLine()) return DistanceToSegment(drawing.first, drawing.second, x, y) <= kLineHitDistance;
    return drawing.box.Contains(x, y);
}

std::optional<std::size_t> HitDrawing(std::span<const PlacedDrawing> placed, int x, int y) {
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (Hits(placed[i], x, y)) return i;
    return std::nullopt;
}

Rect SpanOf(PixelPoint a, PixelPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

}  // namespace tickvane::chart
