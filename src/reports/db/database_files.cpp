/*
 * Maps each report database to its file name, message labels and key table, and builds its path in
 * the first report directory. The lookups all go through EntryOf into one constant table, so a new
 * kind of file needs a new enumerator and a new row there.
 */
#include "reports/db/database_files.h"

#include <array>

#include "platform/profile.h"

namespace tickvane::reports::db {

namespace {

struct FileEntry {
    ReportFile file;
    std::string_view name;
    std::string_view viewerLabel;
    std::string_view generatorLabel;
    std::string_view keyTable;
};

// The rows must stand in the order of the ReportFile enumerators, because EntryOf uses the
// enumerator's number as the index: Weekly is 2 and finds the third row. The `file` member is not
// checked.
constexpr std::array kFiles{
    FileEntry{ReportFile::Catalog, "qorrpts.mdb", "qorrpts", "QORRPTS", "AllReports"},
    FileEntry{ReportFile::Daily, "drpts.mdb", "drpts", "DRPTS", "StockRpts"},
    FileEntry{ReportFile::Weekly, "wrpts.mdb", "wrpts", "WRPTS", "StockRpts"},
    FileEntry{ReportFile::MarketLog, "mktlog.mdb", "mktlog", "MKTLOG", "MarketLog"},
    FileEntry{ReportFile::DailyClean, "drpts.mdc", "drpts", "DRPTS", "StockRpts"},
    FileEntry{ReportFile::WeeklyClean, "wrpts.mdc", "wrpts", "WRPTS", "StockRpts"},
};

const FileEntry& EntryOf(ReportFile file) {
    return kFiles[static_cast<std::size_t>(file)];
}

}  // namespace

std::string_view FileName(ReportFile file) {
    return EntryOf(file).name;
}

std::string_view Label(ReportFile file, LabelStyle style) {
    const FileEntry& entry = EntryOf(file);
    return style == LabelStyle::Viewer ? entry.viewerLabel : entry.generatorLabel;
}

std::string_view KeyTable(ReportFile file) {
    return EntryOf(file).keyTable;
}

platform::Path ReportDirectory() {
    return platform::FirstLocalPath(platform::GetReportPaths());
}

platform::Path GetReportDbPath(ReportFile file) {
    return platform::ResolveName(ReportDirectory(), FileName(file));
}

}  // namespace tickvane::reports::db
