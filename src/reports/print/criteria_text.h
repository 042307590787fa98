#pragma once

#include <string>
#include <vector>

#include "reports/db/report_databases.h"

// The block of criteria and constants printed under a report: a left and a right column of labelled values.
namespace tickvane::reports::print {

struct CriteriaText {
    std::vector<std::string> leftLabels;
    std::vector<std::string> leftValues;
    std::vector<std::string> rightLabels;
    std::vector<std::string> rightValues;
    bool twoTrendColumns = false;  // the stock folders show the stock and the group weight

    [[nodiscard]] bool Empty() const { return leftLabels.empty() && rightLabels.empty(); }
    // The lines that the block takes below the rows: its longer column and the rule above it.
    [[nodiscard]] int Lines() const;
};

// What the report of `code` in `folder` was made with: the criteria, selection settings and constants of the
// generation that produced it. The expert-rating reports show the rating criteria that choose their rows when
// they are shown. The sector rotation has none. Tables that do not open leave their lines out.
[[nodiscard]] CriteriaText BuildCriteriaText(db::CRptDatabases& databases, int code, int folder);

// Whether a report of `code` prints a criteria block at all.
[[nodiscard]] bool PrintsCriteria(int code);

}  // namespace tickvane::reports::print
