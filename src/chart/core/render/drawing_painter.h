#pragma once

#include <QColor>
#include <QPainter>
#include <span>
#include <vector>

#include "chart/core/model/bar_grid.h"
#include "chart/core/model/drawing_placement.h"
#include "chart/core/model/pane.h"
#include "drawings/attribute.h"
#include "drawings/trend_line_fit.h"

// The drawings of a ticker on one pane: trend lines fitted into the visible bars, texts and arrows at their points.
// News markers belong to the event strip.
namespace tickvane::chart {

struct DrawingPaint {
    std::span<const drawings::Attribute> drawings;
    std::span<const drawings::BarKey> bars;
    const BarGrid& grid;
    const Pane& pane;
    const ValueScale& scale;
    IndNumber indicatorNumber{drawings::kPricePane};
    bool log = false;
    BusinessDay current;
    QColor color;
    std::vector<PlacedDrawing>* placed = nullptr;  // where each painted drawing went, when given
};

void PaintDrawings(QPainter& painter, const DrawingPaint& paint);

// An arrow or a text whose point falls on `at`, historical or realtime; the box it took.
Rect PaintMarkAt(QPainter& painter, const drawings::Attribute& mark, PixelPoint at, const QColor& color);

// The news markers of a ticker along the event strip: a triangle pointing down on each marked day that is shown.
void PaintEventStrip(QPainter& painter, std::span<const drawings::Attribute> drawings, const BarGrid& grid,
                     const Rect& strip, const QColor& color);

}  // namespace tickvane::chart
