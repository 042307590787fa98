#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/home.h"
#include "platform/programs.h"

namespace tickvane::shared {

// Set to a directory, it sends every job there as a PDF, and no print dialog shows.
inline constexpr const char* kPrintToVariable = "TICKVANE_PRINT_TO";

// Where a job goes when nobody chooses: a PDF named from `fileStem` (the job's title, or a longer name that tells
// jobs of one title apart) in $TICKVANE_PRINT_TO if it is set, else, in an unattended run on a machine without a
// printer, in printed/ in the home. Nothing means the printer, or a dialog in a run with a person at the screen.
[[nodiscard]] std::optional<platform::Path> AutomaticPdfDestination(std::string_view fileStem, platform::RunMode mode,
                                                                    bool hasPrinter);

// A file name in `directory` that does not exist yet: the stem's safe characters (at most 120), then a number if
// need be, as "System_Messages-2.pdf".
[[nodiscard]] platform::Path UnusedPdfName(const platform::Path& directory, std::string_view fileStem);

}  // namespace tickvane::shared
