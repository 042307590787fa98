/*
 * Keeps sorted indexes in one file of pages, each a B-tree in which an entry lies once, in a leaf
 * or in a branch. Calls that search or change a tree enter a Scope, build a BtreeOperations for
 * the tag, and leave their place in the tag's cursor. A branch key has a child page beside it, so
 * its own value lies in the lead of the leftmost leaf under that child. Loaded pages are copies: a
 * change counts only after Save. Damage marks the store bad, after which Load gives nothing and
 * the algorithms stop.
 */
#include "marketdb/tables/btree.h"

#include <algorithm>
#include <unordered_map>

#include "marketdb/tables/page_store.h"
#include "platform/log.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

using platform::LockKind;

constexpr std::uint16_t kLeaf = 0;
constexpr std::uint16_t kBranch = 1;
// The page header is packed: a kind of 2 bytes, three links of 4, a count of 2 and a lead of 4.
// That makes 2 + 12 + 2 + 4 = 20, where the entries begin.
constexpr std::size_t kKindOffset = 0;
constexpr std::size_t kParentOffset = 2;
constexpr std::size_t kPrevOffset = 6;
constexpr std::size_t kNextOffset = 10;
constexpr std::size_t kCountOffset = 14;
constexpr std::size_t kLeadOffset = 16;
constexpr std::size_t kEntriesOffset = 20;
constexpr std::size_t kTagNameSize = 32;

// No tree of 512-byte pages is deeper than this; a deeper descent runs in a circle.
constexpr int kDeepestTree = 32;

// Room for a full page's entries and the one that an insert adds before the page is split or balanced.
constexpr std::size_t kEntriesRoom = kIndexPayload + kMaxKeyLength + 4;

// A tree page with its entries unpacked into one run of (key, value) pairs. The entries live in the page itself, so
// that reading and copying pages, which every descent does, takes no allocation.
struct Page {
    std::uint32_t number = 0;
    std::uint16_t kind = kLeaf;
    // 0 in the root. In the links of a page, number 0 stands for no page.
    std::uint32_t parent = 0;
    // Neighbours on the same level, branches included. They may hang under another parent, so
    // Settle and Rebalance compare parents before they share entries.
    std::uint32_t prev = 0;
    std::uint32_t next = 0;
    // In a branch, the child for keys before the first entry. In a leaf, the value that belongs to
    // the separator key in front of it, which lies in an ancestor; the first leaf has no such key
    // and keeps 0.
    std::uint32_t lead = 0;
    int count = 0;
    std::array<std::byte, kEntriesRoom> entries{};  // the first count x (key length + 4) bytes are used

    [[nodiscard]] bool IsLeaf() const { return kind == kLeaf; }
};

// One entry moved between pages.
struct Entry {
    Key key;
    std::uint32_t value = 0;
};

// Most pages that the cache keeps; past this it starts again, so that a long walk does not hold the whole tree.
constexpr std::size_t kMostCachedPages = 4096;

}  // namespace

// The tree pages that the present operation of the store read or wrote, unpacked and checked. A run of inserts
// or a walk in one operation reads each page from the store, and checks it, once.
struct TBtree::PageCache {
    // The operation that filled the map; OperationPages empties it when the store has moved on to
    // another.
    std::uint64_t operation = 0;
    std::unordered_map<std::uint32_t, Page> pages;
};

// The algorithms of one tag, within an operation of the store.
class BtreeOperations {
public:
    // Make one only after entering a Scope, because the cache is matched to the store's operation
    // number here. Tag and cursor are references, so a change of root or place takes effect
    // directly in the header and the tree.
    BtreeOperations(TBtree& tree, int tag)
        : store_(*tree.store_),
          cache_(tree.OperationPages()),
          tag_(store_.Header().tags[static_cast<std::size_t>(tag)]),
          cursor_(tree.cursors_[static_cast<std::size_t>(tag)]),
          keyLength_(tag_.keyLength),
          entrySize_(tag_.keyLength + 4U),
          perPage_(tag_.perPage) {}

    [[nodiscard]] TagDescriptor& Tag() { return tag_; }

    // ---- pages

    [[nodiscard]] std::optional<Page> Load(std::uint32_t number) {
        // The bad mark is tested before the cache, so even a cached page is refused once damage is
        // known. The result is a copy; if two copies of a page are changed, the later Save
        // replaces the earlier one.
        if (store_.isBad()) return std::nullopt;
        if (const auto cached = cache_.pages.find(number); cached != cache_.pages.end()) return cached->second;
        auto page = LoadFromStore(number);
        if (page) Keep(*page);
        return page;
    }

    [[nodiscard]] std::optional<Page> LoadFromStore(std::uint32_t number) {
        PageBytes bytes;
        if (!store_.ReadPage(number, bytes)) return std::nullopt;
        Page page;
        page.number = number;
        page.kind = platform::Load<std::uint16_t>(bytes, kKindOffset);
        page.parent = platform::Load<std::uint32_t>(bytes, kParentOffset);
        page.prev = platform::Load<std::uint32_t>(bytes, kPrevOffset);
        page.next = platform::Load<std::uint32_t>(bytes, kNextOffset);
        page.count = platform::Load<std::uint16_t>(bytes, kCountOffset);
        page.lead = platform::Load<std::uint32_t>(bytes, kLeadOffset);
        const std::uint32_t pages = store_.Header().nextPage;
        // Later steps rely on these checks: the count bounds the copy below, and the links must
        // stay under the store's nextPage. A leaf's lead is left out, since it is a record value
        // and not a page number.
        if (page.kind > kBranch || page.count > perPage_ || page.parent >= pages || page.prev >= pages ||
            page.next >= pages || (page.kind == kBranch && (page.lead == 0 || page.lead >= pages))) {
            store_.MarkBad(fmt::format("page {} is damaged", number));
            return std::nullopt;
        }
        std::copy_n(bytes.begin() + kEntriesOffset, page.count * entrySize_, page.entries.begin());
        if (page.kind == kBranch) {
            for (int i = 1; i <= page.count; ++i) {
                const std::uint32_t child = ValueAt(page, i);
                if (child == 0 || child >= pages) {
                    store_.MarkBad(fmt::format("page {} leads outside the file", number));
                    return std::nullopt;
                }
            }
        }
        return page;
    }

