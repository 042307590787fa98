#pragma once

#include <string_view>

#include "platform/progress.h"
#include "shared/printing/page_source.h"
#include "shared/printing/print_job.h"

namespace tickvane::shared {

// Prints a job where nobody is at the screen, on the page setup that `program` stored: to a PDF in
// $TICKVANE_PRINT_TO if it is set, else on the printer, else, on a machine without one, to a PDF in printed/ in the
// home, which the log then names. A PDF is named from `fileStem`, or from the title when it is empty.
[[nodiscard]] PrintOutcome PrintUnattended(std::string_view program, std::string_view title, PageSource& pages,
                                           platform::Progress& progress, std::string_view fileStem = {});

}  // namespace tickvane::shared
