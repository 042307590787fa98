/*
 * Tests a paged index that maps typed keys to 32-bit values, from the bytes of one key up to whole
 * files. KeyBuilder joins typed segments into a key, CompareKeys orders keys, and TBtree stores
 * them under tags in 512-byte pages with a cursor that Locate, First, Last, Next and Prev move.
 * The tree is examined through its own calls, through raw offsets in the file, and through
 * CheckIndexFile, which reports on the file. Further tests cover locks, a second object on the
 * same file, random runs against a multimap, and damaged files.
 */
#include "marketdb/tables/btree.h"

#include <map>
#include <random>

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "support/hex_text.h"
#include "support/market/index_file_checker.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using platform::OpenMode;
using tickvane::test::Hex;
using tickvane::test::ReadFile;

// For numbers and strings, the first byte of a segment gives the type in its high digit and the
// size in its low one: 42 is a two-byte integer, 64 a four-byte one, 23 a string of three. The
// digit ends at 15, so 17 letters give 2F and the closing zero has to mark the end. Descending
// order turns 42 into 52. A flag keeps its value in the low digit and has no bytes behind it.
TEST(Keys, SegmentsAreLaidOutByType) {
    struct Case {
        KeyBuilder key;
        std::string bytes;
    };
    const Case cases[] = {
        {KeyBuilder().Char(0).String("IBM").Int16(3), "A1 00 23 49 42 4D 00 42 03 00 "},
        {KeyBuilder().Int32(-2), "64 FE FF FF FF "},
        {KeyBuilder().String("ABCDEFGHIJKLMNOPQ"), "2F 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 00 "},
        {KeyBuilder().Int16(7, SortOrder::Descending), "52 07 00 "},
        {KeyBuilder().Flag(true).Flag(false), "C1 C0 "},
        {KeyBuilder().RecordSlot(0x12, 4, 258), "F2 04 02 01 00 00 "},
        {KeyBuilder().Double(1.0), "88 00 00 00 00 00 00 F0 3F "},
    };
    for (const Case& c : cases) {
        const Key key = c.key.Build(c.key.Length() - 1);
        EXPECT_EQ(Hex(key), c.bytes);
    }
}

// The result is -1 when the search key comes first, 0 when equal, 1 when it comes later, and 2
// when it ends while the stored key goes on after equal segments. Only whole segments count for 2:
// IB against IBM is -1. Descending order swaps the sign, so 5 comes before 3. Integers compare as
// signed numbers; their raw bytes would put -5 after 3.
TEST(Keys, CompareByTypeDirectionAndLeadingPart) {
    struct Case {
        KeyBuilder search;
        KeyBuilder stored;
        int expected;
    };
    const Case cases[] = {
        {KeyBuilder().Char(0).String("GRP"), KeyBuilder().Char(0).String("GRP").Int16(4).String("IBM"), 2},
        {KeyBuilder().String("ibm"), KeyBuilder().String("IBM"), 0},
        {KeyBuilder().String("IB"), KeyBuilder().String("IBM").Int16(1), -1},
        {KeyBuilder().String("IBM").Int16(1), KeyBuilder().String("IB"), 1},
        {KeyBuilder().Int16(5, SortOrder::Descending), KeyBuilder().Int16(3, SortOrder::Descending), -1},
        {KeyBuilder().Int16(-5), KeyBuilder().Int16(3), -1},
        {KeyBuilder().Int32(70000), KeyBuilder().Int32(-70000), 1},
        {KeyBuilder().Double(0.5), KeyBuilder().Double(0.25), 1},
        {KeyBuilder().RecordSlot(0x02, 4, 9), KeyBuilder().RecordSlot(0x12, 4, 1), -1},
        {KeyBuilder().RecordSlot(0x12, 0, 0), KeyBuilder().RecordSlot(0x12, 4, 7), 2},
        {KeyBuilder().RecordSlot(0x12, 4, 7), KeyBuilder().RecordSlot(0x12, 4, 6), 1},
        {KeyBuilder().RecordSlot(0x11, 4, 7), KeyBuilder().RecordSlot(0x12, 4, 1), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareKeys(c.search.Build(40), c.stored.Build(40)), c.expected)
            << Hex(c.search.Build(20)) << " against " << Hex(c.stored.Build(20));
    }
}

