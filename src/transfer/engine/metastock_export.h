#pragma once

#include "platform/progress.h"
#include "transfer/formats/export_run.h"

namespace tickvane::transfer {

// Brings the MetaStock directories of the run's specification up to date: each daily security whose ticker is in the
// run's source is rewritten, updated or merged over the run's dates; with the create action, tickers that no
// directory holds become new securities, in directories made under the specification's parent directory once the
// listed ones are full. Volumes go out in hundreds. True when everything was written; each failure is logged.
[[nodiscard]] bool ExportToMetaStock(const ExportRun& run, platform::Progress& progress);

}  // namespace tickvane::transfer
