/*
 * Carries report tabs between memory and the tab block of a rule document's file, and builds the
 * Summary from the reports. Each tab is written as its title, a class reference and its contents:
 * columns, a row count, the rows, then two sort bytes. The readers take the same fields in the
 * same order, with branches for older schemas, so a change to a writer needs its reader changed
 * too. Columns are read first because their number and text flags decide how the row bytes are
 * split. BuildSummary touches no file; it turns the rows of the reports into one row per ticker.
 */
#include "rules/model/report_tabs.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

#include "rules/lang/evaluation.h"
#include "rules/lang/rule_engine.h"

namespace tickvane::rules {

namespace {

constexpr char kCodeViewClass[] = "CCodeView";
constexpr char kReportViewClass[] = "CReportView";
constexpr char kCrossTabClass[] = "CCrossTabRpt";
constexpr std::uint16_t kCodeViewSchema = 0;
constexpr std::uint16_t kReportSchema = 1;
constexpr std::uint16_t kCrossTabSchema = 1;
constexpr std::size_t kFlagWords = 16;
constexpr std::size_t kTitleBytes = 64;

// Added to the measured title of a report's column in the Summary. With the estimated width,
// "Volume - 12" has 11 characters and gives 77 + 15 = 92 pixels.
constexpr int kTitleMargin = 15;
// Only its width is used: ten characters, so 70 pixels by the estimate.
constexpr char kSymbolWidthText[] = "XXXXXXXXXX";

bool IsTextColumn(const ReportColumn& column) {
    return (column.format & column_format::kText) != 0;
}

// The column's code travels as the first character of its title, so a name of 5 characters is
// stored as a string of 6. Only reports store the format byte; the Summary goes without it, and
// the reader must be given the same `withFormats`.
void WriteColumns(ArchiveWriter& archive, const Report& report, bool withFormats) {
    archive.I32(static_cast<std::int32_t>(report.Columns().size()));
    for (const ReportColumn& column : report.Columns()) {
        std::string title(1, static_cast<char>(column.code));
        title += column.name;
        archive.String(title);
        archive.I32(column.alignment);
        archive.I32(column.width);
        if (withFormats) archive.U8(column.format);
    }
}

void ReadColumns(ArchiveReader& archive, Report& report, bool withFormats) {
    const std::int32_t count = archive.I32();
    // At least one column is required because column 0 is the ticker's symbol, and row cells are
    // counted from column 1. Checking the count here also bounds the loop below.
    if (count < 1 || static_cast<std::size_t>(count) > kMostColumns) {
        throw ArchiveError(ArchiveError::Cause::BadIndex, "a report with no columns or too many");
    }
    std::vector<ReportColumn> columns;
    for (std::int32_t i = 0; i < count; ++i) {
        // The first byte is the code, so at most 61 bytes are left for the name. An empty string
        // has no code byte to take and is refused.
        std::string title = archive.String().substr(0, kTitleBytes - 2);
        if (title.empty()) throw ArchiveError(ArchiveError::Cause::BadIndex, "a column without a title");
        ReportColumn column{.code = static_cast<std::uint8_t>(title[0]), .name = title.substr(1)};
        column.alignment = archive.I32();
        column.width = archive.I32();
        column.format = withFormats ? archive.U8() : std::uint8_t{0};
        // A code whose low half says text sets the text flag even when the stored format lacks it.
        // This must be settled before the rows are read, because the flag decides whether a cell
        // is read as a string or a float. Column 0 is left out, as the symbol is read on its own.
        if (withFormats && i > 0 && (column.code & 0x0F) == kShowText) column.format |= column_format::kText;
        columns.push_back(std::move(column));
    }
    report.SetColumns(std::move(columns));
}

void WriteSort(ArchiveWriter& archive, const Report& report) {
    archive.U8(Report::SortByte(report.Primary()));
    archive.U8(Report::SortByte(report.Secondary()));
}

// Needs the columns in place, since a key is kept only if its column exists: with 3 columns, a key
// for column 2 stays and one for column 3 is dropped. Both bytes are read before either is judged,
// so the archive stands after the pair in every case.
void ReadSort(ArchiveReader& archive, Report& report) {
    std::optional<SortKey> primary = Report::SortKeyOf(archive.U8());
    std::optional<SortKey> secondary = Report::SortKeyOf(archive.U8());
    const std::size_t columns = report.Columns().size();
    if (primary && primary->column >= columns) primary.reset();
    if (secondary && secondary->column >= columns) secondary.reset();
    report.SetSort(primary, secondary);
}

void WriteReport(ArchiveWriter& archive, const Report& report) {
    WriteColumns(archive, report, true);
    archive.I32(static_cast<std::int32_t>(report.Rows().size()));
    const auto& columns = report.Columns();
    for (const ReportRow& row : report.Rows()) {
        archive.String(row.symbol);
        for (std::size_t c = 1; c < columns.size(); ++c) {
            // The symbol is not among the cells, so column c has cell c - 1. A row with one cell
            // in a report of three columns has a cell for column 1 and none for column 2. A
            // missing cell, or one of the other type, is written as an empty string or 0, which
            // keeps the layout dependent on the columns alone.
            const Cell* cell = c <= row.cells.size() ? &row.cells[c - 1] : nullptr;
            if (IsTextColumn(columns[c])) {
                const auto* text = cell != nullptr ? std::get_if<std::string>(cell) : nullptr;
                archive.String(text != nullptr ? *text : std::string());
            } else {
                const auto* value = cell != nullptr ? std::get_if<float>(cell) : nullptr;
                archive.Float(value != nullptr ? *value : 0.0F);
            }
        }
    }
    WriteSort(archive, report);
}

// Leading spaces are removed first because from_chars does not skip them. Characters after the
// number are ignored, so " 12.5%" gives 12.5, while text that does not start with a number gives
// 0.
float NumberOfText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0F;
}

void ReadReport(ArchiveReader& archive, std::uint16_t schema, Report& report) {
    ReadColumns(archive, report, true);
    const auto& columns = report.Columns();
    const std::int32_t rows = archive.I32();
    if (rows < 0) throw ArchiveError(ArchiveError::Cause::BadIndex, "a negative row count");
    for (std::int32_t r = 0; r < rows; ++r) {
        ReportRow row;
        if (schema == 0) {
            // Older files keep every cell as its text and three numbers that nothing reads.
            for (std::size_t c = 0; c < columns.size(); ++c) {
                std::string text = archive.String();
                // The three numbers must still be read, or the next cell would start in the wrong
                // place.
                for (int skipped = 0; skipped < 3; ++skipped) (void)archive.I32();
                if (c == 0) {
                    row.symbol = text.substr(0, 8);
                } else if (IsTextColumn(columns[c])) {
                    row.cells.emplace_back(std::move(text));
                } else {
                    row.cells.emplace_back(NumberOfText(text));
                }
            }
        } else {
            row.symbol = archive.String().substr(0, 8);
            for (std::size_t c = 1; c < columns.size(); ++c) {
                if (IsTextColumn(columns[c])) {
                    row.cells.emplace_back(archive.String().substr(0, kTitleBytes));
                } else {
                    row.cells.emplace_back(archive.Float());
                }
            }
        }
        report.AddRow(std::move(row));
    }
    if (schema >= 1) {
        ReadSort(archive, report);
    } else {
        // Schema 0 has no sort bytes after its rows; reading them here would take bytes of
        // whatever follows.
        report.SetSort(SortKey{0, false});
    }
}

// The Summary's cells are stored as bits rather than text: any cell with text sets its bit, and
// the text itself is not kept.
void WriteSummary(ArchiveWriter& archive, const Report& summary) {
    WriteColumns(archive, summary, false);
    archive.I32(static_cast<std::int32_t>(summary.Rows().size()));
    for (const ReportRow& row : summary.Rows()) {
        archive.String(row.symbol);
        std::array<std::uint32_t, kFlagWords> flags{};
        for (std::size_t c = 1; c <= row.cells.size() && c < kMostColumns; ++c) {
            // Only eight bits of each 32-bit word are used. Column 10 is bit 2 of word 1, since 10
            // / 8 is 1 and 10 % 8 is 2. Bit 0 of word 0 would be the Symbol column and stays
            // clear.
            const auto* text = std::get_if<std::string>(&row.cells[c - 1]);
            if (text != nullptr && !text->empty()) flags[c / 8] |= 1U << (c % 8);
        }
        for (const std::uint32_t word : flags) archive.U32(word);
    }
    WriteSort(archive, summary);
}

void ReadSummary(ArchiveReader& archive, std::uint16_t schema, Report& summary) {
    ReadColumns(archive, summary, false);
    const std::size_t columns = summary.Columns().size();
    const std::int32_t rows = archive.I32();
    if (rows < 0) throw ArchiveError(ArchiveError::Cause::BadIndex, "a negative row count");
    for (std::int32_t r = 0; r < rows; ++r) {
        ReportRow row{.symbol = archive.String().substr(0, 8)};
        std::array<std::uint32_t, kFlagWords> flags{};
        // Older files keep a number for each column, of which the first sixteen are the flags.
        const std::size_t stored = schema >= 1 ? kFlagWords : columns;
        // Every stored word is read even if it is not kept, so that the next row starts in the
        // right place. An older Summary of 20 columns has 20 words a row, of which the last 4 are
        // dropped; one of 5 columns fills 5 words and leaves the rest zero.
        for (std::size_t i = 0; i < stored; ++i) {
            const std::uint32_t word = archive.U32();
            if (i < kFlagWords) flags[i] = word;
        }
        for (std::size_t c = 1; c < columns; ++c) {
            const bool passed = c < kMostColumns && (flags[c / 8] & (1U << (c % 8))) != 0;
            row.cells.emplace_back(std::string(passed ? kPassed : ""));
        }
        summary.AddRow(std::move(row));
    }
    ReadSort(archive, summary);
}

}  // namespace