TEST(Keys, DamagedKeysCompareWithoutReadingPastThem) {
    // The string has no closing zero and its size digit promises at least 15 letters; the number
    // has lost its four value bytes. Missing bytes count as zero, so the two equal AB and 0.
    // Relying on the size digit would read beyond the vector.
    const std::vector<std::byte> truncated{std::byte{0x2F}, std::byte{'A'}, std::byte{'B'}};
    const std::vector<std::byte> number{std::byte{0x64}};
    EXPECT_EQ(CompareKeys(truncated, KeyBuilder().String("AB").Build(10)), 0);
    EXPECT_EQ(CompareKeys(number, KeyBuilder().Int32(0).Build(10)), 0);
}

class Index : public testing::Test {
protected:
    tickvane::test::TestHome home_;
    // Built from home_, which must therefore stay declared above it: members are initialised in
    // order of declaration.
    platform::Path path_ = home_.Outside() / "keys.ndx";

    // Such a key is one type byte and four value bytes, which is why tests further down load the
    // number at offset 1.
    static Key NumberKey(int tag, TBtree& tree, int n) { return tree.MakeKey(tag, KeyBuilder().Int32(n)); }
};

TEST_F(Index, NewFileIsOneHeaderPage) {
    { TBtree tree(path_.string(), OpenMode::Create); }
    const std::string bytes = ReadFile(path_);
    ASSERT_EQ(bytes.size(), 512U);
    // The four bytes at offset 6 are the next page number, 1 here because the header itself is
    // page 0. The tags are described from byte 10 on, and with no tag made everything from there
    // must be zero.
    EXPECT_EQ(Hex(bytes.substr(0, 12)), "49 01 00 00 00 00 01 00 00 00 00 00 ");
    EXPECT_EQ(bytes.find_first_not_of('\0', 10), std::string::npos);
}

// Key length 20 gives 20 entries a page; the 21st key splits the only leaf 10 / 1 / 10 under a new root.
TEST_F(Index, TwentyFirstKeySplitsTheLeafUnderANewRoot) {
    {
        TBtree tree(path_.string(), OpenMode::Create);
        // A page has 512 bytes with a head of 20, and an entry is the 20 key bytes plus a
        // four-byte value: 492 / 24 leaves room for 20 entries.
        const int tag = tree.CreateNdx("numbers", true, 20);
        ASSERT_EQ(tag, 0);
        // Adding 100 keeps the values apart from keys and page numbers in the byte checks below.
        for (int n = 1; n <= 21; ++n) ASSERT_TRUE(tree.Insert(tag, NumberKey(tag, tree, n), 100 + n));
    }
    const std::string bytes = ReadFile(path_);
    ASSERT_EQ(bytes.size(), 4 * 512U);
    const auto u16 = [&](std::size_t at) { return platform::Load<std::uint16_t>(platform::AsBytes(bytes), at); };
    const auto u32 = [&](std::size_t at) { return platform::Load<std::uint32_t>(platform::AsBytes(bytes), at); };
    // Header: next page 4; tag 0 "numbers", unique, root 3, key length 20, 20 a page, leaves 1 and 2.
    EXPECT_EQ(u32(6), 4U);
    // The name field takes 32 bytes of the tag's description, so its numbers start at 10 + 32.
    EXPECT_EQ(bytes.substr(10, 8), std::string("numbers\0", 8));
    EXPECT_EQ(u16(10 + 32), 1);
    EXPECT_EQ(u32(10 + 34), 3U);
    EXPECT_EQ(u16(10 + 38), 20);
    EXPECT_EQ(u16(10 + 40), 20);
    EXPECT_EQ(u32(10 + 42), 1U);
    EXPECT_EQ(u32(10 + 46), 2U);
    // Leaf 1: keys 1..10, parent 3, next 2.
    EXPECT_EQ(u16(512), 0);
    // Page n starts at n * 512. Its head holds the kind at 0, the parent at 2, the previous page
    // at 6, the next at 10, the entry count at 14 and the lead value at 16; entries begin at 20.
    EXPECT_EQ(u32(512 + 2), 3U);
    EXPECT_EQ(u32(512 + 10), 2U);
    EXPECT_EQ(u16(512 + 14), 10);
    EXPECT_EQ(Hex(bytes.substr(512 + 20, 6)), "64 01 00 00 00 00 ");
    // The tenth entry starts 9 * 24 = 216 bytes after the first, and its value follows the 20 key
    // bytes.
    EXPECT_EQ(u32(512 + 20 + 9 * 24 + 20), 110U);
    // Leaf 2: keys 12..21, lead value 111 (that of key 11), previous 1.
    EXPECT_EQ(u32(1024 + 6), 1U);
    EXPECT_EQ(u16(1024 + 14), 10);
    // The split moved key 11 up into the root, so no leaf entry carries it. Its value stays at
    // leaf level as the lead of page 2, and a walk that ignored leads would lose it.
    EXPECT_EQ(u32(1024 + 16), 111U);
    EXPECT_EQ(Hex(bytes.substr(1024 + 20, 6)), "64 0C 00 00 00 00 ");
    // Root 3: a branch with lead 1 and the one entry (11, page 2).
    EXPECT_EQ(u16(1536), 1);
    EXPECT_EQ(u16(1536 + 14), 1);
    EXPECT_EQ(u32(1536 + 16), 1U);
    EXPECT_EQ(Hex(bytes.substr(1536 + 20, 6)), "64 0B 00 00 00 00 ");
    EXPECT_EQ(u32(1536 + 20 + 20), 2U);

    TBtree tree(path_.string(), OpenMode::Read);
    // A new object reads everything from the file, and the tag name is found whatever its case.
    // Locate meets key 11 in the root and takes its value from the lead of page 2. The last Prev
    // then has to cross from that lead to the final entry of page 1.
    const int tag = tree.OpenNdx("NUMBERS");
    EXPECT_EQ(tree.Locate(tag, NumberKey(tag, tree, 11), true), 111);
    EXPECT_EQ(tree.Next(tag), 112);
    EXPECT_EQ(tree.Prev(tag), 111);
    EXPECT_EQ(tree.Prev(tag), 110);
}

