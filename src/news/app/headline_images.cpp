/*
 * Paints the list's pictures with QPainter and hands them out by reference. The first call of
 * ImageOf runs Paint for every picture, which puts together a page or a box and, where needed, a
 * cross; later calls only look up the finished pixmap. Coordinates are in points, and the pixmap's
 * pixel ratio scales them to the screen.
 */
#include "news/app/headline_images.h"

#include <QGuiApplication>
#include <QPainter>
#include <array>

namespace tickvane::news {
namespace {

constexpr QSize kImageSize{16, 14};
const QColor kInk{64, 64, 64};
const QColor kRule{128, 128, 160};
const QColor kCross{200, 0, 0};

void PaintPage(QPainter& painter) {
    // The half coordinates centre a one-point pen on whole pixels at ratio 1: the frame covers
    // columns 3 to 12 of 16.
    const QRectF page(3.5, 0.5, 9, 13);
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    painter.setPen(QPen(kRule, 1));
    for (qreal y = 3.5; y < 12; y += 2) painter.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

void PaintBox(QPainter& painter) {
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2.5, 1.5, 11, 11));
}

void PaintCross(QPainter& painter, const QColor& colour, const QRectF& within) {
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(within.topLeft(), within.bottomRight());
    painter.drawLine(within.topRight(), within.bottomLeft());
}

QPixmap Paint(HeadlineImage image) {
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    // At ratio 2 this makes 32 by 28 pixels, while the painting still counts to 16 and 14.
    QPixmap pixmap(kImageSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (image) {
        case HeadlineImage::Article:
            PaintPage(painter);
            break;
        case HeadlineImage::Unavailable:
            PaintPage(painter);
            PaintCross(painter, kCross, QRectF(3, 2, 10, 10));
            break;
        case HeadlineImage::Untagged:
            PaintBox(painter);
            break;
        case HeadlineImage::Tagged:
            PaintBox(painter);
            PaintCross(painter, kInk, QRectF(5, 4, 6, 6));
            break;
    }
    return pixmap;
}

}  // namespace

const QPixmap& ImageOf(HeadlineImage image) {
    // The order must be that of the enumerators, because the value is the index. A QPixmap needs
    // the QGuiApplication, hence the filling on first use.
    static const std::array<QPixmap, 4> images = {Paint(HeadlineImage::Article), Paint(HeadlineImage::Unavailable),
                                                  Paint(HeadlineImage::Untagged), Paint(HeadlineImage::Tagged)};
    return images[static_cast<std::size_t>(image)];
}

}  // namespace tickvane::news
