/*
 * Stores a tree of symbols as paired keys in one B-tree index: a down key (kind 0, parent, order,
 * child) for walking children and an up key (kind 1 or 2, child, parent, order) for finding
 * parents. The kind of the up key alone tells whether a link is active, so walks down look that up
 * separately. ListKeys builds and reads both shapes, without the order number where the index has
 * no "ordered" tag. The methods share the index's cursor, so each walk step locates its place
 * again. Changes take an exclusive Scope before they look at the tree.
 */
#include "marketdb/lists/user_list.h"

#include <algorithm>
#include <set>

#include "marketdb/tickers/master_list.h"
#include "platform/directory.h"
#include "platform/log.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

using platform::LockKind;

// Both the tag that Create makes and the sign by which an opened file is known to have order
// numbers in its keys.
constexpr std::string_view kOrderedTag = "ordered";
constexpr int kOrderedKeyLength = 26;
// The kinds are the first segment of stored keys: with other numbers, lists already on disk could
// not be read.
constexpr std::int8_t kParentToChild = 0;
constexpr std::int8_t kActiveLink = 1;
constexpr std::int8_t kInactiveLink = 2;
// The key holds the whole link, so the value tells nothing; Insert and Delete are passed the same
// one throughout.
constexpr std::int32_t kLinkValue = 1;

using Segment = KeySegment;

// Null both for a segment that is not there and for one of another type, so a caller needs one
// test to reject a key of the wrong shape.
const std::string* TextAt(const std::vector<Segment>& segments, std::size_t i) {
    return i < segments.size() ? std::get_if<std::string>(&segments[i]) : nullptr;
}

const int* NumberAt(const std::vector<Segment>& segments, std::size_t i) {
    return i < segments.size() ? std::get_if<int>(&segments[i]) : nullptr;
}

// Where a list whose name cannot be a file name is "opened": a path that never exists, so that the list is bad.
constexpr std::string_view kNoSuchList = "/dev/null/unusable.lis";

// Strips one extension in any case: "tech.LIS" gives "tech", and "a.lis.lis" gives "a.lis".
std::string BaseName(std::string_view name) {
    if (platform::EndsWithIgnoringCase(name, kListExtension)) name.remove_suffix(kListExtension.size());
    return std::string(name);
}

}  // namespace

// The two keys of a link, in the layout of the list at hand.
class ListKeys {
public:
    // UserList befriends marketdb::ListKeys, so this class has to stay out of the unnamed
    // namespaces to reach tag_ and ordered_. It keeps only a reference and must not outlive the
    // list.
    explicit ListKeys(UserList& list) : list_(list) {}

    [[nodiscard]] Key Down(std::string_view parent, std::int16_t order, std::string_view child) const {
        return list_.MakeKey(list_.tag_, DownSegments(parent, order, child));
    }
    [[nodiscard]] Key Up(std::int8_t kind, std::string_view child, std::string_view parent, std::int16_t order) const {
        return list_.MakeKey(list_.tag_, UpSegments(kind, child, parent, order));
    }
    // Whether both keys of the link hold the two symbols whole: a cut key would link another symbol.
    [[nodiscard]] bool Fit(std::string_view parent, std::string_view child) const {
        // The order number is passed as 0 below, which counts on its segment being as long for any
        // other number.
        const auto room = static_cast<std::size_t>(list_.KeyLength(list_.tag_)) + 1;  // the final zero may go
        return DownSegments(parent, 0, child).Length() <= room &&
               UpSegments(kActiveLink, child, parent, 0).Length() <= room;
    }
    [[nodiscard]] Key Prefix(std::int8_t kind, std::string_view symbol) const {
        return list_.MakeKey(list_.tag_, KeyBuilder().Char(kind).String(symbol));
    }
    [[nodiscard]] Key Prefix(std::int8_t kind, std::string_view symbol, std::string_view other) const {
        return list_.MakeKey(list_.tag_, KeyBuilder().Char(kind).String(symbol).String(other));
    }

