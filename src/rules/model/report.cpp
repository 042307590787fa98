/*
 * Keeps a report's columns, rows and sort keys in step while columns are added, moved or removed,
 * and turns cells into text. The Symbol column is column 0 and its text lives in the row itself,
 * so the cell of column n is at index n - 1; the edits, CellText and Compare rely on this.
 * EvaluateTicker fills rows by running a rule and then each column's item on the engine's active
 * ticker. The sort keys hold column positions, and SortRows must be called for them to take
 * effect. ExportText writes the same text that CellText gives.
 */
#include "rules/model/report.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/price_text.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "rules/lang/evaluation.h"
#include "rules/lang/rule_engine.h"

namespace tickvane::rules {

namespace {

constexpr std::size_t kCellLength = 64;

bool IsNoValue(float value) {
    return value >= kNotAvailable;
}

}  // namespace

Report::Report() {
    columns_.push_back({.code = kSymbolCode, .name = "Symbol", .alignment = 0, .width = 80, .format = 0});
    primary_ = SortKey{0, false};
}

void Report::AddColumn(ReportColumn column) {
    InsertColumn(columns_.size(), std::move(column));
}

namespace {

// The kind of an empty cell follows the format's text bit, so that bit must be right before this
// is called.
Cell EmptyCell(const ReportColumn& column) {
    return (column.format & column_format::kText) != 0 ? Cell(std::string()) : Cell(kNotAvailable);
}

}  // namespace

void Report::InsertColumn(std::size_t position, ReportColumn column) {
    // Position 0 becomes 1 and anything past the end becomes the end. The Symbol column must
    // already be there for this range to be valid.
    position = std::clamp<std::size_t>(position, 1, columns_.size());
    if ((column.code & 0x0F) == kShowText) column.format |= column_format::kText;
    const Cell empty = EmptyCell(column);
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(position), std::move(column));
    for (ReportRow& row : rows_) {
        // A row may hold fewer cells than there are columns. One that ends before the new place is
        // left as it is, and its missing cells go on reading as empty.
        if (row.cells.size() >= position - 1) {
            row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(position - 1), empty);
        }
    }
    for (std::optional<SortKey>* key : {&primary_, &secondary_}) {
        // A key at or after the new place moves up by one: with a column inserted at 2, a sort on
        // column 2 becomes a sort on 3.
        if (*key && (*key)->column >= position) ++(*key)->column;
    }
}

void Report::RemoveColumn(std::size_t position) {
    if (position == 0 || position >= columns_.size()) return;
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(position));
    for (ReportRow& row : rows_) {
        if (row.cells.size() >= position)
            row.cells.erase(row.cells.begin() + static_cast<std::ptrdiff_t>(position - 1));
    }
    for (std::optional<SortKey>* key : {&primary_, &secondary_}) {
        if (!*key) continue;
        if ((*key)->column == position) {
            key->reset();
        } else if ((*key)->column > position) {
            --(*key)->column;
        }
    }
    // A secondary key has no meaning without a primary one, so it goes too.
    if (!primary_) secondary_.reset();
}

