#pragma once

#include "platform/progress.h"
#include "transfer/engine/package_import_result.h"
#include "transfer/formats/export_run.h"
#include "transfer/formats/import_run.h"

namespace tickvane::transfer {

// Brings the TeleChart 2000 directories of the run's specification up to date, as the MetaStock export does; with
// the create action, tickers that no directory holds get data files in the first one. Volumes go out in hundreds.
[[nodiscard]] bool ExportToTeleChart(const ExportRun& run, platform::Progress& progress);

// Imports the data files of the TeleChart 2000 directories that the run's specification lists.
[[nodiscard]] PackageImportResult ImportFromTeleChart(const ImportRun& run, platform::Progress& progress);

}  // namespace tickvane::transfer
