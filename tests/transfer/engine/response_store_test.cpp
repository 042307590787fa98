/*
 * Checks that a response store gives back its records sorted by key with the last record of a key
 * winning, whether they fit its budget or are spilled to disk. The parameterised tests add
 * records, then drain the store through ReadAll, and run once with the default budget and once
 * with 4096. Adding comes first: StartReading ends that phase and Next then hands out the merged
 * result. The remaining tests take the record codec through full, cut and followed buffers, and
 * make scratch writes fail.
 */
#include "transfer/engine/response_store.h"

#include <random>

#include <gtest/gtest.h>

#include "support/test_home.h"
#include "transfer/engine/record_codec.h"

namespace tickvane::transfer {
namespace {

ResponseRecord Record(RecordKind kind, std::string ticker, int day, float close,
                      BreadthSeries series = BreadthSeries::None) {
    return {.kind = kind,
            .ticker = std::move(ticker),
            .date = marketdb::CalendarDay(day),
            .close = close,
            .series = series};
}

// Call it after the last Add. Next returns false at the end and on an error alike, so Failed is
// asked afterwards to tell a complete result from one cut short.
std::vector<ResponseRecord> ReadAll(ResponseStore& store) {
    EXPECT_TRUE(store.StartReading());
    std::vector<ResponseRecord> records;
    ResponseRecord record;
    while (store.Next(record)) records.push_back(record);
    EXPECT_FALSE(store.Failed());
    return records;
}

// Small budgets make the store sort runs into its scratch file and merge them.
class Store : public testing::TestWithParam<std::size_t> {
protected:
    // Declared before the store, so the directory exists when the store is built and outlives it
    // on destruction.
    test::TestHome home_;
    ResponseStore store_{home_.Outside(), GetParam()};
};

TEST_P(Store, GivesRecordsByKindTickerSeriesAndDateAndTheLastOfAKeyWins) {
    using enum RecordKind;
    ASSERT_TRUE(store_.Add(Record(Price, "MSFT", 11, 1)));
    ASSERT_TRUE(store_.Add(Record(Price, "IBM", 12, 2)));
    ASSERT_TRUE(store_.Add(Record(Breadth, "NYSE", 10, 0, BreadthSeries::UnchangedIssues)));
    ASSERT_TRUE(store_.Add(Record(Price, "IBM", 10, 3)));
    ASSERT_TRUE(store_.Add(Record(Description, "IBM", 10, 0)));
    ASSERT_TRUE(store_.Add(Record(Breadth, "NYSE", 10, 0, BreadthSeries::AdvancingIssues)));
    ASSERT_TRUE(store_.Add(Record(Price, "IBM", 12, 4)));
    // Count includes the record whose key is given twice (Price, IBM, day 12), so it says 7
    // although six records are read back. Of the two, the one with close 4 came later and is kept.
    EXPECT_EQ(store_.Count(), 7);
    const std::vector<ResponseRecord> expected{
        Record(Breadth, "NYSE", 10, 0, BreadthSeries::AdvancingIssues),
        Record(Breadth, "NYSE", 10, 0, BreadthSeries::UnchangedIssues),
        Record(Description, "IBM", 10, 0),
        Record(Price, "IBM", 10, 3),
        Record(Price, "IBM", 12, 4),
        Record(Price, "MSFT", 11, 1),
    };
    EXPECT_EQ(ReadAll(store_), expected);
}

TEST_P(Store, AnyOrderGivesTheSameRecords) {
    std::vector<ResponseRecord> records;
    for (int ticker = 0; ticker < 40; ++ticker) {
        for (int day = 0; day < 50; ++day) {
            ResponseRecord record = Record(RecordKind::Price, "T" + std::to_string(ticker), day, float(day));
            // Descriptions of 0 to 49 characters make the records differ in length, so they don't
            // fill the budget in equal steps.
            record.description = std::string(static_cast<std::size_t>(day), 'd');
            // From day 1 on the volume is too large for a signed 32-bit integer, and from day 2
            // for an unsigned one.
            record.volume = 3372969600LL * day;
            records.push_back(std::move(record));
        }
    }
    std::vector<ResponseRecord> sorted = records;
    std::ranges::sort(sorted, PrecedesInStore);
    std::shuffle(records.begin(), records.end(), std::mt19937(7));
    // Puts an outdated copy of all 2000 keys in first, with close -1. The second pass adds the
    // real records, so a -1 in the result means that an older record beat a newer one. This pass
    // must copy, since the next one still needs the records.
    for (ResponseRecord& record : records) {
        ResponseRecord older = record;
        older.close = -1;
        ASSERT_TRUE(store_.Add(std::move(older)));
    }
    for (ResponseRecord& record : records) ASSERT_TRUE(store_.Add(std::move(record)));
    EXPECT_EQ(ReadAll(store_), sorted);
}

// Files that come in key order make runs that follow one another, a ticker reaching across several; a key given
// again later wins all the same.
TEST_P(Store, RunsInKeyOrderFollowOneAnotherAndTheLastOfAKeyWins) {
    std::vector<ResponseRecord> expected;
    // Starting at 10 gives all tickers two digits, so their order as text is also their order as
    // numbers; "T10" would sort before "T2".
    for (int ticker = 10; ticker < 40; ++ticker) {
        for (int day = 0; day < 60; ++day)
            expected.push_back(Record(RecordKind::Price, "T" + std::to_string(ticker), day, float(day)));
    }
    for (const ResponseRecord& record : expected) ASSERT_TRUE(store_.Add(record));
    // Index 75 is ticker T11 on day 15, a key far behind the last one added, so it breaks the
    // ascending order. The last index, 1799, repeats the greatest key.
    for (const std::size_t index : {std::size_t{75}, expected.size() - 1}) {
        expected[index].close = -2;
        ASSERT_TRUE(store_.Add(expected[index]));
    }
    EXPECT_EQ(ReadAll(store_), expected);
}

// Batches are taken as their records one by one would be, also when the budget runs out within one.
TEST_P(Store, BatchesGiveWhatTheirRecordsOneByOneGive) {
    std::vector<ResponseRecord> records;
    for (int day = 0; day < 300; ++day) {
        // As 5 divides 60, day % 60 alone settles the key: days 7, 67, 127, 187 and 247 are all T2
        // on day 7. That makes 60 keys with five records apiece, told apart by close and source
        // line.
        ResponseRecord record = Record(RecordKind::Price, "T" + std::to_string(day % 5), day % 60, float(day));
        record.sourceFile = 1;
        record.sourceLine = day;
        records.push_back(std::move(record));
    }
    std::shuffle(records.begin(), records.end(), std::mt19937(3));
    test::TestHome home;
    ResponseStore oneByOne(home.Outside(), GetParam());
    for (const ResponseRecord& record : records) ASSERT_TRUE(oneByOne.Add(record));
    // The sizes run 1, 4, 13, 40, 24, 73, 26, 79, 44, so batches end at uneven places. The step
    // adds the old size to the start before it works out the next one; the last batch is cut to
    // the 40 records left.
    for (std::size_t from = 0, size = 1; from < records.size(); from += size, size = size * 3 % 97 + 1) {
        ResponseBatch batch;
        for (std::size_t i = from; i < std::min(records.size(), from + size); ++i) batch.Add(records[i]);
        ASSERT_TRUE(store_.Add(batch));
    }
    EXPECT_EQ(store_.Count(), oneByOne.Count());
    const std::vector<ResponseRecord> expected = ReadAll(oneByOne);
    EXPECT_EQ(expected.size(), 60);  // each key five times
    EXPECT_EQ(ReadAll(store_), expected);
}

INSTANTIATE_TEST_SUITE_P(InMemory, Store, testing::Values(ResponseStore::kDefaultBudget));
INSTANTIATE_TEST_SUITE_P(InRuns, Store, testing::Values(std::size_t{4096}));

TEST(RecordCodec, KeepsEveryValueAndKnowsAShortRecord) {
    const ResponseRecord full{.kind = RecordKind::Breadth,
                              .ticker = "NYSE",
                              .marketCode = "NY",
                              .sourceSymbol = "ADV.NYSE",
                              .description = std::string(35, 'd'),
                              .date = marketdb::CalendarDay(-5),
                              .open = 1.5F,
                              .high = -2.25F,
                              .low = 1e-5F,
                              .close = 3e38F,
                              .volume = 3372969600LL * 1000,
                              .openInterest = -7,
                              .previousOpenInterest = 1,
                              .distribution = INT64_MIN,
                              .series = BreadthSeries::TotalVolume,
                              .breadthValue = INT64_MAX,
                              .sourceFile = UINT32_MAX,
                              .sourceLine = 25'000'000};
    // All four texts at 255 characters, the greatest length that one byte can count.
    ResponseRecord longest = full;
    for (std::string* text : {&longest.ticker, &longest.marketCode, &longest.sourceSymbol, &longest.description}) {
        *text = std::string(255, 't');
    }
    for (const ResponseRecord& record : {full, longest, ResponseRecord{.ticker = "A"}}) {
        std::string bytes;
        EncodeRecord(record, bytes);
        ResponseRecord decoded;
        EXPECT_EQ(DecodeRecord(platform::AsBytes(bytes), decoded), bytes.size());
        EXPECT_EQ(decoded, record);
        // Followed by others, as in a buffer.
        const std::string followed = bytes + std::string(2048, '\x7f');
        // Cleared so that the comparison below can't pass on values left from the first decoding.
        decoded = {};
        EXPECT_EQ(DecodeRecord(platform::AsBytes(followed), decoded), bytes.size());
        EXPECT_EQ(decoded, record);
        // Tries all shorter prefixes, the empty one included. A record cut anywhere has to be
        // refused, not filled in part and reported as whole.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            EXPECT_FALSE(DecodeRecord(platform::AsBytes(std::string_view(bytes).substr(0, size)), decoded));
        }
    }
}

TEST(StoreFaults, AScratchFileThatCannotBeWrittenFailsTheStore) {
    test::TestHome home;
    ResponseStore store(home.Outside(), 1024);
    // Only writes fail, as on a full disk; the other file operations get 0 and go ahead.
    platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path&) {
        return operation == platform::FileOperation::Write ? ENOSPC : 0;
    });
    bool added = true;
    // A record may be accepted while it still fits the budget, so the failure shows at the Add
    // that has to write, not at the first. The loop stops there.
    for (int day = 0; day < 100 && added; ++day) added = store.Add(Record(RecordKind::Price, "IBM", day, 1));
    platform::SetFileFaultHook({});
    EXPECT_FALSE(added);
    // The hook is off by now, yet reading is refused: a failed write stays with the store, which
    // would otherwise give an incomplete result.
    EXPECT_FALSE(store.StartReading());
}

}  // namespace
}  // namespace tickvane::transfer
