#pragma once

#include <QColor>

#include "chart/core/render/chart_style.h"

// A chart style whose colours a pixel test can tell apart: everything blue on black, the palette grey, the high-low
// bars red and the closes green. A test sets the few other items it looks for.
namespace tickvane::test {

inline const QColor kPlainBackground(0, 0, 0);
inline const QColor kPlainHiLo(255, 0, 0);
inline const QColor kPlainCloses(0, 255, 0);

inline chart::ChartStyle PlainStyle() {
    using platform::ColorItem;
    chart::ChartStyle style;
    for (QColor& item : style.items) item = QColor(0, 0, 255);
    for (QColor& entry : style.palette) entry = QColor(128, 128, 128);
    style.items[static_cast<int>(ColorItem::Background)] = kPlainBackground;
    style.items[static_cast<int>(ColorItem::HiLoBars)] = kPlainHiLo;
    style.items[static_cast<int>(ColorItem::Closes)] = kPlainCloses;
    return style;
}

}  // namespace tickvane::test
