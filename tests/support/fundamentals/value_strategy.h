#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fundamentals/data/fund_records.h"

// The strategy VALUE of the ProSearch set: PE (field 1) ascending with weight 60, ROE (field 2) descending with
// weight 40, both against the master table.
namespace tickvane::test {

inline constexpr std::int16_t kPE = 1;
inline constexpr std::int16_t kROE = 2;

// Writes balsheet.ini, with `extra` sections after the strategy's, and FUNDCRIT. Throws when FUNDCRIT cannot be made.
void WriteValueStrategy(std::string_view extra = {});

// Gives PE the valid range "<= 15", keeping its rank criteria. Throws when FUNDCRIT cannot be written.
void LimitPEToFifteen();

// The members of a user list under its top node, in list order.
[[nodiscard]] std::vector<std::string> ListMembers(const std::string& list);

// The overall rating of each rated ticker, as FUNDDATA holds it.
[[nodiscard]] std::map<std::string, int> StoredRatings();

}  // namespace tickvane::test
