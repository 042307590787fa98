#pragma once

#include "marketdb/calendar/days.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/generation_context.h"

namespace tickvane::reports::generator {

// The mutual fund reports of the context's period for the report day: one row for each fund of the run's fund list,
// ranked by its last five one-bar changes (ties by symbol), and on weekly runs its returns, risk, relative
// strength against the run's index, rank correlation with its reference ticker and grades; with the funds'
// trend-line breakouts. Failed when a table cannot be written or a cancel was confirmed; a run without funds is
// logged and is no failure.
[[nodiscard]] db::Status GenerateMutualFundReports(GenerationContext& context, marketdb::BusinessDay reportDay);

}  // namespace tickvane::reports::generator
