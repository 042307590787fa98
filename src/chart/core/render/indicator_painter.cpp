/*
 * Paints an indicator into a pane's plot, as lines, levels and bars from zero or as
 * point-and-figure columns with their month axis. PaintIndicatorLines picks slots, colours and
 * offsets by plot class; its helpers turn values into pixel rows through ValueY. Columns and axis
 * share FigureBoxPixels for their width, so labels stay under their boxes. Bars and columns are
 * walked from the right edge leftwards, newest first.
 */
#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "chart/core/model/value_scale.h"
#include "chart/core/render/paint_context.h"

namespace tickvane::chart {
namespace {

// A logarithm needs a positive value, so zero and below are pinned to the plot's last row. The log
// branch takes the value as it is; the linear one multiplies it by the scale's factor first.
int ValueY(const IndicatorPaint& paint, double value) {
    if (paint.logOverPrice) {
        if (value <= 0) return paint.plot.bottom - 1;
        return static_cast<int>(std::floor(LogY(paint.scale, paint.plot, value)));
    }
    return static_cast<int>(std::floor(LinearY(paint.scale, paint.plot, value * paint.scale.factor)));
}

// One line of a value slot: through points `offset` pixels left of the plot's right edge for the current bar, one
// step further for each bar back; stepped lines run flat across each bar. A bar without a value leaves a gap.
void PaintLine(QPainter& painter, const IndicatorPaint& paint, int slot, int offset, const QColor& color) {
    if (paint.bars.empty()) return;
    painter.setPen(ThinPen(color));
    const int right = paint.plot.right;
    QPolygon points;
    points.reserve(static_cast<int>(paint.bars.size()) * 2 + 1);
    const auto flush = [&] {
        // One point makes no polyline: a lone value between two gaps leaves no trace, except in a
        // stepped line, where it gives two points.
        if (points.size() > 1) painter.drawPolyline(points);
        points.clear();
    };
    // The newest value is also put on the right edge itself, so the line starts there and not
    // `offset` pixels short of it.
    const double front = paint.indicator.Value(slot, paint.bars.front().day);
    if (std::isfinite(front)) points << QPoint(right, ValueY(paint, front));
    const bool stepped = paint.indicator.Stepped();
    for (std::size_t k = 0; k < paint.bars.size(); ++k) {
        const double value = paint.indicator.Value(slot, paint.bars[k].day);
        if (!std::isfinite(value)) {
            flush();
            continue;
        }
        const int y = ValueY(paint, value);
        // With right 600 and step 6, bar 1 of a stepped line runs from 594 to 588, and the join to
        // bar 0, which ends at 594, is the vertical riser. A plain line with offset 3 passes 597,
        // 591, 585. Stepped lines ignore `offset`.
        if (stepped) {
            const int x = right - static_cast<int>(k) * paint.step;
            points << QPoint(x, y) << QPoint(x - paint.step, y);
        } else {
            points << QPoint(right - offset - static_cast<int>(k) * paint.step, y);
        }
    }
    flush();
}

void PaintLevel(QPainter& painter, const IndicatorPaint& paint, double value, const QColor& color) {
    if (!std::isfinite(value)) return;
    painter.setPen(ThinPen(color));
    const int y = ValueY(paint, value);
    painter.drawLine(paint.plot.left, y, paint.plot.right, y);
}

// Takes slot 0. Over a log-scaled price pane ValueY puts zero on the plot's last row, so the bars
// stand on the bottom there.
void PaintBarsFromZero(QPainter& painter, const IndicatorPaint& paint, const QColor& color) {
    painter.setPen(ThinPen(color));
    const int zero = ValueY(paint, 0);
    for (std::size_t k = 0; k < paint.bars.size(); ++k) {
        const double value = paint.indicator.Value(0, paint.bars[k].day);
        if (!std::isfinite(value)) continue;
        const int x = paint.plot.right - paint.step / 2 - static_cast<int>(k) * paint.step;
        painter.drawLine(x, zero, x, ValueY(paint, value));
    }
}

}  // namespace

void PaintIndicatorLines(QPainter& painter, const IndicatorPaint& paint) {
    const ChartIndicator& indicator = paint.indicator;
    const auto& c = paint.colors;
    const int one = paint.step / 2;
    const int two = paint.step;
    // A level is one value for the whole width, so it is asked for once, with day 0 in place of a
    // bar's day.
    const BusinessDay dayZero(0);
    switch (indicator.Class()) {
        case PlotClass::OneLine:
        case PlotClass::PlusMinus:
            PaintLine(painter, paint, 0, one, c[0]);
            break;
        case PlotClass::OneLineLevel:
            // Painted before the line, which then covers the level where they cross.
            PaintLevel(painter, paint, indicator.Value(1, dayZero), c[1]);
            PaintLine(painter, paint, 0, one, c[0]);
            break;
        case PlotClass::Percent:
        case PlotClass::PercentOnData:
            PaintLevel(painter, paint, indicator.Value(1, dayZero), c[1]);
            PaintLevel(painter, paint, indicator.Value(2, dayZero), c[1]);
            PaintLine(painter, paint, 0, one, c[0]);
            break;
        case PlotClass::TwoLinesLevel:
            PaintLevel(painter, paint, indicator.Value(2, dayZero), c[2]);
            PaintLine(painter, paint, 0, two, c[0]);
            PaintLine(painter, paint, 1, two, c[1]);
            break;
        case PlotClass::SecondAndThird:
        case PlotClass::SecondAndThirdAlt:
            PaintLine(painter, paint, 1, two, c[0]);
            PaintLine(painter, paint, 2, two, c[1]);
            break;
        case PlotClass::Histogram: {
            PaintBarsFromZero(painter, paint, c[0]);
            PaintLevel(painter, paint, 0, c[1]);
            break;
        }
        case PlotClass::Volume:
        case PlotClass::VolumeAlt:
            PaintBarsFromZero(painter, paint, c[0]);
            PaintLine(painter, paint, 1, one, c[1]);
            break;
        case PlotClass::PointAndFigure:
            // Columns have no value per bar to draw here; PaintFigureColumns paints them.
            break;
        case PlotClass::TwoLines:
        case PlotClass::TwoLinesAlt:
        default:
            PaintLine(painter, paint, 0, two, c[0]);
            PaintLine(painter, paint, 1, two, c[1]);
            break;
    }
}

int FigureBoxPixels(const FigureColumns& columns, const ValueScale& scale, const Rect& plot) {
    // A span below 1 counts as 1, which keeps a flat scale from dividing by zero. Box 0.5, factor
    // 100, height 300 and span 2000 give 7.5, so 7 pixels.
    const double span = std::max(scale.maximum - scale.minimum, 1.0);
    const double box = columns.box * scale.factor * plot.Height() / span;
    return std::max(static_cast<int>(std::floor(box)), 1);
}

void PaintFigureAxis(QPainter& painter, const FigurePaint& paint, const Rect& strip) {
    constexpr std::string_view kLetters = "JFMAMJJASOND";
    const QFontMetrics metrics(painter.font());
    const int boxPixels = FigureBoxPixels(paint.columns, paint.scale, paint.plot);
    const int baseline = strip.top + metrics.height() / 2 + metrics.ascent();
    int right = paint.plot.right;
    int freeUntil = strip.right;
    for (const FigureColumn& column : paint.columns.columns) {
        if (right < paint.plot.left) break;
        const int days = std::max(column.end - column.start + 1, 1);
        // Stops before column.start, so both days compared lie within the column. Going from the
        // newest day back places labels right to left, as `freeUntil` requires.
        for (BusinessDay day = column.end; day > column.start; --day) {
            const marketdb::Date date = marketdb::j_to_dmy(marketdb::cfbday(day));
            const marketdb::Date before = marketdb::j_to_dmy(marketdb::cfbday(day - 1));
            if (date.month == before.month) continue;
            const QString label = date.month == 1
                                      ? QString::asprintf("%2.2d", date.year % 100)
                                      : QString(QLatin1Char(kLetters[static_cast<std::size_t>(date.month - 1)]));
            // Spreads the column's days over its box: with right 600, a 10 pixel box and days 100
            // to 109, day 105 lands on 590 + 5 = 595.
            const int x = right - boxPixels + (day - column.start) * boxPixels / days;
            const int width = metrics.horizontalAdvance(label);
            // A label that does not fit loses its tick too, and `freeUntil` stays put. An 8 pixel
            // label at 595 moves it to 590, so the next one of that width must sit at 585 or less.
            if (x - width / 2 < paint.plot.left || x + width / 2 + 1 > freeUntil) continue;
            painter.drawLine(x, strip.top + 1, x, strip.top + metrics.height() / 2);
            painter.drawText(x - width / 2, baseline, label);
            freeUntil = x - width / 2 - 1;
        }
        right -= boxPixels;
    }
}

void PaintFigureColumns(QPainter& painter, const FigurePaint& paint) {
    const ValueScale& scale = paint.scale;
    const int boxPixels = FigureBoxPixels(paint.columns, scale, paint.plot);
    // The unrounded box height, for stacking: ten boxes of 7.5 pixels rise 75, where the whole 7
    // would fall 5 short of the scale.
    const double box =
        paint.columns.box * scale.factor * paint.plot.Height() / std::max(scale.maximum - scale.minimum, 1.0);
    int right = paint.plot.right;
    for (const FigureColumn& column : paint.columns.columns) {
        if (right < paint.plot.left) break;
        // Rounded, since the division may land just beside a whole number; a column whose high is
        // its low still gets one box.
        const int boxes = std::max(static_cast<int>(std::lround((column.high - column.low) / paint.columns.box)), 1);
        const double lowY = LinearY(scale, paint.plot, column.low * scale.factor);
        painter.setPen(ThinPen(column.rising ? paint.colors[0] : paint.colors[1]));
        painter.setBrush(Qt::NoBrush);
        for (int b = 0; b < boxes; ++b) {
            const int bottom = static_cast<int>(std::floor(lowY - b * box));
            const QRect cell(right - boxPixels, bottom - boxPixels, boxPixels, boxPixels);
            if (column.rising) {
                painter.drawLine(cell.topLeft(), cell.bottomRight());
                painter.drawLine(cell.bottomLeft(), cell.topRight());
            } else {
                painter.drawEllipse(cell);
            }
        }
        right -= boxPixels;
    }
}

}  // namespace tickvane::chart
