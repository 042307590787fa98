/*
 * Works out where a box should open, centred on its owner yet inside the usable part of the
 * screen.
 */
#include "shared/controls/box_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tickvane::shared {

int KeepSpanWithin(int first, int extent, int low, int high) {
    // The lower bound is applied last, so it wins: in [0, 1000), a span of 200 at 900 moves to
    // 800, while one of 1200 starts at 0.
    return std::max(std::min(first, high - extent), low);
}

QRect CentredWithin(QRect box, QRect around, QRect screen) {
    box.moveCenter(around.center());
    box.moveLeft(KeepSpanWithin(box.left(), box.width(), screen.left(), screen.left() + screen.width()));
    box.moveTop(KeepSpanWithin(box.top(), box.height(), screen.top(), screen.top() + screen.height()));
    return box;
}

void CentreOnOwner(QWidget& box, const QWidget* owner) {
    // The size must be settled first, as the centring depends on it.
    box.adjustSize();
    const QWidget* window = owner ? owner->window() : nullptr;
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect around = window && window->isVisible() ? window->frameGeometry() : available;
    box.move(CentredWithin(box.frameGeometry(), around, available).topLeft());
}

}  // namespace tickvane::shared
