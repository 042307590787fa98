#pragma once

#include <QFont>
#include <QString>
#include <vector>

#include "reports/db/report_loader.h"
#include "shared/printing/page_source.h"

// The printed pages of one report list: the suite's name and the report's title lines, the column headings, as
// many rows as fit, the criteria behind the report after the last row when asked for, and a centred page number.
// Wide reports are cut into bands of columns that fit the page, each band printed in full before the next.
namespace tickvane::reports::print {

// One line of the criteria block: a label and its value.
struct CriteriaLine {
    std::string label;
    std::string value;
};

struct ReportPrintOptions {
    int lastPage = 0;                    // 0 for all pages
    std::vector<CriteriaLine> criteria;  // printed after the last row; none when empty
    QFont font = QFont(QStringLiteral("Monospace"), 9);
};

class ReportPages : public shared::PageSource {
public:
    ReportPages(db::LoadedReport report, ReportPrintOptions options);

    void Begin(QPainter& painter, const QRectF& page) override;
    [[nodiscard]] bool PaintPage(QPainter& painter, const QRectF& page, int index) override;

    // After Begin: the number of pages the job prints.
    [[nodiscard]] int PageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Band {
        std::size_t first = 0;  // column
        std::size_t end = 0;
    };
    struct Page {
        std::size_t band = 0;
        std::size_t firstRow = 0;
        std::size_t endRow = 0;
        bool criteria = false;
    };

    [[nodiscard]] double ColumnWidth(std::size_t column) const;
    [[nodiscard]] double PaintHeader(QPainter& painter, const QRectF& page) const;
    void PaintCriteria(QPainter& painter, const QRectF& page, double top) const;

    db::LoadedReport report_;
    ReportPrintOptions options_;
    double charWidth_ = 0;
    double lineStep_ = 0;
    std::vector<Band> bands_;
    std::vector<Page> pages_;
};

// The suite's line at the top of every printed report.
inline constexpr std::string_view kPrintedBy = "QOR Tickvane \u00ae";

// "- 3 -"
[[nodiscard]] QString PageNumberText(int page);

}  // namespace tickvane::reports::print
