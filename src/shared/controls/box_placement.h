#pragma once

#include <QRect>

class QWidget;

namespace tickvane::shared {

// Where a span of `extent` that starts at `first` must start to lie within [low, high): moved as little as
// possible, and starting at `low` if it is longer than that.
[[nodiscard]] int KeepSpanWithin(int first, int extent, int low, int high);

// `box` centred on `around`, then moved so that it lies within `screen` where it fits. Its size stays.
[[nodiscard]] QRect CentredWithin(QRect box, QRect around, QRect screen);

// Centres a top-level `box` on `owner`'s window, or on the screen without one, wholly on the screen.
void CentreOnOwner(QWidget& box, const QWidget* owner);

}  // namespace tickvane::shared