void Report::MoveColumn(std::size_t from, std::size_t to) {
    if (from == 0 || to == 0 || from >= columns_.size() || to >= columns_.size() || from == to) return;
    // Takes the item at a out and puts it at b, shifting those between by one. Moving 1 to 3 in A
    // B C D gives A C D B.
    const auto rotate = [&](auto& items, std::size_t a, std::size_t b) {
        if (a < b) {
            std::rotate(items.begin() + static_cast<std::ptrdiff_t>(a),
                        items.begin() + static_cast<std::ptrdiff_t>(a + 1),
                        items.begin() + static_cast<std::ptrdiff_t>(b + 1));
        } else {
            std::rotate(items.begin() + static_cast<std::ptrdiff_t>(b), items.begin() + static_cast<std::ptrdiff_t>(a),
                        items.begin() + static_cast<std::ptrdiff_t>(a + 1));
        }
    };
    // Short rows are filled up first, since the rotation needs a cell at both places. This comes
    // before the columns themselves move, because the kind of each filler cell is looked up in the
    // old column order.
    for (ReportRow& row : rows_) {
        while (row.cells.size() + 1 < columns_.size()) row.cells.push_back(EmptyCell(columns_[row.cells.size() + 1]));
        rotate(row.cells, from - 1, to - 1);
    }
    rotate(columns_, from, to);
    for (std::optional<SortKey>* key : {&primary_, &secondary_}) {
        if (!*key) continue;
        // The keys follow the same shift: for a move from 1 to 3, a key on 1 becomes 3, 2 becomes
        // 1 and 3 becomes 2.
        std::size_t& c = (*key)->column;
        if (c == from) {
            c = to;
        } else if (from < to && c > from && c <= to) {
            --c;
        } else if (to < from && c >= to && c < from) {
            ++c;
        }
    }
}

void Report::SetColumn(std::size_t position, ReportColumn column) {
    if (position >= columns_.size()) return;
    // The text bit is made to agree with the display code, whatever the caller passed. The Symbol
    // column is exempt from the clearing.
    if ((column.code & 0x0F) == kShowText) {
        column.format |= column_format::kText;
    } else if (position > 0) {
        column.format &= static_cast<std::uint8_t>(~column_format::kText);
    }
    ReportColumn& old = columns_[position];
    // Compared before the new column replaces the old one. A change of width, alignment or
    // decimals alone thus leaves the cells in place.
    const bool sameItem = old.code == column.code && old.name == column.name;
    old = std::move(column);
    if (sameItem || position == 0) return;
    for (ReportRow& row : rows_) {
        if (row.cells.size() >= position) row.cells[position - 1] = EmptyCell(old);
    }
}

void Report::SetColumns(std::vector<ReportColumn> columns) {
    // The old keys are dropped with the rows because they are positions among the old columns. A
    // caller restores a sort with SetSort afterwards.
    columns_ = std::move(columns);
    rows_.clear();
    primary_.reset();
    secondary_.reset();
}

std::uint8_t Report::SortByte(const std::optional<SortKey>& key) {
    // Position 127 would read back as no sort, so columns from there on are stored as none. Column
    // 3 descending is stored as 0x83.
    if (!key || key->column >= 127) return 127;
    return static_cast<std::uint8_t>(key->column | (key->descending ? 0x80U : 0U));
}

std::optional<SortKey> Report::SortKeyOf(std::uint8_t stored) {
    // The direction bit is ignored here, so 0xFF means no sort just as 0x7F does.
    if ((stored & 0x7F) == 127) return std::nullopt;
    return SortKey{static_cast<std::size_t>(stored & 0x7F), (stored & 0x80) != 0};
}

std::string Report::CellText(std::size_t row, std::size_t column) const {
    // A row out of range throws, while a column out of range, or a cell the row lacks, gives empty
    // text.
    const ReportRow& r = rows_.at(row);
    if (column == 0) return r.symbol;
    if (column > r.cells.size() || column >= columns_.size()) return {};
    const Cell& cell = r.cells[column - 1];
    if (const auto* text = std::get_if<std::string>(&cell)) return text->substr(0, kCellLength);
    const float value = std::get<float>(cell);
    const ReportColumn& c = columns_[column];
    switch (c.code & 0x0F) {
        case kShowDecimals:
            if (IsNoValue(value)) return {};
            if ((c.format & column_format::kFraction) != 0)
                return marketdb::dbl2str(value, marketdb::PriceFormat::Fraction);
            // The format's low three bits can hold up to 7, but no more than four decimals are
            // shown.
            return fmt::format("{:.{}f}", value, std::min(4, c.format & column_format::kDecimals));
        case kShowWhole:
            return IsNoValue(value) ? std::string() : fmt::format("{:.0f}", value);
        case kShowDate: {
            // The range is tested before the cast, as converting a float that does not fit in 16
            // bits is undefined.
            if (IsNoValue(value) || value < -32768 || value > 32767) return {};
            const marketdb::BusinessDay day(static_cast<std::int16_t>(value));
            return day == marketdb::kNoDate ? std::string() : marketdb::bdate2str(day);
        }
        default:
            return {};
    }
}