    [[nodiscard]] KeyBuilder DownSegments(std::string_view parent, std::int16_t order, std::string_view child) const {
        KeyBuilder key;
        key.Char(kParentToChild).String(parent);
        // The order number stands before the child, so that keys under one parent sort by it first
        // and by symbol among equals. In an up key it comes last, where a search by child and
        // parent need not know it.
        if (list_.ordered_) key.Int16(order);
        key.String(child);
        return key;
    }
    [[nodiscard]] KeyBuilder UpSegments(std::int8_t kind, std::string_view child, std::string_view parent,
                                        std::int16_t order) const {
        KeyBuilder key;
        key.Char(kind).String(child).String(parent);
        if (list_.ordered_) key.Int16(order);
        return key;
    }

    // The link that a key describes; nothing for a key of another shape.
    [[nodiscard]] std::optional<std::pair<std::int8_t, NODEKEEPER>> Read(KeyView key) const {
        const auto segments = ReadKeySegments(key);
        const int* kind = NumberAt(segments, 0);
        if (kind == nullptr) return std::nullopt;
        NODEKEEPER node;
        if (*kind == kParentToChild) {
            const std::string* parent = TextAt(segments, 1);
            const int* order = list_.ordered_ ? NumberAt(segments, 2) : nullptr;
            const std::string* child = TextAt(segments, list_.ordered_ ? 3 : 2);
            if (parent == nullptr || child == nullptr || (list_.ordered_ && order == nullptr)) return std::nullopt;
            // A down key does not say whether the link is active: true is a placeholder here,
            // which FirstChild, NextChild and PrevChild replace by asking IsInactive.
            node = {*parent, true, *child, static_cast<std::int16_t>(order != nullptr ? *order : 0)};
        } else if (*kind == kActiveLink || *kind == kInactiveLink) {
            const std::string* child = TextAt(segments, 1);
            const std::string* parent = TextAt(segments, 2);
            const int* order = list_.ordered_ ? NumberAt(segments, 3) : nullptr;
            if (parent == nullptr || child == nullptr || (list_.ordered_ && order == nullptr)) return std::nullopt;
            node = {*parent, *kind == kActiveLink, *child, static_cast<std::int16_t>(order != nullptr ? *order : 0)};
        } else {
            return std::nullopt;
        }
        return std::pair{static_cast<std::int8_t>(*kind), node};
    }

    // The link at the cursor when it is of `kind` and for `symbol` (as child or parent, by kind).
    [[nodiscard]] std::optional<NODEKEEPER> ReadIf(std::int8_t kind, std::string_view symbol) const {
        // This test ends the walks: the key after the last one of a symbol belongs to another
        // symbol or kind, or has another shape, and gives nothing.
        const auto link = Read(list_.CurrentKey(list_.tag_));
        if (!link || link->first != kind) return std::nullopt;
        const std::string& owner = kind == kParentToChild ? link->second.parent : link->second.symbol;
        if (!platform::EqualsIgnoringCase(owner, symbol)) return std::nullopt;
        return link->second;
    }

    // Every link of a symbol to its parents, active ones first.
    [[nodiscard]] std::vector<NODEKEEPER> ParentLinks(std::string_view symbol) const {
        // The links are copied out before the caller sees any, so that SetActive and ReplaceSymbol
        // may change the keys while they go through them.
        std::vector<NODEKEEPER> links;
        for (const std::int8_t kind : {kActiveLink, kInactiveLink}) {
            for (auto found = list_.Locate(list_.tag_, Prefix(kind, symbol), false); found;
                 found = list_.Next(list_.tag_)) {
                auto link = ReadIf(kind, symbol);
                if (!link) break;
                links.push_back(*link);
            }
        }
        return links;
    }

