#pragma once

#include "reports/db/report_databases.h"
#include "reports/db/report_loader.h"
#include "reports/print/report_pages.h"

// How a report that the loader read goes onto paper, for every program that prints reports: the print options of
// the catalogue, the title lines, the criteria block, the printer font and the margins.
namespace tickvane::reports::print {

// The print options that the next generation's criteria hold for every report.
struct GlobalPrintOptions {
    bool criteria = false;
    int pages = 0;
    bool overridePages = false;  // the global page count stands for every report's own
};

// Options that cannot be read print no criteria and leave each report its own page count.
[[nodiscard]] GlobalPrintOptions ReadGlobalPrintOptions(db::CRptDatabases& databases);

// What printing one report asks for: the criteria block, and how many pages.
struct PrintChoice {
    bool criteria = false;
    int pages = 0;  // 0: every page
};

// A stored page count as printing uses it: below 1, every page.
[[nodiscard]] constexpr int PagesOrAll(int pages) {
    return pages < 1 ? 0 : pages;
}

// The global page count when the override is on, else the report's own.
[[nodiscard]] PrintChoice ChoiceForReport(const GlobalPrintOptions& options, int reportPages);

// The global options and the page count that the catalogue stores for report `code`; a count that cannot be read
// prints every page.
[[nodiscard]] PrintChoice GetPrintChoice(db::CRptDatabases& databases, int code);

// The report as it prints: the suite and report titles (the market log's own print header), the list's caption for
// `list` (none for a report of one list), the rows and columns as loaded, and the criteria of folder `folder` when
// `choice` asks for them and the report prints any.
[[nodiscard]] PrintedReport BuildPrintedReport(db::CRptDatabases& databases, const db::LoadedReport& report, int folder,
                                               db::ListChoice list, const PrintChoice& choice);

// How many of the report's rows its printed pages show, within its page limit, on paper of `layout`. No printer is
// needed: the pages are laid out as printing lays them out.
[[nodiscard]] int PrintedRowCount(const PrintedReport& report, const QPageLayout& layout);

}  // namespace tickvane::reports::print
