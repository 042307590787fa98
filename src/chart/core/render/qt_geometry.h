#pragma once

#include <QRect>

#include "chart/core/model/pane.h"

// Between the model's rectangles (right and bottom exclusive) and Qt's.
namespace tickvane::chart {

[[nodiscard]] inline QRect ToQRect(const Rect& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

[[nodiscard]] inline Rect ToRect(const QRect& rect) {
    return {.left = rect.left(),
            .top = rect.top(),
            .right = rect.left() + rect.width(),
            .bottom = rect.top() + rect.height()};
}

}  // namespace tickvane::chart
