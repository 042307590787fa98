#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/log.h"
#include "reports/db/database_error.h"
#include "reports/db/recordset_base.h"

// The catalogue's report list, print choices and column headings.
namespace tickvane::reports::db {

// A list has at most this many columns.
inline constexpr int kMaxListColumns = 16;

struct ListColumn {
    std::string heading;
    int size = 0;  // in widths of the letter X
    int format = 0;
};

struct ColumnSetup {
    std::vector<ListColumn> columns;
    std::array<std::string, 3> titles;  // report name, upper list, lower list

    // The formats of the columns, for a fill, -1 past the last.
    [[nodiscard]] std::array<int, kMaxListColumns> Formats() const;
};

class CColumnHeadings : public RecordsetBase {
public:
    // Reads the headings of report `code` in place of what `setup` held: title rows fill the three titles (later
    // ones are ignored), the others make the columns, at most 16. Returns the number of columns; 0 when the query
    // does not open.
    [[nodiscard]] int SetupColumns(platform::Show show, int code, ColumnSetup& setup);

    // Writes `sizes` into the column rows of the headings, in order, in one transaction. A size outside 0 to 32767
    // fails, and nothing is written.
    [[nodiscard]] Status SaveColumnSizes(platform::Show show, int code, std::span<const int> sizes);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }
};

// A column's size as the viewer saves it: its width in pixels less the margin, in whole widths of the letter X.
[[nodiscard]] int ColumnSizeOfWidth(int pixels, int letterWidth);

struct ReportTreeList {
    std::string caption;
    bool marked = false;  // printed by Print All
    int list = 1;         // 1 upper, 2 lower
};

struct ReportTreeItem {
    int code = 0;
    std::string name;
    bool marked = false;
    std::vector<ReportTreeList> lists;  // none for a report of one list
};

struct PrintEntry {
    int code = 0;
    int list = 1;
    std::string name;
    std::string caption;
    int pages = 0;
};

class CReportsByType : public RecordsetBase {
public:
    // Appends the folder's reports to `items` and returns how many have a list marked for printing; errors are
    // always shown. A folder number outside the nine reads the daily stock folder.
    [[nodiscard]] int FillTree(int folder, std::vector<ReportTreeItem>& items);

    // Appends one entry for each list of the folder that is marked for printing.
    [[nodiscard]] Status GetPrintList(platform::Show show, int folder, std::vector<PrintEntry>& entries);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }
};

struct PrintOptions {
    std::string name;
    int pages = 0;
    bool upper = false;
    bool lower = false;
    std::string upperCaption;
    std::string lowerCaption;
};

class CRptPrintSet : public RecordsetBase {
public:
    // A code without a catalogue row fails; the outputs stay as they were.
    [[nodiscard]] Status GetPrintOptions(platform::Show show, int code, PrintOptions& options);
    [[nodiscard]] Status SetPrintOptions(platform::Show show, int code, int pages, bool upper, bool lower);
    [[nodiscard]] Status GetPages(platform::Show show, int code, int& pages);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }
};

}  // namespace tickvane::reports::db
