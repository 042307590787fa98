#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/sym_desc.h"

namespace tickvane::reports::generator {

// The part of a user list that a walk from its top reaches, with the master record of every symbol in it, read in
// two operations (one on the list, then one on the master table) instead of one for each entry, so that the walk
// sees one state of both.
class ListTree {
public:
    // Reads the children of `top` and of every entry below it whose level is less than `depth` (the top is level 0).
    ListTree(marketdb::UserList& list, marketdb::MasterList& master, const std::string& top, int depth);

    // In list order; none for an entry that was not read.
    [[nodiscard]] const std::vector<marketdb::NODEKEEPER>& Children(const std::string& parent) const;
    // Nothing for a symbol without a record.
    [[nodiscard]] const std::optional<marketdb::SymDesc>& Record(const std::string& symbol) const;

private:
    void Read(marketdb::UserList& list, const std::string& parent, int level, int depth);

    struct Entry {
        int level = 0;  // the highest level at which the entry was reached
        std::vector<marketdb::NODEKEEPER> children;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, std::optional<marketdb::SymDesc>> records_;
};

}  // namespace tickvane::reports::generator
