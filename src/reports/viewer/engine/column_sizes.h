#pragma once

#include <vector>

#include "reports/db/recordset_base.h"
#include "reports/db/report_databases.h"

namespace tickvane::reports::viewer {

// The sizes, in letters, that a person gave the columns of a report by dragging them.
struct ColumnSizeChange {
    int columnsCode = 0;  // the report whose headings hold the columns
    std::vector<int> sizes;
};

// Stores the sizes in the report's headings in the catalogue, where the next showing and printing find them. The
// viewer stores them before its list shows another report or prints, and as its window closes; never as a widget
// goes.
[[nodiscard]] db::Status StoreColumnSizes(db::CRptDatabases& databases, const ColumnSizeChange& change);

}  // namespace tickvane::reports::viewer
