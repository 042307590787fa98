#pragma once

#include <string>
#include <string_view>

#include "reports/db/database_error.h"
#include "reports/db/report_loader.h"
#include "reports/generator/engine/generation_context.h"

namespace tickvane::reports::generator {

// Prints every report list that the catalogue marks for printing, folder by folder, each list as one job named
// for its report: the daily folders and the summaries, and the weekly folders with `weekly`. With TICKVANE_PRINT_TO
// each job is a PDF there; an unattended run without a printer writes them into printed/ in the home. The criteria
// block, when the print options ask for it, shows the criteria that the last generation ran with. Failed when a
// job failed or a cancel was confirmed; the other lists are printed all the same.
[[nodiscard]] db::Status PrintMarkedReports(GenerationContext& context, bool weekly);

// The name a printed list's PDF is made from: its folder, its report and its list, as
// "Weekly Stock Reports - Price Change, Short - Lower", since reports of one name stand in several folders.
[[nodiscard]] std::string PrintedFileStem(int folder, std::string_view reportName, db::ListChoice list);

}  // namespace tickvane::reports::generator
