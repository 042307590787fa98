#pragma once

#include "platform/home.h"
#include "platform/progress.h"
#include "transfer/formats/import_run.h"

namespace tickvane::transfer {

// Runs the import that a run file describes: reads its files into a store, applies the store to the market database,
// then runs the after-update actions (also after a cancel or a file with too many bad lines). One import runs at a
// time on a home; another waits for it. True when everything went well; each failure has a line in the log.
[[nodiscard]] bool Import(const platform::Path& runFile, platform::Progress& progress);
[[nodiscard]] bool Import(const ImportRun& run, platform::Progress& progress);

}  // namespace tickvane::transfer
