/*
 * Paints one ticker's drawings in one pane, and the strip of event markers. PaintDrawings goes
 * through the list by kind: trend lines are fitted to the bars and drawn between two pixels, News
 * is left to PaintEventStrip, and the rest become arrows or text through PaintMarkAt. The grid
 * turns days into x and ValueY turns values into y; a drawing with a day that has no x is left
 * out. If the caller gives a `placed` list, each drawing painted in the pane is also noted there
 * with its box.
 */
#include "chart/core/render/drawing_painter.h"

#include <QFontMetrics>
#include <QPolygon>
#include <cmath>

#include "chart/core/model/value_scale.h"
#include "chart/core/render/chart_renderer.h"
#include "chart/core/render/paint_context.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

using drawings::AttributeKind;

constexpr int kArrowWidth = 11;
constexpr int kArrowHeight = 13;
constexpr int kMarkerHalfWidth = 3;

// Panes on a price scale go through PriceY, which handles log. The others are linear, on a scale
// that counts in values times its factor: 2.5 with a factor of 100 is placed at 250.
int ValueY(const DrawingPaint& paint, double value) {
    if (paint.pane.IsPrice() || paint.pane.kind == PaneKind::OverPrice)
        return PriceY(paint.scale, paint.pane.rects.plot, value, paint.log);
    return static_cast<int>(std::lround(LinearY(paint.scale, paint.pane.rects.plot, value * paint.scale.factor)));
}

bool BelongsHere(const drawings::Attribute& drawing, const DrawingPaint& paint) {
    return IndNumber(drawing.GetIndClass()) == paint.indicatorNumber;
}

void Place(const DrawingPaint& paint, std::size_t index, const drawings::Attribute& drawing, PixelPoint first,
           PixelPoint second, const Rect& box) {
    if (paint.placed == nullptr) return;
    paint.placed->push_back({.index = index,
                             .kind = drawing.Kind(),
                             .pane = paint.pane.indicatorId,
                             .first = first,
                             .second = second,
                             .box = box});
}

void PaintTrendLine(QPainter& painter, const drawings::Attribute& line, const DrawingPaint& paint, std::size_t index) {
    // A line whose first day lies after the current bar is not shown yet.
    if (paint.bars.empty() || paint.current < line.Date(0)) return;
    // Takes the factor out again, because the fit works in the line's own prices: a maximum of 250
    // with a factor of 100 becomes 2.5.
    const double high = paint.scale.maximum / paint.scale.factor;
    const double low = paint.scale.minimum / paint.scale.factor;
    const auto fitted = drawings::FitTrendLine(
        line, paint.bars, paint.grid.FirstVisible(), paint.current, static_cast<float>(high), static_cast<float>(low),
        line.GetAutoExtend(), paint.log ? drawings::PriceScale::Logarithmic : drawings::PriceScale::Linear);
    if (!fitted) return;
    const auto x1 = paint.grid.X(fitted->first.day);
    const auto x2 = paint.grid.X(fitted->second.day);
    if (!x1 || !x2) return;
    painter.setPen(ThinPen(paint.color));
    const PixelPoint first{*x1, ValueY(paint, fitted->first.price)};
    const PixelPoint second{*x2, ValueY(paint, fitted->second.price)};
    painter.drawLine(first.x, first.y, second.x, second.y);
    Place(paint, index, line, first, second, SpanOf(first, second));
}

void PaintMark(QPainter& painter, const drawings::Attribute& mark, const DrawingPaint& paint, std::size_t index) {
    const auto x = paint.grid.X(mark.Date(0));
    if (!x) return;  // a mark whose day is off screen is not drawn at all
    const Rect box = PaintMarkAt(painter, mark, {*x, ValueY(paint, mark.Price(0))}, paint.color);
    Place(paint, index, mark, {*x, ValueY(paint, mark.Price(0))}, {*x, ValueY(paint, mark.Price(0))}, box);
}

}  // namespace

Rect PaintMarkAt(QPainter& painter, const drawings::Attribute& mark, PixelPoint at, const QColor& color) {
    const drawings::HotSpot spot = mark.GetHotSpot();
    // The hot spot is the point inside the mark that must land on `at`: for 100, 50 and a spot of
    // 5, 0 the corner is 95, 50.
    const QPoint corner(at.x - spot.x, at.y - spot.y);
    painter.setPen(ThinPen(color));
    if (mark.Kind() == AttributeKind::Bitmap || mark.Kind() == AttributeKind::RTBitmap) {
        const bool up = mark.GetDesc() == drawings::ArrowDirection::Up;
        // The arrow covers rows 0 to 12 from the corner. Tip and tail swap ends with the
        // direction, while the base of the head stays on row 6.
        const int tip = up ? corner.y() : corner.y() + kArrowHeight - 1;
        const int base = corner.y() + kArrowHeight / 2;
        const int tail = up ? corner.y() + kArrowHeight - 1 : corner.y();
        const int middle = corner.x() + kArrowWidth / 2;
        painter.setBrush(color);
        painter.drawPolygon(
            QPolygon({QPoint(middle, tip), QPoint(corner.x(), base), QPoint(corner.x() + kArrowWidth - 1, base)}));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(middle, base, middle, tail);
        // Right and bottom are exclusive: the last column painted is corner.x() + 10, and the box
        // ends at + 11.
        return {corner.x(), corner.y(), corner.x() + kArrowWidth, corner.y() + kArrowHeight};
    }
    const QFontMetrics metrics(painter.font());
    const QString text = shared::ToQString(mark.GetText());
    painter.drawText(corner.x(), corner.y() + metrics.ascent(), text);
    return {corner.x(), corner.y(), corner.x() + metrics.horizontalAdvance(text), corner.y() + metrics.height()};
}

void PaintDrawings(QPainter& painter, const DrawingPaint& paint) {
    for (std::size_t index = 0; index < paint.drawings.size(); ++index) {
        const drawings::Attribute& drawing = paint.drawings[index];
        // Drawings passed over still count in `index`, so a recorded place keeps the position in
        // the whole list.
        if (drawing.IsRealtime() || !BelongsHere(drawing, paint)) continue;
        switch (drawing.Kind()) {
            case AttributeKind::TrendLine:
                PaintTrendLine(painter, drawing, paint, index);
                break;
            case AttributeKind::News:
                break;
            default:
                PaintMark(painter, drawing, paint, index);
                break;
        }
    }
}

void PaintEventStrip(QPainter& painter, std::span<const drawings::Attribute> drawings, const BarGrid& grid,
                     const Rect& strip, const QColor& color) {
    if (strip.IsEmpty()) return;
    painter.setPen(ThinPen(color));
    painter.setBrush(color);
    painter.drawLine(strip.left, strip.top, strip.right, strip.top);
    for (const drawings::Attribute& drawing : drawings) {
        if (drawing.Kind() != AttributeKind::News) continue;
        const auto x = grid.X(drawing.Date(0));
        // The strip is painted without the plot's clip, so events beyond its ends have to be
        // dropped here.
        if (!x || *x < strip.left || *x > strip.right) continue;
        // Points downwards, from 3 pixels either side of the day to a tip on the strip's last row,
        // as its bottom is exclusive.
        painter.drawPolygon(QPolygon({QPoint(*x - kMarkerHalfWidth, strip.top), QPoint(*x, strip.bottom - 1),
                                      QPoint(*x + kMarkerHalfWidth, strip.top)}));
    }
    painter.setBrush(Qt::NoBrush);
}

}  // namespace tickvane::chart