    [[nodiscard]] bool Save(const Page& page) {
        PageBytes bytes{};
        platform::Store<std::uint16_t>(bytes, kKindOffset, page.kind);
        platform::Store<std::uint32_t>(bytes, kParentOffset, page.parent);
        platform::Store<std::uint32_t>(bytes, kPrevOffset, page.prev);
        platform::Store<std::uint32_t>(bytes, kNextOffset, page.next);
        platform::Store<std::uint16_t>(bytes, kCountOffset, static_cast<std::uint16_t>(page.count));
        platform::Store<std::uint32_t>(bytes, kLeadOffset, page.lead);
        std::copy_n(page.entries.begin(), page.count * entrySize_, bytes.begin() + kEntriesOffset);
        // The cache takes the page only after the write worked, so a failed write does not show up
        // in later loads.
        if (!store_.WritePage(page.number, bytes)) return false;
        Keep(page);
        return true;
    }

    void Keep(const Page& page) {
        // Replacing a page that is already cached adds nothing, so only a new one triggers the
        // clearing. Callers hold copies, never references into the map, so it may be emptied in
        // the middle of an algorithm.
        if (cache_.pages.size() >= kMostCachedPages && !cache_.pages.contains(page.number)) cache_.pages.clear();
        cache_.pages.insert_or_assign(page.number, page);
    }

    [[nodiscard]] bool Free(std::uint32_t number) {
        // Dropped from the cache first, so that a later load cannot bring back the contents of a
        // freed page.
        cache_.pages.erase(number);
        return store_.FreePage(number);
    }

    [[nodiscard]] KeyView KeyAt(const Page& page, int i) const {
        // Entries count from 1 and the value follows the key. With keys of 9 bytes an entry takes
        // 13, so entry 3 begins at (3 - 1) * 13 = 26 and its value at 35.
        return KeyView(page.entries).subspan((i - 1) * entrySize_, keyLength_);
    }
    [[nodiscard]] std::uint32_t ValueAt(const Page& page, int i) const {
        return platform::Load<std::uint32_t>(page.entries, (i - 1) * entrySize_ + keyLength_);
    }
    void SetValue(Page& page, int i, std::uint32_t value) const {
        platform::Store<std::uint32_t>(page.entries, (i - 1) * entrySize_ + keyLength_, value);
    }
    void SetKey(Page& page, int i, KeyView key) const {
        std::ranges::copy(key.first(keyLength_), page.entries.begin() + (i - 1) * entrySize_);
    }
    [[nodiscard]] Entry EntryAt(const Page& page, int i) const {
        const KeyView key = KeyAt(page, i);
        return {Key(key.begin(), key.end()), ValueAt(page, i)};
    }
    // A page holds at most one entry over its share; the tree's rules split or balance it before it takes another.
    void InsertEntry(Page& page, int position, const Entry& entry) const {
        const auto used = static_cast<std::size_t>(page.count) * entrySize_;
        const auto at = page.entries.begin() + static_cast<std::ptrdiff_t>((position - 1) * entrySize_);
        // The ranges overlap and move up, so the copy runs from the back. With 13-byte entries,
        // inserting at position 2 of 3 moves bytes 13 to 38 to 26 to 51.
        std::copy_backward(at, page.entries.begin() + static_cast<std::ptrdiff_t>(used),
                           page.entries.begin() + static_cast<std::ptrdiff_t>(used + entrySize_));
        // Zeros first, so that a key shorter than the tag's length is padded; a longer one is cut.
        std::fill_n(at, keyLength_, std::byte{0});
        std::copy_n(entry.key.begin(), std::min(entry.key.size(), keyLength_), at);
        platform::Store<std::uint32_t>(page.entries, (position - 1) * entrySize_ + keyLength_, entry.value);
        ++page.count;
    }
    void RemoveEntry(Page& page, int position) const {
        const auto used = static_cast<std::size_t>(page.count) * entrySize_;
        const auto at = page.entries.begin() + static_cast<std::ptrdiff_t>((position - 1) * entrySize_);
        std::copy(at + static_cast<std::ptrdiff_t>(entrySize_),
                  page.entries.begin() + static_cast<std::ptrdiff_t>(used), at);
        // The slot that fell free is cleared, so bytes behind the last entry hold no old key.
        std::fill_n(page.entries.begin() + static_cast<std::ptrdiff_t>(used - entrySize_), entrySize_, std::byte{0});
        --page.count;
    }

    // Entry of `parent` that leads to `child`: 0 for its lead value, -1 when none (damage).
    [[nodiscard]] int ChildIndex(const Page& parent, std::uint32_t child) {
        if (parent.lead == child) return 0;
        for (int i = 1; i <= parent.count; ++i) {
            if (ValueAt(parent, i) == child) return i;
        }
        store_.MarkBad(fmt::format("page {} does not lead to its child {}", parent.number, child));
        return -1;
    }

    [[nodiscard]] bool SetParentOf(std::uint32_t child, std::uint32_t parent) {
        auto page = Load(child);
        if (!page) return false;
        if (page->parent == parent) return true;
        page->parent = parent;
        return Save(*page);
    }

    [[nodiscard]] std::vector<std::uint32_t> ChildrenOf(const Page& page) const {
        std::vector<std::uint32_t> children{page.lead};
        for (int i = 1; i <= page.count; ++i) children.push_back(ValueAt(page, i));
        return children;
    }

    // ---- searching

    struct Found {
        bool found = false;
        std::uint32_t page = 0;  // a branch page only when found there
        int index = 0;           // found: the entry; else the place in the leaf where the key would go
        bool inBranch = false;
    };

