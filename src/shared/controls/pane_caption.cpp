#include "shared/controls/pane_caption.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

namespace tickvane::shared {

CPaneCaption::CPaneCaption(CaptionStyle style, QWidget* parent) : QWidget(parent), style_(style) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CPaneCaption::SetText(const QString& text) {
    text_ = text;
    update();
}

void CPaneCaption::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    update();
}

QSize CPaneCaption::sizeHint() const {
    const int height =
        std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), fontMetrics().height() + 4);
    return {fontMetrics().horizontalAdvance(text_) + 4 * fontMetrics().horizontalAdvance(QLatin1Char('X')), height};
}

QSize CPaneCaption::TabSize() const {
    const int button = style()->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, this);
    const int side = std::max(button, height()) / 2;
    return {side, side};
}

void CPaneCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (style_ == CaptionStyle::CornerTab)
        PaintCornerTab(painter);
    else
        PaintFilled(painter);
}

void CPaneCaption::PaintCornerTab(QPainter& painter) const {
    // Colours are read at every paint, so a change of palette shows at once.
    const QPalette& colours = palette();
    const QRect area = rect();
    const QSize tab = TabSize();
    const int left = area.left();
    const int top = area.top();
    const int right = area.right() + 1;
    const int bottom = area.bottom() + 1;
    painter.fillRect(area, colours.color(QPalette::Button));

    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(left, top + tab.height(), left, bottom);
    painter.drawLine(left + tab.width(), top, right, top);
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(left, bottom - 1, right, bottom - 1);

    // The corner cut off by the diagonal, filled as the tab.
    QPainterPath corner;
    corner.moveTo(left, top);
    corner.lineTo(left + tab.width(), top);
    corner.lineTo(left, top + tab.height());
    corner.closeSubpath();
    const QColor tabColour =
        colours.color(active_ ? QPalette::Active : QPalette::Inactive, active_ ? QPalette::Highlight : QPalette::Mid);
    painter.fillPath(corner, tabColour);
    painter.setPen(Qt::black);
    painter.drawLine(left, top + tab.height() - 1, left + tab.width() - 1, top);

    PaintText(painter, colours.color(QPalette::ButtonText));
}

void CPaneCaption::PaintFilled(QPainter& painter) const {
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Active, active_ ? QPalette::Highlight : QPalette::Mid));
    PaintText(painter, colours.color(QPalette::Active, active_ ? QPalette::HighlightedText : QPalette::ButtonText));
}

void CPaneCaption::PaintText(QPainter& painter, const QColor& colour) const {
    painter.setPen(colour);
    const int indent = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    painter.drawText(rect().adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

CaptionedPane::CaptionedPane(CaptionStyle style, const QString& caption, QWidget* content, QWidget* parent)
    : QWidget(parent), caption_(new CPaneCaption(style, this)), content_(content) {
    caption_->SetText(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption_);
    layout->addWidget(content_, 1);
    setFocusProxy(content_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

CaptionedPane::~CaptionedPane() = default;

void CaptionedPane::FollowFocus(QWidget* now) {
    // Focus that leaves the window, for a dialog or another program, keeps the pane as it was.
    if (now == nullptr || now->window() != window()) return;
    const bool inside = now == this || isAncestorOf(now);
    if (inside == caption_->IsActive()) return;
    caption_->SetActive(inside);
    if (inside) emit Activated();
}

}  // namespace tickvane::shared
