/*
 * Paints the lines of a terminal screen and keeps the scroll bars in step with the window. The
 * vertical bar counts lines and the horizontal one pixels, and painting derives its first line and
 * left edge from them. Writes go through to the shared screen object, and the view then scrolls if
 * needed and asks for a repaint.
 */
#include "service/ui/terminal_view.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

namespace tickvane::service::ui {

namespace {

constexpr int kMargin = 4;
constexpr int kShownLines = 24;

}  // namespace

TerminalView::TerminalView(TerminalLines& lines, QWidget* parent) : QAbstractScrollArea(parent), lines_(lines) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The range must be set first, since scrolling to the bottom uses its maximum.
    UpdateScrollBars();
    ScrollToBottom();
}

std::string TerminalView::Write(std::string_view text) {
    TerminalLines::Written written = lines_.Write(text);
    for (int i = 0; i < written.bells; ++i) QApplication::beep();
    // A write that starts no new line leaves the scroll position alone.
    if (written.scrolled) ScrollToBottom();
    viewport()->update();
    // A member of a local is not moved implicitly on return, so without the move the text would be
    // copied.
    return std::move(written.logCopy);
}

void TerminalView::SetCursorShown(bool shown) {
    lines_.SetCursorShown(shown);
    viewport()->update();
}

QSize TerminalView::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QString(static_cast<int>(TerminalLines::kColumns), 'X')) + 2 * kMargin +
                verticalScrollBar()->sizeHint().width(),
            metrics.lineSpacing() * kShownLines + 2 * kMargin};
}

void TerminalView::UpdateScrollBars() {
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.lineSpacing();
    const int visible = std::max(1, (viewport()->height() - 2 * kMargin) / lineHeight);
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(TerminalLines::kLines) - visible));
    verticalScrollBar()->setPageStep(visible);
    const int width = metrics.horizontalAdvance(QString(static_cast<int>(TerminalLines::kColumns), 'X')) + 2 * kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void TerminalView::ScrollToBottom() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TerminalView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // This is asked before the range changes: a lower window raises the maximum, and a view that
    // was at the bottom would no longer seem to be there.
    const bool atBottom = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    UpdateScrollBars();
    if (atBottom) ScrollToBottom();
}

void TerminalView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.lineSpacing();
    const int left = kMargin - horizontalScrollBar()->value();
    const int first = verticalScrollBar()->value();
    for (int row = 0; first + row < static_cast<int>(TerminalLines::kLines); ++row) {
        const int top = kMargin + row * lineHeight;
        // A line that is partly below the edge is still drawn.
        if (top > viewport()->height()) break;
        const auto index = static_cast<std::size_t>(first + row);
        const std::string_view line = lines_.Line(index);
        painter.drawText(left, top + metrics.ascent(),
                         QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
        if (index == TerminalLines::kLines - 1 && lines_.IsCursorShown()) {
            // The cursor's place is measured in widths of 'X', which fits the text only because
            // the font is fixed-pitch.
            const int x = left + metrics.horizontalAdvance(QString(static_cast<int>(lines_.Column()), 'X'));
            painter.drawText(x, top + metrics.ascent(), QStringLiteral("_"));
        }
    }
}

}  // namespace tickvane::service::ui
