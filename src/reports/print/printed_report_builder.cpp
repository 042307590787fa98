/*
 * Gathers everything a report needs for paper into one PrintedReport, which then no longer depends
 * on the databases. The print options are resolved first into a PrintChoice, and that choice
 * decides the criteria block and the page limit when the report is built. A read that fails falls
 * back to a plainer printout and does not stop the printing. PrintedRowCount takes the finished
 * report and runs only the layout step of ReportPages on it.
 */
#include "reports/print/printed_report_builder.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "reports/db/catalogue.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/market_log_recordsets.h"
#include "reports/db/report_settings.h"
#include "reports/print/criteria_text.h"

namespace tickvane::reports::print {

GlobalPrintOptions ReadGlobalPrintOptions(db::CRptDatabases& databases) {
    db::CNewGlobalSet global;
    global.SetDatabase(databases.GetCatalogDb());
    int criteria = 0;
    int pages = 0;
    int overridePages = 0;
    if (global.GetPrintOptions(databases.GetShowErrors(), criteria, pages, overridePages) != db::Status::Ok) return {};
    return {.criteria = criteria != 0, .pages = pages, .overridePages = overridePages != 0};
}

PrintChoice ChoiceForReport(const GlobalPrintOptions& options, int reportPages) {
    // With the override on, a global count of 3 beats a report's own 5; with it off, a stored -1
    // becomes 0, which means every page.
    return {.criteria = options.criteria, .pages = PagesOrAll(options.overridePages ? options.pages : reportPages)};
}

PrintChoice GetPrintChoice(db::CRptDatabases& databases, int code) {
    const GlobalPrintOptions options = ReadGlobalPrintOptions(databases);
    int pages = 0;
    // The report's own count is looked up only when it will be used.
    if (!options.overridePages) {
        db::CRptPrintSet report;
        report.SetDatabase(databases.GetCatalogDb());
        // Discards whatever the failed read may have left in the count, so that every page prints.
        if (report.GetPages(databases.GetShowErrors(), code, pages) != db::Status::Ok) pages = 0;
    }
    return ChoiceForReport(options, pages);
}

namespace {

// The market log prints its own header lines, as they stand; nothing when the log cannot be read.
std::optional<std::array<std::string, 4>> MarketLogPrintHeader(db::CRptDatabases& databases) {
    db::CMarketLog log;
    log.SetDatabase(databases.GetMarketLogDb());
    const bool read = log.PrintLog(databases.GetShowErrors()) == db::Status::Ok;
    // Closing comes before the result is tested, so the market log database is closed on both
    // paths.
    databases.CloseMarketLogDb();
    if (!read) return std::nullopt;
    return log.HeaderLines();
}

std::string CaptionOf(const db::LoadedReport& report, db::ListChoice list) {
    switch (list) {
        case db::ListChoice::Upper:
            return report.setup.titles[1];
        case db::ListChoice::Lower:
            return report.setup.titles[2];
        case db::ListChoice::Report:
            break;
    }
    return {};
}

}  // namespace

PrintedReport BuildPrintedReport(db::CRptDatabases& databases, const db::LoadedReport& report, int folder,
                                 db::ListChoice list, const PrintChoice& choice) {
    PrintedReport printed;
    // A market log whose header cannot be read falls back to the ordinary title lines below.
    const auto header = report.code == db::kMarketLogCode ? MarketLogPrintHeader(databases) : std::nullopt;
    if (header) {
        printed.titleLines = *header;
        printed.headerAsIs = true;
    } else {
        printed.titleLines = {report.setup.titles[0], report.title, CaptionOf(report, list), report.statistics};
    }
    printed.columns = report.setup.columns;
    printed.rows = report.list.rows;
    // Otherwise the criteria stay empty, and the layout then reserves no lines for them.
    if (choice.criteria && report.code > 0 && PrintsCriteria(report.code)) {
        printed.criteria = BuildCriteriaText(databases, report.code, folder);
    }
    printed.pageLimit = choice.pages;
    printed.font = db::GetProfileFont(db::kPrinterFont);
    printed.margins = db::GetProfileMargins();
    return printed;
}

int PrintedRowCount(const PrintedReport& report, const QPageLayout& layout) {
    // The PDF goes to memory and is thrown away; the writer serves only as a paint device with a
    // resolution and font metrics.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    // The layout is set before the painter starts, since a change made during painting would apply
    // only from the next page.
    writer.setPageLayout(layout);
    QPainter painter(&writer);
    ReportPages pages(report);
    const QRectF paint = layout.paintRectPixels(writer.resolution());
    // The rectangle starts at 0, 0 because the painter's origin is the corner of the paintable
    // area, not of the sheet.
    pages.Begin(painter, QRectF(0, 0, paint.width(), paint.height()));
    int rows = 0;
    // Takes the furthest row reached, not a sum, because pages for different column bands can show
    // the same rows: two slices of rows 0 to 39 count as 40.
    for (const PageSlice& slice : pages.Pages()) rows = std::max(rows, slice.firstRow + slice.rowCount);
    return rows;
}

}  // namespace tickvane::reports::print