int EstimatedTextWidth(std::string_view text) {
    return 7 * static_cast<int>(text.size());
}

// Sets the title only; the kind is Report by default, and the columns and sort are those of a
// default Report.
ReportTab NewReportTab(std::string title) {
    ReportTab tab{.title = std::move(title)};
    return tab;
}

Report BuildSummary(const std::vector<ReportTab>& tabs, const Report& previous, const TextWidthOf& textWidth) {
    Report summary;
    summary.SetColumns(
        {{.code = kSymbolCode, .name = "Symbol", .alignment = 0, .width = textWidth(kSymbolWidthText), .format = 0}});
    for (const ReportTab& tab : tabs) {
        // A report beyond the column limit gets no column. The second loop skips the same tabs by
        // its test of `column`, so both loops must go on choosing tabs alike, or marks would land
        // under the wrong title.
        if (tab.kind != TabKind::Report || summary.Columns().size() >= kMostColumns) continue;
        const std::string name = fmt::format("{} - {}", tab.title, tab.report.Rows().size());
        summary.AddColumn(
            {.code = kRuleCode, .name = name, .alignment = 0, .width = textWidth(name) + kTitleMargin, .format = 0});
    }
    // Rows stay in symbol order while they are made, so each ticker is found by a binary search.
    std::vector<ReportRow> rows;
    const std::size_t width = summary.Columns().size() - 1;
    std::size_t column = 0;
    for (const ReportTab& tab : tabs) {
        if (tab.kind != TabKind::Report || column >= width) continue;
        for (const ReportRow& passed : tab.report.Rows()) {
            // The lower bound is the first row whose symbol is not less than the wanted one, so it
            // is either the ticker's row or the place to insert it. If the first report passed AA
            // and the second AA and BB, AA ends with two marks and BB with an empty cell and a
            // mark.
            auto at = std::ranges::lower_bound(rows, passed.symbol, {}, &ReportRow::symbol);
            if (at == rows.end() || at->symbol != passed.symbol) {
                // The insertion invalidates the old iterator, so `at` takes the one returned. The
                // new row gets an empty cell for every report, which lets later reports mark it by
                // index.
                at = rows.insert(
                    at, ReportRow{.symbol = passed.symbol, .cells = std::vector<Cell>(width, Cell(std::string()))});
            }
            at->cells[column] = std::string(kPassed);
        }
        ++column;
    }
    for (ReportRow& row : rows) summary.AddRow(std::move(row));
    // The sort of a column that was rebuilt is gone; the Symbol column's stays.
    if (previous.Primary() && previous.Primary()->column == 0) {
        summary.SetSort(previous.Primary());
        summary.SortRows();
    }
    return summary;
}