void Report::SetSort(std::optional<SortKey> primary, std::optional<SortKey> secondary) {
    primary_ = primary;
    // The secondary key is kept only beside a primary one on a different column; on the same
    // column it could not break a tie.
    secondary_ = primary && secondary && secondary->column != primary->column ? secondary : std::nullopt;
}

// The result is -1, 0 or 1 in ascending order, which lets SortRows reverse a key by negating it. A
// cell that either row lacks counts as equal.
int Report::Compare(const ReportRow& a, const ReportRow& b, std::size_t column) const {
    if (column == 0) return a.symbol.compare(b.symbol) < 0 ? -1 : (a.symbol == b.symbol ? 0 : 1);
    if (column > a.cells.size() || column > b.cells.size()) return 0;
    const Cell& x = a.cells[column - 1];
    const Cell& y = b.cells[column - 1];
    // Cells of different kinds are ordered by kind, numbers before texts, since their contents
    // can't be compared.
    if (x.index() != y.index()) return x.index() < y.index() ? -1 : 1;
    if (const auto* text = std::get_if<std::string>(&x)) {
        const int order = text->compare(std::get<std::string>(y));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // No value sorts lowest.
    const float u = std::get<float>(x);
    const float v = std::get<float>(y);
    // The sentinel is a high number, so it is negated for the comparison. Such cells come first
    // when ascending and last when descending.
    const float ku = IsNoValue(u) ? -kNotAvailable : u;
    const float kv = IsNoValue(v) ? -kNotAvailable : v;
    return ku < kv ? -1 : (ku > kv ? 1 : 0);
}

void Report::SortRows() {
    if (!primary_) return;
    std::ranges::stable_sort(rows_, [&](const ReportRow& a, const ReportRow& b) {
        int order = Compare(a, b, primary_->column);
        // Each key is reversed on its own, so a descending primary key leaves the secondary order
        // alone. Negating also leaves ties at 0, and tied rows keep their order in either
        // direction.
        if (primary_->descending) order = -order;
        if (order == 0 && secondary_) {
            order = Compare(a, b, secondary_->column);
            if (secondary_->descending) order = -order;
        }
        return order < 0;
    });
}

void EvaluateTicker(Report& report, std::string_view rule, RuleEngine& rules, marketdb::BusinessDay date) {
    TickerData* const ticker = rules.RVMGetActiveTicker();
    if (ticker == nullptr) {
        platform::LogText(platform::Show::No, "No ticker to evaluate");
        return;
    }
    // Done before the rule runs, so that the rule and the columns both work from the week's
    // Friday.
    if (ticker->IsWeekly()) date = marketdb::FridayOfWeek(date);
    if (!rules.RVMRunRule(rule, date)) return;
    ReportRow row{.symbol = ticker->Symbol()};
    const auto& columns = report.Columns();
    // Each pass adds exactly one cell, even when there is no value, because a skipped cell would
    // shift the later ones under the wrong columns.
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const ReportColumn& column = columns[c];
        Value value = NoValue{};
        if ((column.code & 0xF0) == kFunctionCode) value = rules.RVMRunUsrDef(column.name, date);
        if ((column.code & 0xF0) == kFieldCode) value = rules.RVMGetFieldValueByName(column.name, date);
        // A column that is neither a function nor a field gets a plain 0.
        if ((column.code & 0xF0) != kFunctionCode && (column.code & 0xF0) != kFieldCode) value = 0.0F;
        if (const auto* number = std::get_if<float>(&value)) {
            // NaN is replaced because it fails the test for no value and has no place in the sort
            // order.
            row.cells.emplace_back(std::isnan(*number) ? kNotAvailable : *number);
        } else if (const auto* day = std::get_if<marketdb::BusinessDay>(&value)) {
            // Dates share the number kind, and CellText turns them back into days by the column's
            // display code.
            row.cells.emplace_back(static_cast<float>(day->Number()));
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            row.cells.emplace_back(text->substr(0, kCellLength));
        } else {
            row.cells.emplace_back((column.code & 0x0F) == kShowText ? Cell(std::string()) : Cell(kNotAvailable));
        }
    }
    report.AddRow(std::move(row));
}

