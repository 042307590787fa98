#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "marketdb/calendar/days.h"
#include "reports/db/database.h"
#include "reports/db/value.h"

namespace tickvane::reports::generator {

using MarketLogColumn = std::pair<std::string_view, db::Value>;

// The market log keeps the report day and the 15 business days before it.
inline constexpr int kMarketLogDays = 15;

// Sets these columns of the day's MarketLog row, adding the row when there is none, and drops the rows older than
// the 15 business days before the day: only once the day has a row, so that a mistyped date keeps the history.
// Column names are the program's own. Throws DatabaseFailure.
void WriteMarketLogRow(db::Database& database, marketdb::BusinessDay day, std::span<const MarketLogColumn> columns);

}  // namespace tickvane::reports::generator
