#include "chart/core/view/tools/tool_cursors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace tickvane::chart {
namespace {

constexpr int kCursorSize = 20;

// A transparent square for one cursor, in device pixels of the primary screen.
QPixmap Blank() {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qRound(kCursorSize * ratio), qRound(kCursorSize * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Outline(QPainter& painter, const QPolygonF& shape) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.5));
    painter.drawPolygon(shape);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    painter.drawPolygon(shape);
}

}  // namespace

QCursor PencilCursor() {
    QPixmap pixmap = Blank();
    {
        QPainter painter(&pixmap);
        // A pencil from the top right down to its tip at the bottom left.
        Outline(painter, QPolygonF({QPointF(1, 19), QPointF(3, 13), QPointF(15, 1), QPointF(19, 5), QPointF(7, 17)}));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(QPointF(3, 13), QPointF(7, 17));
    }
    return QCursor(pixmap, 1, kCursorSize - 1);
}

QCursor ArrowToolCursor(drawings::ArrowDirection direction) {
    QPixmap pixmap = Blank();
    const bool up = direction == drawings::ArrowDirection::Up;
    {
        QPainter painter(&pixmap);
        if (!up) {
            painter.translate(0, kCursorSize);
            painter.scale(1, -1);
        }
        Outline(painter, QPolygonF({QPointF(10, 1), QPointF(4, 8), QPointF(8, 8), QPointF(8, 18), QPointF(12, 18),
                                    QPointF(12, 8), QPointF(16, 8)}));
    }
    return QCursor(pixmap, kCursorSize / 2, up ? 1 : kCursorSize - 1);
}

}  // namespace tickvane::chart
