#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/db/database_files.h"

// The criteria rows of both periods. The generator reads constant n as the n-th row of its period's table, and the
// viewer shows a row under the report whose type and criteria code it carries; both come from this one table, so a
// new row cannot shift the one without the other.
namespace tickvane::reports::db {

struct CriterionRow {
    int position = 0;  // from 1, the order of the table
    int id = 0;
    char type = 'S';
    std::string rptCode;
    std::string description;  // at most 35 characters
    short high = 0;
    short low = 0;
    short value = 0;  // the default and the constant in force
};

// The rows of the period, in table order.
[[nodiscard]] const std::vector<CriterionRow>& CriteriaRows(Period period);

// The position of the `ordinal`-th row (from 1) of `rptCode` and `type` in the period's table; 0 if there is none.
// The generator names its constants through this.
[[nodiscard]] int CriterionPosition(Period period, char type, std::string_view rptCode, int ordinal);

// The criteria code of rows that no report shows.
inline constexpr std::string_view kUnusedCriterion = "--";

struct TrendConstantRow {
    int id = 0;  // 0 to 7 daily, 8 to 15 weekly
    Period period = Period::Daily;
    std::string description;
    short high = 0;
    short low = 0;
    short value = 0;  // the default, and the stock, group and sector value
};

[[nodiscard]] const std::vector<TrendConstantRow>& TrendConstantRows();

}  // namespace tickvane::reports::db