TEST_F(Index, UniqueTagRefusesAnEqualKeyAndCaseDoesNotCount) {
    TBtree tree(path_.string(), OpenMode::Create);
    const int tag = tree.CreateNdx("symbols", true, 12);
    ASSERT_TRUE(tree.Insert(tag, tree.MakeKey(tag, KeyBuilder().String("ibm")), 1));
    EXPECT_FALSE(tree.Insert(tag, tree.MakeKey(tag, KeyBuilder().String("IBM")), 2));
    EXPECT_EQ(tree.Locate(tag, tree.MakeKey(tag, KeyBuilder().String("Ibm")), true), 1);
    // The refused insert must leave nothing behind: after the one stored key the walk ends.
    EXPECT_EQ(tree.Next(tag), std::nullopt);
}

TEST_F(Index, LeadingPartFindsTheFirstKeyThatBeginsWithIt) {
    TBtree tree(path_.string(), OpenMode::Create);
    const int tag = tree.CreateNdx("links", true, 26);
    // Even orders go under B, so all A keys sort first and the B keys begin with order 2. An entry
    // takes 26 + 4 bytes and a page holds 16, so 60 keys fill several leaves and the search has to
    // pass through a branch.
    for (int order = 1; order <= 60; ++order) {
        const char* parent = order % 2 == 0 ? "B" : "A";
        ASSERT_TRUE(
            tree.Insert(tag, tree.MakeKey(tag, KeyBuilder().Char(0).String(parent).Int16(order).String("X")), order));
    }
    EXPECT_EQ(tree.Locate(tag, tree.MakeKey(tag, KeyBuilder().Char(0).String("B")), false), 2);
    // C sorts behind all keys, which leaves the cursor without a position. AA sorts between the A
    // and the B keys: Locate returns nothing there too, yet the cursor rests on the first B key.
    // An empty result therefore does not mean an empty cursor.
    EXPECT_EQ(tree.Locate(tag, tree.MakeKey(tag, KeyBuilder().Char(0).String("C")), false), std::nullopt);
    EXPECT_TRUE(tree.CurrentKey(tag).empty());
    EXPECT_EQ(tree.Locate(tag, tree.MakeKey(tag, KeyBuilder().Char(0).String("AA")), false), std::nullopt);
    EXPECT_EQ(tree.CurrentVal(tag), 2) << "stands on the first greater key";
}

