#pragma once

#include "platform/progress.h"
#include "transfer/engine/package_import_result.h"
#include "transfer/formats/import_run.h"

namespace tickvane::transfer {

// Imports the securities of the SuperCharts directories that the run's specification lists, through the package's
// data manager. Fails, with a log line, when the package is not installed.
[[nodiscard]] PackageImportResult ImportFromSuperCharts(const ImportRun& run, platform::Progress& progress);

}  // namespace tickvane::transfer
