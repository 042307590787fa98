#pragma once

#include <string_view>

#include "platform/home.h"

// The four report databases and the two clean copies, all in the first report directory.
namespace tickvane::reports::db {

enum class ReportFile { Catalog, Daily, Weekly, MarketLog, DailyClean, WeeklyClean };

// 0 daily; any other value weekly.
enum class Period : short { Daily = 0, Weekly = 1 };

[[nodiscard]] constexpr Period PeriodOf(int flag) {
    return flag == 0 ? Period::Daily : Period::Weekly;
}

[[nodiscard]] constexpr ReportFile ReportFileOf(Period period) {
    return period == Period::Daily ? ReportFile::Daily : ReportFile::Weekly;
}

[[nodiscard]] std::string_view FileName(ReportFile file);

// Whose error messages name the database: the viewer's say "drpts", the generator's "DRPTS".
enum class LabelStyle { Viewer, Generator };

// The short name that error messages give the database.
[[nodiscard]] std::string_view Label(ReportFile file, LabelStyle style = LabelStyle::Viewer);

// A table that every database of the kind has, by which an open tells it from some other file.
[[nodiscard]] std::string_view KeyTable(ReportFile file);

// The first report directory, where the databases are made and opened.
[[nodiscard]] platform::Path ReportDirectory();

// `file` in the first report directory, found without regard to case.
[[nodiscard]] platform::Path GetReportDbPath(ReportFile file);

}  // namespace tickvane::reports::db
