/*
 * Checks the keyed record file in a temporary home directory, together with the lock that admits
 * one holder at a time. Records are built as raw bytes, stored under keys derived from their
 * fields, then read back by lookup or by an ordered walk. The walk keeps its own position in the
 * store, so the tests mix it with updates and lookups.
 */
#include "service/record_store.h"

#include <gtest/gtest.h>

#include "service/records.h"
#include "service/request_store_lock.h"
#include "support/test_home.h"

namespace tickvane::service {
namespace {

// The ticker takes at most eight characters while the service symbol stays whole, so
// ABCDEFGHIJKLMNOP is stored with the ticker ABCDEFGH.
std::vector<std::byte> RequestBytes(const std::string& symbol, char kind, std::uint32_t flags = kTodayFlag) {
    RequestRecord request;
    request.serviceSymbol = symbol;
    request.ticker = symbol.substr(0, 8);
    request.kind = kind;
    request.flags = flags;
    std::vector<std::byte> bytes(RequestRecord::kSize);
    request.Store(bytes);
    return bytes;
}

// An absent record becomes "none", so a failed lookup shows up as a readable mismatch instead of
// dereferencing an empty optional.
std::string SymbolOf(const std::optional<RecordStore::Record>& record) {
    return record ? RequestRecord::Load(*record).serviceSymbol + RequestRecord::Load(*record).kind : "none";
}

TEST(RecordStore, KeepsOneRecordAKeyAndWalksThemInKeyOrder) {
    const test::TestHome home;
    auto store = RecordStore::Open(home.GetPath(), kRequestStore, StoreOpening::Recreate);
    ASSERT_TRUE(store);
    // The longest service symbol still has one price and one fundamentals request.
    const std::string longest = "ABCDEFGHIJKLMNOP";
    for (const auto& [symbol, kind] : std::initializer_list<std::pair<std::string, char>>{
             {"MSFT", 'S'}, {"IBM", 'S'}, {"IBM", 'F'}, {longest, 'S'}, {longest, 'F'}}) {
        ASSERT_TRUE(store->Insert(RequestKey(symbol, kind), RequestBytes(symbol, kind))) << symbol << kind;
    }
    EXPECT_FALSE(store->Insert(RequestKey("IBM", 'W'), RequestBytes("IBM", 'W')));  // the price key of IBM is taken
    // The file is exactly its records, without a header, so this size also proves that the refused
    // insert appended nothing.
    EXPECT_EQ(std::filesystem::file_size(home / "qorreq.vdf"), 5 * RequestRecord::kSize);

    EXPECT_EQ(SymbolOf(store->Next()), longest + "S");  // symbols in order, then the price key (16) before '1'
    // The Next call above has already consumed the first record; without rewinding, the walk would
    // begin at the second.
    store->Rewind();
    std::vector<std::string> walked;
    while (auto record = store->Next()) {
        walked.push_back(SymbolOf(record));
        // A reply that updates another request between two hand-outs does not move the walk.
        ASSERT_TRUE(store->Update(RequestKey("MSFT", 'S'), RequestBytes("MSFT", 'S', kAnsweredFlag)));
        // A lookup of another key must leave the walk's position alone too.
        ASSERT_TRUE(store->Find(RequestKey("IBM", 'F')));
    }
    // MSFT was inserted first yet comes last, so the order comes from the keys and not from the
    // order of insertion.
    EXPECT_EQ(walked, (std::vector<std::string>{longest + "S", longest + "F", "IBMS", "IBMF", "MSFTS"}));
    EXPECT_EQ(RequestRecord::Load(*store->Find(RequestKey("MSFT", 'S'))).flags, kAnsweredFlag);
}

TEST(RecordStore, RecreatingStartsEmptyAndAMissingStoreDoesNotOpen) {
    const test::TestHome home;
    EXPECT_FALSE(RecordStore::Open(home.GetPath(), kRequestStore, StoreOpening::ReadWrite));
    {
        // The inner scopes destroy each store before the next opening of the same file.
        auto store = RecordStore::Open(home.GetPath(), kRequestStore, StoreOpening::Recreate);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Insert(RequestKey("IBM", 'S'), RequestBytes("IBM", 'S')));
    }
    {
        auto store = RecordStore::Open(home.GetPath(), kRequestStore, StoreOpening::ReadOnly);
        ASSERT_TRUE(store);
        EXPECT_EQ(SymbolOf(store->Next()), "IBMS");
    }
    auto store = RecordStore::Open(home.GetPath(), kRequestStore, StoreOpening::Recreate);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Next(), std::nullopt);
    // Recreate empties the file on opening, before anything is inserted.
    EXPECT_EQ(std::filesystem::file_size(home / "qorreq.vdf"), 0U);
}

TEST(RecordStore, ResponseKeysNeedADateButForOptionListEntries) {
    EXPECT_TRUE(ResponseKey("IBM", 18, "01/03/24", 0));
    // The month comes first, so 13/03/24 names no real date and yields no key.
    EXPECT_FALSE(ResponseKey("IBM", 18, "13/03/24", 0));
    EXPECT_FALSE(ResponseKey("IBM", 18, "", 0));
    EXPECT_TRUE(ResponseKey("IBMAF", '3', "", 0));
    // The last argument is part of the key, which keeps records apart when symbol, kind and date
    // agree.
    EXPECT_NE(ResponseKey("IBM", '1', "01/03/24", 1), ResponseKey("IBM", '1', "01/03/24", 2));
    EXPECT_NE(ResponseKey("IBM", 18, "01/03/49", 0), ResponseKey("IBM", 18, "01/03/50", 0));
}

TEST(RequestStoreLock, TwoProgramsTakeTurns) {
    const test::TestHome home;
    // Held through a pointer so that the lock can be released in the middle of the test.
    auto first = std::make_unique<RequestStoreLock>();
    ASSERT_TRUE(*first);
    EXPECT_FALSE(RequestStoreLock());
    int asked = 0;
    // The callback decides whether to keep waiting: it agrees on the first two calls and declines
    // on the third, which ends the wait without the lock.
    EXPECT_FALSE(RequestStoreLock([&asked] { return ++asked < 3; }));  // a waiter that gives up
    EXPECT_GE(asked, 3);
    first.reset();
    // A free lock is taken even though this callback would refuse to wait.
    EXPECT_TRUE(RequestStoreLock([] { return false; }));
}

}  // namespace
}  // namespace tickvane::service
