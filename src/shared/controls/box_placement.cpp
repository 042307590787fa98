#include "shared/controls/box_placement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tickvane::shared {
namespace {

// Room for the title bar's icon, its three buttons and their margins, in lines of the caption's font.
constexpr int kTitleBarControlsInLines = 8;

}  // namespace

int KeepSpanWithin(int first, int extent, int low, int high) {
    return std::max(std::min(first, high - extent), low);
}

QRect CentredWithin(QRect box, QRect around, QRect screen) {
    box.moveCenter(around.center());
    box.moveLeft(KeepSpanWithin(box.left(), box.width(), screen.left(), screen.left() + screen.width()));
    box.moveTop(KeepSpanWithin(box.top(), box.height(), screen.top(), screen.top() + screen.height()));
    return box;
}

int CaptionWidth(const QWidget& box) {
    QString caption = box.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && caption != program) caption += QStringLiteral(" \u2014 ") + program;
    QFont font = box.font();
    font.setBold(true);  // as most title bars write it
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + kTitleBarControlsInLines * metrics.height();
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
