#pragma once

#include "platform/home.h"
#include "platform/progress.h"
#include "transfer/formats/export_run.h"

namespace tickvane::transfer {

// Runs the text export that a run file describes. True when every row was written; each failure has a line in the
// log. A replaced file keeps its old contents unless the export completes.
[[nodiscard]] bool Export(const platform::Path& runFile, platform::Progress& progress);
[[nodiscard]] bool Export(const ExportRun& run, platform::Progress& progress);

}  // namespace tickvane::transfer
