/*
 * Pins down the byte layout of the stored records and the rules of the table that holds them. The
 * record tests convert to bytes and back; the table tests add, replace, refuse and delete values,
 * then compare a batch write with single writes by reading the data and index files. Existing
 * files depend on these layouts, so a changed offset shows up here first.
 */
#include "fundamentals/data/fund_records.h"

#include <gtest/gtest.h>

#include "fundamentals/data/fund_tables.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

TEST(FundRecords, HaveTheirStoredLayout) {
    const FundDesc desc{"IBM", 'P', 998, BusinessDay(0x0102), 90.0, 90};
    const auto bytes = ToRecord(desc);
    // Packed without padding, low byte first: ticker in 9 bytes filled with zeros, source at 9,
    // field 998 (0x03E6) at 10, date at 12, the double 90.0 at 14, rank at 22.
    const std::array<std::uint8_t, 24> expected{'I',  'B',  'M', 0, 0, 0, 0, 0,    0,    'P',  0xE6, 0x03,
                                                0x02, 0x01, 0,   0, 0, 0, 0, 0x80, 0x56, 0x40, 90,   0};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(bytes[i], std::byte{expected[i]}) << i;
    EXPECT_EQ(FundDescFromRecord(bytes), desc);

    CritDesc criteria{7, 'P', true, kDescending, RankSource::Group, 40, true, -1.5, kGreater, false, 0, kLess};
    const auto critBytes = ToRecord(criteria);
    // The first 'G' is the rank source Group, the second the lower comparison kGreater. The upper
    // comparison is stored although there is no upper limit.
    EXPECT_EQ(critBytes[6], std::byte{'G'});
    EXPECT_EQ(critBytes[25], std::byte{'G'});
    EXPECT_EQ(critBytes[36], std::byte{'L'});
    EXPECT_EQ(CritDescFromRecord(critBytes), criteria);
}

TEST(FundTables, AddingReplacesAndFieldNoneIsRefused) {
    test::TestHome home;
    FundData data(platform::OpenMode::Create, "FUNDDATA");
    ASSERT_FALSE(data.isBad());
    EXPECT_TRUE(FundamentalFilesExist("funddata"));
    EXPECT_TRUE(data.AddFundamentals({"IBM", 'P', 1, BusinessDay(5), 10.0}));
    // Ticker, source and field make the key and the date does not, so this replaces the value of
    // day 5. The 'M' value below has a key of its own, which gives 3 records.
    EXPECT_TRUE(data.AddFundamentals({"IBM", 'P', 1, BusinessDay(6), 12.0}));
    EXPECT_TRUE(data.AddFundamentals({"IBM", 'M', 1, BusinessDay(6), 3.0}));
    EXPECT_TRUE(data.AddFundamentals({"IBMX", 'P', 1, BusinessDay(6), 4.0}));
    EXPECT_FALSE(data.AddFundamentals({"IBM", 'P', kNoField, BusinessDay(6), 1.0}));
    // Nine characters are one too many for a ticker.
    EXPECT_FALSE(data.AddFundamentals({"NINECHARS", 'P', 1, BusinessDay(6), 1.0}));
    EXPECT_EQ(data.GetNumRecords(), 3);
    EXPECT_EQ(data.FindFundamentals("IBM", 'P', 1)->value, 12.0);
    EXPECT_EQ(data.TickerFundamentals("IBM").size(), 2U);
    EXPECT_TRUE(data.DelFundamentalsForTicker("IBM"));
    // Deleting IBM takes both its sources but must not take IBMX, whose name only begins the same
    // way.
    EXPECT_EQ(data.GetNumRecords(), 1);
    EXPECT_TRUE(data.FindFundamentals("IBMX", 'P', 1));
}

// A batch stores what its values one by one store, byte for byte: into an empty table, and into one that holds some
// of its keys, with a key that comes twice (in another case) and a value that is refused half way.
TEST(FundTables, ABatchWritesTheBytesOfItsValuesOneByOne) {
    test::TestHome home;
    std::vector<FundDesc> batch;
    for (int t = 0; t < 120; ++t) {
        for (std::int16_t field = 1; field <= 6; ++field) {
            // 37 and 120 have no common factor, so each ticker comes up once, but out of key
            // order; the index has to insert in the middle.
            batch.push_back({fmt::format("T{:03d}", (t * 37) % 120), 'P', field, BusinessDay(5), t + field * 0.5});
        }
    }
    // The same key as T005, field 2, which follows at position 391 (65 x 37 leaves 5) and replaces
    // this value.
    batch[300] = {"t005", 'P', 2, BusinessDay(6), -1.0};
    const auto refused = batch.begin() + 600;
    // Values before position 600 are stored and those after it are not, in both ways of writing.
    batch.insert(refused, {"IBM", 'P', kNoField, BusinessDay(6), 1.0});
    for (const bool storedBefore : {false, true}) {
        const auto files = [&](bool together) {
            (void)DeleteDbaseFiles(kFundDataName);
            bool stored = true;
            {
                // The table lives in a block of its own so that it is closed before its files are
                // read.
                FundData data(platform::OpenMode::Create);
                if (storedBefore) {
                    // T010, field 3 is also in the batch and gets replaced; the 'M' record below
                    // is not and must survive.
                    EXPECT_TRUE(data.AddFundamentals({"T010", 'P', 3, BusinessDay(4), 7.0}));
                    EXPECT_TRUE(data.AddFundamentals({"T000", 'M', 1, BusinessDay(4), 7.0}));
                }
                if (together) {
                    stored = data.AddFundamentals(batch);
                } else {
                    for (const FundDesc& desc : batch) {
                        if (!(stored = data.AddFundamentals(desc))) break;
                    }
                }
            }
            const auto path = FundamentalTablePath(kFundDataName);
            return std::tuple{stored, test::ReadFile(path),
                              test::ReadFile(platform::Path(path).replace_extension(".ndx"))};
        };
        const auto [singleStored, singleData, singleIndex] = files(false);
        const auto [batchStored, batchData, batchIndex] = files(true);
        EXPECT_FALSE(singleStored);
        EXPECT_FALSE(batchStored);
        // More than ten blocks of 512 bytes, so the comparison covers an index of many pages and
        // not just one.
        EXPECT_GT(singleIndex.size(), 10U * 512);
        EXPECT_EQ(batchData, singleData) << storedBefore;
        EXPECT_EQ(batchIndex, singleIndex) << storedBefore;
    }
}

}  // namespace
}  // namespace tickvane::fundamentals
