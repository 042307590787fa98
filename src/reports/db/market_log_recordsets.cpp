/*
 * Reads the market log and sector rotation queries and turns their rows into list items and header
 * lines. CMarketLog takes one record: its readings become pairs of bars in the list, and its
 * dates, prices and shares become four header lines, laid out for screen or print. CSectorRotation
 * lists each row with two bars after its first field and keeps the date for the title. Both set
 * rowsRead_ to 0 before reading and hand the work to Run.
 */
#include "reports/db/market_log_recordsets.h"

#include <fmt/printf.h>

#include "reports/db/recordset.h"
#include "reports/db/report_layouts.h"

namespace tickvane::reports::db {

namespace {

// The queries are named by report number, and the same name labels error messages.
constexpr std::string_view kMarketLogQuery = "11";
constexpr std::string_view kSectorRotationQuery = "28";
constexpr std::string_view kBearish = "\u00ab";  // «
constexpr std::string_view kBullish = "\u00bb";  // »
// A reading of 3 becomes a bar 12 marks long, unless the bar width cuts it.
constexpr int kUnitsPerReading = 4;

// `left` and `right` are labels as shown; `indicator` and `breadth` are the stems of column names,
// which LogRecord::Units completes with "_bear" or "_bull".
struct LogRow {
    std::string_view left;
    std::string_view indicator;
    std::string_view right;
    std::string_view breadth;
};

// The indicator pairs on the left and the breadth pairs on the right, row by row.
constexpr std::array<LogRow, 16> kLogRows{{
    {"MACD", "Macdi", "MACD", "A_Macdi"},
    {"MD Osc", "MDOsc", "MD Osc", "A_MD_Osc"},
    {"DirMov", "DirMov", "DirMov", "A_DirMov"},
    {"VA Pct", "VApct", "VA Pct", "A_VApct"},
    {"OBV Pct", "OBVpct", "OBV Pct", "A_OBVpct"},
    {"P-Vol", "PVol", "P-Vol", "A_PVol"},
    {"N-Vol", "NVol", "N-Vol", "A_NVol"},
    {"MF Rsi", "MFRsi", "MF Rsi", "A_MF_Rsi"},
    {"SVMA", "SVMA", "MnyFlow", "A_MnyFlw"},
    {"AD Line", "ADLine", "OBV", "A_OBV"},
    {"AD Ind", "ADInd", "MA 21", "A_MA_21"},
    {"AD Osc", "ADOsc", "MA 100", "A_MA_100"},
    {"SK-SD", "SKSD", "MA 200", "A_MA_200"},
    {"SumInd", "SumInd", "Index", "A_Index"},
    {"HI/LO", "HILO", "Raw Scr", "A_Raw_Score"},
    {"RS ", "RS", "HILO21", "A_HILO21"},
}};

// By marketdb::Weekday, Monday first.
constexpr std::array<std::string_view, 7> kWeekdays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                    "Friday", "Saturday", "Sunday"};

// The result has kBarWidth characters whatever `units` is: a negative count gives blanks only, and
// one beyond the width gives a full bar. The limit also keeps the subtraction for the blanks from
// wrapping round. A mark takes more than one byte in UTF-8, so the string's size is not its width.
std::string Bar(int units, std::string_view mark, bool fromRight) {
    const std::size_t filled = units <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(units), kBarWidth);
    std::string marks;
    for (std::size_t i = 0; i < filled; ++i) marks += mark;
    const std::string blanks(kBarWidth - filled, ' ');
    return fromRight ? blanks + marks : marks + blanks;
}

bool IsNull(const Value& value) {
    return std::holds_alternative<Null>(value);
}

// Blank for a record without a date.
std::string WeekdayOf(const Value& date) {
    const auto* day = std::get_if<marketdb::CalendarDay>(&date);
    if (day == nullptr) return {};
    // A weekend day counts from the Friday that the business-day count gives it.
    const marketdb::BusinessDay business = marketdb::ctbday(*day);
    // This is 0 on a business day. For a Saturday the business day is the Friday before, so the
    // difference is 1, and Friday's index 4 plus 1 picks "Saturday".
    const int afterFriday = *day - marketdb::cfbday(business);
    const auto weekday = static_cast<std::size_t>(marketdb::bdaywk(business)) + static_cast<std::size_t>(afterFriday);
    return std::string(kWeekdays[weekday]);
}

