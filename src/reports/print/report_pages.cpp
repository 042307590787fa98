#include "reports/print/report_pages.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace tickvane::reports::print {

namespace {

constexpr double kColumnGap = 2;  // in character widths
constexpr int kHeaderLines = 6;   // suite, three titles, date and statistics lines
constexpr int kFooterLines = 3;

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString PageNumberText(int page) {
    return QStringLiteral("%1 %2 %3").arg(QChar('-')).arg(page).arg(QChar('-'));
}

ReportPages::ReportPages(db::LoadedReport report, ReportPrintOptions options)
    : report_(std::move(report)), options_(std::move(options)) {}

double ReportPages::ColumnWidth(std::size_t column) const {
    const auto& heading = report_.setup.columns[column];
    const auto characters =
        std::max<std::size_t>(static_cast<std::size_t>(std::max(heading.size, 1)), heading.heading.size());
    return (static_cast<double>(characters) + kColumnGap) * charWidth_;
}

void ReportPages::Begin(QPainter& painter, const QRectF& page) {
    painter.setFont(options_.font);
    const QFontMetricsF metrics(painter.font());
    charWidth_ = metrics.horizontalAdvance(QChar('X'));
    lineStep_ = metrics.lineSpacing();

    // Bands of columns that fit the width; a column wider than the page stands alone.
    bands_.clear();
    const std::size_t columns = report_.setup.columns.size();
    for (std::size_t first = 0; first < columns || bands_.empty();) {
        double width = 0;
        std::size_t end = first;
        while (end < columns && (end == first || width + ColumnWidth(end) <= page.width())) width += ColumnWidth(end++);
        bands_.push_back({first, end});
        if (end == first) break;
        first = end;
    }

    const auto bodyLines = std::max(1, static_cast<int>(page.height() / lineStep_) - kHeaderLines - kFooterLines - 1);
    const std::size_t rows = report_.list.rows.size();
    const std::size_t criteriaLines = options_.criteria.empty() ? 0 : options_.criteria.size() + 1;
    pages_.clear();
    for (std::size_t band = 0; band < bands_.size(); ++band) {
        std::size_t row = 0;
        do {
            const std::size_t end = std::min(rows, row + static_cast<std::size_t>(bodyLines));
            pages_.push_back({band, row, end, false});
            row = end;
        } while (row < rows);
        // The criteria follow the last row of the last band, on its page when they fit there.
        if (band + 1 == bands_.size() && criteriaLines > 0) {
            auto& last = pages_.back();
            if (last.endRow - last.firstRow + criteriaLines <= static_cast<std::size_t>(bodyLines)) {
                last.criteria = true;
            } else {
                pages_.push_back({band, rows, rows, true});
            }
        }
    }
    if (options_.lastPage > 0 && pages_.size() > static_cast<std::size_t>(options_.lastPage)) {
        pages_.resize(static_cast<std::size_t>(options_.lastPage));
    }
}

double ReportPages::PaintHeader(QPainter& painter, const QRectF& page) const {
    double y = page.top() + lineStep_;
    const auto line = [&](std::string_view text, Qt::Alignment alignment) {
        if (!text.empty()) {
            painter.drawText(QRectF(page.left(), y - lineStep_, page.width(), lineStep_), alignment, Q(text));
        }
        y += lineStep_;
    };
    line(kPrintedBy, Qt::AlignLeft | Qt::AlignBottom);
    for (const auto& title : report_.titleLines) line(title, Qt::AlignHCenter | Qt::AlignBottom);
    line(report_.title, Qt::AlignHCenter | Qt::AlignBottom);
    line(report_.statistics, Qt::AlignHCenter | Qt::AlignBottom);
    return y;
}

void ReportPages::PaintCriteria(QPainter& painter, const QRectF& page, double top) const {
    double y = top + lineStep_;
    const double labelWidth = page.width() * 0.6;
    for (const auto& criterion : options_.criteria) {
        painter.drawText(QRectF(page.left(), y, labelWidth, lineStep_), Qt::AlignLeft, Q(criterion.label));
        painter.drawText(QRectF(page.left() + labelWidth, y, page.width() * 0.2, lineStep_), Qt::AlignRight,
                         Q(criterion.value));
        y += lineStep_;
    }
}

bool ReportPages::PaintPage(QPainter& painter, const QRectF& page, int index) {
    painter.setFont(options_.font);
    const Page& layout = pages_.at(static_cast<std::size_t>(index));
    const Band& band = bands_[layout.band];
    double y = PaintHeader(painter, page);

    const auto cellRect = [&](double x, std::size_t column) { return QRectF(x, y, ColumnWidth(column), lineStep_); };
    const auto alignment = [&](std::size_t column) {
        return report_.setup.columns[column].format > 0 ? Qt::AlignRight : Qt::AlignLeft;
    };
    double x = page.left();
    for (std::size_t column = band.first; column < band.end; ++column) {
        painter.drawText(cellRect(x, column).adjusted(0, 0, -kColumnGap * charWidth_ / 2, 0), alignment(column),
                         Q(report_.setup.columns[column].heading));
        x += ColumnWidth(column);
    }
    y += lineStep_;
    painter.drawLine(QPointF(page.left(), y), QPointF(x, y));
    for (std::size_t row = layout.firstRow; row < layout.endRow; ++row) {
        const auto& cells = report_.list.rows[row];
        x = page.left();
        for (std::size_t column = band.first; column < band.end; ++column) {
            if (column < cells.size()) {
                painter.drawText(cellRect(x, column).adjusted(0, 0, -kColumnGap * charWidth_ / 2, 0), alignment(column),
                                 Q(cells[column]));
            }
            x += ColumnWidth(column);
        }
        y += lineStep_;
    }
    if (layout.criteria) PaintCriteria(painter, page, y);
    painter.drawText(QRectF(page.left(), page.bottom() - lineStep_, page.width(), lineStep_), Qt::AlignHCenter,
                     PageNumberText(index + 1));
    return static_cast<std::size_t>(index) + 1 < pages_.size();
}

}  // namespace tickvane::reports::print
