/*
 * Keeps the visible rows of a user list in one flat vector, where a row's children follow it
 * directly with a depth one greater. Load puts in the top entry and opens it, and Toggle inserts
 * or removes the rows below an entry. Reveal uses the same Toggle to open a path from the top
 * down. Row numbers are positions in this vector, so those below a toggled row change with it.
 */
#include "chart/core/model/list_tree.h"

#include <algorithm>

#include "chart/core/model/explore_state.h"
#include "marketdb/lists/user_list.h"
#include "platform/file.h"

namespace tickvane::chart {

using marketdb::NODEKEEPER;
using marketdb::UserList;

namespace {

// Levels 0 to 15 make 16 names on the longest path. The limit also ends the climb in Reveal if the
// parents in a list should form a circle.
constexpr int kMostAncestors = kDeepestTreeLevel + 1;

bool HasChildren(UserList& list, std::string_view symbol) {
    NODEKEEPER child;
    return list.FirstChild(symbol, child);
}

}  // namespace

void ListTree::Load(std::string_view name, const IsTicker& isTicker) {
    name_.clear();
    items_.clear();
    if (name.empty()) return;
    name_ = name;
    const auto list = OpenNamedList(name, platform::OpenMode::Read);
    NODEKEEPER top;
    // The name is already set here, so a list that fails to open still counts as loaded, only
    // without rows.
    if (list == nullptr || !list->TopSymbol(top)) return;
    // The top entry is stored active, but charting the list's own name would only close the chart.
    items_.push_back({.name = top.symbol,
                      .depth = 0,
                      .last = true,
                      .hasChildren = HasChildren(*list, top.symbol),
                      .expanded = false,
                      .active = top.active && isTicker && isTicker(top.symbol),
                      .lineMask = 0});
    // Row 0 was added collapsed, so this opens it.
    Toggle(0);
}

void ListTree::Toggle(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    const auto list = OpenNamedList(name_, platform::OpenMode::Read);
    if (list == nullptr) return;
    const auto at = items_.begin() + index;
    if (at->expanded) {
        at->expanded = false;
        // The subtree ends at the first row that is no deeper than the collapsed one. With depths
        // 0, 1, 2, 2, 1, collapsing row 1 removes rows 2 and 3.
        const auto end =
            std::find_if(at + 1, items_.end(), [&](const ListTreeItem& item) { return item.depth <= at->depth; });
        items_.erase(at + 1, end);
        return;
    }
    const ListTreeItem parent = *at;
    NODEKEEPER node;
    // hasChildren dates from when the row was made, while FirstChild asks the file now. If the
    // children have gone since, the row stays collapsed.
    if (!parent.hasChildren || !list->FirstChild(parent.name, node)) return;
    at->expanded = true;
    std::vector<ListTreeItem> children;
    // Rows at kDeepestTreeLevel are marked childless and never open, so depth stays at most 15 and
    // its bit fits the 16-bit mask.
    const int depth = parent.depth + 1;
    do {
        children.push_back({.name = node.symbol,
                            .depth = depth,
                            .last = false,
                            .hasChildren = depth < kDeepestTreeLevel && HasChildren(*list, node.symbol),
                            .expanded = false,
                            .active = node.active,
                            .lineMask = static_cast<std::uint16_t>(parent.lineMask | (1U << depth))});
    } while (list->NextChild(node));
    children.back().last = true;
    // No sibling follows the last child, so its own depth gets no line. Three children of a parent
    // with mask binary 10 at depth 1 get 110, 110 and 10.
    children.back().lineMask = parent.lineMask;
    items_.insert(items_.begin() + index + 1, children.begin(), children.end());
}

int ListTree::DeepestLevel() const {
    int deepest = 0;
    for (const ListTreeItem& item : items_) deepest = std::max(deepest, item.depth);
    return deepest;
}

int ListTree::FindItem(std::string_view name, int start) const {
    for (int i = std::max(start, 0); i < static_cast<int>(items_.size()); ++i)
        if (items_[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

int ListTree::FindParentItem(int index) const {
    if (index <= 0 || index >= static_cast<int>(items_.size())) return -1;
    const int depth = items_[static_cast<std::size_t>(index)].depth;
    // Children come after their parent, so the nearest shallower row above is the parent.
    for (int i = index - 1; i >= 0; --i)
        if (items_[static_cast<std::size_t>(i)].depth < depth) return i;
    return -1;
}

std::optional<int> ListTree::Reveal(std::string_view symbol) {
    if (!IsLoaded() || items_.empty()) return std::nullopt;
    std::vector<std::string> chain;
    {
        const auto list = OpenNamedList(name_, platform::OpenMode::Read);
        NODEKEEPER node;
        if (list == nullptr || !list->FindSymbol(symbol, node)) return std::nullopt;
        if (const int shown = FindItem(symbol); shown >= 0) {
            const ListTreeItem& item = items_[static_cast<std::size_t>(shown)];
            // A shown row is enough when it is a leaf or already open. A collapsed one with
            // children goes on, so that it ends up expanded.
            if (!item.hasChildren || item.expanded) return shown;
        }
        chain.emplace_back(symbol);
        while (chain.size() < kMostAncestors && list->GetParent(chain.back(), node)) chain.push_back(node.parent);
    }
    // Collapsing the top leaves row 0 alone. Every row made below is then new and collapsed, so
    // that Toggle opens it rather than closing it.
    if (items_.front().expanded) Toggle(0);
    int from = 0;
    int found = -1;
    // The chain runs from the symbol up to the top, so it is walked backwards. Each search starts
    // at the row opened last, which passes over rows of the same name further up. An ancestor that
    // is not found is skipped.
    for (auto name = chain.rbegin(); name != chain.rend(); ++name) {
        found = FindItem(*name, from);
        if (found < 0) continue;
        from = found;
        Toggle(found);
    }
    // The last name searched was the symbol itself, so this tells whether its own row came up. On
    // failure the rows opened so far stay open.
    if (found < 0) return std::nullopt;
    return found;
}

std::string ListTree::ActiveNames(std::span<const int> rows) const {
    std::vector<int> sorted(rows.begin(), rows.end());
    // Sorting gives list order whatever order the rows were picked in: rows 5 and 2 give the name
    // of row 2 first.
    std::ranges::sort(sorted);
    std::string names;
    for (const int row : sorted) {
        if (row < 0 || row >= static_cast<int>(items_.size())) continue;
        const ListTreeItem& item = items_[static_cast<std::size_t>(row)];
        if (!item.active) continue;
        if (!names.empty()) names += ';';
        names += item.name;
    }
    return names;
}

}  // namespace tickvane::chart