// A whole number; blank when missing.
std::string Whole(const Value& value) {
    if (IsNull(value)) return {};
    return fmt::format("{}", AsInt(value));
}

// "%d - %d" of two values; blank when either is missing.
std::string Pair(const Value& first, const Value& second) {
    if (IsNull(first) || IsNull(second)) return {};
    return fmt::sprintf("%d - %d", AsInt(first), AsInt(second));
}

// A share and its complement to 100; blank when missing or above 100.
std::string Share(const Value& value, std::string_view format) {
    // 63 gives "63 - 37" with the first format used below and "63+ 37-" with the second. `format`
    // must take exactly two integers.
    if (IsNull(value) || AsInt(value) > 100) return {};
    return fmt::sprintf(format, AsInt(value), 100 - AsInt(value));
}

std::string Price(const Value& value) {
    if (IsNull(value)) return {};
    // Padded to seven characters to keep the columns in line: 12.5 becomes "12.50" with two blanks
    // before it.
    return fmt::sprintf("%7.2f", AsFloat(value));
}

// The market log's one record, read by column name.
struct LogRecord {
    // The record only refers to the columns and the row, so both must outlive it, and their order
    // must agree.
    std::span<const Column> columns;
    const Row& row;

    [[nodiscard]] const Value& operator[](std::string_view name) const { return Field(columns, row, name); }

    // The bar length of a reading: four characters to the unit.
    [[nodiscard]] int Units(std::string_view name, std::string_view side) const {
        // "Macdi" with "bear" reads the column "Macdi_bear", so the names in kLogRows must match
        // the columns of the layout.
        return AsInt((*this)[fmt::format("{}_{}", name, side)]) * kUnitsPerReading;
    }
};

void AddBars(const LogRecord& record, ReportList& list) {
    for (const LogRow& logRow : kLogRows) {
        std::string left(logRow.left);
        // The label of this row ends in a blank because the name of the index, which comes from
        // the record, is added to it.
        if (logRow.indicator == "RS") left += AsText(record["SP_name"]);
        list.PutListItem(0, left);
        list.PutListItem(1, BearishBar(record.Units(logRow.indicator, "bear")));
        list.PutListItem(2, BullishBar(record.Units(logRow.indicator, "bull")));
        list.PutListItem(3, std::string(logRow.right));
        list.PutListItem(4, BearishBar(record.Units(logRow.breadth, "bear")));
        list.PutListItem(5, BullishBar(record.Units(logRow.breadth, "bull")));
    }
}

// Missing values have become empty texts by the time the lines are put together, so a gap in the
// record shortens a line but does not stop it. The two layouts share the values and differ in
// spacing.
std::array<std::string, 4> HeaderLinesOf(const LogRecord& record, HeaderLayout layout) {
    const std::string date = VariantToText(record["Date"], 0);
    const std::string weekday = WeekdayOf(record["Date"]);
    const std::string er = Pair(record["UpER"], record["DnER"]);
    const std::string last = Pair(record["LastUpER"], record["LastDnER"]);
    const std::string days = Whole(record["DaysSinceSig"]);
    const std::string djiaName = AsText(record["DJIA_name"]);
    const std::string spName = AsText(record["SP_name"]);
    const std::string djia = Price(record["DJIA"]);
    const std::string sp = Price(record["SP"]);
    const std::string djiaChange = Price(record["DJIA_change"]);
    const std::string spChange = Price(record["SP_change"]);
    const std::string wal = Share(record["WAL"], "%d - %d");
    const std::string us = Share(record["US"], "%d - %d");
    const std::string score = Share(record["GroupScoreUp"], "%d+ %d-");
    const std::string delta = Share(record["GroupDeltaUp"], "%d+ %d-");
    // The screen has three lines and leaves the fourth empty; the print layout uses it, and part
    // of its first line, for fields to be filled in by hand.
    if (layout == HeaderLayout::Screen) {
        return {fmt::sprintf("Date  %s     %s                            %8s  %s %8s  %s", date, weekday, djiaName,
                             djia, spName, sp),
                fmt::sprintf("ER    %s     %s  Days  %s         Change %8s  %s %8s  %s", er, last, days, djiaName,
                             djiaChange, spName, spChange),
                fmt::sprintf("WAL   %s        US  %s         Group Score  %s   Group Delta  %s", wal, us, score, delta),
                {}};
    }
    return {fmt::sprintf("Date   %s     %s       Time __:__   PA (   )      %8s   %s %8s  %s", date, weekday, djiaName,
                         djia, spName, sp),
            fmt::sprintf("ER    %s     %s   Days  %s                       Change %8s   %s %8s  %s", er, last, days,
                         djiaName, djiaChange, spName, spChange),
            fmt::sprintf("WAL   %s          US  %s                Group Score  %s      Group Delta  %s", wal, us, score,
                         delta),
            "stop (   )       p_index (   )       wal (   )       ea (   )"};
}

}  // namespace

