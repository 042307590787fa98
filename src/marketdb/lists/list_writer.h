#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Writing a whole user list at once, as reports, lists of tickers and group files make them.
namespace tickvane::marketdb {

// One link of a list to write: `child` under `parent`. A link's parent is the list's name or a child of an earlier
// link; children take their order number from their place among the parent's links.
struct ListLink {
    std::string parent;
    std::string child;
};

// Writes the list `name` (checked as CheckListName does) with these links, beside the old list, which it replaces
// only once the new one is whole. False, with the old list untouched and nothing of the draft left, when the name
// is unusable, a link is refused (its parent is not in the list yet, it repeats, or it would close a cycle) or a
// write fails.
[[nodiscard]] bool WriteUserList(std::string_view name, std::span<const ListLink> links);

// The list `name` with `tickers` under its top node, in order.
[[nodiscard]] bool WriteTickerList(std::string_view name, std::span<const std::string> tickers);

}  // namespace tickvane::marketdb
