#pragma once

#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "marketdb/composites/comp_group.h"
#include "platform/progress.h"

// The steps that bring the rest of the suite up to date after new prices arrived, shared by the imports and the
// download: the composites, the report generator and the message viewer. Each waits for its end and keeps the
// windows alive meanwhile.
namespace tickvane::marketdb {

inline constexpr std::string_view kReportGenerator = "gazette";
inline constexpr std::string_view kMessageViewer = "evlog32";

// What the composites are computed over.
struct CompositeRun {
    CompMode mode = CompMode::SinceUpdate;
    BusinessDay from = kNoDate;
    BusinessDay to = kNoDate;
    std::string list;  // a list's groups; empty: every list
};

// False, with a log line, when not all could be computed.
[[nodiscard]] bool UpdateComposites(const CompositeRun& run, platform::Progress& progress);

// Runs the report generator ("P" prints, "X" only generates), after any run of it that is under way. False, with
// `cannotStart` or its exit status logged, unless it ran and ended well.
[[nodiscard]] bool GenerateReports(bool print, std::string_view cannotStart, platform::Progress& progress);

// Prints ("/p") and or erases ("/e") the system messages through the message viewer; false as above.
[[nodiscard]] bool PrintOrEraseMessages(bool print, bool erase, std::string_view cannotStart,
                                        platform::Progress& progress);

}  // namespace tickvane::marketdb
