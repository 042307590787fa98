#pragma once

#include <optional>
#include <string>

#include "fundamentals/engine/scan_file_run.h"

// Whether a scan-file job can run, checked when the Process Scan File dialog is accepted.
namespace tickvane::fundamentals {

// The control that a refusal is about, which the dialog then gives the focus.
enum class ScanFileJobField { File, Rank, Tasks, ReportList, Order };

struct ScanFileJobRefusal {
    std::string message;
    ScanFileJobField field;
};

// The first reason the job cannot run, or nothing. `job.rank` needs a selected field ranked by the scan file's
// source; a report list needs a name that is no ticker and no group or sector list, and a list in rating order
// needs the ranking.
[[nodiscard]] std::optional<ScanFileJobRefusal> CheckScanFileJob(const ScanFileJob& job);

}  // namespace tickvane::fundamentals
