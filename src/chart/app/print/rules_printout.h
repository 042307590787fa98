#pragma once

#include <optional>
#include <string_view>

#include "platform/home.h"

// The expert rules print as a text file through the log viewer, which prints where nobody chooses: on the printer,
// or on a machine without one to a PDF in the home.
namespace tickvane::chart {

inline constexpr std::string_view kLogViewer = "evlog32";
inline constexpr std::string_view kLogViewerTitle = "System Messages";

enum class RulesPrintResult { Printed, NotStarted, Failed };

struct RulesPrintout {
    RulesPrintResult result = RulesPrintResult::Failed;
    // The PDF that a printout without a printer became; only its directory when another job took the name meanwhile.
    std::optional<platform::Path> pdf;
    std::optional<platform::Path> pdfDirectory;
};

// Has the log viewer print `file` under `title` and waits for it to end; the windows stay painted meanwhile, and
// input waits.
[[nodiscard]] RulesPrintout PrintThroughLogViewer(const platform::Path& file, std::string_view title);

}  // namespace tickvane::chart
