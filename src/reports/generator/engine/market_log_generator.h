#pragma once

#include "marketdb/calendar/days.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/generation_context.h"

namespace tickvane::reports::generator {

// The day's market log row: the market ticker's and the secondary index's closes and changes, the expert rating and
// its last signal, the trend phases of sixteen indicators, and the breadth that the day's stock and group runs
// stored. A missing market ticker, or one without data on the day, is logged; the run goes on, and the missing
// ticker counts as a failure of the run. Failed when the table cannot be written or a cancel was confirmed.
[[nodiscard]] db::Status GenerateMarketLog(GenerationContext& context, marketdb::BusinessDay reportDay);

}  // namespace tickvane::reports::generator