    [[nodiscard]] static bool Matches(int comparison, bool exact) {
        // A comparison of 2 counts as a match in an inexact search only. A result of 1 means that
        // the searched key comes later, which is what the binary search in Search relies on.
        return comparison == 0 || (!exact && comparison == 2);
    }

    [[nodiscard]] std::optional<Found> Search(KeyView key, bool exact) {
        std::uint32_t number = tag_.root;
        for (int depth = 0; depth < kDeepestTree; ++depth) {
            auto page = Load(number);
            if (!page) return std::nullopt;
            // The keys of a page are in order, so those that the key follows come first: the first one it does not
            // follow is where it is, or where it would go.
            int low = 1;
            // With keys A, C, E and the search for D, low is 1 and high 4. Middle 2 is C, which D
            // follows, so low becomes 3; middle 3 is E, which it does not, so high becomes 3. The
            // place is 3: in a leaf D would go there, and in a branch the search goes down through
            // entry 2, between C and E.
            int high = page->count + 1;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (CompareKeys(key, KeyAt(*page, middle)) == 1) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            const int stop = low;
            // This is the first match within the page, but matching keys may also lie in the
            // subtree to its left. Callers that need the very first one use BackToFirstMatch
            // afterwards.
            if (stop <= page->count && Matches(CompareKeys(key, KeyAt(*page, stop)), exact)) {
                return Found{true, number, stop, !page->IsLeaf()};
            }
            if (page->IsLeaf()) return Found{false, number, stop, false};
            number = stop == 1 ? page->lead : ValueAt(*page, stop - 1);
        }
        store_.MarkBad("its tree runs in a circle");
        return std::nullopt;
    }

    [[nodiscard]] std::optional<Page> LeftmostLeaf(std::uint32_t number) {
        for (int depth = 0; depth < kDeepestTree; ++depth) {
            auto page = Load(number);
            if (!page || page->IsLeaf()) return page;
            number = page->lead;
        }
        store_.MarkBad("its tree runs in a circle");
        return std::nullopt;
    }

    // The cursor of a search result: on a key, or where the key would go.
    [[nodiscard]] bool PlaceCursor(const Found& found) {
        cursor_.leavesVisited = 0;
        TBtree::Cursor place{.page = found.page, .index = found.index};
        // A branch entry's value is a child page, so the cursor goes to index 0 of the leftmost
        // leaf under that child. There the lead holds the value and SeparatorBefore finds this
        // same key again.
        if (found.inBranch) {
            auto branch = Load(found.page);
            if (!branch) return false;
            auto leaf = LeftmostLeaf(ValueAt(*branch, found.index));
            if (!leaf) return false;
            place = {.page = leaf->number, .index = 0};
        } else if (!found.found) {
            auto leaf = Load(found.page);
            if (!leaf) return false;
            // Past the last entry of a leaf, the next key in order is the separator before the
            // next leaf, which is index 0 there. Without a next leaf the place is past the end.
            if (found.index > leaf->count && leaf->next != 0) place = {.page = leaf->next, .index = 0};
        }
        return SetCursor(place);
    }

    // The key in front of a leaf: the separator in the nearest ancestor where the leaf's subtree is not leftmost.
    [[nodiscard]] std::optional<Key> SeparatorBefore(std::uint32_t leaf) {
        std::uint32_t child = leaf;
        for (int depth = 0; depth < kDeepestTree; ++depth) {
            auto page = Load(child);
            if (!page) return std::nullopt;
            if (page->parent == 0) break;
            auto parent = Load(page->parent);
            if (!parent) return std::nullopt;
            const int index = ChildIndex(*parent, child);
            if (index < 0) return std::nullopt;
            // An index of 0 means the subtree is the parent's leftmost, so the key in front lies
            // higher up. Reaching the root this way means that the leaf is the first of the tree
            // and has no such key, which counts as damage here.
            if (index > 0) {
                const KeyView key = KeyAt(*parent, index);
                return Key(key.begin(), key.end());
            }
            child = parent->number;
        }
        store_.MarkBad(fmt::format("leaf {} has no key in front of it", leaf));
        return std::nullopt;
    }

    // Fills in the key and value of a place; false when it is none (past the end) or damaged.
    [[nodiscard]] bool SetCursor(TBtree::Cursor place) {
        auto leaf = Load(place.page);
        if (!leaf || !leaf->IsLeaf()) {
            if (leaf) store_.MarkBad(fmt::format("page {} is not a leaf", place.page));
            return false;
        }
        place.leavesVisited = cursor_.page == place.page ? cursor_.leavesVisited : cursor_.leavesVisited + 1;
        if (place.leavesVisited > store_.Header().nextPage + 1) {
            store_.MarkBad("its leaves run in a circle");
            return false;
        }
        if (place.index >= 1 && place.index <= leaf->count) {
            place.key = EntryAt(*leaf, place.index).key;
            place.value = static_cast<std::int32_t>(ValueAt(*leaf, place.index));
        } else if (place.index == 0) {
            auto key = SeparatorBefore(place.page);
            if (!key) return false;
            place.key = *key;
            place.value = static_cast<std::int32_t>(leaf->lead);
        } else {
            // Past the last entry the cursor keeps a position with an empty key. The result is
            // false, yet a backward Step can still go from here to the last entry.
            place.index = leaf->count + 1;
            place.key.clear();
            place.value = 0;
        }
        cursor_ = place;
        return !cursor_.key.empty();
    }

