/*
 * Checks the trees of an index file from its raw bytes and collects their keys, so that a test can
 * judge the file without the code that wrote it. Run reads the header on page 0, then walks each
 * tag's tree from its root; Walk gathers the keys and notes the leaves from left to right, and
 * CheckChain compares that order with the links stored in the leaves. The key length and page
 * capacity of the current tag are members that must be set before a page is read.
 */
#include "support/market/index_file_checker.h"

#include <fmt/format.h>

#include "marketdb/tables/key.h"
#include "platform/bytes.h"
#include "support/test_home.h"

namespace tickvane::marketdb::test {
namespace {

using platform::Load;

constexpr std::size_t kPage = 512;

struct RawPage {
    std::uint16_t kind;
    std::uint32_t parent, prev, next, lead;
    int count;
    std::vector<StoredEntry> entries;
};

class Checker {
public:
    // Keeps only a reference, so the string must outlive the checker, as the local one in
    // CheckIndexFile does.
    explicit Checker(const std::string& bytes) : bytes_(bytes) {}

    IndexFileReport Run() {
        if (bytes_.size() < kPage || bytes_.size() % kPage != 0) return Fail("size is not whole pages");
        if (U16(0) != 329) return Fail("bad magic");
        report_.pages = U32(6);
        if (report_.pages * kPage != bytes_.size())
            Fail(fmt::format("{} pages, file holds {}", report_.pages, bytes_.size() / kPage));
        // The step limit ends the count when the free chain runs in a circle instead of reaching
        // 0.
        for (std::uint32_t free = U32(2), steps = 0; free != 0 && steps <= report_.pages; ++steps) {
            ++report_.freePages;
            free = U32(free * kPage + 2);
        }
        for (int t = 0; t < 5; ++t) {
            const std::size_t at = 10 + static_cast<std::size_t>(t) * 50;
            // Added before the tag is looked at, so that an unused tag still has its empty list
            // and the position in `tags` stays the tag number.
            report_.tags.emplace_back();
            if (bytes_[at] == '\0') continue;
            keyLength_ = U16(at + 38);
            perPage_ = U16(at + 40);
            // A page has 512 - 20 = 492 bytes for entries, each a key and a 4-byte value. A key
            // length of 8 gives 492 / 12 = 41 entries.
            if (perPage_ != static_cast<int>(492 / (keyLength_ + 4))) Fail("entries per page");
            const std::uint32_t root = U32(at + 34);
            if (root == 0) {
                if (U32(at + 42) != 0 || U32(at + 46) != 0) Fail("empty tag with leaves");
                continue;
            }
            // The list is shared by all tags, so the leaves of the previous tree must go first.
            leaves_.clear();
            Walk(root, 0, 0, true, report_.tags.back());
            if (leaves_.empty() || leaves_.front() != U32(at + 42) || leaves_.back() != U32(at + 46))
                Fail(fmt::format("tag {}: first or last leaf", t));
            CheckChain(t);
        }
        return report_;
    }

private:
    IndexFileReport Fail(std::string fault) {
        // Only the first fault is kept, since later ones may just follow from it. Most callers
        // carry on after a fault.
        if (report_.fault.empty()) report_.fault = std::move(fault);
        return report_;
    }
    std::uint16_t U16(std::size_t at) const { return Load<std::uint16_t>(platform::AsBytes(bytes_), at); }
    std::uint32_t U32(std::size_t at) const { return Load<std::uint32_t>(platform::AsBytes(bytes_), at); }

