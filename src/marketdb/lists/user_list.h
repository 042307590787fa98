#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tables/btree.h"
#include "platform/home.h"

// A user list: a named tree of tickers in a .lis file of the home. Each link puts a child symbol under a parent with
// an order number and an active flag; a symbol may lie under several parents, and no link may close a cycle. The
// top node links the list's own name under the empty parent.
namespace tickvane::marketdb {

// One link of a list, as walks return it.
struct NODEKEEPER {
    std::string parent;  // empty for the top node
    bool active = true;
    std::string symbol;
    std::int16_t order = 0;

    friend bool operator==(const NODEKEEPER&, const NODEKEEPER&) = default;
};

inline constexpr std::string_view kListExtension = ".lis";

// The list's file: `name` with or without ".lis", in `directory` (the home when empty). Nothing for a name that
// cannot be a file name.
[[nodiscard]] std::optional<platform::Path> ListPath(std::string_view name, const platform::Path& directory = {});

class UserList : public TBtree {
public:
    // `name` with or without ".lis"; an unusable name gives a bad list. Create makes a new list with its top node,
    // replacing a file of that name. Test isBad afterwards.
    UserList(std::string_view name, OpenMode mode, const platform::Path& directory = {});

    // Lists made by this suite sort children by order number; older ones by symbol.
    [[nodiscard]] bool IsOrdered() const { return ordered_; }

    // False when refused (the child is the parent, lies above it, or is linked there already; or the two symbols are
    // too long for the list's keys, which the log then says) or on failure.
    [[nodiscard]] bool SetParentChild(std::string_view parent, std::string_view child, bool active, std::int16_t order);
    // True when the link is gone, also when there was none; false when a key could not be deleted.
    [[nodiscard]] bool DelParentChild(std::string_view parent, std::string_view child);

    // The link of the empty parent to the list's name.
    [[nodiscard]] bool TopSymbol(NODEKEEPER& node);
    // The symbol's first link, active links first.
    [[nodiscard]] bool FindSymbol(std::string_view symbol, NODEKEEPER& node);
    // The symbol's next link under another parent.
    [[nodiscard]] bool FindNextSymbol(NODEKEEPER& node);
    // A link of the symbol under a non-empty parent.
    [[nodiscard]] bool GetParent(std::string_view symbol, NODEKEEPER& node);

    // The children of a parent in list order; `node` is the walk's position, so walks need no other state.
    [[nodiscard]] bool FirstChild(std::string_view parent, NODEKEEPER& node);
    [[nodiscard]] bool NextChild(NODEKEEPER& node);
    [[nodiscard]] bool PrevChild(NODEKEEPER& node);
    // All of them.
    [[nodiscard]] std::vector<NODEKEEPER> Children(std::string_view parent);

    // Marks every link of the symbol; false for the top node.
    [[nodiscard]] bool SetActive(std::string_view symbol, bool active);
    // Removes the symbol's link under `parent` and every link below the symbol. False when the symbol's first link is
    // not under `parent`.
    [[nodiscard]] bool DeleteTree(std::string_view parent, std::string_view symbol);
    // Puts `newSymbol` in every place of `oldSymbol`, its children moving with it. False when the two are equal or
    // one lies above the other.
    [[nodiscard]] bool ReplaceSymbol(std::string_view oldSymbol, std::string_view newSymbol);

    // Whether `ancestor` lies above `symbol` through any chain of links.
    [[nodiscard]] bool IsAncestor(std::string_view ancestor, std::string_view symbol);

private:
    friend class ListKeys;
    int tag_ = -1;
    bool ordered_ = false;
};

// A plain list of tickers: one that holds no group, sector or other composite. False for a list that cannot be read.
[[nodiscard]] bool ListIsATaggedList(std::string_view name);

// A list of groups and sectors: one that holds a composite.
[[nodiscard]] bool IsAGSList(std::string_view name);

// The names of the lists in the home, without ".lis", in name order.
[[nodiscard]] std::vector<std::string> AllListNames();

}  // namespace tickvane::marketdb
