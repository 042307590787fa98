#pragma once

#include "marketdb/calendar/days.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/generation_context.h"
#include "reports/generator/engine/member_signals.h"

namespace tickvane::reports::generator {

// The group/sector reports of the context's period for the report day, over the run's group list: a row of
// measures for each group and sector with the share of its members that show signals, the membership of each
// stock, the breakouts of groups and sectors, the share of rising scores, and on daily runs the sector rotation of
// the market log, which keeps the report day and the 15 business days before it. Failed when a table cannot be
// written or a cancel was confirmed; a list without groups is logged and is no failure.
// The thresholds with which a stock counts for its group.
[[nodiscard]] SignalThresholds StockSignalThresholds(const RunConstants& constants);

[[nodiscard]] db::Status GenerateGroupReports(GenerationContext& context, marketdb::BusinessDay reportDay);

}  // namespace tickvane::reports::generator
