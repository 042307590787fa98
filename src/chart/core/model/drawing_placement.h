#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "chart/core/model/pane.h"
#include "drawings/attribute.h"

// Where the last screen paint put the shown ticker's drawings. A drawing that it did not paint (off screen, in a
// pane that is not shown, or painted only on paper) has no placement and cannot be hit.
namespace tickvane::chart {

struct PixelPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(PixelPoint, PixelPoint) = default;
};

struct PlacedDrawing {
    std::size_t index = 0;  // in the shown ticker's drawings, in their store's order
    drawings::AttributeKind kind = drawings::AttributeKind::TrendLine;
    IndId pane = kPricePaneId;  // the indicator id of the pane it was painted in
    // A trend line's visible ends; a mark's point (the pixel its date and price fall on) in both.
    PixelPoint first;
    PixelPoint second;
    Rect box;  // a mark's box; for a line the rectangle its ends span

    [[nodiscard]] bool IsLine() const {
        return kind == drawings::AttributeKind::TrendLine || kind == drawings::AttributeKind::RTTrendLine;
    }
};

// A press this close to a trend line hits it.
inline constexpr int kLineHitDistance = 3;

[[nodiscard]] bool Hits(const PlacedDrawing& drawing, int x, int y);
// The first placement that the point hits, as a position in `placed`.
[[nodiscard]] std::optional<std::size_t> HitDrawing(std::span<const PlacedDrawing> placed, int x, int y);

// The rectangle spanned by two points, one pixel wider and higher so that a level line has a size.
[[nodiscard]] Rect SpanOf(PixelPoint a, PixelPoint b);

}  // namespace tickvane::chart
