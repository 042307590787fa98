#pragma once

#include <QColor>
#include <QPainter>
#include <vector>

#include "chart/core/model/drawing_placement.h"
#include "chart/core/render/realtime_painter.h"
#include "drawings/attribute.h"
#include "drawings/trend_line_fit.h"

// The drawings of a realtime chart on one of its panes: trend lines fitted into the bars in view, texts and arrows
// on the bar that holds their moment. A drawing whose moment no bar holds any more is not drawn but kept.
namespace tickvane::chart::realtime {

struct LiveDrawings {
    // The ticker's drawings in their store's order; only the realtime kinds of this pane are drawn.
    const std::vector<const drawings::Attribute*>& drawings;
    IndNumber indicatorNumber{drawings::kPricePane};
    IndId paneId = kPricePaneId;
    QColor color;
    std::vector<PlacedDrawing>* placed = nullptr;  // where each painted drawing went, when given
};

// `painted` is what PaintPane measured of the same pane.
void PaintLiveDrawings(QPainter& painter, const PaneToPaint& pane, const PaintedPane& painted,
                       const PaintOptions& options, const LiveDrawings& drawings);

// The bar holding the drawing's point `i`, by its day and time; -1 for none.
[[nodiscard]] int BarOfPoint(const LiveSeries& series, const drawings::Attribute& drawing, int i);

// The bars oldest first, by business day and time, as trend lines are fitted over them.
[[nodiscard]] std::vector<drawings::BarKey> LiveBarKeys(const LiveSeries& series);

}  // namespace tickvane::chart::realtime