void WriteTabBlock(ArchiveWriter& archive, const std::vector<ReportTab>& tabs, bool codeShown) {
    // The count includes the Rule Library's tab, so two tabs with the code shown are written as 3.
    archive.I32(static_cast<std::int32_t>(tabs.size() + (codeShown ? 1 : 0)));
    if (codeShown) {
        archive.String(kCodeTabTitle);
        // This tab has no contents after its class reference, which is why the reader can pass
        // over it without reading further.
        archive.Object(kCodeViewClass, kCodeViewSchema);
    }
    for (const ReportTab& tab : tabs) {
        archive.String(tab.title.substr(0, kLongestTabTitle));
        if (tab.kind == TabKind::Summary) {
            archive.Object(kCrossTabClass, kCrossTabSchema);
            WriteSummary(archive, tab.report);
        } else {
            archive.Object(kReportViewClass, kReportSchema);
            WriteReport(archive, tab.report);
        }
    }
}

void ReadTabBlock(ArchiveReader& archive, std::vector<ReportTab>& tabs) {
    try {
        const std::int32_t count = archive.I32();
        for (std::int32_t i = 0; i < count; ++i) {
            std::string title = archive.String().substr(0, kLongestTabTitle);
            const ClassReference reference = archive.Object();
            // A later occurrence of a class names it by number; in this block only reports occur more than once.
            const std::string& name = reference.name.empty() ? std::string(kReportViewClass) : reference.name;
            if (name != kReportViewClass && name != kCrossTabClass) continue;  // the Rule Library's tab
            if (std::ranges::any_of(tabs, [&](const ReportTab& tab) { return tab.title == title; })) {
                throw ArchiveError(ArchiveError::Cause::BadIndex, "two tabs of one name");
            }
            // The tab joins the list before its contents are read, so a report cut off by the end
            // of the file keeps the rows added up to there.
            ReportTab& tab = tabs.emplace_back(ReportTab{.title = std::move(title)});
            if (name == kCrossTabClass) {
                tab.kind = TabKind::Summary;
                ReadSummary(archive, archive.SchemaOf(kCrossTabClass, kCrossTabSchema), tab.report);
            } else {
                ReadReport(archive, archive.SchemaOf(kReportViewClass, kReportSchema), tab.report);
            }
        }
    } catch (const ArchiveError& error) {
        // Only the end of the file is accepted as an end of the block; other damage goes on to the
        // caller.
        if (error.GetCause() != ArchiveError::Cause::EndOfFile) throw;
    }
}

}  // namespace tickvane::rules
