#pragma once

#include <QFont>
#include <QPageLayout>
#include <array>
#include <string>
#include <vector>

#include "reports/db/catalogue_recordsets.h"
#include "reports/db/report_settings.h"
#include "reports/print/criteria_text.h"
#include "reports/print/report_pagination.h"
#include "shared/printing/page_source.h"

// A report list as it prints: the suite's name and the report's title lines, the column headings, the rows in
// bands of columns that fit the page, the criteria block after the last rows, and the page number.
namespace tickvane::reports::print {

struct PrintedReport {
    // The report name, date line, list name and statistics line; or, for the market log, its four header lines,
    // printed as they stand.
    std::array<std::string, 4> titleLines;
    bool headerAsIs = false;
    std::vector<db::ListColumn> columns;
    std::vector<std::vector<std::string>> rows;
    CriteriaText criteria;  // empty when none is printed
    int pageLimit = 0;      // below 1: every page
    db::LogFont font;
    db::Margins margins;
};

inline constexpr std::string_view kSuiteName = "QOR Tickvane \u00ae";

// Page `index` is page index + 1 of the report: a page range is the print job's to keep, which asks for every page.
class ReportPages : public shared::PageSource {
public:
    explicit ReportPages(PrintedReport report);

    void Begin(QPainter& painter, const QRectF& page) override;
    [[nodiscard]] bool PaintPage(QPainter& painter, const QRectF& page, int index) override;

    // After Begin: every page of the report.
    [[nodiscard]] const std::vector<PageSlice>& Pages() const { return pages_; }
    [[nodiscard]] int RowsPerPage() const { return rowsPerPage_; }

private:
    struct Metrics {
        double lineStep = 1;
        double textHeight = 1;
        double charWidth = 1;
    };

    [[nodiscard]] Metrics Measure(QPainter& painter) const;
    [[nodiscard]] QRectF Inside(const QPaintDevice& device, const QRectF& page) const;
    [[nodiscard]] std::vector<QString> HeaderLines() const;
    double PaintHeader(QPainter& painter, const QRectF& area, const Metrics& metrics) const;
    double PaintHeadings(QPainter& painter, const QRectF& area, const Metrics& metrics, const ColumnBand& band,
                         double y) const;
    double PaintRows(QPainter& painter, const QRectF& area, const Metrics& metrics, const PageSlice& slice,
                     double y) const;
    void PaintCriteria(QPainter& painter, const QRectF& area, const Metrics& metrics, double y) const;
    void PaintPageNumber(QPainter& painter, const QRectF& area, const Metrics& metrics, int number) const;

    PrintedReport report_;
    QFont font_;
    std::vector<PrintColumn> printColumns_;
    std::vector<ColumnBand> bands_;
    std::vector<PageSlice> pages_;
    int rowsPerPage_ = 1;
};

}  // namespace tickvane::reports::print
