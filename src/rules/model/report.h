#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/home.h"

// The rows and columns of a rule report, apart from any window: what each cell shows, how rows sort and how a report
// is exported.
namespace tickvane::rules {

// A cell: a number (dates are business-day numbers), or a text. A number without a value is kNotAvailable.
using Cell = std::variant<float, std::string>;

namespace column_format {
inline constexpr std::uint8_t kDecimals = 0x07;
inline constexpr std::uint8_t kFraction = 0x08;
inline constexpr std::uint8_t kText = 0x10;
inline constexpr std::uint8_t kDefault = 2;
}  // namespace column_format

// The columns a report or the Summary may have, the Symbol column included.
inline constexpr std::size_t kMostColumns = 127;

// The code of the Symbol column.
inline constexpr std::uint8_t kSymbolCode = 0xD0;

struct ReportColumn {
    std::uint8_t code = 0;       // the item code: kind in the high four bits, display in the low four
    std::string name;            // as shown, printed and exported
    std::int32_t alignment = 0;  // 0 left, 1 right, 2 centre
    std::int32_t width = 100;
    std::uint8_t format = column_format::kDefault;

    friend bool operator==(const ReportColumn&, const ReportColumn&) = default;
};

struct ReportRow {
    std::string symbol;
    std::vector<Cell> cells;  // for the columns after the Symbol column, in column order

    friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

struct SortKey {
    std::size_t column = 0;
    bool descending = false;

    friend bool operator==(const SortKey&, const SortKey&) = default;
};

class Report {
public:
    // A report starts with its Symbol column, sorted by it.
    Report();

    [[nodiscard]] const std::vector<ReportColumn>& Columns() const { return columns_; }
    [[nodiscard]] const std::vector<ReportRow>& Rows() const { return rows_; }
    void AddColumn(ReportColumn column);
    // Column 0, the Symbol column, stays where it is: `position` is from 1. Rows keep their cells with their columns,
    // an inserted column's cells are empty, and the sort follows its columns (a removed one's sort is dropped).
    void InsertColumn(std::size_t position, ReportColumn column);
    void RemoveColumn(std::size_t position);
    // Moves the column at `from` to stand at `to` once it has left its place.
    void MoveColumn(std::size_t from, std::size_t to);
    // A column's properties other than its position; a change of code or name empties its cells.
    void SetColumn(std::size_t position, ReportColumn column);
    // The columns for a stored report: the Symbol column first. Rows are dropped and the sort is the caller's.
    void SetColumns(std::vector<ReportColumn> columns);
    void AddRow(ReportRow row) { rows_.push_back(std::move(row)); }
    void ClearRows() { rows_.clear(); }
    void RemoveRow(std::size_t row) { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row)); }

    // The text a cell shows: empty for no value, whole cells of up to 64 characters.
    [[nodiscard]] std::string CellText(std::size_t row, std::size_t column) const;

    void SetSort(std::optional<SortKey> primary, std::optional<SortKey> secondary = std::nullopt);
    [[nodiscard]] const std::optional<SortKey>& Primary() const { return primary_; }
    [[nodiscard]] const std::optional<SortKey>& Secondary() const { return secondary_; }
    // Stable; a number without a value sorts lowest.
    void SortRows();
    // The sort as stored: bit 7 descending, the column's position below it, 127 for none.
    [[nodiscard]] static std::uint8_t SortByte(const std::optional<SortKey>& key);
    [[nodiscard]] static std::optional<SortKey> SortKeyOf(std::uint8_t stored);

    friend bool operator==(const Report&, const Report&) = default;

private:
    [[nodiscard]] int Compare(const ReportRow& a, const ReportRow& b, std::size_t column) const;

    std::vector<ReportColumn> columns_;
    std::vector<ReportRow> rows_;
    std::optional<SortKey> primary_;
    std::optional<SortKey> secondary_;
};

// An item the user picked for a column: its format code and name.
struct ColumnItem {
    std::uint8_t code = 0;
    std::string name;
};

// What adding columns refused; the items that were not refused went in.
struct ColumnsRefused {
    bool full = false;       // "Max Columns Reached": nothing was added
    bool duplicate = false;  // "Duplicate column names not allowed"
    bool tooMany = false;    // "Too many columns"
};

// Inserts a column for each item at `position` onwards, in order (at most the end). An item that a column already
// shows is skipped, and so is any beyond the column limit. A text item is left-aligned, any other right-aligned with
// two decimals; a column is as wide as the larger of its name and `numberWidth`, plus a margin, with `textWidth`
// measuring in the report's font.
[[nodiscard]] ColumnsRefused InsertItemColumns(Report& report, std::size_t position,
                                               const std::vector<ColumnItem>& items,
                                               const std::function<int(std::string_view)>& textWidth);

class RuleEngine;

// Adds a row for the rule engine's current ticker when the rule named `rule` passes on `date` (on a weekly ticker,
// the Friday of its week), with each column's value on that day. No current ticker is logged and adds nothing.
void EvaluateTicker(Report& report, std::string_view rule, RuleEngine& rules, marketdb::BusinessDay date);

enum class ExportFormat { Comma, Blank, Tab };

// The format an export file's extension asks for, case aside; nothing for another extension.
[[nodiscard]] std::optional<ExportFormat> ExportFormatOf(const platform::Path& path);

// The export text: a line of column names, then a line for each row, each ending CR LF. In comma-delimited text a
// cell that holds a comma or a quote is quoted.
[[nodiscard]] std::string ExportText(const Report& report, ExportFormat format);

// Writes the export beside the file and renames it, so that a failure leaves no partial file. False on failure,
// which the file layer has reported.
[[nodiscard]] bool ExportReport(const Report& report, const platform::Path& path, ExportFormat format);

}  // namespace tickvane::rules
