/*
 * Paints one realtime pane in a fixed order, each step using what the one before it measured.
 * PaintPane counts the visible bars, takes their value range and derives the label step, then
 * paints the scales and texts around the data area. Clipped to that area, the grid comes first,
 * then the overlays, then the price bars on top; an indicator pane paints its own indicator
 * instead. The plot functions share one Plot and count bars from firstVisible, the newest in view,
 * so logical x grows by the bar step `w` towards older bars.
 */
#include "chart/core/render/realtime_painter.h"

#include <cmath>

#include <fmt/printf.h>

#include "chart/core/render/paint_context.h"
#include "marketdb/calendar/date_text.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart::realtime {

namespace {

using platform::ColorItem;

constexpr const char* kNoData = " - No data or invalid ticker name";

// Overlays take their colours from the style's indicator items, counted from Indicator1, so all
// overlays share one set. An indicator in its own pane uses the palette indexes it carries itself.
QColor LineColor(const PaintOptions& options, const ChartIndicator& indicator, int line, bool overlay) {
    if (overlay) return options.style.Item(static_cast<ColorItem>(static_cast<int>(ColorItem::Indicator1) + line));
    return options.style.Palette(indicator.Colors()[static_cast<std::size_t>(line)]);
}

QPen LinePen(const QColor& color) {
    return ThinPen(color);
}

// Draws in the mapping's logical coordinates.
class Plot {
public:
    Plot(QPainter& painter, const Mapping& mapping) : painter_(painter), mapping_(mapping) {}

