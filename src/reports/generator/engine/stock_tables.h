#pragma once

#include <span>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "reports/db/database.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/stock_measures.h"

// The tables of the stock reports in the report database of the period, replaced whole by each run.
namespace tickvane::reports::generator {

// One row of TrendlineBreakout. Each generator owns the rows of its ticker types.
struct BreakoutRow {
    std::string tickerId;
    std::string type;  // "S", "I", "F"; "G", "C"; "M"
    std::string price;
    std::string description;
    std::string note;
};

struct WalStats {
    std::int16_t wal = -1;
    std::int16_t us = -1;
    std::int16_t count = 0;
};

struct StockReport {
    marketdb::CalendarDay date;
    bool daily = true;
    std::vector<StockRow> rows;
    std::vector<ActionRow> actions;
    std::vector<SignalRow> signals;
    std::vector<BreakoutRow> breakouts;
    WalStats stats;
};

// Replaces StockRpts, ActionLists, the stock, index and futures rows of TrendlineBreakout, WALstats and (daily)
// SignalReview in one transaction: a run that fails or is killed leaves the tables of the run before. A second row
// for a stock is logged and left out. `progress` names each table as it is cleared.
[[nodiscard]] db::Status WriteStockReport(db::Database& database, platform::Show show, const StockReport& report,
                                          platform::Progress& progress);

// Replaces the breakout rows of `types` with `rows`, within the caller's transaction. Throws DatabaseFailure.
void ReplaceBreakouts(db::Database& database, std::span<const std::string_view> types, marketdb::CalendarDay date,
                      std::span<const BreakoutRow> rows);

}  // namespace tickvane::reports::generator
