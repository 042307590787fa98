#include "marketdb/lists/list_writer.h"

#include <filesystem>
#include <map>
#include <set>

#include "marketdb/lists/list_name.h"
#include "marketdb/lists/user_list.h"
#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

// Drafts lie in a directory of their own, so that no half-written list ever carries a list's name in the home.
constexpr std::string_view kDraftDirectory = ".lists-building";
constexpr std::string_view kJournalSuffix = "-journal";

// The closed draft's companion journal, and the directory of drafts once it is empty.
void RemoveDraftLeftovers(const platform::Path& draft) {
    platform::Path journal = draft;
    journal += kJournalSuffix;
    (void)platform::QOR_Delete(journal);
    std::error_code ignored;
    std::filesystem::remove(draft.parent_path(), ignored);
}

bool WriteLinks(UserList& list, std::string_view name, std::span<const ListLink> links) {
    std::set<std::string> inList{platform::ToUpper(name)};
    std::map<std::string, std::int16_t> nextOrder;
    for (const ListLink& link : links) {
        const std::string parent = platform::ToUpper(link.parent);
        if (!inList.contains(parent)) return false;
        std::int16_t& order = nextOrder[parent];
        if (!list.SetParentChild(link.parent, link.child, true, order++)) return false;
        inList.insert(platform::ToUpper(link.child));
    }
    return !list.isBad();
}

}  // namespace

bool WriteUserList(std::string_view name, std::span<const ListLink> links) {
    // What goes wrong is the caller's to say; the library's own boxes stay off meanwhile.
    const platform::QuietLibErrors quiet;
    const auto target = ListPath(name);
    if (CheckListName(name) != ListNameCheck::Usable || !target) return false;
    const platform::Path drafts = platform::GetProjectPath() / kDraftDirectory;
    if (!platform::MakeDirectory(drafts)) return false;
    const auto draft = ListPath(name, drafts);
    if (!draft) return false;
    (void)platform::QOR_Delete(*draft);
    bool written = false;
    {
        UserList list(name, platform::OpenMode::Create, drafts);
        written = !list.isBad() && WriteLinks(list, name, links);
    }
    const bool replaced = written && platform::QOR_Rename(*draft, *target);
    if (!replaced) (void)platform::QOR_Delete(*draft);
    RemoveDraftLeftovers(*draft);
    return replaced;
}

bool WriteTickerList(std::string_view name, std::span<const std::string> tickers) {
    std::vector<ListLink> links;
    links.reserve(tickers.size());
    for (const std::string& ticker : tickers) links.push_back({std::string(name), ticker});
    return WriteUserList(name, links);
}

}  // namespace tickvane::marketdb