    // Moves one key forward or back; false at either end, where the cursor stays.
    [[nodiscard]] bool Step(bool forward) {
        if (cursor_.index < 0 || cursor_.page == 0) return false;
        auto leaf = Load(cursor_.page);
        if (!leaf) return false;
        TBtree::Cursor place = cursor_;
        // Order runs through leaf entries and separators in turn. With leaves [A B] and [D E] and
        // separator C between them, the places are index 1 and 2 of the first leaf, index 0 of the
        // second for C, then its 1 and 2. Going back takes the same places in reverse.
        if (forward) {
            if (place.index > leaf->count) return false;
            if (place.index < leaf->count) {
                ++place.index;
            } else {
                if (leaf->next == 0) return false;
                place = {.page = leaf->next, .index = 0};
            }
        } else {
            if (place.index > 1) {
                // From past the end, at count + 1, this gives the last entry. The minimum also
                // brings back an index that lies beyond a leaf that has shrunk.
                place.index = std::min(place.index - 1, leaf->count);
                if (place.index == 0 && leaf->prev == 0) return false;
            } else if (place.index == 1) {
                if (leaf->prev == 0) return false;
                place.index = 0;
            } else {
                auto previous = Load(leaf->prev);
                if (!previous || previous->count == 0) {
                    if (previous) store_.MarkBad(fmt::format("leaf {} is empty", leaf->prev));
                    return false;
                }
                place = {.page = previous->number, .index = previous->count};
            }
        }
        const TBtree::Cursor before = cursor_;
        if (!SetCursor(place)) {
            // On a sound store a failed move leaves the cursor where it was; after damage there is
            // nothing worth restoring.
            if (!store_.isBad()) cursor_ = before;
            return false;
        }
        return true;
    }

    // Finds the cursor's place again when the tree changed since it was set. Past the end it stays.
    [[nodiscard]] bool Revalidate() {
        // An empty key means a cursor that is unset or past the end, so there is no key to look
        // for.
        if (cursor_.key.empty()) return true;
        auto leaf = Load(cursor_.page);
        if (leaf && leaf->IsLeaf()) {
            // Key and value both have to agree: after an insert or a delete the same index may
            // hold another key, or an equal key with another value.
            if (cursor_.index >= 1 && cursor_.index <= leaf->count &&
                std::ranges::equal(KeyAt(*leaf, cursor_.index), cursor_.key) &&
                static_cast<std::int32_t>(ValueAt(*leaf, cursor_.index)) == cursor_.value)
                return true;
            // At index 0 the key lies in an ancestor, so only the value in the lead is compared,
            // which avoids the climb.
            if (cursor_.index == 0 && static_cast<std::int32_t>(leaf->lead) == cursor_.value) return true;
        }
        if (store_.isBad()) return false;
        const Key key = cursor_.key;
        const std::int32_t value = cursor_.value;
        if (tag_.root == 0) {
            cursor_ = {};
            return true;
        }
        cursor_.leavesVisited = 0;
        auto found = Search(key, true);
        // PlaceCursor also gives false when the key is gone and nothing follows it. That is a
        // valid place past the end, so only a bad store counts as failure.
        if (!found || !PlaceCursor(*found)) return !store_.isBad();
        if (found->found) {
            // Among equal keys the value tells which one was meant. If it is gone, the walk stops
            // at the first different key or at the end.
            while (cursor_.value != value && Step(true) && CompareKeys(key, cursor_.key) == 0) {
            }
        }
        return true;
    }

    // Moves a found cursor back to the first key that matches.
    void BackToFirstMatch(KeyView key, bool exact) {
        while (true) {
            const TBtree::Cursor here = cursor_;
            if (!Step(false)) return;
            // Matching keys may reach back over separators and earlier leaves, so this goes back
            // one key at a time and returns to the last match once it has gone too far. At the
            // start of the tree Step leaves the cursor in place.
            if (!Matches(CompareKeys(key, cursor_.key), exact)) {
                cursor_ = here;
                return;
            }
        }
    }

    // ---- inserting

    [[nodiscard]] bool Insert(KeyView key, std::uint32_t value) {
        const Entry entry{Key(key.begin(), key.end()), value};
        if (tag_.root == 0) {
            const std::uint32_t number = store_.AllocatePage();
            if (number == 0) return false;
            Page leaf{.number = number};
            InsertEntry(leaf, 1, entry);
            // The first key of a tag makes a single leaf that is root, first leaf and last leaf at
            // once.
            tag_.root = tag_.firstLeaf = tag_.lastLeaf = number;
            return Save(leaf);
        }
        auto found = Search(key, true);
        if (!found) return false;
        if (found->found && tag_.unique != 0) return false;
        std::uint32_t leafNumber = found->page;
        int position = found->index;
        if (found->found) {
            // New entries go into leaves only. An equal key found in a branch is followed by the
            // leftmost leaf of its right subtree, so the new entry becomes the first there; next
            // to an equal key in a leaf it goes just behind.
            if (found->inBranch) {
                auto branch = Load(found->page);
                if (!branch) return false;
                auto leaf = LeftmostLeaf(ValueAt(*branch, found->index));
                if (!leaf) return false;
                leafNumber = leaf->number;
                position = 1;
            } else {
                ++position;
            }
        }
        auto leaf = Load(leafNumber);
        if (!leaf) return false;
        InsertEntry(*leaf, position, entry);
        return Settle(*leaf);
    }

    // Writes a page that may hold one entry too many.
    [[nodiscard]] bool Settle(Page& page) {
        // A full neighbour cannot help, so the left one is tried, then the right, and only then is
        // a page split. The neighbour must have the same parent, because entries pass through the
        // separator that lies there.
        if (page.count <= perPage_) return Save(page);
        if (page.parent != 0) {
            auto parent = Load(page.parent);
            if (!parent) return false;
            if (page.prev != 0) {
                auto left = Load(page.prev);
                if (!left) return false;
                if (left->parent == page.parent && left->count < perPage_) return Balance(*left, page, *parent);
            }
            if (page.next != 0) {
                auto right = Load(page.next);
                if (!right) return false;
                if (right->parent == page.parent && right->count < perPage_) return Balance(page, *right, *parent);
            }
        }
        return Split(page);
    }

