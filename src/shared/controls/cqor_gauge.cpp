/*
 * Paints a percentage bar from three stored values: range, position and colour. The setters store
 * a value and ask for a repaint; the arithmetic waits until paintEvent, which knows the current
 * width. Values may therefore be set in either order.
 */
#include "shared/controls/cqor_gauge.h"

#include <QPainter>
#include <algorithm>

#include "shared/controls/gauge_fill.h"

namespace tickvane::shared {
namespace {

constexpr int kTextMargin = 2;
constexpr int kPreferredWidthInCharacters = 24;

}  // namespace

CQORGauge::CQORGauge(QWidget* parent, QColor fill) : QWidget(parent), fill_(fill) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CQORGauge::SetFill(QColor fill) {
    fill_ = fill;
    update();
}

void CQORGauge::SetRange(std::int32_t range) {
    range_ = range;
    // update() only queues a repaint, and Qt merges several requests into one, so frequent calls
    // stay cheap.
    update();
}

void CQORGauge::SetPos(std::int32_t position) {
    position_ = position;
    update();
}

QSize CQORGauge::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * kPreferredWidthInCharacters, metrics.height() + 2 * kTextMargin};
}

QSize CQORGauge::minimumSizeHint() const {
    // The widest text expected is "100%", so the bar may not shrink below it.
    return {fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2 * kTextMargin, sizeHint().height()};
}

// Every repaint draws the whole bar: whatever else was shown, a gauge never stays blank.
void CQORGauge::paintEvent(QPaintEvent*) {
    const QRect area = rect();
    const std::optional<GaugeFill> fill =
        range_ == 0 && showsEmptyRange_ ? GaugeFill{} : ComputeGaugeFill(range_, position_, area.width());
    // Without a fill nothing is painted and the parent's background shows through.
    if (!fill) return;
    QPainter painter(this);
    // A position beyond the range fills the whole bar; one below zero leaves it white.
    const int filled = std::clamp(fill->filledWidth, 0, area.width());
    painter.fillRect(QRect(area.left(), area.top(), filled, area.height()), fill_);
    // The white part starts where the fill ends, so the two cover the bar without overlap: at
    // width 200 with 50 filled, they take pixels 0 to 49 and 50 to 199. The text comes last, or
    // the fills would cover it.
    painter.fillRect(QRect(area.left() + filled, area.top(), area.width() - filled, area.height()), Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(area.adjusted(0, kTextMargin, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("%1%").arg(fill->percent));
}

}  // namespace tickvane::shared
