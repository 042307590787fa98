#pragma once

#include <string_view>

// The tables of each report database, as SQL. Dates are ISO text, symbols compare without regard to case, and the
// keys make a second row for the same ticker a constraint error.
namespace tickvane::reports::db::schema {

[[nodiscard]] std::string_view CatalogTables();
[[nodiscard]] std::string_view ReportTables();  // drpts.mdb and wrpts.mdb alike
[[nodiscard]] std::string_view MarketLogTables();

}  // namespace tickvane::reports::db::schema