    // Whether `child` is linked under `parent` already, whatever its order number.
    [[nodiscard]] bool IsLinked(std::string_view parent, std::string_view child) const {
        return std::ranges::any_of(ParentLinks(child), [&](const NODEKEEPER& link) {
            return platform::EqualsIgnoringCase(link.parent, parent);
        });
    }

    [[nodiscard]] bool IsInactive(std::string_view child, std::string_view parent) const {
        // Moves the list's cursor: whoever needs the link at the cursor must read it before asking
        // this.
        const Key prefix = Prefix(kInactiveLink, child, parent);
        return list_.Locate(list_.tag_, prefix, false).has_value();
    }

private:
    UserList& list_;
};

std::optional<platform::Path> ListPath(std::string_view name, const platform::Path& directory) {
    const std::string base = BaseName(name);
    if (!platform::IsSafeFileName(base)) return std::nullopt;
    return platform::ResolveName(directory.empty() ? platform::GetProjectPath() : directory,
                                 base + std::string(kListExtension));
}

UserList::UserList(std::string_view name, OpenMode mode, const platform::Path& directory)
    : TBtree(ListPath(name, directory).value_or(platform::Path(kNoSuchList)).string(),
             ListPath(name, directory) ? mode : OpenMode::Read) {
    // A name without a path was opened for Read even when Create was asked, so that nothing is
    // made at kNoSuchList; such a list ends here with tag_ at -1.
    if (isBad()) return;
    if (mode == OpenMode::Create) {
        tag_ = CreateNdx(kOrderedTag, true, kOrderedKeyLength);
        ordered_ = tag_ >= 0;
        const std::string base = BaseName(name);
        ListKeys keys(*this);
        if (ordered_ && !base.empty()) {
            Scope scope(*this, LockKind::Exclusive);
            (void)Insert(tag_, keys.Down("", 0, base), kLinkValue);
            (void)Insert(tag_, keys.Up(kActiveLink, base, "", 0), kLinkValue);
        }
        return;
    }
    // Without the "ordered" tag the first index that has a key length is taken and read in the
    // layout without order numbers. When there is none, tag_ stays negative and the methods that
    // test it refuse.
    tag_ = OpenNdx(kOrderedTag);
    ordered_ = tag_ >= 0;
    for (int tag = 0; tag < kMaxTags && tag_ < 0; ++tag) {
        if (KeyLength(tag) > 0) tag_ = tag;
    }
}

// Climbs from `symbol` through active and inactive links alike. The symbol itself does not count
// as its own ancestor, and the empty parent above the top node is passed over, so an empty
// `ancestor` gives false.
bool UserList::IsAncestor(std::string_view ancestor, std::string_view symbol) {
    ListKeys keys(*this);
    std::set<std::string> seen;
    std::vector<std::string> pending{platform::ToUpper(symbol)};
    while (!pending.empty() && seen.size() < 100000) {
        const std::string current = pending.back();
        pending.pop_back();
        // A symbol with several parents can be reached by several ways; it is expanded once. Names
        // are put in upper case first because the set compares them exactly.
        if (!seen.insert(current).second) continue;
        for (const NODEKEEPER& link : keys.ParentLinks(current)) {
            if (link.parent.empty()) continue;
            if (platform::EqualsIgnoringCase(link.parent, ancestor)) return true;
            pending.push_back(platform::ToUpper(link.parent));
        }
    }
    return false;
}

