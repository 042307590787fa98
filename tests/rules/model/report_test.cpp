/*
 * Checks a report as a table in memory: typed columns, rows of cells, a sort by one or two keys,
 * and its export as text. Column 0 is the Symbol column, there from the start, so added columns
 * count from 1 in CellText, SortKey and the column edits, while a row's `cells` begin with column
 * 1. Inserting, moving or removing a column has to carry the cells and the sort keys along, and
 * the later tests follow both through a chain of edits.
 */
#include "rules/model/report.h"

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "rules/lang/evaluation.h"
#include "rules/lang/rule_engine.h"
#include "support/test_home.h"

namespace tickvane::rules {
namespace {

// A field column shown with decimals. The default format gives two places, so 11.0F reads "11.00";
// a number given as the format is the count of places.
ReportColumn Number(std::string name, std::uint8_t format = column_format::kDefault) {
    return {.code = kFieldCode | kShowDecimals, .name = std::move(name), .alignment = 1, .format = format};
}

TEST(Report, ExportsTheShownTextsWithCommaCellsQuoted) {
    Report report;
    report.AddColumn(Number("Close"));
    report.AddRow({.symbol = "AAA", .cells = {11.0F}});
    EXPECT_EQ(ExportText(report, ExportFormat::Comma), "Symbol,Close\r\nAAA,11.00\r\n");

    report.AddColumn({.code = kFunctionCode | kShowText, .name = "Note"});
    // Drops the rows but keeps the columns: the next export still begins with Symbol and Close.
    report.ClearRows();
    report.AddRow({.symbol = "BBB", .cells = {kNotAvailable, std::string("up, \"far\"")}});
    // A value that is not available exports as an empty cell. Only the comma format quotes: the
    // note holds a comma and quotes, so it is wrapped and each inner quote is doubled. The blank
    // format writes it bare, and the empty cell shows there as two blanks in a row.
    EXPECT_EQ(ExportText(report, ExportFormat::Comma), "Symbol,Close,Note\r\nBBB,,\"up, \"\"far\"\"\"\r\n");
    EXPECT_EQ(ExportText(report, ExportFormat::Blank), "Symbol Close Note\r\nBBB  up, \"far\"\r\n");
    EXPECT_EQ(ExportText(report, ExportFormat::Tab), "Symbol\tClose\tNote\r\nBBB\t\tup, \"far\"\r\n");
}

TEST(Report, CellTextsFollowTheColumnKind) {
    Report report;
    report.AddColumn(Number("Four", 4));
    report.AddColumn({.code = kFunctionCode | kShowWhole, .name = "Whole"});
    report.AddColumn({.code = kFunctionCode | kShowDate, .name = "Date"});
    report.AddColumn({.code = kFunctionCode | kShowText, .name = "Text"});
    report.AddColumn(Number("Eighths", column_format::kFraction));
    const std::string longText(80, 'x');
    // One value for each kind: 1.23456 rounds to four places, 2.5 shown whole is 2, 5000 is a
    // business day's number, 80 characters are cut to 64, and 12.625 is 12 and 5/8 because 0.625 *
    // 8 = 5.
    report.AddRow({.symbol = "AAA", .cells = {1.23456F, 2.5F, 5000.0F, longText, 12.625F}});
    // Three cells for five columns: the last two have nothing stored and must still read as empty
    // text.
    report.AddRow({.symbol = "BBB", .cells = {kNotAvailable, kNotAvailable, kNotAvailable}});
    EXPECT_EQ(report.CellText(0, 0), "AAA");
    EXPECT_EQ(report.CellText(0, 1), "1.2346");
    EXPECT_EQ(report.CellText(0, 2), "2");
    EXPECT_EQ(report.CellText(0, 3), marketdb::bdate2str(marketdb::BusinessDay(5000)));
    EXPECT_EQ(report.CellText(0, 4), std::string(64, 'x'));
    EXPECT_EQ(report.CellText(0, 5), "12 5/8");
    for (std::size_t column = 1; column <= 5; ++column) EXPECT_EQ(report.CellText(1, column), "") << column;
}

TEST(Report, SortsByPrimaryThenSecondaryWithNoValueLowest) {
    Report report;
    report.AddColumn(Number("Close"));
    report.AddColumn(Number("Volume"));
    report.AddRow({.symbol = "A", .cells = {5.0F, 1.0F}});
    report.AddRow({.symbol = "B", .cells = {kNotAvailable, 9.0F}});
    report.AddRow({.symbol = "C", .cells = {5.0F, 3.0F}});
    report.AddRow({.symbol = "D", .cells = {7.0F, 0.0F}});
    const auto order = [&] {
        std::string symbols;
        for (const ReportRow& row : report.Rows()) symbols += row.symbol;
        return symbols;
    };
    // The flag means descending. Close ascending puts B first, having no value, then A and C tied
    // at 5, then D at 7; Volume descending puts C with 3 before A with 1.
    report.SetSort(SortKey{1, false}, SortKey{2, true});
    report.SortRows();
    EXPECT_EQ(order(), "BCAD");
    report.SetSort(SortKey{1, true}, SortKey{1, false});  // a secondary on the primary column is none
    EXPECT_FALSE(report.Secondary());
    report.SortRows();
    // With no secondary key the tie of A and C is left as the sort before had it, C first. B, the
    // lowest, now comes last.
    EXPECT_EQ(order(), "DCAB");
    report.SetSort(SortKey{0, true});
    report.SortRows();
    EXPECT_EQ(order(), "DCBA");
}

TEST(Report, ExportByExtensionAndAFailedExportLeavesNoFile) {
    EXPECT_EQ(ExportFormatOf("a.CsV"), ExportFormat::Comma);
    EXPECT_EQ(ExportFormatOf("a.prn"), ExportFormat::Blank);
    EXPECT_EQ(ExportFormatOf("a.txt"), ExportFormat::Tab);
    EXPECT_FALSE(ExportFormatOf("a.xls"));
    EXPECT_FALSE(ExportFormatOf("a"));

    const tickvane::test::TestHome home;
    Report report;
    ASSERT_TRUE(ExportReport(report, home / "out.csv", ExportFormat::Comma));
    // A report with no rows still exports its line of titles.
    EXPECT_EQ(tickvane::test::ReadFile(home / "out.csv"), "Symbol\r\n");
    // The folder does not exist, and the export must fail without creating it.
    EXPECT_FALSE(ExportReport(report, home / "missing" / "out.csv", ExportFormat::Comma));
    EXPECT_FALSE(std::filesystem::exists(home / "missing"));
}

TEST(Report, ColumnsMoveWithTheirCellsAndTheirSort) {
    Report report;
    for (const char* name : {"A", "B", "C", "D"}) report.AddColumn(Number(name));
    report.AddRow({.symbol = "X", .cells = {1.0F, 2.0F, 3.0F, 4.0F}});
    report.SetSort(SortKey{2, true}, SortKey{4, false});
    const auto names = [&] {
        std::string all;
        for (const ReportColumn& column : report.Columns()) all += column.name.front();
        return all;
    };
    const auto cells = [&] {
        std::string all;
        // A blank follows each cell, so an empty cell shows as one extra blank; three empty
        // columns make four blanks between two numbers.
        for (std::size_t c = 0; c < report.Columns().size(); ++c) all += report.CellText(0, c) + " ";
        return all;
    };
    // Three inserted after column 2 stand at 3, 4 and 5 in their order, empty.
    report.InsertColumn(3, Number("P"));
    report.InsertColumn(4, Number("Q"));
    report.InsertColumn(5, Number("R"));
    EXPECT_EQ(names(), "SABPQRCD");
    EXPECT_EQ(cells(), "X 1.00 2.00    3.00 4.00 ");
    EXPECT_EQ(report.Primary(), (SortKey{2, true}));
    // Three columns went in before D, so its key moves from 4 to 7, while B at 2 lies before them
    // and keeps its key.
    EXPECT_EQ(report.Secondary(), (SortKey{7, false}));
    // Column 2 dragged to the end: the last, with its cells and its sort.
    report.MoveColumn(2, 7);
    // The second argument is where the column ends up. The columns between close the gap, so D and
    // the secondary key go from 7 to 6.
    EXPECT_EQ(names(), "SAPQRCDB");
    EXPECT_EQ(cells(), "X 1.00    3.00 4.00 2.00 ");
    EXPECT_EQ(report.Primary(), (SortKey{7, true}));
    EXPECT_EQ(report.Secondary(), (SortKey{6, false}));
    // Removing the primary column drops the sort, the secondary with it.
    report.RemoveColumn(7);
    EXPECT_EQ(names(), "SAPQRCD");
    EXPECT_FALSE(report.Primary());
    EXPECT_FALSE(report.Secondary());
    // The Symbol column stays first.
    report.MoveColumn(0, 3);
    // Neither call does anything to column 0: the names below are unchanged.
    report.RemoveColumn(0);
    EXPECT_EQ(names(), "SAPQRCD");
}

TEST(Report, PickedItemsGoInAfterAColumnInOrderAndADuplicateIsSkipped) {
    Report report;
    report.AddColumn(Number("Close"));
    report.AddColumn(Number("Open"));
    report.AddColumn(Number("High"));
    // Stands in for a font, 5 units to a character, so that the widths below can be worked out by
    // hand.
    const auto width = [](std::string_view text) { return 5 * static_cast<int>(text.size()); };
    // The first new column takes index 3, behind Open, and the rest follow in the order given,
    // pushing High to the end. Open is there already: it is skipped and reported, and the items
    // after it still go in.
    const ColumnsRefused refused = InsertItemColumns(report, 3,
                                                     {{kFieldCode | kShowDecimals, "Low"},
                                                      {kFieldCode | kShowDecimals, "Open"},
                                                      {kFunctionCode | kShowText, "A note that is longer than eleven"},
                                                      {kFunctionCode | kShowWhole, "Count"}},
                                                     width);
    EXPECT_TRUE(refused.duplicate);
    EXPECT_FALSE(refused.tooMany);
    std::string names;
    for (const ReportColumn& column : report.Columns()) names += column.name.substr(0, 1);
    EXPECT_EQ(names, "SCOLACH");
    const ReportColumn& low = report.Columns()[3];
    EXPECT_EQ(low.alignment, 1);
    EXPECT_EQ(low.format, column_format::kDefault);
    EXPECT_EQ(low.width, 5 * 11 + 15);  // as wide as "00000000.00"
    const ReportColumn& note = report.Columns()[4];
    EXPECT_EQ(note.alignment, 0);
    EXPECT_EQ(note.format, column_format::kText | column_format::kDefault);
    // The title has 33 characters, more than the eleven of the number sample, and so sets the
    // width: 5 * 33 + 15 = 180. Low, with three, gets the sample's 70.
    EXPECT_EQ(note.width, 5 * 33 + 15);

    // Past the limit nothing more goes in.
    Report full;
    // Symbol counts as a column, so kMostColumns - 2 added ones make kMostColumns - 1 in all, the
    // number at which an insertion is already refused.
    for (std::size_t c = 1; c < kMostColumns - 1; ++c) full.AddColumn(Number(std::to_string(c)));
    EXPECT_TRUE(InsertItemColumns(full, 1, {{kFieldCode | kShowDecimals, "Low"}}, width).full);
    EXPECT_EQ(full.Columns().size(), kMostColumns - 1);
}

}  // namespace
}  // namespace tickvane::rules