    // Shares the entries of two neighbours under one parent through their separator: the left one keeps half.
    [[nodiscard]] bool Balance(Page& left, Page& right, Page& parent) {
        const int separator = ChildIndex(parent, right.number);
        // The right page of a pair needs a separator in the parent. Index 0 would make it the
        // parent's leftmost child, which contradicts the links between the pages.
        if (separator <= 0) {
            if (separator == 0) store_.MarkBad(fmt::format("page {} is out of order", right.number));
            return false;
        }
        EntryRun all;
        Append(all, left);
        Append(all, KeyAt(parent, separator), right.lead);
        Append(all, right);
        const int leftBefore = left.count;
        const int total = left.count + right.count;
        // The run holds total + 1 entries, as the old separator is among them. With 5 entries on
        // the left and 2 on the right, total is 7 and keep is 3: entries 0 to 2 stay left, entry 3
        // becomes the separator and 4 to 7 go right.
        const int keep = total / 2;
        Refill(left, all, 0, keep);
        SetKey(parent, separator, RunKey(all, keep));
        // The new separator's value moves into the right page's lead: a record value in a leaf, a
        // child page in a branch.
        right.lead = RunValue(all, keep);
        Refill(right, all, keep + 1, total + 1);
        if (!Save(left) || !Save(right) || !Save(parent)) return false;
        if (left.IsLeaf()) return true;
        // Children that changed sides follow.
        for (int i = leftBefore; i < keep; ++i) {
            if (!SetParentOf(RunValue(all, i), left.number)) return false;
        }
        for (int i = keep; i < leftBefore; ++i) {
            if (!SetParentOf(RunValue(all, i), right.number)) return false;
        }
        return true;
    }

