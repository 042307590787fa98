#pragma once

#include <string>
#include <vector>

#include "marketdb/lists/user_list.h"

namespace tickvane::chart {

// The tickers that printing a list prints, in order: the list's top entry (it prints only when its name is a
// ticker), then every active entry of every group, depth first in the list's order. Inactive entries do not print,
// but the groups below them are walked; a symbol that lies under several parents prints once.
[[nodiscard]] std::vector<std::string> ListPrintSymbols(marketdb::UserList& list);

}  // namespace tickvane::chart
