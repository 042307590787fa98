#pragma once

#include <memory>
#include <optional>
#include <string>

#include "marketdb/calendar/days.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_layouts.h"
#include "reports/db/report_recordsets.h"

// Reads one report as a plain table: its headings, title lines, rows and statistics line. The viewer's list, its
// printing and the generator's printing all show what this gives.
namespace tickvane::reports::db {

// What the user picked in the report tree: the report itself, or one of its two lists.
enum class ListChoice { Report = 0, Upper = 1, Lower = 2 };

struct LoadedReport {
    int code = 0;  // 0 when nothing could be shown
    ColumnSetup setup;
    std::string title;       // the report date and period, or "No Data"
    std::string statistics;  // the statistics line of the reports that have one
    ReportList list;

    // The title lines shown above the list: the market log's header lines, or the headings' titles.
    std::array<std::string, 3> titleLines;
};

// The market log and the sector rotation show `day` when one is given, else the day last chosen; the other reports
// show their last generation.
[[nodiscard]] LoadedReport LoadReport(CRptDatabases& databases, int code, ListChoice choice,
                                      std::optional<marketdb::CalendarDay> day = std::nullopt);

// The recordset of a list layout.
[[nodiscard]] std::unique_ptr<ReportRecordset> MakeReportRecordset(LayoutId layout);

}  // namespace tickvane::reports::db