// An empty parent is allowed, as that is how a top node is linked; an empty child is not.
bool UserList::SetParentChild(std::string_view parent, std::string_view child, bool active, std::int16_t order) {
    if (tag_ < 0 || child.empty() || platform::EqualsIgnoringCase(parent, child)) return false;
    Scope scope(*this, LockKind::Exclusive);
    // If the child already lay above the parent, the new link would close a cycle. The check runs
    // inside the Scope, so that no other writer can add such a link between it and the inserts.
    if (!scope || IsAncestor(child, parent)) return false;
    ListKeys keys(*this);
    if (!keys.Fit(parent, child)) {
        platform::LogMessage(platform::Show::No, "%s under %s is too long for a list: it is not added.",
                             std::string(child), std::string(parent));
        return false;
    }
    // A second link would make the child count twice under the parent.
    if (keys.IsLinked(parent, child)) return false;
    const Key down = keys.Down(parent, order, child);
    if (!Insert(tag_, down, kLinkValue)) return false;
    // A link needs both keys: with the down key alone, the child would show in walks but have no
    // parent to be found by. So a failure here takes the down key out again.
    if (Insert(tag_, keys.Up(active ? kActiveLink : kInactiveLink, child, parent, order), kLinkValue)) return true;
    (void)Delete(tag_, down, kLinkValue);
    return false;
}

// In an ordered list the order number is part of both keys, so it is first read from the up key,
// the active one before the inactive one. With no up key there is nothing to delete and the answer
// is true.
bool UserList::DelParentChild(std::string_view parent, std::string_view child) {
    if (tag_ < 0) return false;
    Scope scope(*this, LockKind::Exclusive);
    if (!scope) return false;
    ListKeys keys(*this);
    std::int16_t order = 0;
    if (ordered_) {
        std::optional<NODEKEEPER> link;
        for (const std::int8_t kind : {kActiveLink, kInactiveLink}) {
            if (link) break;
            if (Locate(tag_, keys.Prefix(kind, child, parent), false)) link = keys.ReadIf(kind, child);
        }
        if (!link) return true;
        order = link->order;
    }
    // Both kinds of up key are deleted though a link has one of them, which counts on Delete
    // succeeding for an absent key. The down key goes first: if a later step fails, the up key is
    // still there to give the order number to another try.
    return Delete(tag_, keys.Down(parent, order, child), kLinkValue) &&
           Delete(tag_, keys.Up(kActiveLink, child, parent, order), kLinkValue) &&
           Delete(tag_, keys.Up(kInactiveLink, child, parent, order), kLinkValue);
}

bool UserList::TopSymbol(NODEKEEPER& node) {
    return FirstChild("", node);
}

bool UserList::FindSymbol(std::string_view symbol, NODEKEEPER& node) {
    if (tag_ < 0) return false;
    ListKeys keys(*this);
    for (const std::int8_t kind : {kActiveLink, kInactiveLink}) {
        if (!Locate(tag_, keys.Prefix(kind, symbol), false)) continue;
        if (auto link = keys.ReadIf(kind, symbol)) {
            node = *link;
            return true;
        }
    }
    return false;
}

// `node` must be as a walk returned it, since its fields rebuild the key to go on from. A symbol
// active under A and B and inactive under C gives A, B, C, then false: after the last active link
// the search starts anew among the inactive ones.
bool UserList::FindNextSymbol(NODEKEEPER& node) {
    if (tag_ < 0) return false;
    ListKeys keys(*this);
    const std::int8_t kind = node.active ? kActiveLink : kInactiveLink;
    if (Locate(tag_, keys.Up(kind, node.symbol, node.parent, node.order), true) && Next(tag_)) {
        if (auto link = keys.ReadIf(kind, node.symbol)) {
            node = *link;
            return true;
        }
    }
    if (kind == kActiveLink && Locate(tag_, keys.Prefix(kInactiveLink, node.symbol), false)) {
        if (auto link = keys.ReadIf(kInactiveLink, node.symbol)) {
            node = *link;
            return true;
        }
    }
    return false;
}

bool UserList::GetParent(std::string_view symbol, NODEKEEPER& node) {
    if (tag_ < 0) return false;
    // Active links come first in the list, so an inactive parent is returned only when no active
    // one has a name.
    for (const NODEKEEPER& link : ListKeys(*this).ParentLinks(symbol)) {
        if (!link.parent.empty()) {
            node = link;
            return true;
        }
    }
    return false;
}