std::string BearishBar(int units) {
    return Bar(units, kBearish, true);
}

std::string BullishBar(int units) {
    return Bar(units, kBullish, false);
}

Status CMarketLog::FillReportList(platform::Show show, ReportList& list, int, HeaderLayout layout) {
    return Read(show, &list, layout);
}

Status CMarketLog::PrintLog(platform::Show show) {
    // Without a list only the headers and the row count are set; the bars are skipped.
    return Read(show, nullptr, HeaderLayout::Print);
}

Status CMarketLog::Read(platform::Show show, ReportList* list, HeaderLayout layout) {
    // Reset before the read, so a failure does not leave the count of an earlier one.
    rowsRead_ = 0;
    const std::vector<Column> columns = BoundColumns(LayoutId::MarketLog);
    return Run(show, kMarketLogQuery, [&] {
        const auto rows = ReadRows(Target(), SelectFromQuery(kMarketLogQuery), columns);
        if (rows.empty()) {
            // An empty result is not an error: the first header line says that there is no data,
            // and the count stays 0.
            headers_ = {std::string(kNoData), {}, {}, {}};
            return;
        }
        rowsRead_ = 1;
        // Only the first row is used, even if the query gives more.
        const LogRecord record{columns, rows.front()};
        if (list != nullptr) AddBars(record, *list);
        headers_ = HeaderLinesOf(record, layout);
    });
}

Status CSectorRotation::FillReportList(platform::Show show, ReportList& list, int, std::span<const int> formats) {
    rowsRead_ = 0;
    const std::vector<Column> columns = BoundColumns(LayoutId::SectorRotation);
    const auto formatAt = [&](int column) {
        // `formats` is indexed by list column, bars included, so the second field, shown in list
        // column 3, takes formats[3]. Columns beyond its end get -1.
        return static_cast<std::size_t>(column) < formats.size() ? formats[column] : -1;
    };
    return Run(show, kSectorRotationQuery, [&] {
        const auto rows = ReadRows(Target(), SelectFromQuery(kSectorRotationQuery), columns);
        for (const Row& row : rows) {
            ++rowsRead_;
            // Adds up four columns for one side, "ML_dbear", "ML_pbear", "ML_tbear" and "ML_ubear"
            // for the bearish one. The sum is the bar length as it stands, without the factor that
            // the market log applies.
            const auto sum = [&](std::string_view side) {
                int units = 0;
                for (std::string_view part : {"d", "p", "t", "u"}) {
                    units += AsInt(Field(columns, row, fmt::format("ML_{}{}", part, side)));
                }
                return units;
            };
            int listColumn = 0;
            for (std::size_t field = 0; field < columns.size(); ++field) {
                // The date column ends the row: it goes into the title instead of the list, and
                // fields after it are not shown. With several rows, the date of the last one
                // stays.
                if (columns[field].name == kDateColumn) {
                    reportDate_ = VariantToText(row[field], 0);
                    break;
                }
                list.PutListItem(listColumn, VariantToText(row[field], formatAt(listColumn)));
                ++listColumn;
                // True just after the first field has gone into column 0. The bars then take
                // columns 1 and 2, and the next field goes into column 3.
                if (listColumn == 1) {
                    list.PutListItem(listColumn++, BearishBar(sum("bear")));
                    list.PutListItem(listColumn++, BullishBar(sum("bull")));
                }
            }
        }
    });
}

std::string CSectorRotation::GetReportTitle() const {
    // The count decides, not the date, because reportDate_ may still hold the date of an earlier
    // read.
    return rowsRead_ == 0 ? std::string(kNoData) : reportDate_;
}

}  // namespace tickvane::reports::db
