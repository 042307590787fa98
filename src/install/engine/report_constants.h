#pragma once

#include "install/engine/setup_log.h"

// The values a user may have edited in the report catalogue (print selections, page counts, trend-score and criteria
// constants, the global parameters), carried from the live catalogue into the fresh one that the setup delivers,
// which then takes its place.
namespace tickvane::install {

struct ReportConstantsResult {
    bool placed = false;       // the fresh catalogue is the live one now
    bool carryFailed = false;  // some values could not be carried; the earlier catalogue is kept as a backup
};

// `directory` holds RPTCOPY/qorrpts.mdb, the fresh catalogue, and RPTDATA/qorrpts.mdb, the live one, which may be
// missing. The values are carried into a copy of the fresh catalogue beside the live one, which is renamed over it,
// so the live catalogue is never left half-written. Rows are matched by position and ID together: a report that the
// fresh catalogue inserts keeps its fresh values, and so does every row after it.
[[nodiscard]] ReportConstantsResult ConvertReportConstants(SetupLog& log, const platform::Path& directory);

inline constexpr std::string_view kReportBackupName = "qorrpts.bak";

}  // namespace tickvane::install
