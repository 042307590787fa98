/*
 * Sets one day's row of MarketLog with a single upsert built from the given names, and prunes old
 * rows in the same transaction, so that either both happen or neither does.
 */
#include "reports/generator/engine/market_log_table.h"

#include <string>
#include <vector>

#include "reports/db/recordset.h"

namespace tickvane::reports::generator {

void WriteMarketLogRow(db::Database& database, marketdb::BusinessDay day, std::span<const MarketLogColumn> columns) {
    std::string names = "Date";
    std::string marks = "?";
    std::string updates;
    std::vector<db::Value> values = {marketdb::cfbday(day)};
    for (const auto& [name, value] : columns) {
        names += ", " + std::string(name);
        marks += ", ?";
        // Only the given columns are updated; for DJIA this adds DJIA = excluded.DJIA, where
        // excluded is the row that the insert offered.
        updates += (updates.empty() ? "" : ", ") + std::string(name) + " = excluded." + std::string(name);
        values.push_back(value);
    }
    std::string sql = "INSERT INTO MarketLog (" + names + ") VALUES (" + marks + ")";
    sql += updates.empty() ? " ON CONFLICT(Date) DO NOTHING" : " ON CONFLICT(Date) DO UPDATE SET " + updates;
    db::InTransaction(database, [&] {
        db::Execute(database, sql, values);
        db::Execute(database, "DELETE FROM MarketLog WHERE Date < ?",
                    std::vector<db::Value>{marketdb::cfbday(day - kMarketLogDays)});
    });
}

}  // namespace tickvane::reports::generator
