#include "shared/controls/box_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tickvane::shared {

QRect CentredWithin(QRect box, QRect around, QRect screen) {
    box.moveCenter(around.center());
    box.moveLeft(std::max(std::min(box.left(), screen.right() + 1 - box.width()), screen.left()));
    box.moveTop(std::max(std::min(box.top(), screen.bottom() + 1 - box.height()), screen.top()));
    return box;
}

void CentreOnOwner(QWidget& box, const QWidget* owner) {
    box.adjustSize();
    const QWidget* window = owner ? owner->window() : nullptr;
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect around = window && window->isVisible() ? window->frameGeometry() : available;
    box.move(CentredWithin(box.frameGeometry(), around, available).topLeft());
}

}  // namespace tickvane::shared