TEST_F(Index, EmptiedTagFreesItsPagesAndReusesThem) {
    TBtree tree(path_.string(), OpenMode::Create);
    const int tag = tree.CreateNdx("numbers", false, 20);
    for (int n = 0; n < 200; ++n) ASSERT_TRUE(tree.Insert(tag, NumberKey(tag, tree, n), n));
    // The value is passed as well because this tag accepts equal keys, and the key alone would not
    // name one entry.
    for (int n = 0; n < 200; ++n) ASSERT_TRUE(tree.Delete(tag, NumberKey(tag, tree, n), n));
    const auto emptied = test::CheckIndexFile(path_);
    EXPECT_EQ(emptied.fault, "");
    // The one page not free is the header. The insert below takes a single leaf from the free
    // pages, so the header and that leaf make the 2 in the later check.
    EXPECT_EQ(emptied.freePages + 1, emptied.pages);
    EXPECT_EQ(tree.First(tag), std::nullopt);
    ASSERT_TRUE(tree.Insert(tag, NumberKey(tag, tree, 5), 5));
    const auto reused = test::CheckIndexFile(path_);
    EXPECT_EQ(reused.pages, emptied.pages) << "the file did not grow";
    EXPECT_EQ(reused.freePages + 2, reused.pages);
}

TEST_F(Index, ReadOnlyFileRefusesChanges) {
    {
        TBtree tree(path_.string(), OpenMode::Create);
        ASSERT_EQ(tree.CreateNdx("numbers", true, 8), 0);
    }
    TBtree tree(path_.string(), OpenMode::Read);
    // Tag 0 is the one created above. A refused change shows in the return value: false, or -1
    // where a tag number is expected.
    EXPECT_FALSE(tree.Insert(0, NumberKey(0, tree, 1), 1));
    EXPECT_EQ(tree.CreateNdx("more", true, 8), -1);
    EXPECT_FALSE(tree.DeleteNdx("numbers"));
}

TEST_F(Index, LockGapsFailTheOperationOnly) {
    TBtree tree(path_.string(), OpenMode::Create);
    ASSERT_EQ(tree.CreateNdx("numbers", true, 8), 0);
    {
        // The scope holds a shared lock across the Insert, which must refuse and not try to turn
        // it into an exclusive one.
        TBtree::Scope reading(tree, platform::LockKind::Shared);
        ASSERT_TRUE(reading);
        EXPECT_FALSE(tree.Insert(0, NumberKey(0, tree, 1), 1)) << "no change under a shared lock";
    }
    EXPECT_FALSE(tree.Locate(0, NumberKey(0, tree, 1), true));
    {
        // Another File holds the index for longer than an operation waits.
        platform::File other = platform::QOR_Open(path_, OpenMode::ReadWrite);
        // Declared after the file it locks, so it is destroyed first at the end of the block.
        platform::FileLock held(other, platform::LockKind::Exclusive);
        ASSERT_TRUE(held);
        EXPECT_FALSE(tree.Insert(0, NumberKey(0, tree, 2), 2));
    }
    // A lock that could not be had is a passing state, unlike damage, so the object must stay
    // usable.
    EXPECT_FALSE(tree.isBad());
    EXPECT_TRUE(tree.Insert(0, NumberKey(0, tree, 2), 2)) << "the next operation gets the lock";
    EXPECT_NE(home_.Log().find("stayed locked by another program"), std::string::npos);
}

