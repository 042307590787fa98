#pragma once

#include "platform/progress.h"
#include "transfer/engine/package_import_result.h"
#include "transfer/engine/package_source.h"
#include "transfer/formats/import_run.h"
#include "transfer/formats/package_specs.h"

namespace tickvane::transfer {

// Imports the securities of a package that the specification selects, over its dates, into the market database.
// Tickers are made only when the run creates missing ones; inactive tickers are left alone. The days go through the
// same store and merge as a text import. True when everything was read and applied; failures are logged.
[[nodiscard]] bool ImportPackage(const ImportRun& run, const PackageImportSpec& spec, PackageSource& source,
                                 platform::Progress& progress);

}  // namespace tickvane::transfer
