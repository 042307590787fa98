/*
 * Turns the rows of stored queries into text cells for a report list, and the first row of a
 * statistics query into one line of text. ReportRecordset::FillReportList carries the list
 * reports: it notes code, period and side, asks for the SQL, reads the rows and formats the cells,
 * while CTrendline and CStockERRpt replace the steps where they differ. The title is made from
 * what the last fill left behind, so it has to be asked for after the fill.
 */
#include "reports/db/report_recordsets.h"

#include <array>

#include <fmt/printf.h>

#include "reports/db/catalogue.h"

namespace tickvane::reports::db {

namespace {

// Gives -1 for a column that has no format: with four formats, column 3 gets the last one and
// column 4 gets -1. The sign is tested before the cast, which would turn a negative column into a
// huge index.
int FormatAt(std::span<const int> formats, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < formats.size() ? formats[column] : -1;
}

struct KindWord {
    char letter;
    std::string_view word;
};

constexpr std::array kKindWords{
    KindWord{'S', "Stock"},       KindWord{'G', "Group"}, KindWord{'C', "Sector"},
    KindWord{'M', "Mutual Fund"}, KindWord{'I', "Index"}, KindWord{'F', "Future"},
};

}  // namespace

// Column 0 starts a new row, so cells must arrive row by row with column 0 first: columns 0, 1, 2,
// 0 make two rows. A skipped column is left as an empty cell.
void ReportList::PutListItem(int column, std::string text) {
    if (column == 0 || rows.empty()) rows.emplace_back();
    auto& row = rows.back();
    if (row.size() <= static_cast<std::size_t>(column)) row.resize(column + 1);
    row[column] = std::move(text);
}

ReportRecordset::ReportRecordset(LayoutId layout) : columns_(BoundColumns(layout)) {}

Status ReportRecordset::FillReportList(platform::Show show, ReportList& list, int code, bool upper, Period period,
                                       std::span<const int> formats) {
    // These members must be set before GetDefaultSQL is called, as the query name is built from
    // them. Resetting the row count makes the title fall back to kNoData when the read fails.
    period_ = period;
    upper_ = upper;
    code_ = code;
    rowsRead_ = 0;
    const std::string label = GetDefaultSQL();
    return Run(show, label, [&] {
        // All rows are read before the first cell is put, so a failed read adds nothing to the
        // list. Rows are appended to whatever the list already holds.
        const std::vector<Row> rows = ReadRows(Target(), SelectStatement(), columns_);
        for (const Row& row : rows) {
            ++rowsRead_;
            // Counts the shown columns only, because the formats are numbered that way. With the
            // date as field 2 of 0 to 3, fields 0, 1 and 3 go to list columns 0, 1 and 2.
            int listColumn = 0;
            for (std::size_t field = 0; field < columns_.size(); ++field) {
                const std::string_view name = columns_[field].name;
                if (name == kDateColumn) {
                    reportDate_ = VariantToText(row[field], 0);
                    continue;
                }
                list.PutListItem(listColumn, CellText(name, row[field], FormatAt(formats, listColumn)));
                ++listColumn;
            }
        }
    });
}

std::string ReportRecordset::GetReportTitle() const {
    if (rowsRead_ == 0) return std::string(kNoData);
    return fmt::format("{}  --  {}", reportDate_, period_ == Period::Daily ? "Daily" : "Weekly");
}

ReportFile ReportRecordset::GetDefaultDBName() const {
    return ReportFileOf(period_);
}

std::string ReportRecordset::GetDefaultSQL() const {
    return QueryName(code_, upper_ ? 'u' : 'l');
}

std::string ReportRecordset::SelectStatement() const {
    return SelectFromQuery(GetDefaultSQL());
}

std::string ReportRecordset::CellText(std::string_view, const Value& value, int format) const {
    return VariantToText(value, format);
}

// Looks at the first character only and minds its case: "G" gives "Group", while "g" or an empty
// text gives an empty word.
std::string_view TickerKindWord(std::string_view letter) {
    if (letter.empty()) return {};
    for (const KindWord& entry : kKindWords) {
        if (entry.letter == letter.front()) return entry.word;
    }
    return {};
}

// Ignores the side, so the upper and lower choices read the same query.
std::string CTrendline::GetDefaultSQL() const {
    return QueryName(Code(), 'u');
}

std::string CTrendline::CellText(std::string_view column, const Value& value, int format) const {
    if (column == "TicType") return std::string(TickerKindWord(AsText(value)));
    return ReportRecordset::CellText(column, value, format);
}

Status CStockERRpt::FillReportList(platform::Show show, ReportList& list, int code, bool upper, Period period,
                                   std::span<const int> formats, std::string_view comparison, int threshold) {
    // The comparison goes into the SQL text as it stands, so just these two operators are let
    // through. Both values must be stored before the base fill, which asks GetDefaultSQL for the
    // statement.
    if (comparison != ">=" && comparison != "=") {
        ReportDaoError(show, "[StockRpts]",
                       {kErrorInvalidArgument, fmt::format("Invalid comparison '{}'.", comparison)});
        return Status::Failed;
    }
    comparison_ = comparison;
    threshold_ = threshold;
    return ReportRecordset::FillReportList(show, list, code, upper, period, formats);
}

// For the upper list with ">=" and 80, the condition is StockRpts.UpER >= 80, with the rating and
// then GPrChg falling. The lower list uses DownER, also falling, but its GPrChg rises.
std::string CStockERRpt::GetDefaultSQL() const {
    const std::string_view rating = IsUpper() ? "UpER" : "DownER";
    const std::string_view closing = IsUpper() ? " DESC;" : ";";
    return fmt::format(
        "SELECT StockRpts.StockID AS StockID, StockRpts.Description AS Description, StockRpts.{0} AS Variable, "
        "StockRpts.Format AS Format, StockRpts.GPrChg AS GPrChg, StockRpts.TS AS \"StockRpts.TS\", StockRpts.DTS AS "
        "\"StockRpts.DTS\", GroupRpt.GroupID AS GroupID, GroupRpt.TS AS \"GroupRpt.TS\", GroupRpt.DTS AS "
        "\"GroupRpt.DTS\", StockRpts.UNote AS UNote, StockRpts.Date AS Date FROM {1} WHERE (((StockRpts.{0}){2}{3})) "
        "ORDER BY StockRpts.{0} DESC , StockRpts.GPrChg{4}",
        rating, kStockReportTables, comparison_, threshold_, closing);
}

Status CGSStats::FormatStats(platform::Show show, int code, Period period, std::string& text) {
    static constexpr std::array<Column, 5> kColumns{{{"Date", ColumnKind::DateTime},
                                                     {"Score", ColumnKind::Short},
                                                     {"Delta", ColumnKind::Short},
                                                     {"AvgDeltaUp", ColumnKind::Short},
                                                     {"AvgDeltaDown", ColumnKind::Short}}};
    period_ = period;
    text.clear();
    const std::string query = QueryName(code, 'e');
    return Run(show, query, [&] {
        const auto rows = ReadRows(Target(), SelectFromQuery(query), kColumns);
        if (rows.empty()) return;
        const Row& row = rows.front();
        const int score = AsInt(row[1]);
        const int delta = AsInt(row[2]);
        // Score and delta are shown with their remainder to 100, so a score of 60 reads "60+
        // 40-". The two averages are separate columns and are printed as read.
        text = fmt::sprintf("Score  %d+  %d-    Delta  %d+  %d-    Ave Delta  %d+  %d-", score, 100 - score, delta,
                            100 - delta, AsInt(row[3]), AsInt(row[4]));
    });
}

// Only the first row counts: a value of 70 ends the line with "70 - 30". The text is cleared
// first, so it stays empty when the query fails or has no rows.
Status CWALsignal::FormatSignalRatio(platform::Show show, int code, Period period, std::string& text) {
    static constexpr std::array<Column, 1> kColumns{{{"WAL", ColumnKind::Short}}};
    period_ = period;
    text.clear();
    const std::string query = QueryName(code, 'e');
    return Run(show, query, [&] {
        const auto rows = ReadRows(Target(), SelectFromQuery(query), kColumns);
        if (rows.empty()) return;
        const int wal = AsInt(rows.front()[0]);
        text = fmt::sprintf("Up - Down Signal Ratio  %d - %d", wal, 100 - wal);
    });
}

}  // namespace tickvane::reports::db
