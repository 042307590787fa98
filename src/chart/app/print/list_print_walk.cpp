/*
 * Flattens the groups of a user list into one ordered list of symbols. A bad list or one without a
 * top entry gives an empty result; otherwise the walk starts at the top symbol and recurses
 * through its children.
 */
#include "chart/app/print/list_print_walk.h"

#include <set>

namespace tickvane::chart {
namespace {

class ListWalk {
public:
    explicit ListWalk(marketdb::UserList& list) : list_(list) {}

    std::vector<std::string> From(const std::string& top) {
        symbols_.push_back(top);
        printed_.insert(top);
        Walk(top);
        return std::move(symbols_);
    }

private:
    void Walk(const std::string& parent) {
        // Without this check, groups that contain each other would recurse for ever.
        if (!walked_.insert(parent).second) return;
        for (const marketdb::NODEKEEPER& child : list_.Children(parent)) {
            // A symbol first met as inactive stays out of printed_, so it can still print when a
            // later parent holds it as active, though its own children are not walked again.
            if (child.active && printed_.insert(child.symbol).second) symbols_.push_back(child.symbol);
            Walk(child.symbol);
        }
    }

    marketdb::UserList& list_;
    std::vector<std::string> symbols_;
    std::set<std::string> printed_;
    std::set<std::string> walked_;
};

}  // namespace

std::vector<std::string> ListPrintSymbols(marketdb::UserList& list) {
    marketdb::NODEKEEPER top;
    if (list.isBad() || !list.TopSymbol(top)) return {};
    return ListWalk(list).From(top.symbol);
}

}  // namespace tickvane::chart
