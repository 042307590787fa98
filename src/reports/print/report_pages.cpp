/*
 * Splits a report into pages and paints them one at a time. Begin must run first, with the same
 * kind of painter and page rectangle as the later painting, because it fixes the column bands and
 * page slices that PaintPage looks up. Within a page each painting step takes the y position where
 * the one before it ended. The heights assumed in Begin therefore have to match what the painting
 * steps really use; a change to one needs the same change in the other.
 */
#include "reports/print/report_pages.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "reports/print/report_font.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::print {

using shared::ToQString;
namespace {

constexpr int kLongestCell = 63;
// Line steps kept free at the bottom of the page; the page number stands in the last of them.
constexpr int kFooterLines = 3;
constexpr int kBlankLinesAfterHeader = 2;
constexpr int kLabelSpacing = 10;
constexpr int kTightLabelSpacing = 2;
constexpr int kTwoColumnTrendWidth = 11;  // "Stk     Grp"
constexpr int kTrendWidth = 5;
constexpr double kHundredthsPerInch = 100;

int AlignmentOf(int format) {
    return Qt::TextSingleLine | Qt::AlignTop | (format == 0 ? Qt::AlignLeft : Qt::AlignRight);
}

}  // namespace

// The font is made from the moved-in report, so `report_` must be declared before `font_` in the
// class. The print columns keep the order of the report's columns, and one index serves both.
ReportPages::ReportPages(PrintedReport report) : report_(std::move(report)), font_(FontOfLogFont(report_.font)) {
    for (const db::ListColumn& column : report_.columns) printColumns_.push_back({column.size, column.format});
}

ReportPages::Metrics ReportPages::Measure(QPainter& painter) const {
    // Also leaves the report font set on the painter, which the painting steps rely on.
    painter.setFont(font_);
    const QFontMetricsF metrics(painter.font(), painter.device());
    Metrics measured;
    // The lower bounds of 1 keep the divisions by line step and letter width in Begin valid.
    measured.textHeight = std::max(1.0, metrics.height());
    // A quarter of the text height, rounded down, separates lines: a height of 16 gives a step of
    // 20.
    measured.lineStep = measured.textHeight + std::floor(measured.textHeight / 4);
    // Column sizes are counted in letters, and the width of an X stands for one letter in any
    // font.
    measured.charWidth = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('X')));
    return measured;
}

QRectF ReportPages::Inside(const QPaintDevice& device, const QRectF& page) const {
    // Margins are in hundredths of an inch: at 600 dots an inch a margin of 50 takes 6 * 50 = 300
    // dots.
    const double x = device.logicalDpiX() / kHundredthsPerInch;
    const double y = device.logicalDpiY() / kHundredthsPerInch;
    const db::Margins& margins = report_.margins;
    QRectF area = page.adjusted(x * margins.left, y * margins.top, -x * margins.right, -y * margins.bottom);
    // Margins that leave less than a quarter of the page in either direction are ignored
    // altogether, so there is always room to print.
    if (area.width() < page.width() / 4 || area.height() < page.height() / 4) area = page;
    return area;
}

std::vector<QString> ReportPages::HeaderLines() const {
    std::vector<QString> lines{ToQString(std::string(kSuiteName))};
    const auto& titles = report_.titleLines;
    if (report_.headerAsIs) {
        // All four lines are kept, blank ones included, so this header is always 1 + 4 + 2 = 7
        // lines high. The ordinary one has 5 to 8, depending on the caption and the statistics.
        for (const std::string& line : titles) lines.push_back(ToQString(line));
    } else {
        lines.push_back(ToQString(titles[0]));
        lines.push_back(ToQString(titles[1]));
        if (!titles[2].empty()) lines.push_back(ToQString(titles[2]));
        if (!titles[3].empty()) {
            lines.emplace_back();
            lines.push_back(ToQString(titles[3]));
        }
    }
    for (int i = 0; i < kBlankLinesAfterHeader; ++i) lines.emplace_back();
    return lines;
}

