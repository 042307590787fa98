#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A user list as the rows of an expandable tree: the list's top entry, its lists and groups, and their tickers. Each
// expansion reads the list's file again, so the opened part shows the file as it is now.
namespace tickvane::chart {

inline constexpr int kDeepestTreeLevel = 15;

struct ListTreeItem {
    std::string name;
    int depth = 0;
    bool last = true;  // no later sibling
    bool hasChildren = false;
    bool expanded = false;
    bool active = false;  // may be charted
    // Bit k: at depth k a vertical line continues below this row.
    std::uint16_t lineMask = 0;

    friend bool operator==(const ListTreeItem&, const ListTreeItem&) = default;
};

class ListTree {
public:
    // Whether a name is a ticker; the top entry can be charted only then.
    using IsTicker = std::function<bool(std::string_view)>;

    // Shows the list of that name in the home with its top entry opened one level. An empty name, or a list that
    // does not open, leaves the tree empty.
    void Load(std::string_view name, const IsTicker& isTicker);
    // Collapses an expanded row, removing every row below it, or expands one with children. Nothing when the list
    // no longer opens.
    void Toggle(int index);

    [[nodiscard]] bool IsLoaded() const { return !name_.empty(); }
    [[nodiscard]] const std::string& ListName() const { return name_; }
    [[nodiscard]] const std::vector<ListTreeItem>& Items() const { return items_; }
    [[nodiscard]] int DeepestLevel() const;

    // The first row from `start` on of exactly this name (case counts), or -1.
    [[nodiscard]] int FindItem(std::string_view name, int start = 0) const;
    // The row above `index` that holds it, or -1.
    [[nodiscard]] int FindParentItem(int index) const;
    // Opens the path to `symbol` and gives its row; nothing when the list does not hold it or the path cannot be
    // opened.
    [[nodiscard]] std::optional<int> Reveal(std::string_view symbol);
    // The names of the active rows among `rows`, in list order, joined with ';'.
    [[nodiscard]] std::string ActiveNames(std::span<const int> rows) const;

private:
    std::string name_;
    std::vector<ListTreeItem> items_;
};

}  // namespace tickvane::chart
