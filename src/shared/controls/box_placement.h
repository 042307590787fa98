#pragma once

#include <QRect>

class QWidget;

namespace tickvane::shared {

// `box` centred on `around`, then moved so that it lies within `screen` where it fits. Its size stays.
[[nodiscard]] QRect CentredWithin(QRect box, QRect around, QRect screen);

// Centres a top-level `box` on `owner`'s window, or on the screen without one, wholly on the screen.
void CentreOnOwner(QWidget& box, const QWidget* owner);

}  // namespace tickvane::shared
