/*
 * Reads and updates the report list, print choices and column headings of the catalogue database.
 * The recordset methods do their database work in a lambda handed to Run, and a failure found here
 * is thrown inside that lambda as a DatabaseFailure, so the caller sees it as a Status or a zero
 * count. Rows are read whole into vectors and their fields then picked by position in the column
 * arrays below, so an array and the indexes that use it must change together. Updates run in a
 * transaction, after the checks on what they are given.
 */
#include "reports/db/catalogue_recordsets.h"

#include <limits>

#include "reports/db/catalogue.h"
#include "reports/db/recordset.h"

namespace tickvane::reports::db {

namespace {

constexpr int kColumnMargin = 15;
// Sizes are read back as 16-bit numbers.
constexpr int kLargestColumnSize = std::numeric_limits<std::int16_t>::max();

constexpr std::array<Column, 4> kHeadingColumns{{{"ID", ColumnKind::Short},
                                                 {"Heading", ColumnKind::Text},
                                                 {"Size", ColumnKind::Short},
                                                 {"Format", ColumnKind::Short}}};

// The upper mark comes before the lower one here, at 4 and 5; kPrintColumns has them the other way
// round, so indexes can't be carried from one to the other.
constexpr std::array<Column, 8> kFolderColumns{{{"ID", ColumnKind::Short},
                                                {"ReportName", ColumnKind::Text},
                                                {"Upper", ColumnKind::Text},
                                                {"Lower", ColumnKind::Text},
                                                {"SelPrintUpper", ColumnKind::Short},
                                                {"SelPrintLower", ColumnKind::Short},
                                                {"RptCode", ColumnKind::Text},
                                                {"Pages", ColumnKind::Short}}};

// Fields follow this array and not the order of the SELECT: Pages is row[2] here, though
// PrintSelect names it fifth.
constexpr std::array<Column, 7> kPrintColumns{{{"ID", ColumnKind::Short},
                                               {"Lower", ColumnKind::Text},
                                               {"Pages", ColumnKind::Short},
                                               {"ReportName", ColumnKind::Text},
                                               {"SelPrintLower", ColumnKind::Short},
                                               {"SelPrintUpper", ColumnKind::Short},
                                               {"Upper", ColumnKind::Text}}};

std::string PrintSelect(int code) {
    return fmt::format(
        "SELECT AllReports.ID, AllReports.ReportName, AllReports.Upper, AllReports.Lower, AllReports.Pages, "
        "AllReports.SelPrintUpper, AllReports.SelPrintLower FROM AllReports WHERE (((AllReports.ID)={}))",
        code);
}

// The report's catalogue row; throws when there is none.
Row ReportRow(Database& database, int code) {
    // Throwing on an empty result lets the callers use the row without a check of their own, and
    // keeps their outputs untouched, since they assign after this returns.
    auto rows = ReadRows(database, PrintSelect(code), kPrintColumns);
    if (rows.empty()) throw DatabaseFailure{{kErrorNoRecord, fmt::format("No report {} in the catalogue.", code)}};
    return std::move(rows.front());
}

// Shared by the tree and the print list, so both see the same reports in the same order.
std::vector<Row> FolderRows(Database& database, int folder) {
    return ReadRows(database, SelectFromQuery(FolderQuery(folder)), kFolderColumns);
}

}  // namespace

// Column formats read by SetupColumns are zero or more, so the -1 fill can't be mistaken for a
// column. Columns beyond the sixteenth are left out.
std::array<int, kMaxListColumns> ColumnSetup::Formats() const {
    std::array<int, kMaxListColumns> formats;
    formats.fill(-1);
    for (std::size_t i = 0; i < columns.size() && i < formats.size(); ++i) formats[i] = columns[i].format;
    return formats;
}

int CColumnHeadings::SetupColumns(platform::Show show, int code, ColumnSetup& setup) {
    // Cleared before the query runs, so a failed read leaves an empty setup and not the headings
    // of the report shown before.
    setup = {};
    const std::string query = QueryName(code, 'h');
    std::vector<Row> rows;
    if (Run(show, query, [&] { rows = ReadRows(Target(), SelectFromQuery(query), kHeadingColumns); }) != Status::Ok) {
        return 0;
    }
    std::size_t titles = 0;
    for (const Row& row : rows) {
        const int format = AsInt(row[3]);
        // The sign of the format sorts the rows: formats -1, -1, -1, 0, 2 give three titles and
        // two columns, and the result is 2. Titles fill their places in the order in which the
        // query returns them.
        if (format < 0) {
            if (titles < setup.titles.size()) setup.titles[titles] = AsText(row[1]);
            ++titles;
        } else if (setup.columns.size() < kMaxListColumns) {
            setup.columns.push_back({AsText(row[1]), AsInt(row[2]), format});
        }
    }
    return static_cast<int>(setup.columns.size());
}

Status CColumnHeadings::SaveColumnSizes(platform::Show show, int code, std::span<const int> sizes) {
    const std::string query = QueryName(code, 'h');
    return Run(show, query, [&] {
        // All sizes are checked before the database is opened for the update, so one bad size
        // stops the whole save.
        for (const int size : sizes) {
            if (size < 0 || size > kLargestColumnSize) {
                throw DatabaseFailure{
                    {kErrorInvalidArgument, fmt::format("The column size {} lies outside 0 to {}; make the column "
                                                        "narrower.",
                                                        size, kLargestColumnSize)}};
            }
        }
        Database& database = Target();
        // This is the query that SetupColumns reads, so the sizes pair up with the columns in the
        // order in which they were loaded.
        const auto rows = ReadRows(database, SelectFromQuery(query), kHeadingColumns);
        InTransaction(database, [&] {
            std::size_t column = 0;
            for (const Row& row : rows) {
                // A title row is passed over without using up a size.
                if (AsInt(row[3]) < 0) continue;
                // With fewer sizes than column rows, the remaining rows keep what they have;
                // surplus sizes are ignored.
                if (column >= sizes.size()) break;
                const std::array<Value, 3> parameters{static_cast<std::int32_t>(sizes[column]),
                                                      static_cast<std::int32_t>(code),
                                                      static_cast<std::int32_t>(AsInt(row[0]))};
                Execute(database, "UPDATE ColumnHeadings SET Size = ? WHERE ReportID = ? AND ID = ?", parameters);
                ++column;
            }
        });
    });
}

int ColumnSizeOfWidth(int pixels, int letterWidth) {
    // Guards the division below.
    if (letterWidth <= 0) return 0;
    // The division drops the fraction: 100 pixels at a letter width of 8 give 85 / 8 = 10. A
    // column narrower than the margin can come out negative, as 0 pixels do with -15 / 8 = -1, and
    // is then saved as 0.
    const int size = (pixels - kColumnMargin) / letterWidth;
    return size < 0 ? 0 : size;
}

int CReportsByType::FillTree(int folder, std::vector<ReportTreeItem>& items) {
    std::vector<Row> rows;
    if (Run(platform::Show::Yes, FolderQuery(folder), [&] { rows = FolderRows(Target(), folder); }) != Status::Ok) {
        return 0;
    }
    int marked = 0;
    for (const Row& row : rows) {
        const bool upper = AsInt(row[4]) != 0;
        const bool lower = AsInt(row[5]) != 0;
        ReportTreeItem item{AsInt(row[0]), AsText(row[1]), upper || lower, {}};
        if (item.marked) ++marked;
        // An empty upper caption means a report of one list. It gets no list entries, and its mark
        // is carried by the item alone.
        if (!AsText(row[2]).empty()) {
            item.lists.push_back({AsText(row[2]), upper, 1});
            item.lists.push_back({AsText(row[3]), lower, 2});
        }
        items.push_back(std::move(item));
    }
    return marked;
}

Status CReportsByType::GetPrintList(platform::Show show, int folder, std::vector<PrintEntry>& entries) {
    return Run(show, FolderQuery(folder), [&] {
        for (const Row& row : FolderRows(Target(), folder)) {
            const int code = AsInt(row[0]);
            const int pages = AsInt(row[7]);
            // A report with both marks gives two entries, the upper list first, and both carry the
            // same page count.
            if (AsInt(row[4]) != 0) entries.push_back({code, 1, AsText(row[1]), AsText(row[2]), pages});
            if (AsInt(row[5]) != 0) entries.push_back({code, 2, AsText(row[1]), AsText(row[3]), pages});
        }
    });
}

Status CRptPrintSet::GetPrintOptions(platform::Show show, int code, PrintOptions& options) {
    return Run(show, PrintSelect(code), [&] {
        const Row row = ReportRow(Target(), code);
        // The order is that of PrintOptions' members: name, pages, upper mark, lower mark, upper
        // caption, lower caption.
        options = {AsText(row[3]),     AsInt(row[2]),  AsInt(row[5]) != 0,
                   AsInt(row[4]) != 0, AsText(row[6]), AsText(row[1])};
    });
}

Status CRptPrintSet::SetPrintOptions(platform::Show show, int code, int pages, bool upper, bool lower) {
    return Run(show, PrintSelect(code), [&] {
        // The row is read first because an UPDATE that matches no row is no error in SQL; without
        // the read, an unknown code would seem to be saved.
        Database& database = Target();
        (void)ReportRow(database, code);
        const std::array<Value, 4> parameters{static_cast<std::int32_t>(pages), static_cast<std::int32_t>(upper),
                                              static_cast<std::int32_t>(lower), static_cast<std::int32_t>(code)};
        InTransaction(database, [&] {
            Execute(database, "UPDATE AllReports SET Pages = ?, SelPrintUpper = ?, SelPrintLower = ? WHERE ID = ?",
                    parameters);
        });
    });
}

Status CRptPrintSet::GetPages(platform::Show show, int code, int& pages) {
    // The assignment comes after the row is found, so a failure leaves `pages` alone.
    return Run(show, PrintSelect(code), [&] { pages = AsInt(ReportRow(Target(), code)[2]); });
}

}  // namespace tickvane::reports::db
