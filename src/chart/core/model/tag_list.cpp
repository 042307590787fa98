/*
 * Reads and changes a ticker's place in a named user list, and creates new lists. Reading opens
 * the list read-only; a change opens it for writing, applies one edit and posts QORMSG_LISTCHANGED
 * only once that edit has succeeded. Creation reports an outcome, which NewListMessage turns into
 * text for the user.
 */
#include "chart/core/model/tag_list.h"

#include "chart/core/model/explore_state.h"
#include "marketdb/lists/user_list.h"
#include "platform/file.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace tickvane::chart {

using marketdb::NODEKEEPER;
using platform::OpenMode;

TagState ReadTagState(std::string_view symbol, std::string_view tagList) {
    const auto list = OpenNamedList(tagList, OpenMode::Read);
    if (list == nullptr || symbol.empty()) return {};
    NODEKEEPER node;
    // A ticker that is not in the list may be tagged, so `allowed` starts true and is narrowed
    // only for one that was found.
    TagState state{.allowed = true, .tagged = list->FindSymbol(symbol, node)};
    if (state.tagged) {
        NODEKEEPER child;
        // UntagTicker names the list itself as the parent, so only an entry directly under it
        // qualifies. One child is enough to refuse.
        state.allowed = platform::EqualsIgnoringCase(node.parent, tagList) && !list->FirstChild(symbol, child);
    }
    return state;
}

bool TagTicker(std::string_view tagList, std::string_view symbol) {
    const auto list = OpenNamedList(tagList, OpenMode::ReadWrite);
    // The order of the tests matters: the list is used only after the null check, and the edit
    // runs last, once the symbol is known not to be empty.
    if (list == nullptr || symbol.empty() || !list->SetParentChild(tagList, symbol, true, 0)) return false;
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, tagList);
    return true;
}

bool UntagTicker(std::string_view tagList, std::string_view symbol) {
    const auto list = OpenNamedList(tagList, OpenMode::ReadWrite);
    if (list == nullptr || symbol.empty() || !list->DelParentChild(tagList, symbol)) return false;
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, tagList);
    return true;
}

NewListOutcome CreateUserList(std::string_view name) {
    // The name is the file's, so it is checked where the file is made, and that file is the one tested.
    if (name.empty() || name.size() > kMaxNewListName || name.ends_with('.')) return NewListOutcome::BadName;
    const auto path = marketdb::ListPath(name);
    // The lengths must match exactly. Were "a/b" split into a directory and a file, the file name
    // would be two characters short and the name refused.
    if (!path || path->filename().string().size() != name.size() + marketdb::kListExtension.size())
        return NewListOutcome::BadName;
    if (platform::QOR_Access(*path)) return NewListOutcome::Exists;
    {
        // The inner block destroys the list object before the message is posted, so receivers do
        // not react while it is still held here.
        const marketdb::UserList list(name, OpenMode::Create);
        if (list.isBad()) return NewListOutcome::Failed;
    }
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, name);
    return NewListOutcome::Created;
}

std::string_view NewListMessage(NewListOutcome outcome) {
    switch (outcome) {
        case NewListOutcome::Created:
            return {};
        case NewListOutcome::Exists:
            return kListExistsMessage;
        case NewListOutcome::BadName:
            return kBadListNameMessage;
        case NewListOutcome::Failed:
            return kListNotCreatedMessage;
    }
    // Reached only by a value outside the enumerators. Without a default case, a compiler can warn
    // when an outcome is added but not handled.
    return {};
}

}  // namespace tickvane::chart
