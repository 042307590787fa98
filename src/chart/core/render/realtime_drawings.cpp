/*
 * Draws a realtime pane's trend lines and marks over what PaintPane has painted, so `painted` must
 * come from the same pane and settings. PaintLiveDrawings rebuilds the mapping from the measured
 * range, finds the bars for a drawing's moments and turns them into pixels. What it painted goes
 * into the optional placement list; a drawing out of view or without a bar is passed over.
 */
#include "chart/core/render/realtime_drawings.h"

#include <algorithm>

#include "chart/core/render/drawing_painter.h"
#include "chart/core/render/paint_context.h"
#include "chart/core/render/qt_geometry.h"
#include "drawings/trend_line_fit.h"
#include "marketdb/calendar/days.h"

namespace tickvane::chart::realtime {
namespace {

using drawings::AttributeKind;

// Drawings hold business days, while bars are looked up by the day that `cfbday` gives;
// LiveBarKeys converts the other way.
quotes::CDateTime MomentOf(const drawings::AttributePoint& point) {
    return {marketdb::cfbday(point.day), point.time};
}

PixelPoint PixelOf(const Mapping& mapping, int index, double value) {
    return {mapping.CentreX(index), static_cast<int>(mapping.DeviceYOf(value))};
}

void Place(const LiveDrawings& drawings, std::size_t index, const drawings::Attribute& drawing, PixelPoint first,
           PixelPoint second, const Rect& box) {
    if (drawings.placed == nullptr) return;
    // `index` counts the skipped drawings too, so it leads back to the right entry of the full
    // list.
    drawings.placed->push_back({.index = index,
                                .kind = drawing.Kind(),
                                .pane = drawings.paneId,
                                .first = first,
                                .second = second,
                                .box = box});
}

}  // namespace

int BarOfPoint(const LiveSeries& series, const drawings::Attribute& drawing, int i) {
    return series.FindBar(MomentOf(drawing.Point(i)));
}

std::vector<drawings::BarKey> LiveBarKeys(const LiveSeries& series) {
    std::vector<drawings::BarKey> keys;
    keys.reserve(static_cast<std::size_t>(series.BarCount()));
    // Index 0 is the newest bar, so counting down puts the oldest first.
    for (int i = series.BarCount() - 1; i >= 0; --i) {
        const auto bar = series.GetBar(i);
        keys.push_back({marketdb::ctbday(bar->time.Day()), bar->time.Seconds()});
    }
    return keys;
}

void PaintLiveDrawings(QPainter& painter, const PaneToPaint& pane, const PaintedPane& painted,
                       const PaintOptions& options, const LiveDrawings& drawings) {
    if (pane.mode == LayoutMode::Hidden || painted.visibleBars <= 0 || !pane.series.HasBars()) return;
    const Mapping mapping(pane.regions.data, painted.range.high, painted.range.low, pane.series.PriceFormat(),
                          options.settings.BarStep(), pane.firstVisible);
    const int newestShown = pane.firstVisible;
    // Indexes grow with age: with firstVisible 10 and 50 visible bars, the view runs from bar 10,
    // the newest, to bar 59.
    const int oldestShown = pane.firstVisible + painted.visibleBars - 1;
    std::vector<drawings::BarKey> keys;  // built once, for the first trend line
    painter.save();
    painter.setClipRect(ToQRect(pane.regions.data));
    painter.setFont(options.style.font);
    for (std::size_t index = 0; index < drawings.drawings.size(); ++index) {
        const drawings::Attribute& drawing = *drawings.drawings[index];
        if (!drawing.IsRealtime() || drawing.Kind() == AttributeKind::RTHidden ||
            IndNumber(drawing.GetIndClass()) != drawings.indicatorNumber)
            continue;
        if (drawing.Kind() == AttributeKind::RTTrendLine) {
            if (keys.empty()) keys = LiveBarKeys(pane.series);
            const auto fitted = drawings::FitRTTrendLine(
                drawing, oldestShown, newestShown, keys, static_cast<float>(painted.range.high),
                static_cast<float>(painted.range.low), drawing.GetAutoExtend());
            if (!fitted) continue;
            // The fit answers in days and times, so both ends are looked up as bars again; one end
            // without a bar drops the whole line.
            const int from = pane.series.IndexOf(MomentOf(fitted->first));
            const int to = pane.series.IndexOf(MomentOf(fitted->second));
            if (from < 0 || to < 0) continue;
            const PixelPoint first = PixelOf(mapping, from, fitted->first.price);
            const PixelPoint second = PixelOf(mapping, to, fitted->second.price);
            painter.setPen(ThinPen(drawings.color));
            painter.drawLine(first.x, first.y, second.x, second.y);
            Place(drawings, index, drawing, first, second, SpanOf(first, second));
            continue;
        }
        const int bar = BarOfPoint(pane.series, drawing, 0);
        // With newestShown at 0 or more, this also drops the -1 that BarOfPoint gives for a moment
        // without a bar.
        if (bar < newestShown || bar > oldestShown) continue;
        const PixelPoint at = PixelOf(mapping, bar, drawing.Price(0));
        const Rect box = PaintMarkAt(painter, drawing, at, drawings.color);
        // A mark has a single anchor, so it is recorded as both ends.
        Place(drawings, index, drawing, at, at, box);
    }
    painter.restore();
}

}  // namespace tickvane::chart::realtime
