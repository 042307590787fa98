#pragma once

#include <memory>
#include <optional>
#include <string>

#include "marketdb/calendar/days.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/db/market_log_recordsets.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_layouts.h"
#include "reports/db/report_recordsets.h"

// Reads one report as a plain table: its headings, title lines, rows and statistics line. The viewer's list, its
// printing and the generator's printing all show what this gives.
namespace tickvane::reports::db {

// What the user picked in the report tree: the report itself, or one of its two lists.
enum class ListChoice { Report = 0, Upper = 1, Lower = 2 };

// The title lines above a list: three on the screen, and a fourth on the printed market log. Three lines assign
// with the fourth left empty.
struct ReportTitleLines : std::array<std::string, 4> {
    ReportTitleLines() = default;
    ReportTitleLines(const std::array<std::string, 3>& three)
        : std::array<std::string, 4>{three[0], three[1], three[2]} {}
    ReportTitleLines(const std::array<std::string, 4>& four) : std::array<std::string, 4>(four) {}
};

struct LoadedReport {
    int code = 0;  // 0 when nothing could be shown
    ColumnSetup setup;
    std::string title;       // the report date and period, or "No Data"
    std::string statistics;  // the statistics line of the reports that have one
    ReportList list;

    // The title lines shown above the list: the market log's header lines in the layout asked for, or the headings'
    // titles.
    ReportTitleLines titleLines;
};

// The market log and the sector rotation show `day` when one is given, else the day last chosen; the other reports
// show their last generation. The market log's header lines take `layout`. A database that does not open is
// reported once, by the holder, and gives code 0.
[[nodiscard]] LoadedReport LoadReport(CRptDatabases& databases, int code, ListChoice choice,
                                      std::optional<marketdb::CalendarDay> day = std::nullopt,
                                      HeaderLayout layout = HeaderLayout::Screen);

// Whether the reports of `code` carry a statistics line below their title lines.
[[nodiscard]] bool HasStatisticsLine(int code);

// Whether a generation has made report `code`: false shows "No Data".
[[nodiscard]] bool HasReportDate(CRptDatabases& databases, int code);

// Whether a generation that makes report `code` has run, also one that found nothing for it: the trend-line
// breakouts carry a date only once a run found one.
[[nodiscard]] bool HasGenerationRun(CRptDatabases& databases, int code);

// The headings and title lines of report `code` without its rows, and no date line: what shows when the user
// declines to choose a day. Code 0, as no report is shown.
[[nodiscard]] LoadedReport LoadColumns(CRptDatabases& databases, int code);

// The recordset of a list layout.
[[nodiscard]] std::unique_ptr<ReportRecordset> MakeReportRecordset(LayoutId layout);

}  // namespace tickvane::reports::db