// The engine against a multimap, over long random runs that reopen the file from time to time.
TEST_F(Index, AgreesWithAMultimapOverRandomRuns) {
    // The fixed seed repeats the same sequence, so a reported step can be reached again. Both
    // rounds draw from this one generator, so the second depends on how many numbers the first
    // used.
    std::mt19937 random(20261228);
    for (const bool unique : {true, false}) {
        std::multimap<int, std::int32_t> model;
        std::unique_ptr<TBtree> tree = std::make_unique<TBtree>(path_.string(), OpenMode::Create);
        const int tag = tree->CreateNdx("numbers", unique, 12);  // 30 entries a page
        ASSERT_EQ(tag, 0);
        for (int step = 0; step < 6000; ++step) {
            const int key = static_cast<int>(random() % 500);
            const int action = static_cast<int>(random() % 10);
            const Key built = NumberKey(tag, *tree, key);
            // Of ten draws five insert, three delete and two look up, so the tree grows on the
            // whole. With only 500 different keys the unique tag often meets a key it has, and the
            // other tag collects equal keys.
            if (action < 5) {
                const auto value = static_cast<std::int32_t>(random() % 1000000);
                const bool inserted = tree->Insert(tag, built, value);
                ASSERT_EQ(inserted, !unique || !model.contains(key)) << "step " << step;
                if (inserted) model.emplace(key, value);
            } else if (action < 8) {
                const auto range = model.equal_range(key);
                if (range.first != range.second) {
                    // A random one of the equal keys is chosen, so Delete has to find the entry by
                    // its value and cannot just take the first.
                    auto victim = std::next(range.first, static_cast<long>(random() % model.count(key)));
                    ASSERT_TRUE(tree->Delete(tag, built, victim->second));
                    model.erase(victim);
                } else {
                    // Deleting a key that is not stored counts as success.
                    ASSERT_TRUE(tree->Delete(tag, built, 1));
                }
            } else {
                const auto found = tree->Locate(tag, built, true);
                ASSERT_EQ(found.has_value(), model.contains(key)) << "step " << step;
                if (found) {
                    const auto range = model.equal_range(key);
                    ASSERT_TRUE(
                        std::any_of(range.first, range.second, [&](const auto& e) { return e.second == *found; }));
                }
            }
            // This happens at step 0, 997 and so on up to 5982, seven times a round. The tree is
            // destroyed before the check and reopened afterwards, and the old tag number is used
            // on without another OpenNdx, so numbers have to hold across opens.
            if (step % 997 == 0) {
                tree.reset();
                const auto report = test::CheckIndexFile(path_);
                ASSERT_EQ(report.fault, "") << "step " << step;
                std::multimap<int, std::int32_t> stored;
                for (const auto& entry : report.tags[0])
                    stored.emplace(platform::Load<std::int32_t>(entry.key, 1), static_cast<std::int32_t>(entry.value));
                // Only the number of entries is compared here; their contents follow after the
                // loop.
                ASSERT_EQ(stored.size(), model.size());
                tree = std::make_unique<TBtree>(path_.string(), OpenMode::ReadWrite);
            }
        }
        // Walks both ways see every key in order.
        std::vector<std::pair<int, std::int32_t>> forward;
        for (auto value = tree->First(tag); value; value = tree->Next(tag))
            forward.emplace_back(platform::Load<std::int32_t>(tree->CurrentKey(tag), 1), *value);
        std::vector<std::pair<int, std::int32_t>> backward;
        for (auto value = tree->Last(tag); value; value = tree->Prev(tag))
            backward.emplace_back(platform::Load<std::int32_t>(tree->CurrentKey(tag), 1), *value);
        std::ranges::reverse(backward);
        EXPECT_EQ(forward, backward);
        std::vector<std::pair<int, std::int32_t>> expected(model.begin(), model.end());
        // The order of values under one key is left open, so both lists are sorted before they are
        // compared. The order of keys is then checked on the unsorted walk, by key alone.
        auto sorted = forward;
        std::ranges::sort(sorted);
        std::ranges::sort(expected);
        EXPECT_EQ(sorted, expected);
        EXPECT_TRUE(std::ranges::is_sorted(forward, {}, &std::pair<int, std::int32_t>::first));
    }
}

TEST_F(Index, WalkGoesOnAfterAnotherObjectChangedTheTree) {
    TBtree writer(path_.string(), OpenMode::Create);
    const int tag = writer.CreateNdx("numbers", true, 12);
    for (int n = 0; n < 100; n += 2) ASSERT_TRUE(writer.Insert(tag, NumberKey(tag, writer, n), n));
    TBtree reader(path_.string(), OpenMode::Read);
    // The reader stands on 40 while the writer adds the odd keys, which splits pages, and then
    // deletes 40 itself. A remembered page and slot would be worthless now, so the reader has to
    // go on by key, and the first key after 40 is 41.
    ASSERT_EQ(reader.Locate(tag, NumberKey(tag, reader, 40), true), 40);
    for (int n = 1; n < 100; n += 2) ASSERT_TRUE(writer.Insert(tag, NumberKey(tag, writer, n), n));
    ASSERT_TRUE(writer.Delete(tag, NumberKey(tag, writer, 40), 40));
    EXPECT_EQ(reader.Next(tag), 41);
    EXPECT_EQ(reader.Next(tag), 42);
    EXPECT_EQ(reader.Prev(tag), 41);
}

