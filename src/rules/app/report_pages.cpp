/*
 * Divides a document's code and reports into printed pages and paints them one at a time. Begin
 * measures the font on the target device and lists the pages; PaintPage then draws a page by its
 * index, so Begin must run first and again for another device or page size. Reports are held by
 * pointer and have to outlive this object unchanged between the two calls.
 */
#include "rules/app/report_pages.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "shared/printing/qt_text.h"
#include "shared/printing/text_pages.h"

namespace tickvane::rules::app {

namespace {

constexpr int kPointSize = 10;
constexpr int kSmallPointSize = 8;
// Column widths are stored in screen pixels at this resolution and scaled from it to the
// printer's.
constexpr double kScreenDpi = 96.0;
const QColor kHighlight(192, 192, 192);

Qt::Alignment AlignmentOf(const ReportColumn& column) {
    if (column.alignment == 1) return Qt::AlignRight | Qt::AlignVCenter;
    if (column.alignment == 2) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// Without a value in only, everything is printed; -1 means the code alone and 0 or more that one
// tab. Hidden code is left out in every case, so -1 then yields no pages.
ReportPages::ReportPages(const RuleDocument& document, std::string dateText, Options options, std::optional<int> only)
    : title_(document.Title()), dateText_(std::move(dateText)), options_(options) {
    if (!document.IsCodeHidden() && (!only || *only == -1)) code_ = document.Code();
    for (std::size_t tab = 0; tab < document.Tabs().size(); ++tab) {
        if (!only || *only == static_cast<int>(tab)) {
            reports_.push_back({.name = document.Tabs()[tab].title, .report = &document.Tabs()[tab].report});
        }
    }
}

// Prints just the given reports; code_ stays unset, so Begin lays out no code pages.
ReportPages::ReportPages(std::string documentTitle, std::string dateText, Options options, std::vector<Printed> reports)
    : title_(std::move(documentTitle)),
      reports_(std::move(reports)),
      dateText_(std::move(dateText)),
      options_(options) {}

// The factor 1.25 is the ratio of the two font sizes, 10 to 8 points. A width of 80 at 600 dpi
// gives 80 * 6.25 = 500 units, or 625 with large fonts.
double ReportPages::ColumnWidth(const ReportColumn& column) const {
    return column.width * scale_ * (options_.largeFonts ? 1.25 : 1.0);
}

void ReportPages::Begin(QPainter& painter, const QRectF& page) {
    font_ = QFont(QStringLiteral("Sans Serif"), options_.largeFonts ? kPointSize : kSmallPointSize);
    painter.setFont(font_);
    // The metrics come from the painter's device, because the same font has other measures on a
    // printer than on the screen.
    const QFontMetricsF metrics(font_, painter.device());
    lineHeight_ = metrics.height() + metrics.leading();
    scale_ = painter.device()->logicalDpiX() / kScreenDpi;
    // Clearing the list lets Begin run more than once, and the layouts below need the line height
    // and scale set above.
    pages_.clear();
    if (code_) LayOutCode(page);
    for (std::size_t report = 0; report < reports_.size(); ++report) LayOutReport(static_cast<int>(report), page);
}

void ReportPages::LayOutCode(const QRectF& page) {
    codeLines_ = shared::ExpandTabs(*code_);
    // The heading of a code page takes 2.5 lines, which leaves one line spare. A page 63.5 lines
    // high holds 60 lines of code.
    const double body = page.height() - lineHeight_ * 3.5;
    codeLinesPerPage_ = std::max<std::size_t>(1, static_cast<std::size_t>(body / lineHeight_));
    // The test for 0 gives empty code one page with its heading. A step of at least one line is
    // needed for the loop to end.
    for (std::size_t first = 0; first == 0 || first < codeLines_.size(); first += codeLinesPerPage_) {
        pages_.push_back({.tab = -1, .firstRow = first});
    }
}

// Expects a report with at least one column, since columns[0] is read without a check.
void ReportPages::LayOutReport(int tab, const QRectF& page) {
    const Report& report = *reports_[static_cast<std::size_t>(tab)].report;
    const auto& columns = report.Columns();
    // Column groups: as many columns as fit beside the Symbol column, at least one.
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    std::size_t first = 1;
    // On a page 500 wide, with Symbol at 100 and five more columns of 150, the groups are columns
    // 1 to 2, 3 to 4, and 5. A report with Symbol alone still gets one group, the empty range from
    // 1 to 1.
    while (first < columns.size() || groups.empty()) {
        double x = ColumnWidth(columns[0]);
        std::size_t last = first;
        // The first column of a group is taken even if it is too wide, otherwise first would never
        // move on.
        while (last < columns.size() && (x + ColumnWidth(columns[last]) <= page.width() || last == first)) {
            x += ColumnWidth(columns[last]);
            ++last;
        }
        groups.emplace_back(first, last);
        if (last >= columns.size()) break;
        first = last;
    }
    const double body = page.height() - lineHeight_ * 6;
    const std::size_t rowsPerPage = std::max<std::size_t>(1, static_cast<std::size_t>(body / lineHeight_));
    for (std::size_t row = 0; row == 0 || row < report.Rows().size(); row += rowsPerPage) {
        // All column groups of one block of rows come before the next block, so pages that belong
        // side by side follow each other.
        for (const auto& [from, to] : groups) {
            pages_.push_back({.tab = tab, .firstRow = row, .firstColumn = from, .lastColumn = to});
        }
    }
}

// Returns the y below the ruled line, where the body starts: 1.5 lines down, or 2.5 when the name
// is that of the code tab.
double ReportPages::Heading(QPainter& painter, const QRectF& page, const std::string& name, int number) const {
    double y = page.top();
    const QString file = QStringLiteral("File: %1 - %2  %3")
                             .arg(shared::ToQString(title_), shared::ToQString(name), shared::ToQString(dateText_));
    if (name == kCodeTabTitle) {
        painter.drawText(QRectF(page.left(), y, page.width(), lineHeight_), Qt::AlignLeft,
                         QStringLiteral("Rulewright \u00AE"));
        y += lineHeight_;
    }
    painter.drawText(QRectF(page.left(), y, page.width(), lineHeight_), Qt::AlignLeft, file);
    painter.drawText(QRectF(page.left(), y, page.width(), lineHeight_), Qt::AlignRight,
                     QStringLiteral("Page: %1").arg(number));
    y += lineHeight_ + lineHeight_ / 4;
    painter.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    return y + lineHeight_ / 4;
}

bool ReportPages::PaintPage(QPainter& painter, const QRectF& page, int index) {
    // An index outside the list paints nothing and reports no further page.
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return false;
    const Page& p = pages_[static_cast<std::size_t>(index)];
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const int number = index + 1;
    if (p.tab < 0) {
        double y = Heading(painter, page, kCodeTabTitle, number);
        for (std::size_t line = p.firstRow; line < std::min(codeLines_.size(), p.firstRow + codeLinesPerPage_);
             ++line) {
            painter.drawText(QRectF(page.left(), y, page.width(), lineHeight_), Qt::AlignLeft, codeLines_[line]);
            y += lineHeight_;
        }
    } else {
        const Printed& tab = reports_[static_cast<std::size_t>(p.tab)];
        const Report& report = *tab.report;
        const auto& columns = report.Columns();
        // Column 0 is repeated on every page of a report, so rows can be told apart in the later
        // column groups too.
        std::vector<std::size_t> shown{0};
        for (std::size_t c = p.firstColumn; c < p.lastColumn && c < columns.size(); ++c) shown.push_back(c);
        double y = Heading(painter, page, tab.name, number);
        // Draws one line of cells, for the titles as well as the rows, and moves y down through
        // the captured reference.
        const auto line = [&](const std::function<QString(std::size_t)>& text) {
            double x = page.left();
            for (const std::size_t c : shown) {
                const double width = ColumnWidth(columns[c]);
                const QRectF cell(x, y, width, lineHeight_);
                painter.drawText(cell.adjusted(2, 0, -2, 0), static_cast<int>(AlignmentOf(columns[c])), text(c));
                x += width;
            }
            y += lineHeight_;
        };
        line([&](std::size_t c) { return shared::ToQString(columns[c].name); });
        y += lineHeight_ / 4;
        painter.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
        y += lineHeight_ / 4;
        for (std::size_t row = p.firstRow; row < report.Rows().size() && y + lineHeight_ <= page.bottom(); ++row) {
            // Shading goes by the row's number in the report, not its place on the page, so a row
            // looks the same in all its column groups. The fill comes first, or it would cover the
            // text.
            if (options_.highlightRows && row % 2 == 0) {
                painter.fillRect(QRectF(page.left(), y, page.width(), lineHeight_), kHighlight);
            }
            line([&](std::size_t c) { return shared::ToQString(report.CellText(row, c)); });
        }
    }
    // Tells the caller whether to go on: with three pages, indexes 0 and 1 give true and 2 gives
    // false.
    return static_cast<std::size_t>(index) + 1 < pages_.size();
}

}  // namespace tickvane::rules::app
