#pragma once

#include "marketdb/calendar/days.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/generation_context.h"

namespace tickvane::reports::generator {

// The stock reports of the context's period for the report day: one row of measures for each stock of the run's
// stock list that passes the price and volume criteria, the action lists, the signal review (daily), the trend-line
// breakouts of stocks, indexes and futures, and the breadth summary. A weekly run on a day that does not end its
// week reports the Friday of that week, as intraday data. Failed when a table cannot be written or a cancel was
// confirmed; a run without stocks to report is logged and is no failure.
[[nodiscard]] db::Status GenerateStockReports(GenerationContext& context, marketdb::BusinessDay reportDay);

}  // namespace tickvane::reports::generator
