/*
 * Collects the names that the selection boxes offer, from the user lists and from the master
 * table. The lists come first, so they are still returned when the table turns out to be bad.
 */
#include "reports/viewer/engine/selection_choices.h"

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"

namespace tickvane::reports::viewer {

SelectionChoices GatherSelectionChoices() {
    // A missing master table or an unreadable list only leaves its choices out.
    const platform::QuietLibErrors quiet;
    SelectionChoices choices;
    for (std::string& name : marketdb::AllListNames()) {
        // This copies the name and has to stay ahead of the move below, which leaves the string
        // without a dependable value. A group list thus appears in both vectors.
        if (marketdb::IsAGSList(name)) choices.groupLists.push_back(name);
        choices.lists.push_back(std::move(name));
    }
    marketdb::MasterList master(platform::OpenMode::Read, marketdb::kMasterTableName, marketdb::MasterTableDirectory());
    if (master.isBad()) return choices;
    for (const marketdb::SymDesc& record : master.AllTickers()) {
        // Inactive records are dropped before their type is looked at.
        if (!record.active) continue;
        if (record.type == marketdb::ClassType::Market) choices.markets.push_back(record.ticker);
        if (record.type == marketdb::ClassType::Index) choices.indices.push_back(record.ticker);
    }
    return choices;
}

std::string ShownList(const std::string& stored, std::string_view all) {
    return stored.empty() ? std::string(all) : stored;
}

}  // namespace tickvane::reports::viewer
