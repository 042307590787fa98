/*
 * Draws the tools' mouse cursors as small pixmaps at run time. Each function takes a transparent
 * square from Blank, paints a polygon through Outline in a 20 by 20 coordinate space, and returns
 * a cursor whose hot spot lies at the point the shape aims with. The painter lives in an inner
 * block so that it has finished before the pixmap is handed to the cursor.
 */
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
    // Without an application object the ratio is 1. At a ratio of 1.5 the pixmap has 30 by 30
    // pixels, but setDevicePixelRatio lets the painting code go on using 20 by 20 units.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qRound(kCursorSize * ratio), qRound(kCursorSize * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The wide white line goes first and stays visible as a rim around the black shape, so the cursor
// shows on dark and light charts. The painter is left with a black pen and brush.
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
            // Flips the shape upside down, y becoming 20 - y: the tip at y 1 lands at y 19, where
            // the hot spot of the down arrow is.
            painter.translate(0, kCursorSize);
            painter.scale(1, -1);
        }
        Outline(painter, QPolygonF({QPointF(10, 1), QPointF(4, 8), QPointF(8, 8), QPointF(8, 18), QPointF(12, 18),
                                    QPointF(12, 8), QPointF(16, 8)}));
    }
    return QCursor(pixmap, kCursorSize / 2, up ? 1 : kCursorSize - 1);
}

QCursor DateScaleCursor() {
    QPixmap pixmap = Blank();
    {
        QPainter painter(&pixmap);
        // A bar with arrows to both sides: the cursor bar moves here.
        Outline(painter, QPolygonF({QPointF(1, 10), QPointF(6, 5), QPointF(6, 8), QPointF(9, 8), QPointF(9, 2),
                                    QPointF(11, 2), QPointF(11, 8), QPointF(14, 8), QPointF(14, 5), QPointF(19, 10),
                                    QPointF(14, 15), QPointF(14, 12), QPointF(11, 12), QPointF(11, 18), QPointF(9, 18),
                                    QPointF(9, 12), QPointF(6, 12), QPointF(6, 15)}));
    }
    return QCursor(pixmap, kCursorSize / 2, kCursorSize / 2);
}

QCursor ScaleSwitchCursor(bool left) {
    QPixmap pixmap = Blank();
    {
        QPainter painter(&pixmap);
        if (!left) {
            // Mirrors the shape left to right, x becoming 20 - x. Pixel column 4 at the tip
            // becomes column 15, hence the hot spot at kCursorSize - 5.
            painter.translate(kCursorSize, 0);
            painter.scale(-1, 1);
        }
        // An arrow towards the scale, with the scale's line behind its tip.
        Outline(painter, QPolygonF({QPointF(4, 10), QPointF(11, 3), QPointF(11, 7), QPointF(18, 7), QPointF(18, 13),
                                    QPointF(11, 13), QPointF(11, 17)}));
        // Uses the black pen and brush that Outline left set.
        painter.drawRect(QRectF(1, 2, 1.5, 16));
    }
    return QCursor(pixmap, left ? 4 : kCursorSize - 5, kCursorSize / 2);
}

}  // namespace tickvane::chart