    // The entries of two neighbours and the separator between them, as they lie in pages.
    struct EntryRun {
        std::array<std::byte, 2 * kEntriesRoom> bytes{};
        std::size_t used = 0;
    };
    void Append(EntryRun& run, const Page& page) const {
        const std::size_t length = static_cast<std::size_t>(page.count) * entrySize_;
        std::copy_n(page.entries.begin(), length, run.bytes.begin() + static_cast<std::ptrdiff_t>(run.used));
        run.used += length;
    }
    void Append(EntryRun& run, KeyView key, std::uint32_t value) const {
        std::copy_n(key.begin(), keyLength_, run.bytes.begin() + static_cast<std::ptrdiff_t>(run.used));
        platform::Store<std::uint32_t>(run.bytes, run.used + keyLength_, value);
        run.used += entrySize_;
    }
    // Entry `i` of a run counts from 0.
    [[nodiscard]] KeyView RunKey(const EntryRun& run, int i) const {
        return KeyView(run.bytes).subspan(static_cast<std::size_t>(i) * entrySize_, keyLength_);
    }
    [[nodiscard]] std::uint32_t RunValue(const EntryRun& run, int i) const {
        return platform::Load<std::uint32_t>(run.bytes, static_cast<std::size_t>(i) * entrySize_ + keyLength_);
    }
    void Refill(Page& page, const EntryRun& run, int from, int to) const {
        page.entries.fill(std::byte{0});
        // Positions in the run count from 0, and the entry at `to` is left out.
        std::copy_n(run.bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(from) * entrySize_),
                    static_cast<std::size_t>(to - from) * entrySize_, page.entries.begin());
        page.count = to - from;
    }

    // Moves the upper half of an overfull page to a new page after it, and its middle entry up to the parent.
    [[nodiscard]] bool Split(Page& page) {
        const std::uint32_t number = store_.AllocatePage();
        if (number == 0) return false;
        EntryRun all;
        Append(all, page);
        // With 4 entries a page, the overfull one holds 5 and keep is 2: entries 0 and 1 stay,
        // entry 2 goes up to the parent and entries 3 and 4 move to the new page. Both halves
        // again hold no more than is allowed.
        const int keep = (perPage_ + 1) / 2;
        const KeyView middle = RunKey(all, keep);
        const Entry separator{Key(middle.begin(), middle.end()), number};
        Page fresh{.number = number, .kind = page.kind, .parent = page.parent, .prev = page.number, .next = page.next};
        fresh.lead = RunValue(all, keep);
        // The new page is filled first, because filling the old one changes page.count, which
        // marks the end of the run here.
        Refill(fresh, all, keep + 1, page.count);
        Refill(page, all, 0, keep);
        if (page.next != 0) {
            auto following = Load(page.next);
            if (!following) return false;
            following->prev = number;
            if (!Save(*following)) return false;
        }
        page.next = number;
        // The new page follows the old one, so it becomes the last leaf if the old one was; the
        // first leaf can never change here.
        if (page.IsLeaf() && tag_.lastLeaf == page.number) tag_.lastLeaf = number;
        const bool wasRoot = page.parent == 0;
        if (wasRoot) {
            const std::uint32_t rootNumber = store_.AllocatePage();
            if (rootNumber == 0) return false;
            // A tree grows only at its root: the new root leads to the old page, with one
            // separator to the new page. Both halves get their parent number before they are saved
            // below.
            Page root{.number = rootNumber, .kind = kBranch, .lead = page.number};
            InsertEntry(root, 1, separator);
            page.parent = fresh.parent = rootNumber;
            tag_.root = rootNumber;
            if (!Save(root)) return false;
        }
        if (!Save(page) || !Save(fresh)) return false;
        if (!fresh.IsLeaf()) {
            // Children that moved with the upper half still name the old page as parent, and later
            // climbs and balancing depend on that number.
            for (const std::uint32_t child : ChildrenOf(fresh)) {
                if (!SetParentOf(child, number)) return false;
            }
        }
        if (wasRoot) return true;
        auto parent = Load(page.parent);
        if (!parent) return false;
        const int index = ChildIndex(*parent, page.number);
        if (index < 0) return false;
        // The separator goes just behind the entry that leads to the old page. The parent may now
        // hold one too many itself, so Settle can carry the split up to the root.
        InsertEntry(*parent, index + 1, separator);
        return Settle(*parent);
    }

    // ---- deleting

    [[nodiscard]] bool Delete(KeyView key, std::uint32_t value) {
        if (tag_.root == 0) return true;
        auto found = Search(key, true);
        if (!found) return false;
        // A key that is not there counts as deleted, and so does an empty tree; false is kept for
        // failures.
        if (!found->found) return true;
        if (!PlaceCursor(*found)) return !store_.isBad();
        // Equal keys differ only by value, so the walk starts at the first of them and goes on
        // until the value fits or the key changes.
        BackToFirstMatch(key, true);
        while (static_cast<std::uint32_t>(cursor_.value) != value) {
            if (!Step(true) || CompareKeys(key, cursor_.key) != 0) return !store_.isBad();
        }
        auto leaf = Load(cursor_.page);
        if (!leaf) return false;
        // At index 0 the key lies in a branch and cannot simply be taken out, since the branch
        // needs a separator there; the leaf's first key takes its place.
        if (cursor_.index > 0) {
            RemoveEntry(*leaf, cursor_.index);
        } else if (!ReplaceSeparator(*leaf)) {
            return false;
        }
        // Rebalancing may move or free the page the cursor stands on, so the cursor is cleared
        // before it.
        cursor_ = {};
        return Rebalance(*leaf);
    }

    // The key in front of `leaf` gives way to the leaf's first key, which leaves the leaf.
    [[nodiscard]] bool ReplaceSeparator(Page& leaf) {
        if (leaf.count == 0) {
            store_.MarkBad(fmt::format("leaf {} is empty", leaf.number));
            return false;
        }
        std::uint32_t child = leaf.number;
        for (int depth = 0; depth < kDeepestTree; ++depth) {
            auto page = child == leaf.number ? std::optional<Page>(leaf) : Load(child);
            if (!page || page->parent == 0) break;
            auto parent = Load(page->parent);
            if (!parent) return false;
            const int index = ChildIndex(*parent, child);
            if (index < 0) return false;
            if (index > 0) {
                // KeyAt gives a view into the leaf, so the key is copied up before RemoveEntry
                // shifts the bytes. The key's value goes from its entry to the lead. The ancestor
                // is saved here; the leaf is written later by Rebalance.
                SetKey(*parent, index, KeyAt(leaf, 1));
                leaf.lead = ValueAt(leaf, 1);
                RemoveEntry(leaf, 1);
                return Save(*parent);
            }
            child = parent->number;
        }
        store_.MarkBad(fmt::format("leaf {} has no key in front of it", leaf.number));
        return false;
    }

    // Writes a page that lost an entry, merging or balancing it with a neighbour when it holds too few.
    [[nodiscard]] bool Rebalance(Page& page) {
        if (page.parent == 0) {
            // The root may hold as few as one entry. When it is empty, its lead decides: an empty
            // root branch hands over to its only child, which makes the tree one level lower, and
            // an empty root leaf has lead 0, which leaves no tree.
            if (page.count > 0) return Save(page);
            if (!Free(page.number)) return false;
            tag_.root = page.lead;
            if (tag_.root == 0) {
                tag_.firstLeaf = tag_.lastLeaf = 0;
                return true;
            }
            return SetParentOf(tag_.root, 0);
        }
        // With 4 entries a page, 3 are enough to stay alone, while 2 or fewer bring in a
        // neighbour.
        if (page.count > perPage_ / 2) return Save(page);
        auto parent = Load(page.parent);
        if (!parent) return false;
        std::optional<Page> right;
        std::optional<Page> left;
        if (page.next != 0) {
            right = Load(page.next);
            if (!right) return false;
            if (right->parent != page.parent) right.reset();
        }
        if (page.prev != 0) {
            left = Load(page.prev);
            if (!left) return false;
            if (left->parent != page.parent) left.reset();
        }
        // A merged page also takes the separator, so the two counts must stay below the limit: 2 +
        // 1 entries make 4 with it and fit into 4, but 2 + 2 would make 5, so those two are
        // balanced.
        if (right && page.count + right->count < perPage_) return Merge(page, *right, *parent);
        if (left) {
            if (left->count + page.count >= perPage_) return Balance(*left, page, *parent);
            return Merge(*left, page, *parent);
        }
        if (right) return Balance(page, *right, *parent);
        store_.MarkBad(fmt::format("page {} has no neighbour under its parent", page.number));
        return false;
    }

    // Moves the separator and all of `right` into `left`.
    [[nodiscard]] bool Merge(Page& left, Page& right, Page& parent) {
        const int separator = ChildIndex(parent, right.number);
        if (separator <= 0) {
            if (separator == 0) store_.MarkBad(fmt::format("page {} is out of order", right.number));
            return false;
        }
        // The separator comes down between the two runs of entries, with the right page's lead as
        // its value. In a branch that value is a child page, so the subtree under the lead is not
        // lost.
        InsertEntry(left, left.count + 1, {EntryAt(parent, separator).key, right.lead});
        for (int i = 1; i <= right.count; ++i) InsertEntry(left, left.count + 1, EntryAt(right, i));
        left.next = right.next;
        if (right.next != 0) {
            auto following = Load(right.next);
            if (!following) return false;
            // The page after the freed one must point back to the left page, or a backward walk
            // would enter a freed page.
            following->prev = left.number;
            if (!Save(*following)) return false;
        }
        if (right.IsLeaf() && tag_.lastLeaf == right.number) tag_.lastLeaf = left.number;
        if (!Save(left)) return false;
        if (!right.IsLeaf()) {
            for (const std::uint32_t child : ChildrenOf(right)) {
                if (!SetParentOf(child, left.number)) return false;
            }
        }
        if (!Free(right.number)) return false;
        // The parent loses the entry that led to the freed page and may now be too small, so the
        // merging can go on up to the root.
        RemoveEntry(parent, separator);
        return Rebalance(parent);
    }

    // ---- whole trees

    [[nodiscard]] bool FreeTree(std::uint32_t number, int depth) {
        if (depth > kDeepestTree) {
            store_.MarkBad("its tree runs in a circle");
            return false;
        }
        auto page = Load(number);
        if (!page) return false;
        if (!page->IsLeaf()) {
            // Children are freed before their parent, since the list of them comes from the
            // parent's page. The depth limit ends a walk through damaged links.
            for (const std::uint32_t child : ChildrenOf(*page)) {
                if (!FreeTree(child, depth + 1)) return false;
            }
        }
        return Free(number);
    }

