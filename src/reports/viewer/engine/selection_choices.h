#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the selection criteria may choose from: the user lists of the home and the active markets and indices of
// the master table.
namespace tickvane::reports::viewer {

inline constexpr std::string_view kAllTickers = "All Tickers";
inline constexpr std::string_view kAllFunds = "All Funds";

struct SelectionChoices {
    std::vector<std::string> lists;       // every user list
    std::vector<std::string> groupLists;  // those that hold groups or sectors
    std::vector<std::string> markets;
    std::vector<std::string> indices;
};

// A master table that cannot be opened gives no markets and no indices.
[[nodiscard]] SelectionChoices GatherSelectionChoices();

// A stored list as the box shows it: empty is `all`.
[[nodiscard]] std::string ShownList(const std::string& stored, std::string_view all);

}  // namespace tickvane::reports::viewer