// TopSymbol is this same search with an empty parent. `node` is left alone when the result is
// false.
bool UserList::FirstChild(std::string_view parent, NODEKEEPER& node) {
    if (tag_ < 0) return false;
    ListKeys keys(*this);
    if (!Locate(tag_, keys.Prefix(kParentToChild, parent), false)) return false;
    auto link = keys.ReadIf(kParentToChild, parent);
    if (!link) return false;
    link->active = !keys.IsInactive(link->symbol, link->parent);
    node = *link;
    return true;
}

bool UserList::NextChild(NODEKEEPER& node) {
    if (tag_ < 0) return false;
    ListKeys keys(*this);
    const std::string parent = node.parent;
    // The last lookup of IsInactive left the cursor among the up keys, so the child's own down key
    // is located again before stepping. If that key has been deleted meanwhile, the walk ends.
    if (!Locate(tag_, keys.Down(parent, node.order, node.symbol), true) || !Next(tag_)) return false;
    auto link = keys.ReadIf(kParentToChild, parent);
    if (!link) return false;
    link->active = !keys.IsInactive(link->symbol, link->parent);
    node = *link;
    return true;
}

bool UserList::PrevChild(NODEKEEPER& node) {
    if (tag_ < 0) return false;
    ListKeys keys(*this);
    const std::string parent = node.parent;
    if (!Locate(tag_, keys.Down(parent, node.order, node.symbol), true) || !Prev(tag_)) return false;
    auto link = keys.ReadIf(kParentToChild, parent);
    if (!link) return false;
    link->active = !keys.IsInactive(link->symbol, link->parent);
    node = *link;
    return true;
}

// Returns a copy, so that DeleteTree and ReplaceSymbol can delete links without losing their place
// in the walk.
std::vector<NODEKEEPER> UserList::Children(std::string_view parent) {
    std::vector<NODEKEEPER> children;
    NODEKEEPER node;
    for (bool more = FirstChild(parent, node); more && children.size() < 100000; more = NextChild(node))
        children.push_back(node);
    return children;
}

// The flag is the kind of the up key, so changing it means deleting one key and inserting another;
// the down key stays. A symbol without links gives true, as there is nothing to change.
bool UserList::SetActive(std::string_view symbol, bool active) {
    if (tag_ < 0) return false;
    Scope scope(*this, LockKind::Exclusive);
    if (!scope) return false;
    ListKeys keys(*this);
    for (const NODEKEEPER& link : keys.ParentLinks(symbol)) {
        if (link.parent.empty()) return false;
        if (link.active == active) continue;
        if (!Delete(tag_, keys.Up(link.active ? kActiveLink : kInactiveLink, link.symbol, link.parent, link.order),
                    kLinkValue) ||
            !Insert(tag_, keys.Up(active ? kActiveLink : kInactiveLink, link.symbol, link.parent, link.order),
                    kLinkValue))
            return false;
    }
    return true;
}

bool UserList::DeleteTree(std::string_view parent, std::string_view symbol) {
    if (tag_ < 0) return false;
    Scope scope(*this, LockKind::Exclusive);
    if (!scope) return false;
    ListKeys keys(*this);
    const auto links = keys.ParentLinks(symbol);
    // Any link of the symbol under `parent` will do, be it the first or a later one.
    const bool linked = std::ranges::any_of(
        links, [&](const NODEKEEPER& link) { return platform::EqualsIgnoringCase(link.parent, parent); });
    if (!linked) return false;
    // Depth first, with a bound that a damaged list cannot escape.
    std::vector<std::pair<std::string, std::string>> pending{{std::string(parent), std::string(symbol)}};
    std::vector<std::pair<std::string, std::string>> order;
    while (!pending.empty() && order.size() < 100000) {
        auto [from, to] = pending.back();
        pending.pop_back();
        order.emplace_back(from, to);
        for (const NODEKEEPER& child : Children(to)) pending.emplace_back(to, child.symbol);
    }
    // Links are removed from the deepest up, so that a failure leaves the remaining ones still
    // hanging from `parent`. A link reached by two ways is in the order twice; its second removal
    // finds nothing and succeeds. DelParentChild takes its own Scope within this one, so scopes
    // must nest.
    for (auto link = order.rbegin(); link != order.rend(); ++link) {
        if (!DelParentChild(link->first, link->second)) return false;
    }
    return true;
}