    RawPage Read(std::uint32_t number) {
        RawPage page{};
        const std::size_t at = number * kPage;
        page.kind = U16(at);
        page.parent = U32(at + 2);
        page.prev = U32(at + 6);
        page.next = U32(at + 10);
        page.count = U16(at + 14);
        page.lead = U32(at + 16);
        for (int i = 0; i < page.count; ++i) {
            const std::size_t entry = at + 20 + static_cast<std::size_t>(i) * (keyLength_ + 4);
            const auto key = platform::AsBytes(bytes_).subspan(entry, keyLength_);
            page.entries.push_back({{key.begin(), key.end()}, U32(entry + keyLength_)});
        }
        // The bytes behind the last entry must be zero. With 8-byte keys and 40 entries that is 20
        // + 40 * 12 = 500, so bytes 500 to 511 of the page.
        for (std::size_t i = at + 20 + static_cast<std::size_t>(page.count) * (keyLength_ + 4); i < at + kPage; ++i) {
            if (bytes_[i] != '\0') Fail(fmt::format("page {}: tail not zero", number));
        }
        return page;
    }

    // Lists the subtree's keys in order; `leadValue` is the value of the separator in front of it.
    void Walk(std::uint32_t number, std::uint32_t parent, int depth, bool leftmost, std::vector<StoredEntry>& out) {
        // Page 0 is the header and can never be a child. The depth limit ends the descent when
        // links form a circle.
        if (depth > 32 || number == 0 || number >= report_.pages) {
            Fail("link out of range");
            return;
        }
        const RawPage page = Read(number);
        if (page.parent != parent) Fail(fmt::format("page {}: parent {} not {}", number, page.parent, parent));
        if (page.count > perPage_) Fail(fmt::format("page {}: overfull", number));
        // Pages other than the root must be at least half full, rounded down: with a capacity of
        // 41, 20 entries pass and 19 do not. Parent 0 marks the root, which only must not be
        // empty.
        if (parent != 0 && page.count < perPage_ / 2) Fail(fmt::format("page {}: {} entries", number, page.count));
        if (parent == 0 && page.count == 0) Fail("empty root");
        if (page.kind == 0) {
            leaves_.push_back(number);
            if (leftmost && page.lead != 0 && out.empty()) Fail("first leaf has a lead value");
            for (const StoredEntry& entry : page.entries) out.push_back(entry);
            return;
        }
        // In an inner page `lead` is the child left of the first key, and each entry's value is
        // the child right of its key. A lead of 3 and an entry K with value 7 list page 3, then K,
        // then page 7.
        Walk(page.lead, number, depth + 1, leftmost, out);
        for (const StoredEntry& separator : page.entries) {
            const std::size_t before = leaves_.size();
            std::vector<StoredEntry> right;
            Walk(separator.value, number, depth + 1, false, right);
            // A failed walk may have added no leaf, and then leaves_[before] does not exist.
            if (leaves_.size() <= before) return;
            // The separator's own value is the lead value of the leftmost leaf to its right.
            const RawPage leaf = Read(leaves_[before]);
            out.push_back({separator.key, leaf.lead});
            out.insert(out.end(), right.begin(), right.end());
        }
    }

    void CheckChain(int tag) {
        for (std::size_t i = 0; i < leaves_.size(); ++i) {
            const RawPage leaf = Read(leaves_[i]);
            // The outer ends of the chain must hold 0, which is no valid leaf number.
            if (leaf.prev != (i == 0 ? 0 : leaves_[i - 1]) ||
                leaf.next != (i + 1 == leaves_.size() ? 0 : leaves_[i + 1]))
                Fail(fmt::format("tag {}: leaf chain broken at {}", tag, leaves_[i]));
        }
        const auto& keys = report_.tags[static_cast<std::size_t>(tag)];
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (CompareKeys(keys[i - 1].key, keys[i].key) == 1) Fail(fmt::format("tag {}: keys out of order", tag));
        }
    }

    const std::string& bytes_;
    IndexFileReport report_;
    std::size_t keyLength_ = 0;
    int perPage_ = 0;
    std::vector<std::uint32_t> leaves_;
};

}  // namespace

IndexFileReport CheckIndexFile(const platform::Path& path) {
    const std::string bytes = tickvane::test::ReadFile(path);
    return Checker(bytes).Run();
}

}  // namespace tickvane::marketdb::test
