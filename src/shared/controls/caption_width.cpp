#include "shared/controls/caption_width.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace tickvane::shared {

namespace {

constexpr int kFrameButtonHeights = 8;  // the caption's icon, minimise, maximise and close, with room around them

}  // namespace

int CaptionWidth(const QWidget& window) {
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString caption = window.windowTitle() + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
    return metrics.horizontalAdvance(caption) + kFrameButtonHeights * metrics.height();
}

void FitCaption(QWidget& window) {
    window.setMinimumWidth(std::max(window.minimumWidth(), CaptionWidth(window)));
}

}  // namespace tickvane::shared
