#pragma once

#include "reports/db/report_databases.h"

// What printing a report asks for: the criteria block, and how many pages.
namespace tickvane::reports::viewer {

struct PrintChoice {
    bool criteria = false;
    int pages = 0;  // 0: every page
};

// The global options of the next generation, and the report's own page count unless the global override is on.
// A page count below 1 means every page. Options that cannot be read print every page without criteria.
[[nodiscard]] PrintChoice GetPrintChoice(db::CRptDatabases& databases, int code);

// A stored page count as the print range uses it: below 1, every page.
[[nodiscard]] constexpr int PagesOrAll(int pages) {
    return pages < 1 ? 0 : pages;
}

}  // namespace tickvane::reports::viewer