    [[nodiscard]] QPointF At(int logicalX, double value) const {
        return {static_cast<double>(mapping_.DeviceX(logicalX)), mapping_.DeviceY(mapping_.LogicalY(value))};
    }
    // A segment that reaches a bar without a value is left out: the line has a gap there.
    void Line(int x1, double v1, int x2, double v2) {
        if (std::isfinite(v1) && std::isfinite(v2)) painter_.drawLine(At(x1, v1), At(x2, v2));
    }
    void Point(int x, double v) { painter_.drawPoint(At(x, v)); }
    QPainter& Painter() { return painter_; }

private:
    // Both are borrowed, so a Plot must not outlive the painter and the mapping it was made with.
    QPainter& painter_;
    const Mapping& mapping_;
};

// Bar k has its centre at k * w + half. With w = 6, bar 1 stands at 9, its close tick runs from 6
// to 9 and its open tick from 10 to 12; the close is on the newer side, the open on the older.
void PaintHiLo(Plot& plot, const PaneToPaint& pane, const PaintOptions& options, int w, int count) {
    const int half = w / 2;
    const QPen hiLo = LinePen(options.style.Item(ColorItem::HiLoBars));
    const QPen close = LinePen(options.style.Item(ColorItem::Closes));
    const QPen open = LinePen(options.style.Item(ColorItem::Opens));
    for (int k = 0; k < count; ++k) {
        const auto bar = pane.series.GetBar(pane.firstVisible + k);
        // Index order has no gaps, so the first missing bar ends the series.
        if (!bar) break;
        const int x = k * w + half;
        plot.Painter().setPen(hiLo);
        plot.Line(x, bar->high, x, bar->low);
        // When high equals low the line has no length; the point still marks the price.
        plot.Point(x, bar->low);
        plot.Painter().setPen(close);
        plot.Line(k * w, bar->close, x, bar->close);
        if (options.settings.opens) {
            plot.Painter().setPen(open);
            plot.Line(x + 1, bar->open, k * w + 2 * half, bar->open);
        }
    }
}

// Joins each close to that of the next newer bar. With w = 6, bar 1 draws from its centre at 9
// back to 3, the centre of bar 0. Bar 0 has no newer neighbour in view: it starts from its own
// close, which gives a flat piece from 3 to -3 that the clip cuts at the edge.
void PaintCloseLine(Plot& plot, const PaneToPaint& pane, const PaintOptions& options, int w, int count) {
    const int half = w / 2;
    plot.Painter().setPen(LinePen(options.style.Item(ColorItem::HiLoBars)));
    const auto first = pane.series.GetBar(pane.firstVisible);
    if (!first) return;
    double previous = first->close;
    for (int k = 0; k < count; ++k) {
        const auto bar = pane.series.GetBar(pane.firstVisible + k);
        if (!bar) break;
        plot.Line(k * w + half, bar->close, k * w - half, previous);
        previous = bar->close;
    }
}

void PaintCandles(Plot& plot, const Mapping& mapping, const PaneToPaint& pane, const PaintOptions& options, int w,
                  int count) {
    const int half = w / 2;
    // Without this attribute bit the close stands in for both high and low, so the wicks end at
    // the close.
    const bool highLow = (pane.series.GetAttributes() & 0x02) != 0;
    const QColor outline = options.style.Item(ColorItem::HiLoBars);
    for (int k = 0; k < count; ++k) {
        const auto bar = pane.series.GetBar(pane.firstVisible + k);
        if (!bar) break;
        const int x = k * w;
        const double high = highLow ? bar->high : bar->close;
        const double low = highLow ? bar->low : bar->close;
        // The test compares mapped heights, not prices: an open and close that LogicalY puts at
        // the same height have no body to fill and become a cross of high-low line and flat
        // stroke.
        if (mapping.LogicalY(bar->open) == mapping.LogicalY(bar->close)) {
            plot.Painter().setPen(LinePen(options.style.Item(ColorItem::Closes)));
            plot.Line(x + half, high, x + half, low);
            plot.Point(x + half, low);
            plot.Line(x + w - 2, bar->close, x, bar->close);
            plot.Point(x, bar->close);
            continue;
        }
        QRectF body(plot.At(x + w - 1, bar->open), plot.At(x - 1, bar->close));
        // The corners come in either order, depending on the direction of x and on whether the bar
        // rose. They are sorted first, because adjusted() would widen a rectangle whose sides are
        // swapped; then two pixels go from each side to keep neighbouring candles apart.
        body = body.normalized().adjusted(2, 0, -2, 0);
        plot.Painter().setPen(LinePen(outline));
        // A rising bar is hollow, filled with the background so that the grid and overlays painted
        // earlier do not show through; a falling bar is solid.
        plot.Painter().setBrush(bar->open < bar->close ? options.style.Item(ColorItem::Background) : outline);
        plot.Painter().drawRect(body);
        plot.Painter().setBrush(Qt::NoBrush);
        plot.Line(x + half, std::max(bar->open, bar->close), x + half, high);
        plot.Line(x + half, std::min(bar->open, bar->close), x + half, low);
    }
}

// One value as a line, stepped or not.
void PaintValueLine(Plot& plot, const PaneToPaint& pane, const ChartIndicator& indicator, int slot, const QPen& pen,
                    int w, int count) {
    // Starts at the newest edge with the first bar's own value, so the line opens flat. With w = 6
    // a plain line runs 0 to 3, then 3 to 9; a stepped one stays level from 0 to 6, jumps at 6 and
    // stays level to 12.
    const int half = w / 2;
    const auto first = pane.series.GetBar(pane.firstVisible);
    if (!first) return;
    plot.Painter().setPen(pen);
    const bool stepped = indicator.Stepped();
    int lastX = 0;
    double last = IndicatorValue(indicator, slot, *first);
    for (int k = 0; k < count; ++k) {
        const auto bar = pane.series.GetBar(pane.firstVisible + k);
        if (!bar) break;
        const double y = IndicatorValue(indicator, slot, *bar);
        if (stepped) {
            plot.Line(lastX, last, k * w, y);
            plot.Line(k * w, y, k * w + w, y);
            lastX = k * w + w;
        } else {
            plot.Line(lastX, last, k * w - half + w, y);
            lastX = k * w - half + w;
        }
        // Kept even when not finite: Plot::Line then drops the next piece too, and the gap covers
        // both sides of the missing value.
        last = y;
    }
}

// The level spans the visible bars only: 20 bars at w = 6 give a line from 0 to 120, even in a
// wider pane.
void PaintLevel(Plot& plot, const ChartIndicator& indicator, int slot, const QPen& pen, int w, int count) {
    plot.Painter().setPen(pen);
    const double level = LevelValue(indicator, slot);
    plot.Line(0, level, count * w, level);
}

// Columns rise or fall from zero to value 0 of the indicator. With `volume`, value 1 is added as a
// line in the second colour; without it, that colour draws the zero line.
void PaintHistogram(Plot& plot, const PaneToPaint& pane, const ChartIndicator& indicator, const QPen& bars,
                    const QPen& second, bool volume, int w, int count) {
    const int half = w / 2;
    const auto first = pane.series.GetBar(pane.firstVisible);
    if (!first) return;
    double previous = IndicatorValue(indicator, 1, *first);
    for (int k = 0; k < count; ++k) {
        const auto bar = pane.series.GetBar(pane.firstVisible + k);
        if (!bar) break;
        plot.Painter().setPen(bars);
        plot.Line(k * w + half, 0, k * w + half, IndicatorValue(indicator, 0, *bar));
        if (!volume) continue;
        const double y = IndicatorValue(indicator, 1, *bar);
        plot.Painter().setPen(second);
        if (indicator.Stepped()) {
            plot.Line(k * w, previous, k * w, y);
            plot.Line(k * w, y, k * w + w, y);
        } else {
            plot.Line(k * w - half, previous, k * w - half + w, y);
        }
        previous = y;
    }
    // Drawn after the columns, so the zero line lies over their feet.
    if (!volume) {
        plot.Painter().setPen(second);
        plot.Line(0, 0, count * w, 0);
    }
}

void PaintIndicator(Plot& plot, const PaneToPaint& pane, const ChartIndicator& indicator, PlotterKind kind,
                    const PaintOptions& options, bool overlay, int w, int count) {
    // All three colours are looked up whatever the kind, so an indicator with a pane of its own
    // needs at least three entries in Colors().
    const QPen c1 = LinePen(LineColor(options, indicator, 0, overlay));
    const QPen c2 = LinePen(LineColor(options, indicator, 1, overlay));
    const QPen c3 = LinePen(LineColor(options, indicator, 2, overlay));
    if (!pane.series.GetBar(pane.firstVisible)) return;
    switch (kind) {
        case PlotterKind::OneLineWithLevel:
            // Levels go first here and in the cases below, so that the value lines cross over
            // them.
            PaintLevel(plot, indicator, 1, c2, w, count);
            [[fallthrough]];
        case PlotterKind::OneLine:
            PaintValueLine(plot, pane, indicator, 0, c1, w, count);
            break;
        case PlotterKind::RsiLine:
        case PlotterKind::TrinRsiLine:
            PaintLevel(plot, indicator, 1, c2, w, count);
            PaintLevel(plot, indicator, 2, c2, w, count);
            PaintValueLine(plot, pane, indicator, 0, c1, w, count);
            break;
        case PlotterKind::TwoLinesWithLevel:
            PaintLevel(plot, indicator, 2, c3, w, count);
            [[fallthrough]];
        case PlotterKind::TwoLines:
            PaintValueLine(plot, pane, indicator, 0, c1, w, count);
            PaintValueLine(plot, pane, indicator, 1, c2, w, count);
            break;
        case PlotterKind::SecondAndThird:
            // Colours follow the order of the lines, not the value slots: value 1 takes the first
            // colour and value 2 the second.
            PaintValueLine(plot, pane, indicator, 1, c1, w, count);
            PaintValueLine(plot, pane, indicator, 2, c2, w, count);
            break;
        case PlotterKind::Histogram:
            PaintHistogram(plot, pane, indicator, c1, c2, false, w, count);
            break;
        case PlotterKind::VolumeHistogram:
            PaintHistogram(plot, pane, indicator, c1, c2, true, w, count);
            break;
        default:
            break;
    }
}

// Passes width and height because the model's right and bottom are exclusive, while QRect counts
// its last pixel in: left 10 and right 20 become width 10, whose right() is 19.
QRect ToQRect(const Rect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

std::string DayText(marketdb::CalendarDay day) {
    return marketdb::jdate2str(day);
}

void PaintTitle(QPainter& painter, const PaneToPaint& pane, const PaintOptions& options, int visibleBars) {
    painter.setPen(options.style.Item(ColorItem::ScalesText));
    const QRect title = ToQRect(pane.regions.title);
    painter.drawText(title.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     shared::ToQString(PaneTitle(pane, visibleBars)));
}

void PaintReadout(QPainter& painter, const PaneToPaint& pane, const PaintOptions& options) {
    if (pane.readout.empty()) return;
    painter.setPen(options.style.Item(ColorItem::ScalesText));
    painter.drawText(ToQRect(pane.regions.readout), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     shared::ToQString(pane.readout));
}

void PaintTimeScale(QPainter& painter, const PaneToPaint& pane, const PaintOptions& options, int w, int count) {
    const Rect& r = pane.regions.timeScale;
    if (r.IsEmpty()) return;
    painter.setPen(LinePen(options.style.Item(ColorItem::ScalesText)));
    painter.drawLine(r.right, r.top + 1, r.left, r.top + 1);
    const QFontMetrics metrics(painter.font());
    const int h = metrics.height();
    // The callback measures labels in the painter's current font, so PaintPane must set the font
    // before this runs.
    const auto ticks = TimeScaleTicks(r, pane.series, pane.firstVisible, count, w, [&](const std::string& text) {
        return metrics.horizontalAdvance(shared::ToQString(text));
    });
    for (const TimeTick& tick : ticks) {
        if (tick.labelled) {
            // The baseline is set so that the text begins where the long tick ends. With a text
            // height of 16, labelled ticks reach 8 pixels below the top and the others 4.
            painter.drawText(tick.labelX, r.top + h / 2 + metrics.ascent(), shared::ToQString(tick.text));
            painter.drawLine(tick.x, r.top + 1, tick.x, r.top + h / 2);
        } else {
            painter.drawLine(tick.x, r.top + 1, tick.x, r.top + h / 4);
        }
    }
}

// Returns the label step even when the scale is switched off or has no room, because the grid and
// PaintedPane still need it.
double PaintRightScale(QPainter& painter, const PaneToPaint& pane, const PaintOptions& options,
                       const ValueRange& range) {
    const Rect& r = pane.regions.rightScale;
    const QFontMetrics metrics(painter.font());
    // The number of text rows that fit: 200 pixels at a text height of 16 give 12. The inner max
    // keeps a zero height from dividing by zero.
    const int capacity = std::max(0, r.Height() / std::max(1, metrics.height()));
    const char format = pane.series.PriceFormat();
    const double step = pane.IsPricePane() ? PriceLabelStep(range.high, range.low, format, capacity)
                                           : IndicatorLabelStep(range.high, range.low, capacity);
    if (!options.settings.vScale || r.IsEmpty()) return step;
    const auto labels = pane.IsPricePane() ? PriceScaleLabels(r, range.high, range.low, format, step, metrics.height())
                                           : IndicatorScaleLabels(r, range.high, range.low, step, metrics.height());
    painter.setPen(options.style.Item(ColorItem::ScalesText));
    painter.save();
    // A label at the top or the bottom of the scale stands half over the title row or the time scale; the pane's
    // own column holds it, so that nothing spills into the pane above or below.
    Rect column = r;
    column.top = std::min(r.top, pane.regions.readout.top);
    column.bottom = std::max(r.bottom, pane.regions.timeScale.bottom);
    painter.setClipRect(ToQRect(column));
    for (const ScaleLabel& label : labels)
        painter.drawText(r.left + 2, label.y + metrics.ascent(), shared::ToQString(label.text));
    painter.restore();
    return step;
}

// Takes the step that PaintRightScale returned, so that the grid lines agree with the labels. They
// cross the full data width, beyond the oldest bar too.
void PaintGrid(Plot& plot, const PaneToPaint& pane, const PaintOptions& options, const ValueRange& range, double step) {
    if (!options.settings.grids) return;
    const auto values = pane.IsPricePane() ? PriceGridValues(range.high, range.low, pane.series.PriceFormat(), step)
                                           : IndicatorGridValues(range.high, range.low, step);
    plot.Painter().setPen(LinePen(options.style.Item(ColorItem::Grids)));
    const int width = pane.regions.data.Width();
    for (const double v : values) plot.Line(width, v, 0, v);
}

void PaintCursor(QPainter& painter, const PaneToPaint& pane, const PaintOptions& options, int w) {
    // The flag tested is the one in PaintOptions, not the style's flag of the same name; a caller
    // that prints must set it to keep the cursor off the paper.
    if (options.printing || pane.cursorOffset < 0 || !options.settings.lineCursor) return;
    const Rect& data = pane.regions.data;
    // Counted from the right edge to the middle of the bar: with right 500, w 6 and offset 10, x
    // is 500 - 60 - 3 = 437.
    const int x = data.right - w * pane.cursorOffset - w / 2;
    if (x < data.left) return;
    painter.save();
    // XOR with white inverts the pixels below, so the line shows on dark and light backgrounds
    // alike. The surrounding save and restore keep this mode from reaching later painting.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(LinePen(Qt::white));
    painter.drawLine(x, data.top, x, data.bottom);
    painter.restore();
}

}  // namespace

// Covers only the bars in view, so the scale changes as the chart scrolls. Overlays can widen the
// price range but not narrow it: prices from 100 to 110 with an overlay from 95 to 108 give 95 to
// 110.
ValueRange PaneRange(const PaneToPaint& pane, const ChartSettings& settings, int visibleBars) {
    if (!pane.series.HasBars()) return {};
    if (!pane.IsPricePane())
        return PlotterRange(IndicatorPlotter(pane.indicator), pane.series, pane.indicator, pane.firstVisible,
                            visibleBars);
    ValueRange range = PlotterRange(PricePlotter(settings.style), pane.series, nullptr, pane.firstVisible, visibleBars);
    for (const ChartIndicator* overlay : pane.overlays) {
        const PlotterKind kind = IndicatorPlotter(overlay);
        // An overlay that paints nothing must not stretch the scale.
        if (kind == PlotterKind::None) continue;
        const ValueRange own = PlotterRange(kind, pane.series, overlay, pane.firstVisible, visibleBars);
        range.high = std::max(range.high, own.high);
        range.low = std::min(range.low, own.low);
    }
    return range;
}

std::string PaneTitle(const PaneToPaint& pane, int visibleBars) {
    if (!pane.IsPricePane()) return std::string(pane.indicator->Name());
    std::string title = fmt::sprintf("%s - %s", pane.series.Symbol(), pane.series.Description());
    const auto newest = pane.series.GetBar(pane.firstVisible);
    // The last bar in view: firstVisible 3 with 20 visible bars gives bar 22. The max makes an
    // empty view name the first bar twice instead of stepping back to a newer one.
    const auto oldest = pane.series.GetBar(pane.firstVisible + std::max(visibleBars, 1) - 1);
    if (!newest || !oldest) return title + kNoData;
    if (newest->time.Day() == oldest->time.Day())
        title += fmt::sprintf(" - %s", DayText(newest->time.Day()));
    else
        title += fmt::sprintf(" - %s to %s", DayText(oldest->time.Day()), DayText(newest->time.Day()));
    // Interval() counts in seconds here: 300 prints as 5.
    return title + fmt::sprintf(" @ %d min intervals", pane.series.Interval() / 60);
}

PaintedPane PaintPane(QPainter& painter, const PaneToPaint& pane, const PaintOptions& options) {
    PaintedPane painted;
    // The default result has no visible bars, which makes PaintLiveDrawings skip the pane as well.
    if (pane.mode == LayoutMode::Hidden) return painted;
    painter.save();
    painter.setFont(options.style.font);
    const int w = options.settings.BarStep();
    const Rect& data = pane.regions.data;
    painted.visibleBars = CountVisibleBars(data.Width(), w, pane.series.BarCount(), pane.firstVisible);
    // Must precede the scale, the grid and the mapping, which all use this range;
    // PaintLiveDrawings builds its mapping from the same numbers later.
    painted.range = PaneRange(pane, options.settings, painted.visibleBars);

    painted.labelStep = PaintRightScale(painter, pane, options, painted.range);
    if (options.settings.hScale) PaintTimeScale(painter, pane, options, w, painted.visibleBars);
    PaintTitle(painter, pane, options, painted.visibleBars);
    PaintReadout(painter, pane, options);

    // Set only now, since the scales, title and readout lie outside the data area. It replaces a
    // clip the caller had set, which comes back with the final restore.
    painter.setClipRect(ToQRect(data));
    const Mapping mapping(data, painted.range.high, painted.range.low, pane.series.PriceFormat(), w, pane.firstVisible);
    Plot plot(painter, mapping);
    PaintGrid(plot, pane, options, painted.range, painted.labelStep);
    if (pane.series.HasBars()) {
        if (pane.IsPricePane()) {
            for (const ChartIndicator* overlay : pane.overlays)
                PaintIndicator(plot, pane, *overlay, IndicatorPlotter(overlay), options, true, w, painted.visibleBars);
            switch (PricePlotter(options.settings.style)) {
                case PlotterKind::CloseOnlyPrice:
                    PaintCloseLine(plot, pane, options, w, painted.visibleBars);
                    break;
                case PlotterKind::CandlePrice:
                    PaintCandles(plot, mapping, pane, options, w, painted.visibleBars);
                    break;
                // Every style whose plotter is neither close-only nor candles is drawn as high-low
                // bars.
                default:
                    PaintHiLo(plot, pane, options, w, painted.visibleBars);
                    break;
            }
        } else {
            PaintIndicator(plot, pane, *pane.indicator, IndicatorPlotter(pane.indicator), options, false, w,
                           painted.visibleBars);
        }
    }
    // The cursor line ends at data.bottom, which is exclusive and thus one row beyond the clip.
    painter.setClipping(false);
    PaintCursor(painter, pane, options, w);
    painter.restore();
    return painted;
}

}  // namespace tickvane::chart::realtime
