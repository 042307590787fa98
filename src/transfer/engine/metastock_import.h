#pragma once

#include "platform/progress.h"
#include "transfer/engine/package_import_result.h"
#include "transfer/formats/import_run.h"

namespace tickvane::transfer {

// Imports the daily securities of the MetaStock directories that the run's specification lists. Volumes are
// multiplied by [MetaStock] VolumeFactor, unless the symbol has a translation, whose factor then holds.
[[nodiscard]] PackageImportResult ImportFromMetaStock(const ImportRun& run, platform::Progress& progress);

}  // namespace tickvane::transfer
