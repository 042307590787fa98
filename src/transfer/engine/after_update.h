#pragma once

#include <string>

#include "marketdb/update/after_update_steps.h"
#include "platform/progress.h"
#include "transfer/formats/import_run.h"

namespace tickvane::transfer {

// The programs that bring the rest of the suite up to date after an import.
using marketdb::kMessageViewer;
using marketdb::kReportGenerator;

// Recomputes the composites (of `groupList`, or of every list when it is empty), runs the report generator and the
// message viewer, as `actions` say, and waits for each to end. False, with a log line, if one could not be started or
// failed.
[[nodiscard]] bool RunAfterUpdateActions(const AfterUpdate& actions, const std::string& groupList,
                                         platform::Progress& progress);

}  // namespace tickvane::transfer
