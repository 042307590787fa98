/*
 * Copies a part of a user list and its master records into two maps, from which Children and
 * Record then answer without going back to the tables. Read walks the list down from the top and
 * fills entries_; the constructor then looks up each child symbol found there, so a top that is no
 * entry's child has no record.
 */
#include "reports/generator/engine/list_tree.h"

namespace tickvane::reports::generator {

ListTree::ListTree(marketdb::UserList& list, marketdb::MasterList& master, const std::string& top, int depth) {
    {
        // The inner block ends the list's scope before the master table's begins.
        const marketdb::TBtree::Scope scope(list, platform::LockKind::Shared);
        Read(list, top, 0, depth);
    }
    const marketdb::TBtree::Scope scope = master.Hold(platform::LockKind::Shared);
    for (const auto& [parent, entry] : entries_) {
        for (const auto& child : entry.children) {
            if (!records_.contains(child.symbol)) records_.emplace(child.symbol, master.FindTicker(child.symbol));
        }
    }
}

void ListTree::Read(marketdb::UserList& list, const std::string& parent, int level, int depth) {
    if (level >= depth) return;
    const auto known = entries_.find(parent);
    // An entry met again, no deeper than before, has all that the walk needs below it.
    if (known != entries_.end() && known->second.level <= level) return;
    // With depth 3, an entry first met at level 2 and again at level 1 is walked again, as its
    // children now lie at level 2 and are read too.
    Entry& entry = known != entries_.end() ? known->second : entries_[parent];
    entry.level = level;
    if (known == entries_.end()) entry.children = list.Children(parent);
    // Entries added below leave this one where it is.
    for (const auto& child : entry.children) Read(list, child.symbol, level + 1, depth);
}

const std::vector<marketdb::NODEKEEPER>& ListTree::Children(const std::string& parent) const {
    static const std::vector<marketdb::NODEKEEPER> kNone;
    const auto found = entries_.find(parent);
    return found != entries_.end() ? found->second.children : kNone;
}

const std::optional<marketdb::SymDesc>& ListTree::Record(const std::string& symbol) const {
    static const std::optional<marketdb::SymDesc> kNone;
    const auto found = records_.find(symbol);
    return found != records_.end() ? found->second : kNone;
}

}  // namespace tickvane::reports::generator
