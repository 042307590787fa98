#pragma once

#include <QFont>
#include <string>
#include <vector>

#include "rules/model/rule_document.h"
#include "shared/printing/page_source.h"

namespace tickvane::rules::app {

// The pages of a document's tabs, each tab from a new page: the rule code (unless it is hidden) and then the
// reports in tab order. A report wider than the page prints each block of rows once for each group of columns, every
// page repeating the Symbol column.
class ReportPages : public shared::PageSource {
public:
    struct Options {
        bool highlightRows = true;  // every other row on grey
        bool largeFonts = true;     // 10 points, and columns a quarter wider
    };
    struct Printed {
        std::string name;
        const Report* report = nullptr;  // must outlive the pages
    };

    // `only` prints one tab; -1 the code alone; nothing every tab. The document must outlive the pages.
    ReportPages(const RuleDocument& document, std::string dateText, Options options,
                std::optional<int> only = std::nullopt);
    // Reports that are not the document's, such as a back test's positions.
    ReportPages(std::string documentTitle, std::string dateText, Options options, std::vector<Printed> reports);

    void Begin(QPainter& painter, const QRectF& page) override;
    [[nodiscard]] bool PaintPage(QPainter& painter, const QRectF& page, int index) override;

    [[nodiscard]] int PageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Page {
        int tab = -1;  // -1 the code
        std::size_t firstRow = 0;
        std::size_t firstColumn = 1;
        std::size_t lastColumn = 1;  // one past the columns after the Symbol column that fit
    };

    void LayOutCode(const QRectF& page);
    void LayOutReport(int tab, const QRectF& page);
    double Heading(QPainter& painter, const QRectF& page, const std::string& name, int number) const;
    [[nodiscard]] double ColumnWidth(const ReportColumn& column) const;

    std::string title_;
    std::optional<std::string> code_;  // nothing when it is not printed
    std::vector<Printed> reports_;
    std::string dateText_;
    Options options_;
    QFont font_;
    double lineHeight_ = 1;
    double scale_ = 1;
    std::vector<QString> codeLines_;
    std::size_t codeLinesPerPage_ = 1;
    std::vector<Page> pages_;
};

}  // namespace tickvane::rules::app
