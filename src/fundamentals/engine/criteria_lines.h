#pragma once

#include <string>
#include <string_view>

#include "fundamentals/data/fund_records.h"

// The lines of the Criteria for Selected Fields list: a field's ranking criteria or its valid range, in columns of
// a fixed-pitch font.
namespace tickvane::fundamentals {

// "Group", "List", "ScanFile", "Sector" or "MasterList".
[[nodiscard]] std::string RankSourceName(RankSource source);

// The name in 31 columns, the sort order with its letter at column 32, the weight from column 45 and, with
// `withSource`, the rank source from column 58; the field number from column 88, 98 columns in all.
[[nodiscard]] std::string RankingLine(std::string_view name, const CritDesc& criteria, bool withSource);

// The name in 32 columns, the lower limit from column 32 and the upper one from column 57, 105 columns in all.
[[nodiscard]] std::string RangeLine(std::string_view name, const CritDesc& criteria);

// Both limits set: lower >= upper is invalid, except that with both inclusive only lower > upper is.
[[nodiscard]] bool ValidRange(const CritDesc& criteria);

}  // namespace tickvane::fundamentals
