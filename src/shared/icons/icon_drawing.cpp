/*
 * Renders icon drawings to pixels and packs those pixels as bare bytes that can be read back
 * without the drawing. RenderedIconBytes writes no header, so RenderedIconImage must be told the
 * side and checks it against the length. Both rely on kPixelFormat, and bytes stored under one
 * format would read wrongly under another.
 */
#include "shared/icons/icon_drawing.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

namespace tickvane::shared {

constexpr QImage::Format kPixelFormat = QImage::Format_ARGB32_Premultiplied;

QString IconDrawingPath(const QString& name) {
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QString RenderedIconPath(const QString& name, int side) {
    return QStringLiteral(":/icons/rendered/%1-%2.argb").arg(name).arg(side);
}

QImage RenderIconDrawing(QSvgRenderer& drawing, QSize size) {
    if (!drawing.isValid()) return {};
    QSize fitted = drawing.defaultSize();
    // A drawing of 48 by 24 asked for at 32 by 32 comes out 32 by 16, not padded to a square. One
    // without a size of its own stays empty and gives a null image.
    if (!fitted.isNull()) fitted.scale(size, Qt::KeepAspectRatio);
    if (fitted.isEmpty()) return {};
    QImage image(fitted, kPixelFormat);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter);
    return image;
}

QByteArray RenderedIconBytes(const QImage& image) {
    const QImage pixels = image.convertToFormat(kPixelFormat);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(pixels.width()) * pixels.height() * 4);
    for (int row = 0; row < pixels.height(); ++row)
        bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(row)),
                     static_cast<qsizetype>(pixels.width()) * 4);
    return bytes;
}

std::optional<QImage> RenderedIconImage(QByteArrayView bytes, int side) {
    // A side of 16 needs exactly 1024 bytes.
    if (side <= 0 || bytes.size() != static_cast<qsizetype>(side) * side * 4) return std::nullopt;
    QImage image(side, side, kPixelFormat);
    for (int row = 0; row < side; ++row)
        std::memcpy(image.scanLine(row), bytes.data() + static_cast<qsizetype>(row) * side * 4,
                    static_cast<std::size_t>(side) * 4);
    return image;
}

}  // namespace tickvane::shared
