#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/log.h"
#include "reports/db/database_error.h"
#include "reports/db/recordset_base.h"

// The report dates of the catalogue, the dates that the market log offers, and the date chosen among them.
namespace tickvane::reports::db {

// The market date of the last generation of each report set ("S", "G", "M", "T", "L") and period.
class CRptDateSet : public RecordsetBase {
public:
    // Writes the date of the set and period, adding its row if there is none; then, with `alsoTrendline`, the
    // same for "T".
    [[nodiscard]] Status RecordRun(platform::Show show, bool weekly, std::string_view letter,
                                   marketdb::CalendarDay date, bool intraday, bool alsoTrendline);

    // Whether the set and period still need a run for `date`: yes without a row, with another date, or when the
    // last run was on intraday data. Yes as well when the table does not open.
    [[nodiscard]] bool IsRunDue(platform::Show show, bool weekly, std::string_view letter, marketdb::CalendarDay date);

    // Removes the daily rows but the market log's, and the weekly rows.
    [[nodiscard]] Status PurgePeriods(platform::Show show, bool daily, bool weekly);

    // Removes a row for each of the letters S, G, M (daily) and s, g, m (weekly); others are skipped.
    [[nodiscard]] Status PurgeLetters(platform::Show show, std::string_view letters);

    // The date text of the folder's set, or of a summary report's; empty when there is none.
    [[nodiscard]] Status GetReportDate(platform::Show show, int folder, int code, std::string& text);
    [[nodiscard]] Status GetMarketLogDate(platform::Show show, std::string& text);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }
};

// The dates that the market log (report 11) or the sector rotation (any other code) offers, newest first.
class CSelectDatesSet : public RecordsetBase {
public:
    [[nodiscard]] Status FillDateList(platform::Show show, std::vector<std::string>& dates, int code);
    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::MarketLog; }
};

// The one row of SelectDate: of the market log database unless the caller sets a report database.
class CSelectedDate : public RecordsetBase {
public:
    // `text` is a date in the user's format.
    [[nodiscard]] Status StoreDate(platform::Show show, std::string_view text);
    [[nodiscard]] Status StoreDay(platform::Show show, marketdb::CalendarDay day);
    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::MarketLog; }
};

}  // namespace tickvane::reports::db