// Damage of any kind gives errors, never a crash or an endless walk.
TEST_F(Index, DamagedFilesFailCleanly) {
    {
        TBtree tree(path_.string(), OpenMode::Create);
        const int tag = tree.CreateNdx("numbers", false, 12);
        for (int n = 0; n < 400; ++n) ASSERT_TRUE(tree.Insert(tag, NumberKey(tag, tree, n % 150), n));
    }
    const std::string good = ReadFile(path_);
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bad = good;
        if (round % 10 == 0) {
            // Every tenth file is cut to a random length, possibly 0. The others get one to eight
            // random bytes at random places.
            bad.resize(random() % good.size());
        } else {
            for (int flips = 1 + static_cast<int>(random() % 8); flips > 0; --flips)
                bad[random() % bad.size()] = static_cast<char>(random());
        }
        tickvane::test::WriteFile(path_, bad);
        TBtree tree(path_.string(), OpenMode::ReadWrite);
        // A damaged header can make this negative. The calls below use it all the same, so they
        // must cope with a tag that does not exist.
        const int tag = tree.OpenNdx("numbers");
        // The intact file has 400 entries, so 10000 steps mean a walk in circles. The count runs
        // on into the backward walk, hence the limit of 20000 there.
        int steps = 0;
        for (auto value = tree.First(tag); value && steps < 10000; value = tree.Next(tag)) ++steps;
        ASSERT_LT(steps, 10000) << "round " << round;
        for (auto value = tree.Last(tag); value && steps < 20000; value = tree.Prev(tag)) ++steps;
        ASSERT_LT(steps, 20000) << "round " << round;
        // The results are dropped because either outcome is acceptable on a damaged tree; the
        // point is that changes and searches come back at all.
        for (int n = 0; n < 20; ++n) {
            (void)tree.Insert(tag, NumberKey(tag, tree, n * 7), n);
            (void)tree.Delete(tag, NumberKey(tag, tree, n * 3), n);
            (void)tree.Locate(tag, NumberKey(tag, tree, n * 5), n % 2 == 0);
        }
        if (tree.isBad() || tag < 0) ++refused;
    }
    // The 30 cut files alone cannot pass this limit, so files with changed bytes must be refused
    // too. Not all have to be, since a change may hit bytes that no one reads.
    EXPECT_GT(refused, 30);
    EXPECT_NE(home_.Log().find("keys.ndx is unusable"), std::string::npos);
}

TEST_F(Index, StructuralDamageIsReported) {
    {
        TBtree tree(path_.string(), OpenMode::Create);
        const int tag = tree.CreateNdx("numbers", true, 20);
        for (int n = 1; n <= 21; ++n) ASSERT_TRUE(tree.Insert(tag, NumberKey(tag, tree, n), n));
    }
    const std::string good = ReadFile(path_);
    struct Damage {
        std::size_t offset;
        std::string bytes;
    };
    // The offsets rely on the layout of 21 keys: header, leaves 1 and 2, root 3. Each case
    // replaces a single byte and keeps the file size, so the damage has to be noticed from the
    // contents.
    const Damage damages[] = {
        {0, "\x48"},          // magic
        {6, "\x09"},          // more pages than the file holds
        {10 + 34, "\x07"},    // root outside the file
        {10 + 40, "\x05"},    // entries per page that do not match the key length
        {1536 + 16, "\x03"},  // a branch that leads to itself
        {512 + 14, "\x30"},   // a leaf that holds more than a page can
        {1536, "\x05"},       // a page of unknown kind
    };
    for (const Damage& damage : damages) {
        std::string bad = good;
        bad.replace(damage.offset, damage.bytes.size(), damage.bytes);
        tickvane::test::WriteFile(path_, bad);
        TBtree tree(path_.string(), OpenMode::Read);
        const int tag = tree.OpenNdx("numbers");
        int found = 0;
        // Values equal keys here, so only the result n counts as a hit. Keys may still be found
        // before the damaged page is met; the test asks that not all 21 are and that the tree ends
        // up marked bad.
        for (int n = 1; n <= 21; ++n) found += tree.Locate(tag, NumberKey(tag, tree, n), true) == n ? 1 : 0;
        EXPECT_TRUE(tree.isBad()) << "damage at " << damage.offset;
        EXPECT_LT(found, 21) << "damage at " << damage.offset;
    }
}

}  // namespace
}  // namespace tickvane::marketdb
