/*
 * Settles the criteria flag and the page limit for printing one report. The global options are
 * read first, because their override decides whether the report's own page count is asked for at
 * all.
 */
#include "reports/viewer/engine/print_choice.h"

#include "reports/db/catalogue_recordsets.h"
#include "reports/db/criteria_recordsets.h"

namespace tickvane::reports::viewer {

PrintChoice GetPrintChoice(db::CRptDatabases& databases, int code) {
    const platform::Show show = databases.GetShowErrors();
    db::CNewGlobalSet global;
    global.SetDatabase(databases.GetCatalogDb());
    int printCriteria = 0;
    int globalPages = 0;
    int globalOverride = 0;
    if (global.GetPrintOptions(show, printCriteria, globalPages, globalOverride) != db::Status::Ok) return {};
    PrintChoice choice{.criteria = printCriteria != 0, .pages = PagesOrAll(globalPages)};
    if (globalOverride == 0) {
        db::CRptPrintSet report;
        report.SetDatabase(databases.GetCatalogDb());
        int pages = 0;
        // A report whose count cannot be read prints every page, but keeps the criteria flag
        // already taken from the global options.
        choice.pages = report.GetPages(show, code, pages) == db::Status::Ok ? PagesOrAll(pages) : 0;
    }
    return choice;
}

}  // namespace tickvane::reports::viewer
