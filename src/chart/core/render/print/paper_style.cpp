/*
 * Derives the style for white paper from a copy of the screen's style.
 */
#include "chart/core/render/print/paper_style.h"

namespace tickvane::chart {

ChartStyle PaperStyle(const ChartStyle& screen, bool monochrome) {
    ChartStyle paper = screen;
    paper.printing = true;
    paper.monochrome = monochrome;
    if (monochrome) {
        for (std::size_t i = 0; i < paper.items.size(); ++i) paper.items[i] = paper.Palette(kMonochromeColors[i]);
    }
    const QColor white(Qt::white);
    for (QColor& item : paper.items)
        if (item == white) item = Qt::black;
    // Set after the loop, which would otherwise have turned a white background black as well.
    paper.items[static_cast<std::size_t>(platform::ColorItem::Background)] = white;
    return paper;
}

}  // namespace tickvane::chart