bool UserList::ReplaceSymbol(std::string_view oldSymbol, std::string_view newSymbol) {
    if (tag_ < 0 || newSymbol.empty() || platform::EqualsIgnoringCase(oldSymbol, newSymbol)) return false;
    Scope scope(*this, LockKind::Exclusive);
    if (!scope || IsAncestor(oldSymbol, newSymbol) || IsAncestor(newSymbol, oldSymbol)) return false;
    // Every link is checked before the first one moves, so that a refusal leaves the list as it was.
    {
        const ListKeys keys(*this);
        const auto children = Children(oldSymbol);
        const auto parents = keys.ParentLinks(oldSymbol);
        // Where both symbols share a child or a parent, the move would link the same pair twice,
        // which SetParentChild refuses.
        if (std::ranges::any_of(children, [&](const NODEKEEPER& c) { return keys.IsLinked(newSymbol, c.symbol); }) ||
            std::ranges::any_of(parents, [&](const NODEKEEPER& p) { return keys.IsLinked(p.parent, newSymbol); }))
            return false;
    }
    // Children move first, then the places of the symbol itself; each link keeps its active flag
    // and order number. The top node can be replaced too, its parent being the empty one.
    for (const NODEKEEPER& child : Children(oldSymbol)) {
        if (!DelParentChild(oldSymbol, child.symbol) ||
            !SetParentChild(newSymbol, child.symbol, child.active, child.order))
            return false;
    }
    for (const NODEKEEPER& link : ListKeys(*this).ParentLinks(oldSymbol)) {
        if (!DelParentChild(link.parent, oldSymbol) || !SetParentChild(link.parent, newSymbol, link.active, link.order))
            return false;
    }
    return true;
}

namespace {

// Whether any symbol of the list is a composite in the master table; nothing when the list cannot be read.
std::optional<bool> HoldsComposites(std::string_view name) {
    UserList list(name, OpenMode::Read);
    if (list.isBad()) return std::nullopt;
    MasterList master(OpenMode::Read);
    if (master.isBad()) return std::nullopt;
    std::vector<std::string> pending;
    NODEKEEPER top;
    // A list without a top node holds no symbols and so no composites. The top symbol itself is
    // not looked up in the master table, only what lies below it.
    if (!list.TopSymbol(top)) return false;
    pending.push_back(top.symbol);
    std::set<std::string> seen;
    while (!pending.empty() && seen.size() < 100000) {
        const std::string parent = pending.back();
        pending.pop_back();
        if (!seen.insert(platform::ToUpper(parent)).second) continue;
        for (const NODEKEEPER& child : list.Children(parent)) {
            const auto record = master.FindTicker(child.symbol);
            // A symbol that the master table lacks does not count as a composite, but its children
            // are still visited.
            if (record && IsGroupClass(record->type)) return true;
            pending.push_back(child.symbol);
        }
    }
    return false;
}

}  // namespace

bool ListIsATaggedList(std::string_view name) {
    // Compared with false rather than negated: an unreadable list gives an empty optional, which
    // equals neither false nor true, so this function and IsAGSList both answer false for it.
    return HoldsComposites(name) == false;
}

bool IsAGSList(std::string_view name) {
    return HoldsComposites(name) == true;
}

std::vector<std::string> AllListNames() {
    std::vector<std::string> names;
    for (const std::string& file : platform::FindFiles(platform::GetProjectPath(), "*.lis"))
        names.push_back(BaseName(file));
    return names;
}

}  // namespace tickvane::marketdb
