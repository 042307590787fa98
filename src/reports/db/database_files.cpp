#include "reports/db/database_files.h"

#include <array>

#include "platform/profile.h"

namespace tickvane::reports::db {

namespace {

struct FileEntry {
    ReportFile file;
    std::string_view name;
    std::string_view label;
};

constexpr std::array kFiles{
    FileEntry{ReportFile::Catalog, "qorrpts.mdb", "qorrpts"}, FileEntry{ReportFile::Daily, "drpts.mdb", "drpts"},
    FileEntry{ReportFile::Weekly, "wrpts.mdb", "wrpts"},      FileEntry{ReportFile::MarketLog, "mktlog.mdb", "mktlog"},
    FileEntry{ReportFile::DailyClean, "drpts.mdc", "drpts"},  FileEntry{ReportFile::WeeklyClean, "wrpts.mdc", "wrpts"},
};

const FileEntry& EntryOf(ReportFile file) {
    return kFiles[static_cast<std::size_t>(file)];
}

}  // namespace

std::string_view FileName(ReportFile file) {
    return EntryOf(file).name;
}

std::string_view Label(ReportFile file) {
    return EntryOf(file).label;
}

platform::Path ReportDirectory() {
    return platform::FirstLocalPath(platform::GetReportPaths());
}

platform::Path GetReportDbPath(ReportFile file) {
    return platform::ResolveName(ReportDirectory(), FileName(file));
}

}  // namespace tickvane::reports::db