ColumnsRefused InsertItemColumns(Report& report, std::size_t position, const std::vector<ColumnItem>& items,
                                 const std::function<int(std::string_view)>& textWidth) {
    constexpr int kTitleMargin = 15;
    constexpr std::uint8_t kTextFormat = column_format::kText | column_format::kDefault;
    ColumnsRefused refused;
    // This test stops one column short of the limit the loop uses. A report with 126 columns takes
    // nothing, while one with 125 that is given four new items takes two, reaching 127, and marks
    // the rest as too many.
    if (report.Columns().size() >= kMostColumns - 1) {
        refused.full = true;
        return refused;
    }
    position = std::clamp<std::size_t>(position, 1, report.Columns().size());
    const int numberWidth = textWidth("00000000.00");
    for (const ColumnItem& item : items) {
        // The search covers columns added earlier in this loop, so an item picked twice goes in
        // once. Code and name must both match: the same name under another code is a different
        // item.
        const bool shown = std::ranges::any_of(
            report.Columns(), [&](const ReportColumn& c) { return c.code == item.code && c.name == item.name; });
        if (shown) {
            refused.duplicate = true;
            continue;
        }
        if (report.Columns().size() >= kMostColumns) {
            refused.tooMany = true;
            continue;
        }
        const bool text = (item.code & 0x0F) == kShowText;
        // The position advances only when a column goes in, so the new columns stand side by side
        // in the order of the items. With a name 40 wide and numbers 66 wide, the column becomes
        // 81.
        report.InsertColumn(position++, {.code = item.code,
                                         .name = item.name,
                                         .alignment = text ? 0 : 1,
                                         .width = std::max(textWidth(item.name), numberWidth) + kTitleMargin,
                                         .format = text ? kTextFormat : column_format::kDefault});
    }
    return refused;
}

std::optional<ExportFormat> ExportFormatOf(const platform::Path& path) {
    const std::string extension = platform::ToUpper(path.extension().string());
    if (extension == ".CSV") return ExportFormat::Comma;
    if (extension == ".PRN") return ExportFormat::Blank;
    if (extension == ".TXT") return ExportFormat::Tab;
    return std::nullopt;
}

std::string ExportText(const Report& report, ExportFormat format) {
    const char separator = format == ExportFormat::Comma ? ',' : (format == ExportFormat::Blank ? ' ' : '\t');
    // Quotes inside a quoted field are doubled: 5" pipe, new becomes "5"" pipe, new". Blank and
    // tab text is passed through unchanged.
    const auto field = [&](const std::string& text) {
        if (format != ExportFormat::Comma || text.find_first_of(",\"") == std::string::npos) return text;
        std::string quoted = "\"";
        for (const char c : text) {
            if (c == '"') quoted += '"';
            quoted += c;
        }
        return quoted + "\"";
    };
    std::string out;
    const auto& columns = report.Columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) out += separator;
        out += field(columns[c].name);
    }
    out += "\r\n";
    for (std::size_t r = 0; r < report.Rows().size(); ++r) {
        // The loop runs over the columns rather than the row's cells, so a short row still gets
        // its full number of separators.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) out += separator;
            out += field(report.CellText(r, c));
        }
        out += "\r\n";
    }
    return out;
}

bool ExportReport(const Report& report, const platform::Path& path, ExportFormat format) {
    return platform::ReplaceFile(path, ExportText(report, format), platform::Durability::Cached);
}

}  // namespace tickvane::rules
