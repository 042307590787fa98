#pragma once

#include <QColor>
#include <QPainter>

#include "chart/core/model/bar_grid.h"
#include "chart/core/model/chart_indicators.h"
#include "chart/core/model/chart_settings.h"
#include "chart/core/model/pane.h"
#include "chart/core/model/price_series.h"

// What the painters of one pane share: the plot, the bar walk and the scale to map with.
namespace tickvane::chart {

struct BarColors {
    QColor hiLo;
    QColor closes;
    QColor opens;
    QColor background;
    QColor crosses;  // candles whose open is their close: the Closes colour for both tickers
};

struct PricePaint {
    const PriceSeries& series;
    std::span<const PlacedBar> bars;  // the main ticker's grid, newest first
    const ValueScale& scale;
    Rect plot;
    int step = 6;
    bool log = false;
    PriceStyle style = PriceStyle::HiLoBars;
    bool opens = false;
    bool overlay = false;  // the overlay's candles sit one pixel left
    BarColors colors;
};

void PaintBars(QPainter& painter, const PricePaint& paint);

struct IndicatorPaint {
    const ChartIndicator& indicator;
    std::span<const PlacedBar> bars;
    const ValueScale& scale;
    Rect plot;
    int step = 6;
    bool logOverPrice = false;  // over a log-scaled price pane
    std::array<QColor, 3> colors;
};

void PaintIndicatorLines(QPainter& painter, const IndicatorPaint& paint);

struct FigurePaint {
    const FigureColumns& columns;
    const ValueScale& scale;
    Rect plot;
    std::array<QColor, 2> colors;
};

void PaintFigureColumns(QPainter& painter, const FigurePaint& paint);
// The width and height of one box, at least a pixel.
[[nodiscard]] int FigureBoxPixels(const FigureColumns& columns, const ValueScale& scale, const Rect& plot);
// Month letters and two-digit years under the columns, where a month begins within a column; a label that would
// run into the one to its right is left out.
void PaintFigureAxis(QPainter& painter, const FigurePaint& paint, const Rect& strip);

[[nodiscard]] inline QPen ThinPen(const QColor& color) {
    QPen pen(color, 0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace tickvane::chart
