#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/db/database_files.h"
#include "reports/db/report_layouts.h"

// The reports that the suite offers: for each report code its folder, kind, criteria code, class, titles, column
// headings and the stored queries of its lists. The builder writes the catalogue and the views from it, and the
// report loader picks a report's class from it.
namespace tickvane::reports::db {

// The stock reports' rows: each stock with the group rows of the same date that it belongs to, or none.
inline constexpr std::string_view kStockReportTables =
    "(StockRpts LEFT JOIN GroupRptSub ON StockRpts.Date = GroupRptSub.Date AND StockRpts.StockID = "
    "GroupRptSub.StockID) LEFT JOIN GroupRpt ON GroupRptSub.Date = GroupRpt.Date AND GroupRptSub.GroupID = "
    "GroupRpt.GroupID";

// The nine folders of the report tree.
enum class Folder : int {
    DailyStock = 1000,
    DailyGroup = 1001,
    DailySector = 1002,
    DailyMutual = 1003,
    WeeklyStock = 1004,
    WeeklyGroup = 1005,
    WeeklySector = 1006,
    WeeklyMutual = 1007,
    Summary = 1008,
};

inline constexpr int kFolderCount = 9;

// The folders' names as the report tree shows them, in the order of their numbers.
inline constexpr std::array<std::string_view, kFolderCount> kFolderNames{
    "Stock Reports",        "Group Reports",        "Sector Reports",        "Mutual Fund Reports",
    "Weekly Stock Reports", "Weekly Group Reports", "Weekly Sector Reports", "Weekly Mutual Fund Reports",
    "Summary Reports",
};

// The name of folder number `folder`, one of the nine.
[[nodiscard]] constexpr std::string_view FolderName(int folder) {
    return kFolderNames.at(static_cast<std::size_t>(folder - static_cast<int>(Folder::DailyStock)));
}

// The two summary reports that read the market log database, and show the day chosen for them.
inline constexpr int kMarketLogCode = 11;
inline constexpr int kSectorRotationCode = 28;

[[nodiscard]] constexpr bool ReadsMarketLog(int code) {
    return code == kMarketLogCode || code == kSectorRotationCode;
}

// What a folder number says of its reports; numbers outside the nine folders are daily, and of no class.
[[nodiscard]] constexpr bool IsWeeklyFolder(int folder) {
    return folder >= static_cast<int>(Folder::WeeklyStock) && folder <= static_cast<int>(Folder::WeeklyMutual);
}

[[nodiscard]] constexpr bool IsStockFolder(int folder) {
    return folder == static_cast<int>(Folder::DailyStock) || folder == static_cast<int>(Folder::WeeklyStock);
}

[[nodiscard]] constexpr bool IsMutualFolder(int folder) {
    return folder == static_cast<int>(Folder::DailyMutual) || folder == static_cast<int>(Folder::WeeklyMutual);
}

[[nodiscard]] constexpr Period PeriodOfFolder(int folder) {
    return IsWeeklyFolder(folder) ? Period::Weekly : Period::Daily;
}

// The report's type letter in the catalogue and in the criteria tables.
enum class ReportKind : char { Stock = 'S', Group = 'G', Sector = 'C', Mutual = 'M', Summary = 'Y' };

struct Heading {
    std::string text;
    short size = 0;
    short format = -1;  // negative: a title line
};

struct ReportDefinition {
    int code = 0;
    Folder folder = Folder::DailyStock;
    ReportKind kind = ReportKind::Stock;
    Period period = Period::Daily;
    ReportFile database = ReportFile::Daily;  // where its lists are read
    std::string rptCode;
    std::string name;
    std::string upper;  // empty for a report of one list
    std::string lower;
    LayoutId layout = LayoutId::StockRpt4ColA;
    std::vector<Heading> headings;  // the three title lines, then one for each shown column
    std::string upperView;          // the SELECT of the stored query "<code>u"; empty when there is none
    std::string lowerView;          // "<code>l"
    std::string statisticsView;     // "<code>e"
};

// All reports, by code.
[[nodiscard]] const std::vector<ReportDefinition>& ReportCatalogue();

[[nodiscard]] const ReportDefinition* FindReport(int code);

// The name of a report's stored query: the code and the letter u, l, e or h.
[[nodiscard]] std::string QueryName(int code, char letter);

// The stored query that lists a folder's reports; any other number gives the daily stock folder's.
[[nodiscard]] std::string_view FolderQuery(int folder);

// The type and period letters of a folder, for the criteria; nothing for the summary folder and any other number.
struct FolderLetters {
    char type;
    char period;
};
[[nodiscard]] std::optional<FolderLetters> LettersOfFolder(int folder);

// The SQL of the report catalogue views.
struct NamedView {
    std::string name;
    std::string select;
};
[[nodiscard]] std::vector<NamedView> CatalogViews();
[[nodiscard]] std::vector<NamedView> ReportViews(Period period);

}  // namespace tickvane::reports::db