private:
    PageStore& store_;
    TBtree::PageCache& cache_;
    TagDescriptor& tag_;
    TBtree::Cursor& cursor_;
    std::size_t keyLength_;
    std::size_t entrySize_;
    int perPage_;
};

namespace {

platform::Path IndexFilePath(std::string_view name, const platform::Path& directory, std::string_view extension) {
    platform::Path path{std::string(name)};
    // A name with its own extension keeps it: "options" becomes "options.ndx", while "options.abc"
    // stays. The directory is used only for a name without a path.
    if (!path.has_extension()) path.replace_extension(extension);
    if (!path.has_parent_path() && !directory.empty()) return platform::ResolveName(directory, path.string());
    return path;
}

}  // namespace

TBtree::TBtree(std::string_view name, OpenMode mode, const platform::Path& directory)
    : mode_(mode), store_(std::make_unique<PageStore>(IndexFilePath(name, directory, ".ndx"), mode)) {}

TBtree::TBtree(std::string_view name, OpenMode mode, const platform::Path& directory, std::string_view dataExtension)
    : mode_(mode) {
    const platform::Path data = IndexFilePath(name, directory, dataExtension);
    platform::Path index = data;
    // The index carries the data file's name and lies beside it, so "options.vdf" goes with
    // "options.ndx". The store is given both paths.
    index.replace_extension(".ndx");
    if (data.has_parent_path()) index = platform::ResolveName(data.parent_path(), index.filename().string());
    store_ = std::make_unique<PageStore>(index, mode, data);
}

TBtree::~TBtree() = default;

TBtree::PageCache& TBtree::OperationPages() {
    if (!pages_) pages_ = std::make_unique<PageCache>();
    // Between two operations another process may have changed the file, so pages are kept only
    // while the operation number stays the same.
    if (pages_->operation != store_->OperationNumber()) {
        pages_->pages.clear();
        pages_->operation = store_->OperationNumber();
    }
    return *pages_;
}

bool TBtree::isBad() const {
    return store_->isBad();
}

bool TBtree::IsStillLinked() const {
    return store_->IsStillLinked();
}

const platform::Path& TBtree::GetIndexPath() const {
    return store_->GetPath();
}

bool TBtree::IsTag(int tag) const {
    return tag >= 0 && tag < kMaxTags && store_->Header().tags[static_cast<std::size_t>(tag)].IsUsed();
}

int TBtree::KeyLength(int tag) const {
    return IsTag(tag) ? store_->Header().tags[static_cast<std::size_t>(tag)].keyLength : 0;
}

bool TBtree::IsUnique(int tag) const {
    return IsTag(tag) && store_->Header().tags[static_cast<std::size_t>(tag)].unique != 0;
}

Key TBtree::MakeKey(int tag, const KeyBuilder& segments) const {
    return segments.Build(static_cast<std::size_t>(KeyLength(tag)));
}

TBtree::Scope::Scope(TBtree& tree, LockKind kind) : tree_(tree), entered_(tree.store_->Begin(kind)) {}

TBtree::Scope::~Scope() {
    // Ended only if Begin worked, so that each End has its Begin.
    if (entered_) tree_.store_->End();
}

int TBtree::CreateNdx(std::string_view tag, bool unique, int keyLength) {
    if (mode_ == OpenMode::Read || tag.empty() || tag.size() > kTagNameSize || keyLength < 1 ||
        keyLength > static_cast<int>(kMaxKeyLength))
        return -1;
    Scope scope(*this, LockKind::Exclusive);
    if (!scope) return -1;
    auto& tags = store_->Header().tags;
    for (const TagDescriptor& existing : tags) {
        // Tag names are compared without regard to case, here as in OpenNdx, so two that differ
        // only in case cannot both exist.
        if (existing.IsUsed() && platform::EqualsIgnoringCase(existing.name, tag)) return -1;
    }
    const auto slot = std::ranges::find_if(tags, [](const TagDescriptor& t) { return !t.IsUsed(); });
    if (slot == tags.end()) return -1;
    const auto length = static_cast<std::uint16_t>(keyLength);
    *slot = {.name = std::string(tag),
             .unique = static_cast<std::uint16_t>(unique ? 1 : 0),
             .keyLength = length,
             .perPage = EntriesPerPage(length)};
    const auto number = static_cast<int>(slot - tags.begin());
    cursors_[static_cast<std::size_t>(number)] = {};
    return number;
}

int TBtree::OpenNdx(std::string_view tag) {
    Scope scope(*this, LockKind::Shared);
    if (!scope) return -1;
    const auto& tags = store_->Header().tags;
    for (std::size_t t = 0; t < tags.size(); ++t) {
        if (tags[t].IsUsed() && platform::EqualsIgnoringCase(tags[t].name, tag)) return static_cast<int>(t);
    }
    return -1;
}

bool TBtree::DeleteNdx(std::string_view tag) {
    if (mode_ == OpenMode::Read) return false;
    Scope scope(*this, LockKind::Exclusive);
    // OpenNdx enters a second Scope inside this one; several calls here nest scopes in this way
    // and depend on the store allowing it.
    const int number = scope ? OpenNdx(tag) : -1;
    if (number < 0) return false;
    BtreeOperations operations(*this, number);
    // The pages go back to the store before the descriptor is cleared, because its root is the
    // only way to reach them.
    if (operations.Tag().root != 0 && !operations.FreeTree(operations.Tag().root, 0)) return false;
    operations.Tag() = {};
    cursors_[static_cast<std::size_t>(number)] = {};
    return store_->WriteHeader();
}

namespace {

Key FullKey(KeyView key, int length) {
    // Keys in a tree have one fixed length: a shorter key is filled up with zeros, a longer one is
    // cut.
    Key full(static_cast<std::size_t>(length), std::byte{0});
    std::copy_n(key.begin(), std::min(key.size(), full.size()), full.begin());
    return full;
}

}  // namespace

