/*
 * Turns a plain text into printed pages in two stages. The constructor splits it into lines with
 * tabs expanded, which needs no paper, and Begin wraps them once the painter's metrics are known.
 * PaintPage then draws a slice of that layout, so Begin has to run first and again whenever the
 * page or device changes.
 */
#include "shared/printing/text_pages.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <algorithm>

#include "platform/text.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

constexpr int kTabWidth = 8;
constexpr double kPointSize = 9.5;
constexpr int kHeadingLines = 2;

}  // namespace

std::vector<QString> ExpandTabs(std::string_view text) {
    std::vector<QString> lines;
    for (const std::string_view line : platform::SplitLines(text)) {
        QString expanded;
        for (const QChar c : ToQString(line)) {
            if (c == QLatin1Char('\t')) {
                // Pads to the next multiple of eight columns: after "ab" the size is 2, so 6
                // blanks follow, and at size 8 a full 8 do.
                expanded += QString(kTabWidth - expanded.size() % kTabWidth, QLatin1Char(' '));
            } else if (c >= QLatin1Char(' ') || c.unicode() > 0x7f) {
                // Control characters below the blank are dropped.
                expanded += c;
            }
        }
        lines.push_back(std::move(expanded));
    }
    return lines;
}

// The result holds at least one piece, so an empty line still takes up a line on the page. A
// column count below 1 is raised to 1, or the loop would not advance.
std::vector<QString> WrapLine(const QString& line, int columns) {
    columns = std::max(columns, 1);
    if (line.isEmpty()) return {QString()};
    std::vector<QString> pieces;
    qsizetype start = 0;
    while (line.size() - start > columns) {
        // Break at the last blank that the piece can hold, so that words stay whole; a word longer than a line is
        // cut where the line ends.
        const qsizetype blank = line.lastIndexOf(QLatin1Char(' '), start + columns);
        // The search starts one past the piece, so a blank right after a full piece counts: "hello
        // world" in 5 columns gives "hello" and "world". A blank at `start` itself is refused,
        // since it would give an empty piece.
        if (blank > start) {
            pieces.push_back(line.mid(start, blank - start));
            start = blank + 1;
        } else {
            pieces.push_back(line.mid(start, columns));
            start += columns;
        }
    }
    pieces.push_back(line.mid(start));
    return pieces;
}

TextPages::TextPages(std::string title, std::string_view text, std::string printedOn)
    : title_(std::move(title)),
      lines_(ExpandTabs(text)),
      printedOn_(std::move(printedOn)),
      font_(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
    font_.setPointSizeF(kPointSize);
    font_.setStyleHint(QFont::TypeWriter);
}

void TextPages::Begin(QPainter& painter, const QRectF& page) {
    painter.setFont(font_);
    // Measured for the painter's device, since a printer's resolution differs from the screen's.
    const QFontMetricsF metrics(painter.font(), painter.device());
    lineHeight_ = std::max(1, static_cast<int>(metrics.lineSpacing()));
    const int columns = static_cast<int>(page.width() / std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M'))));
    // A page 1000 high with lines of 16 holds 62, less 2 for the heading, so 60. At least one line
    // is kept, or a tiny page would never get through the text.
    linesPerPage_ = std::max(1, static_cast<int>(page.height()) / lineHeight_ - kHeadingLines);
    laidOut_.clear();
    for (const QString& line : lines_) {
        for (QString& piece : WrapLine(line, columns)) laidOut_.push_back(std::move(piece));
    }
}

bool TextPages::PaintPage(QPainter& painter, const QRectF& page, int index) {
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double baseline = metrics.ascent();
    const QString heading = shared::ToQString(title_);
    painter.drawText(QPointF(page.left(), page.top() + baseline), heading);
    const QString right = QStringLiteral("%1  Page %2").arg(shared::ToQString(printedOn_)).arg(index + 1);
    painter.drawText(QPointF(page.right() - metrics.horizontalAdvance(right), page.top() + baseline), right);
    const auto first = static_cast<std::size_t>(index) * static_cast<std::size_t>(linesPerPage_);
    const std::size_t last = std::min(laidOut_.size(), first + static_cast<std::size_t>(linesPerPage_));
    double y = page.top() + kHeadingLines * lineHeight_ + baseline;
    for (std::size_t line = first; line < last; ++line, y += lineHeight_) {
        painter.drawText(QPointF(page.left(), y), laidOut_[line]);
    }
    return last < laidOut_.size();
}

}  // namespace tickvane::shared
