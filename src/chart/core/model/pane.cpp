/*
 * Divides the chart's client area among the panes and each pane into title, readout, plot, scales
 * and strips. LayoutPanes stacks the panes of kind Own from the top and calls LayoutPane for each;
 * panes over the price then take the price pane's rectangles. WidenRightScale works afterwards on
 * finished rectangles, moving the edge that the plot and its neighbours share.
 */
#include "chart/core/model/pane.h"

#include <algorithm>

namespace tickvane::chart {
namespace {

constexpr int kNarrowScaleDivisor = 6;

bool HasDateAxis(const Pane& pane, const LayoutFlags& flags) {
    if (flags.dateAxisAlways) return true;
    return flags.hScale && (pane.IsPrice() || flags.IsPointAndFigure(pane.indicatorId) || pane.zoomed);
}

}  // namespace

int ScaleWidth(int labelChars, const TextMetrics& text) {
    // Room for two characters more than the label, and never less than wideX: 8 characters of 7
    // pixels need 70.
    return std::max(text.wideX, (labelChars + 2) * text.charWidth);
}

void WidenRightScale(PaneRects& rects, int pixels, const TextMetrics& text) {
    // A pane without a right scale, such as one hidden by zoom, stays as it is.
    if (rects.rightScale.IsEmpty()) return;
    const int scaleLeft = rects.plot.left;
    // The scale grows leftwards by `pixels` on top of its present width and stops at the plot's
    // left edge, so the plot never gets a negative width.
    const int scaleRight = std::max(scaleLeft, rects.rightScale.left - pixels);
    rects.rightScale.left = scaleRight;
    rects.plot.right = scaleRight;
    rects.bottomStrip.right = scaleRight;
    rects.eventStrip.right = scaleRight;
    rects.title.right = std::max(scaleLeft, scaleRight - text.dateWidth);
    // The readout keeps the dateWidth pixels beside the scale, and the title gives up the room.
    rects.readout.left = rects.title.right;
    rects.readout.right = scaleRight;
}

Rect PaneRects::Bounds() const {
    const int left = leftScale.IsEmpty() ? std::min(title.left, bottomStrip.left) : leftScale.left;
    return {left, title.top, rightScale.right, bottomStrip.bottom};
}

PaneRects LayoutPane(const Pane& pane, Rect bounds, const TextMetrics& text, const LayoutFlags& flags) {
    PaneRects r;
    // In zoom mode the other panes get empty rectangles.
    if (flags.zoomMode && !pane.zoomed) return r;
    const int rightWidth = flags.vScale ? ScaleWidth(flags.rightLabelChars, text) : text.wideX / kNarrowScaleDivisor;
    const int leftWidth = flags.vScale && flags.leftScale ? ScaleWidth(flags.leftLabelChars, text) : 0;
    // With a text height of 12 the strip is 18 pixels with dates and 6 without.
    const int stripHeight = HasDateAxis(pane, flags) ? text.height * 3 / 2 : text.height / 2;
    const int eventHeight = flags.eventBar && (pane.IsPrice() || pane.zoomed) ? text.height : 0;
    const int scaleLeft = bounds.left + leftWidth;
    const int scaleRight = bounds.right - rightWidth;

    r.bottomStrip = {scaleLeft, bounds.bottom - stripHeight, scaleRight, bounds.bottom};
    r.eventStrip = {scaleLeft, r.bottomStrip.top - eventHeight, scaleRight, r.bottomStrip.top};
    r.title = {scaleLeft, bounds.top, std::max(scaleLeft, scaleRight - text.dateWidth), bounds.top + text.height + 2};
    r.readout = {r.title.right, bounds.top, scaleRight, bounds.top + text.height + 2};
    // In a pane too low for its strips the plot shrinks to zero height instead of turning upside
    // down.
    r.plot = {scaleLeft, r.title.bottom, scaleRight, std::max(r.title.bottom, r.eventStrip.top)};
    r.rightScale = {scaleRight, r.title.bottom, bounds.right, r.plot.bottom};
    // Unlike the right scale, which ends with the plot, the left one runs on beside the event
    // strip.
    r.leftScale = leftWidth > 0 ? Rect{bounds.left, r.title.bottom, scaleLeft, r.bottomStrip.top} : Rect{};
    return r;
}

void LayoutPanes(std::span<Pane> panes, Rect client, const TextMetrics& text, const LayoutFlags& flags) {
    const int height = client.Height();
    const auto own = std::ranges::count_if(panes, [](const Pane& p) { return p.kind == PaneKind::Own; });
    // One of the own panes is taken to be the price pane; the rest are indicators.
    const int indicators = static_cast<int>(std::max<long>(own - 1, 0));
    // The price pane counts as two shares and also takes the remainder of the division. A height
    // of 503 with two indicators gives 125 to each of them and 253 to the price.
    const int share = height / (indicators + 2);
    int top = client.top;
    PaneRects price;
    for (Pane& pane : panes) {
        if (pane.kind != PaneKind::Own) continue;
        const int rows = pane.IsPrice() ? height - indicators * share : share;
        Rect bounds{client.left, top, client.right, top + rows};
        if (flags.zoomMode) bounds = client;
        pane.rects = LayoutPane(pane, bounds, text, flags);
        if (pane.IsPrice()) price = pane.rects;
        if (!flags.zoomMode || pane.zoomed) top += rows;
    }
    // A second pass, because the price pane may come later in the list than a pane drawn over it.
    // When zoom hides the price pane, these get empty rectangles too.
    for (Pane& pane : panes)
        if (pane.kind == PaneKind::OverPrice) pane.rects = price;
}

}  // namespace tickvane::chart