bool TBtree::Insert(int tag, KeyView key, std::int32_t value) {
    if (mode_ == OpenMode::Read) return false;
    Scope scope(*this, LockKind::Exclusive);
    if (!scope || !InsertKeepingCursor(tag, key, value)) return false;
    // The outer scope holds the lock over both steps, so the entry just added is still there when
    // the cursor is placed on it.
    PlaceCursorOn(tag, key, value);
    return !store_->isBad();
}

bool TBtree::InsertKeepingCursor(int tag, KeyView key, std::int32_t value) {
    if (mode_ == OpenMode::Read) return false;
    Scope scope(*this, LockKind::Exclusive);
    if (!scope || !IsTag(tag)) return false;
    BtreeOperations operations(*this, tag);
    return operations.Insert(FullKey(key, KeyLength(tag)), static_cast<std::uint32_t>(value));
}

void TBtree::PlaceCursorOn(int tag, KeyView key, std::int32_t value) {
    Scope scope(*this, LockKind::Shared);
    if (!scope || !IsTag(tag)) return;
    BtreeOperations operations(*this, tag);
    auto found = operations.Search(FullKey(key, KeyLength(tag)), true);
    if (found && operations.PlaceCursor(*found)) {
        // With equal keys the search may land on another entry, so the cursor steps on until the
        // value fits or the tree ends.
        while (cursors_[static_cast<std::size_t>(tag)].value != value && operations.Step(true)) {
        }
    }
}

bool TBtree::Delete(int tag, KeyView key, std::int32_t value) {
    if (mode_ == OpenMode::Read) return false;
    Scope scope(*this, LockKind::Exclusive);
    if (!scope || !IsTag(tag)) return false;
    Key full(static_cast<std::size_t>(KeyLength(tag)), std::byte{0});
    std::copy_n(key.begin(), std::min(key.size(), full.size()), full.begin());
    BtreeOperations operations(*this, tag);
    return operations.Delete(full, static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> TBtree::Locate(int tag, KeyView key, bool exact) {
    Scope scope(*this, LockKind::Shared);
    if (!scope || !IsTag(tag)) return std::nullopt;
    Cursor& cursor = cursors_[static_cast<std::size_t>(tag)];
    cursor = {};
    BtreeOperations operations(*this, tag);
    if (operations.Tag().root == 0) return std::nullopt;
    auto found = operations.Search(key, exact);
    // The cursor is placed even when the key is missing. It then stands on the key that follows,
    // or past the end, while the caller gets no value.
    if (!found || !operations.PlaceCursor(*found) || !found->found) return std::nullopt;
    operations.BackToFirstMatch(key, exact);
    return cursor.value;
}

std::optional<std::int32_t> TBtree::First(int tag) {
    Scope scope(*this, LockKind::Shared);
    if (!scope || !IsTag(tag)) return std::nullopt;
    Cursor& cursor = cursors_[static_cast<std::size_t>(tag)];
    cursor = {};
    BtreeOperations operations(*this, tag);
    if (operations.Tag().firstLeaf == 0) return std::nullopt;
    // The first key of a tree is entry 1 of the first leaf, since no separator lies in front of
    // that leaf.
    if (!operations.SetCursor({.page = operations.Tag().firstLeaf, .index = 1})) return std::nullopt;
    return cursor.value;
}

std::optional<std::int32_t> TBtree::Last(int tag) {
    Scope scope(*this, LockKind::Shared);
    if (!scope || !IsTag(tag)) return std::nullopt;
    Cursor& cursor = cursors_[static_cast<std::size_t>(tag)];
    cursor = {};
    BtreeOperations operations(*this, tag);
    if (operations.Tag().lastLeaf == 0) return std::nullopt;
    auto leaf = operations.Load(operations.Tag().lastLeaf);
    if (!leaf || leaf->count == 0 || !operations.SetCursor({.page = leaf->number, .index = leaf->count}))
        return std::nullopt;
    return cursor.value;
}

std::optional<std::int32_t> TBtree::Next(int tag) {
    if (!IsTag(tag)) return std::nullopt;
    // An index below zero means no place yet, so Next begins at the first key, as Prev begins at
    // the last.
    if (cursors_[static_cast<std::size_t>(tag)].index < 0) return First(tag);
    Scope scope(*this, LockKind::Shared);
    if (!scope) return std::nullopt;
    BtreeOperations operations(*this, tag);
    Cursor& cursor = cursors_[static_cast<std::size_t>(tag)];
    const Key before = cursor.key;
    const std::int32_t value = cursor.value;
    if (!operations.Revalidate()) return std::nullopt;
    // A cursor whose key went away now stands on the key after it.
    const bool moved = !before.empty() && (cursor.key != before || cursor.value != value);
    if (cursor.index < 0) return std::nullopt;
    // If the cursor stood on B of A, B, C and B has been deleted through another object,
    // Revalidate puts it on C. That is already the next key, and a further step would skip it.
    if (moved && !cursor.key.empty()) return cursor.value;
    if (!operations.Step(true)) return std::nullopt;
    return cursor.value;
}

std::optional<std::int32_t> TBtree::Prev(int tag) {
    if (!IsTag(tag)) return std::nullopt;
    if (cursors_[static_cast<std::size_t>(tag)].index < 0) return Last(tag);
    Scope scope(*this, LockKind::Shared);
    if (!scope) return std::nullopt;
    BtreeOperations operations(*this, tag);
    // No such test is needed going back: when B has gone, the cursor stands on C after Revalidate,
    // and one step back gives A, the right answer.
    if (!operations.Revalidate() || cursors_[static_cast<std::size_t>(tag)].index < 0 || !operations.Step(false))
        return std::nullopt;
    return cursors_[static_cast<std::size_t>(tag)].value;
}

Key TBtree::CurrentKey(int tag) const {
    if (tag < 0 || tag >= kMaxTags) return {};
    return cursors_[static_cast<std::size_t>(tag)].key;
}

std::int32_t TBtree::CurrentVal(int tag) const {
    if (tag < 0 || tag >= kMaxTags) return 0;
    return cursors_[static_cast<std::size_t>(tag)].value;
}

}  // namespace tickvane::marketdb
