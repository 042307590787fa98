#pragma once

#include <string>
#include <string_view>
#include <vector>

// The tickers that the ticker pane lists: the stocks of the master table that a user list holds, and the lists'
// upkeep from that pane.
namespace tickvane::news {

struct ListedStock {
    std::string symbol;
    std::string description;
};

// Every stock of the master table that the list holds anywhere, in symbol order. None when the list or the master
// table cannot be opened.
[[nodiscard]] std::vector<ListedStock> StocksOfList(std::string_view list);

// Links each ticker under the list's top node; returns how many were added. The list must be single-level.
[[nodiscard]] int InsertIntoList(std::string_view list, const std::vector<std::string>& tickers);
// Unlinks the ticker from the list's top node.
[[nodiscard]] bool RemoveFromList(std::string_view list, std::string_view ticker);
// The symbol of the list's top node; empty when it has none or cannot be opened.
[[nodiscard]] std::string TopOfList(std::string_view list);

}  // namespace tickvane::news
