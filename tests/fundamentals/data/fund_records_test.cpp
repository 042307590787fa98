#include "fundamentals/data/fund_records.h"

#include <gtest/gtest.h>

#include "fundamentals/data/fund_tables.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

TEST(FundRecords, HaveTheirStoredLayout) {
    const FundDesc desc{"IBM", 'P', 998, BusinessDay(0x0102), 90.0, 90};
    const auto bytes = ToRecord(desc);
    const std::array<std::uint8_t, 24> expected{'I',  'B',  'M', 0, 0, 0, 0, 0,    0,    'P',  0xE6, 0x03,
                                                0x02, 0x01, 0,   0, 0, 0, 0, 0x80, 0x56, 0x40, 90,   0};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(bytes[i], std::byte{expected[i]}) << i;
    EXPECT_EQ(FundDescFromRecord(bytes), desc);

    CritDesc criteria{7, 'P', true, kDescending, RankSource::Group, 40, true, -1.5, kGreater, false, 0, kLess};
    const auto critBytes = ToRecord(criteria);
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
    EXPECT_TRUE(data.AddFundamentals({"IBM", 'P', 1, BusinessDay(6), 12.0}));
    EXPECT_TRUE(data.AddFundamentals({"IBM", 'M', 1, BusinessDay(6), 3.0}));
    EXPECT_TRUE(data.AddFundamentals({"IBMX", 'P', 1, BusinessDay(6), 4.0}));
    EXPECT_FALSE(data.AddFundamentals({"IBM", 'P', kNoField, BusinessDay(6), 1.0}));
    EXPECT_FALSE(data.AddFundamentals({"NINECHARS", 'P', 1, BusinessDay(6), 1.0}));
    EXPECT_EQ(data.GetNumRecords(), 3);
    EXPECT_EQ(data.FindFundamentals("IBM", 'P', 1)->value, 12.0);
    EXPECT_EQ(data.TickerFundamentals("IBM").size(), 2U);
    EXPECT_TRUE(data.DelFundamentalsForTicker("IBM"));
    EXPECT_EQ(data.GetNumRecords(), 1);
    EXPECT_TRUE(data.FindFundamentals("IBMX", 'P', 1));
}

}  // namespace
}  // namespace tickvane::fundamentals
