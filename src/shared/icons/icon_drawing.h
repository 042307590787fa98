#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

class QSvgRenderer;

// The suite's icons are drawings (resources/icons/NAME.svg). Those that the windows show on opening are also kept
// rendered, at the sides that the build names, as the raw pixels that rendering the drawing would give: a window's
// first picture then reads small images instead of parsing drawings.
namespace tickvane::shared {

// The drawing of `name` as a resource path (":/icons/NAME.svg"), and its pixels at `side` (":/icons/rendered/...").
[[nodiscard]] QString IconDrawingPath(const QString& name);
[[nodiscard]] QString RenderedIconPath(const QString& name, int side);

// The drawing rendered into `size`, keeping its proportions, on a transparent ground: the pixels a scalable icon
// shows. Null for a drawing that cannot be read.
[[nodiscard]] QImage RenderIconDrawing(QSvgRenderer& drawing, QSize size);

// Pixels as a rendered icon stores them: premultiplied ARGB, 32 bits each in the machine's order, row by row. The
// side is the file's; bytes of another length are none.
[[nodiscard]] QByteArray RenderedIconBytes(const QImage& image);
[[nodiscard]] std::optional<QImage> RenderedIconImage(QByteArrayView bytes, int side);

}  // namespace tickvane::shared
