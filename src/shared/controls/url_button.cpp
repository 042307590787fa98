/*
 * Draws a push button as an underlined blue caption and hands its address to the desktop on a
 * click. The base class still handles mouse, keys and focus, while sizeHint and paintEvent replace
 * the style's own size and look.
 */
#include "shared/controls/url_button.h"

#include <QDesktopServices>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tickvane::shared {
namespace {

constexpr QColor kLinkColor{0, 0, 255};
constexpr int kPadding = 4;

}  // namespace

URLButton::URLButton(const QString& caption, QUrl address, QWidget* parent)
    : QPushButton(caption, parent), address_(std::move(address)) {
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    // In a dialog, an auto-default button that has the focus would be pressed by Enter in place of
    // the dialog's own default.
    setAutoDefault(false);
    setToolTip(address_.toString());
    connect(this, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(address_); });
}

QSize URLButton::sizeHint() const {
    const QSize caption = fontMetrics().size(Qt::TextSingleLine, text());
    // A caption of 60 by 16 pixels asks for 68 by 24.
    return {caption.width() + 2 * kPadding, caption.height() + 2 * kPadding};
}

void URLButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(kLinkColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
    // The look is the same in every state, but a keyboard user must see where the focus is.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace tickvane::shared
