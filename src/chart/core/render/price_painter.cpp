/*
 * Paints a ticker's price bars as high-low bars, candles or close lines. PaintBars walks the
 * placed bars newest first, looks each up by day, has YOf turn its prices into pixel rows and
 * picks the drawing by style. The rows of the last bar drawn are carried along, because close
 * lines start from the newer neighbour's close and YOf falls back on them.
 */
#include <algorithm>

#include "chart/core/model/value_scale.h"
#include "chart/core/render/chart_renderer.h"
#include "chart/core/render/paint_context.h"

namespace tickvane::chart {
namespace {

struct BarY {
    int open = 0;
    int high = 0;
    int low = 0;
    int close = 0;
};

// Without highs and lows a daily bar's high and low are its close.
std::optional<BarY> YOf(const PricePaint& paint, const PriceBar& bar, const std::optional<BarY>& previous) {
    // `previous` is the newer bar, already drawn. On a log scale a bar with a price of zero or
    // below repeats its rows, or is skipped when there is none yet. On a linear scale a missing
    // open becomes the close.
    const bool highLow = paint.series.DrawsHighLow();
    const float high = highLow ? bar.high : bar.close;
    const float low = highLow ? bar.low : bar.close;
    if (paint.log && (bar.open <= 0 || high <= 0 || low <= 0 || bar.close <= 0)) return previous;
    const auto y = [&](double price) { return PriceY(paint.scale, paint.plot, price, paint.log); };
    return BarY{y(bar.open > 0 ? bar.open : bar.close), y(high), y(low), y(bar.close)};
}

void PaintCandle(QPainter& painter, const PricePaint& paint, int x, const BarY& y) {
    const int s = paint.step;
    const int shift = paint.overlay ? 1 : 0;
    const int wickX = x - s / 2;
    // Compares pixel rows, not prices, so a small body that rounds to one row is drawn as a cross
    // too.
    if (y.open == y.close) {
        painter.setPen(ThinPen(paint.colors.crosses));
        painter.drawLine(wickX, y.high, wickX, y.low);
        // A flat-capped line need not cover its end point, so the point is set separately, here
        // and after the wicks and stems below.
        painter.drawPoint(wickX, y.low);
        painter.drawLine(x - s + 2, y.close, x, y.close);
        painter.drawPoint(x, y.close);
        return;
    }
    const int left = x - s + 1 - shift + 2;
    const int right = x + 1 - shift - 2;
    const int top = std::min(y.open, y.close);
    const int bottom = std::max(y.open, y.close);
    const bool rising = y.close < y.open;  // screen y grows downward
    painter.setPen(ThinPen(paint.colors.hiLo));
    painter.setBrush(rising ? paint.colors.background : paint.colors.hiLo);
    // The width comes to step - 4: 2 pixels at step 6, and held at 0 for steps under 4.
    painter.drawRect(left, top, std::max(right - left, 0), bottom - top);
    painter.setBrush(Qt::NoBrush);
    // The wick is drawn only outside the body, so it does not cross a hollow candle.
    if (y.high < top) {
        painter.drawLine(wickX, top - 1, wickX, y.high);
        painter.drawPoint(wickX, y.high);
    }
    if (y.low > bottom) {
        painter.drawLine(wickX, bottom + 1, wickX, y.low);
        painter.drawPoint(wickX, y.low);
    }
}

void PaintBar(QPainter& painter, const PricePaint& paint, int x, const BarY& y) {
    // At step 6 and x 100 the stem stands at 97, the close tick spans 97 to 100 and the open tick
    // 96 to 94.
    const int s = paint.step;
    const int t = std::max(s / 2, 1);
    const int xb = x - t;
    painter.setPen(ThinPen(paint.colors.hiLo));
    painter.drawLine(xb, y.high, xb, y.low);
    painter.drawPoint(xb, y.low);
    painter.setPen(ThinPen(paint.colors.closes));
    painter.drawLine(x, y.close, xb, y.close);
    if (paint.opens) {
        painter.setPen(ThinPen(paint.colors.opens));
        painter.drawLine(xb - 1, y.open, x - s, y.open);
    }
}

}  // namespace

int PriceY(const ValueScale& scale, const Rect& plot, double price, bool log) {
    // The linear scale counts in whole units of price times factor, the fraction cut off: 12.349
    // at factor 100 maps as 1234. The log scale takes the price itself.
    const double y = log ? LogY(scale, plot, price) : LinearY(scale, plot, std::trunc(price * scale.factor));
    return static_cast<int>(std::lround(y));
}

void PaintBars(QPainter& painter, const PricePaint& paint) {
    std::optional<BarY> previous;
    const int h = paint.step / 2;
    for (const PlacedBar& placed : paint.bars) {
        const PriceBar* bar = paint.series.Find(placed.day);
        // `previous` is left alone here, so the close line bridges the missing day.
        if (bar == nullptr || bar->gap) continue;
        const auto y = YOf(paint, *bar, previous);
        if (!y) continue;
        const int x = placed.x;
        const int previousClose = previous ? previous->close : y->close;
        if (paint.style == PriceStyle::CloseOnly) {
            painter.setPen(ThinPen(paint.colors.hiLo));
            // At step 6 this runs from x + 3 to x - 3, where the next older bar's piece begins.
            painter.drawLine(x + h, previousClose, x - h, y->close);
        } else if (paint.style == PriceStyle::Candlesticks) {
            PaintCandle(painter, paint, x, *y);
        } else if (paint.series.DrawsHighLow()) {
            PaintBar(painter, paint, x, *y);
        } else {
            painter.setPen(ThinPen(paint.colors.hiLo));
            painter.drawLine(x, previousClose, x, y->close);
            painter.drawLine(x, y->close, x - paint.step, y->close);
        }
        previous = y;
    }
}

}  // namespace tickvane::chart