void ReportPages::Begin(QPainter& painter, const QRectF& page) {
    const Metrics metrics = Measure(painter);
    const QRectF area = Inside(*painter.device(), page);
    // The height of the header, of the heading line and of the quarter-height gap under its rule,
    // as PaintHeader and PaintHeadings use them.
    const double rowsTop = area.top() + static_cast<double>(HeaderLines().size()) * metrics.lineStep +
                           metrics.lineStep + metrics.textHeight / 4;
    const double rowsBottom = area.bottom() - kFooterLines * metrics.lineStep;
    // The last row needs only its text height, not a full step. With 100 dots free, a height of 16
    // and a step of 20, (100 - 16) / 20 gives 4, plus 1 makes 5 rows, which take 96 dots. At least
    // one row goes on a page, however small it is.
    rowsPerPage_ = std::max(1, static_cast<int>((rowsBottom - rowsTop - metrics.textHeight) / metrics.lineStep) + 1);
    // The available width is passed in letters, the unit of the column sizes.
    bands_ = SplitIntoBands(printColumns_, area.width() / metrics.charWidth);
    pages_ = Paginate({.rowCount = static_cast<int>(report_.rows.size()),
                       .rowsPerPage = rowsPerPage_,
                       .criteriaLines = report_.criteria.Empty() ? 0 : report_.criteria.Lines(),
                       .bandCount = bands_.size(),
                       .pageLimit = report_.pageLimit});
}

// The index counts from 0, the printed number from 1. The result tells whether more pages follow;
// an index outside the pages paints nothing and ends the printing.
bool ReportPages::PaintPage(QPainter& painter, const QRectF& page, int index) {
    const int number = index + 1;
    const int last = static_cast<int>(pages_.size());
    if (index < 0 || number > last) return false;
    const PageSlice& slice = pages_[static_cast<std::size_t>(number - 1)];
    const Metrics metrics = Measure(painter);
    const QRectF area = Inside(*painter.device(), page);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    double y = PaintHeader(painter, area, metrics);
    y = PaintHeadings(painter, area, metrics, bands_[slice.band], y);
    y = PaintRows(painter, area, metrics, slice, y);
    // Pagination decides which slice carries the criteria, since it has reserved the lines for
    // them there.
    if (slice.criteria) PaintCriteria(painter, area, metrics, y);
    PaintPageNumber(painter, area, metrics, number);
    return number < last;
}

double ReportPages::PaintHeader(QPainter& painter, const QRectF& area, const Metrics& metrics) const {
    double y = area.top();
    for (const QString& line : HeaderLines()) {
        painter.drawText(QRectF(area.left(), y, area.width(), metrics.textHeight), AlignmentOf(0), line);
        y += metrics.lineStep;
    }
    return y;
}

double ReportPages::PaintHeadings(QPainter& painter, const QRectF& area, const Metrics& metrics, const ColumnBand& band,
                                  double y) const {
    const std::vector<double> offsets = ColumnOffsets(printColumns_, band);
    // Offsets are counted from the start of the band, while columns and cells are indexed over the
    // whole report, hence the subtraction.
    for (std::size_t i = band.first; i < band.end; ++i) {
        const db::ListColumn& column = report_.columns[i];
        // The width is capped at the printable width, so a column wider than the page still gets a
        // usable cell.
        const QRectF cell(area.left() + offsets[i - band.first] * metrics.charWidth, y,
                          std::min(column.size * metrics.charWidth, area.width()), metrics.textHeight);
        const QString heading = ToQString(column.heading) + (column.format == 0 ? QString() : QStringLiteral(" "));
        painter.drawText(cell.intersected(area), AlignmentOf(column.format), heading);
    }
    y += metrics.lineStep;
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    return y + metrics.textHeight / 4;
}

