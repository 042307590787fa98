#pragma once

#include <QPainter>
#include <QRectF>

namespace tickvane::shared {

// The pages of one print job, painted one after the other into the printable area of the page. The same painting
// serves the screen's preview, a printer and a PDF.
class PageSource {
public:
    virtual ~PageSource() = default;

    // Called once, before the first page, with the area that each page offers, in device pixels.
    virtual void Begin(QPainter& /*painter*/, const QRectF& /*page*/) {}

    // Paints page `index`, from 0; true if another page follows.
    [[nodiscard]] virtual bool PaintPage(QPainter& painter, const QRectF& page, int index) = 0;
};

}  // namespace tickvane::shared
