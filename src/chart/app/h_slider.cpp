/*
 * Maps a range of positions onto a pixel track and turns mouse input on it into signals. A press
 * on the thumb starts a drag, moves track it and the release drops it, while a press elsewhere
 * only asks for a page and leaves the position to the owner. Painting and hit testing share
 * ThumbRect, so the two agree.
 */
#include "chart/app/h_slider.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "shared/shell/program_icons.h"

namespace tickvane::chart {

namespace {

constexpr int kSliderIconPixels = 16;

}  // namespace

QToolBar* NewSliderBar(QWidget& window) {
    auto* bar = new QToolBar(&window);
    bar->setIconSize({kSliderIconPixels, kSliderIconPixels});
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

QAction* AddSliderButton(QToolBar& bar, std::string_view icon, const QString& tip, std::function<void()> run) {
    QAction* action = bar.addAction(shared::ProgramIcon(icon), tip);
    // The bar is the connection's context, so `run` is no longer called once the bar is gone.
    QObject::connect(action, &QAction::triggered, &bar, [run = std::move(run)] { run(); });
    action->setToolTip(tip);
    action->setStatusTip(tip);
    return action;
}

int SliderPosToPixel(int value, int minimum, int span, int travel) {
    // The product is formed in long long so that a long range times a wide track cannot overflow.
    // Value 50 from minimum 0, with span 100 and travel 189, gives 9450 / 100 = pixel 94.
    return static_cast<int>(static_cast<long long>(value - minimum) * travel / std::max(span, 1));
}

int SliderPixelToPos(int x, int minimum, int maximum, int span, int travel) {
    // Division truncates here too, so a round trip can lose a step: pixel 94 with span 100 and
    // travel 189 gives 9400 / 189 = 49, not 50.
    const auto pos = minimum + static_cast<long long>(span) * x / std::max(travel, 1);
    return static_cast<int>(std::max<long long>(std::min<long long>(pos, maximum), minimum));
}

CHSlider::CHSlider(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(kThumbWidth * 3);
}

void CHSlider::SetRange(int first, int last) {
    minimum_ = first;
    maximum_ = last;
    // The span stays at least 1, even for equal or reversed ends. The position is neither clamped
    // nor repainted here, so follow with SetPos.
    span_ = first < last ? last - first : (last < first ? first - last : 1);
}

void CHSlider::SetPos(int value) {
    position_ = std::max(std::min(value, maximum_), minimum_);
    update();
}

QRect CHSlider::ThumbRect() const {
    const int x = SliderPosToPixel(position_, minimum_, span_, Travel());
    return {x, (height() - kThumbHeight) / 2, kThumbWidth, kThumbHeight};
}

int CHSlider::PosAt(int x) const {
    return SliderPixelToPos(x, minimum_, maximum_, span_, Travel());
}

void CHSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() / 2, width(), height() / 2);
    const QRect thumb = ThumbRect();
    painter.setPen(palette().color(QPalette::Shadow));
    painter.setBrush(palette().color(dragging_ ? QPalette::Highlight : QPalette::Light));
    // A one-pixel outline reaches one pixel past the rectangle's right and bottom, hence the
    // reduction.
    painter.drawRoundedRect(thumb.adjusted(0, 0, -1, -1), 2, 2);
}

void CHSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QRect thumb = ThumbRect();
    const int x = event->position().toPoint().x();
    if (!thumb.contains(event->position().toPoint())) {
        if (x >= thumb.left())
            emit pageRight();
        else
            emit pageLeft();
        return;
    }
    dragging_ = true;
    // The pointer's x is taken as the thumb's left edge, wherever the thumb was gripped. The thumb
    // itself does not move until the first mouse move.
    emit thumbTracked(PosAt(x));
}

void CHSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint point = event->position().toPoint();
    // Outside the slider the thumb stays at its last position, but the drag goes on.
    if (!rect().contains(point)) return;
    SetPos(PosAt(point.x()));
    emit thumbTracked(position_);
}

void CHSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    const int position = PosAt(event->position().toPoint().x());
    // The position is set before the signal, so a receiver that reads Pos() finds the dropped
    // value.
    SetPos(position);
    emit thumbDropped(position);
}

}  // namespace tickvane::chart