double ReportPages::PaintRows(QPainter& painter, const QRectF& area, const Metrics& metrics, const PageSlice& slice,
                              double y) const {
    const ColumnBand& band = bands_[slice.band];
    const std::vector<double> offsets = ColumnOffsets(printColumns_, band);
    for (int row = slice.firstRow; row < slice.firstRow + slice.rowCount; ++row) {
        const auto& cells = report_.rows[static_cast<std::size_t>(row)];
        // A row may have fewer cells than there are columns; the missing ones stay blank.
        for (std::size_t i = band.first; i < band.end && i < cells.size(); ++i) {
            const db::ListColumn& column = report_.columns[i];
            const QRectF cell(area.left() + offsets[i - band.first] * metrics.charWidth, y,
                              std::min(column.size * metrics.charWidth, area.width()), metrics.textHeight);
            painter.drawText(cell.intersected(area), AlignmentOf(column.format),
                             ToQString(cells[i]).left(kLongestCell));
        }
        y += metrics.lineStep;
    }
    return y;
}

void ReportPages::PaintCriteria(QPainter& painter, const QRectF& area, const Metrics& metrics, double y) const {
    const CriteriaText& criteria = report_.criteria;
    // The gap, the rule and the quarter height below it together take about one line step, which
    // is the extra line that CriteriaText::Lines() counts.
    y += metrics.textHeight;
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    y += metrics.textHeight / 4;
    // Labels stand ten letters before their values, less when the two columns would otherwise meet.
    const QFontMetricsF font(painter.font(), painter.device());
    const auto widest = [&font](const std::vector<std::string>& texts) {
        double width = 0;
        for (const std::string& text : texts) width = std::max(width, font.horizontalAdvance(ToQString(text)));
        return width;
    };
    const double leftLabels = widest(criteria.leftLabels);
    const double leftValues = widest(criteria.leftValues);
    const double rightLabels = widest(criteria.rightLabels);
    // The minimum width leaves room for the trend constants even when the texts measure narrower.
    const double rightValues =
        std::max(widest(criteria.rightValues),
                 metrics.charWidth * (criteria.twoTrendColumns ? kTwoColumnTrendWidth : kTrendWidth));
    // Three gaps are needed: label to value on the left, between the columns, and label to value
    // on the right. With letters 8 wide they take 240, so texts of 500 do not fit into 700 and the
    // gap shrinks from 80 to 16.
    const double needed = leftLabels + leftValues + rightLabels + rightValues + 3 * kLabelSpacing * metrics.charWidth;
    const double spacing = metrics.charWidth * (needed <= area.width() ? kLabelSpacing : kTightLabelSpacing);
    const double leftValueX = area.left() + leftLabels + spacing;
    // The right column normally ends at the right edge; the maximum moves it further right when it
    // would run into the left values.
    const double rightX =
        std::max(leftValueX + leftValues + spacing, area.right() - rightValues - rightLabels - spacing);
    const double rightValueX = rightX + rightLabels + spacing;
    const std::size_t lines = std::max(criteria.leftLabels.size(), criteria.rightLabels.size());
    // Captures y by reference, so the step at the end of the loop moves both columns down
    // together.
    const auto draw = [&](double x, const std::string& text) {
        painter.drawText(QRectF(x, y, area.right() - x, metrics.textHeight), AlignmentOf(0), ToQString(text));
    };
    for (std::size_t i = 0; i < lines; ++i) {
        if (i < criteria.leftLabels.size()) {
            draw(area.left(), criteria.leftLabels[i]);
            if (i < criteria.leftValues.size()) draw(leftValueX, criteria.leftValues[i]);
        }
        if (i < criteria.rightLabels.size()) {
            draw(rightX, criteria.rightLabels[i]);
            if (i < criteria.rightValues.size()) draw(rightValueX, criteria.rightValues[i]);
        }
        y += metrics.lineStep;
    }
}

void ReportPages::PaintPageNumber(QPainter& painter, const QRectF& area, const Metrics& metrics, int number) const {
    // Measured up from the bottom edge, so the number stands at the same height on full and short
    // pages.
    const QRectF line(area.left(), area.bottom() - metrics.textHeight, area.width(), metrics.textHeight);
    painter.drawText(line, Qt::TextSingleLine | Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("- %1 -").arg(number));
}

}  // namespace tickvane::reports::print
