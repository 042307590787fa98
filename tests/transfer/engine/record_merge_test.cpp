#include "marketdb/update/record_merge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/tickers/get_ticker.h"
#include "transfer/engine/import_apply.h"
#include "transfer_home.h"

namespace tickvane::marketdb {
namespace {

using testing::HasSubstr;
using transfer::CreateImportedTicker;
using transfer::ResponseRecord;

class Merges : public testing::Test {
protected:
    // A ticker made as an import makes it, open for writing.
    std::unique_ptr<Ticker> NewTicker(std::string_view symbol, ClassType type) {
        options_.newTickers.type = type;
        EXPECT_TRUE(CreateImportedTicker(ResponseRecord{.ticker = std::string(symbol)}, options_));
        return GetTicker(symbol, OpenMode::ReadWrite);
    }

    static DayUpdate Day(int day, int month, float open, float close, std::int64_t volume = 0) {
        return {.date = dmy_to_j(day, month, 2014),
                .open = open,
                .high = close,
                .low = close,
                .close = close,
                .volume = volume};
    }

    transfer::test::TransferHome home_;
    transfer::ApplyOptions options_{.newTickers = {.beginYears = 1}};
    TickerMerge merge_;
};

TEST_F(Merges, ANewTickerStartsBeginDateYearsAgoAndItsGapIsReported) {
    auto ticker = NewTicker("IBM", ClassType::Stock);
    ASSERT_TRUE(ticker);
    EXPECT_EQ(ticker->GetFirstDate(), ctbday(dmy_to_j(31, 12, 2013)));
    EXPECT_EQ(ticker->GetLastDate(), ticker->GetFirstDate() - 1);
    EXPECT_EQ(MergePriceRecord(*ticker, Day(2, 6, 10, 11, 1250), merge_), MergeResult::Stored);
    EXPECT_EQ(ticker->GetLastDate(), ctbday(dmy_to_j(2, 6, 2014)));
    EXPECT_EQ(ticker->Prices()[ctbday(dmy_to_j(2, 6, 2014))].volume, 12);
    EXPECT_THAT(home_.Log(), HasSubstr("IBM     : Suggest you change ticker start date to 06/02/14"));
    DayUpdate old = Day(2, 6, 10, 11);
    old.date = dmy_to_j(2, 6, 2013);
    EXPECT_EQ(MergePriceRecord(*ticker, old, merge_), MergeResult::BeforeFirstDate);
    EXPECT_EQ(merge_.beforeFirstDate, 1);
}

TEST_F(Merges, AMissingOpenIsTheCloseOfTheTradingDayBefore) {
    auto ticker = NewTicker("IBM", ClassType::Stock);
    ASSERT_TRUE(ticker);
    ASSERT_EQ(MergePriceRecord(*ticker, Day(26, 11, 10, 11), merge_), MergeResult::Stored);  // Wednesday
    ASSERT_EQ(MergePriceRecord(*ticker, Day(28, 11, 0, 12), merge_), MergeResult::Stored);   // after Thanksgiving
    EXPECT_EQ(ticker->Prices()[ctbday(dmy_to_j(28, 11, 2014))].open, 11);
    EXPECT_EQ(MergePriceRecord(*ticker, Day(1, 12, 0, 0), merge_), MergeResult::NoClose);
}

TEST_F(Merges, AFundTakesItsCloseAsEveryPriceAndKeepsItsDistribution) {
    auto fund = NewTicker("FUND", ClassType::MutualFund);
    ASSERT_TRUE(fund);
    DayUpdate record = Day(1, 12, 0, 12.5, 999);
    record.high = 13;
    record.distribution = 250;
    ASSERT_EQ(MergePriceRecord(*fund, record, merge_), MergeResult::Stored);
    const tagPriceData bar = fund->Prices()[ctbday(dmy_to_j(1, 12, 2014))];
    EXPECT_EQ(bar.open, 12.5F);
    EXPECT_EQ(bar.high, 12.5F);
    EXPECT_EQ(bar.low, 12.5F);
    EXPECT_EQ(bar.close, 12.5F);
    EXPECT_EQ(bar.volume, 250);
    EXPECT_TRUE(merge_.distributions);

    // Without a close only the unadjusted price changes, and a day without data stays without.
    DayUpdate unadjusted = Day(1, 12, 0, 0);
    unadjusted.high = 13.5;
    EXPECT_EQ(MergePriceRecord(*fund, unadjusted, merge_), MergeResult::Stored);
    EXPECT_EQ(fund->Prices()[ctbday(dmy_to_j(1, 12, 2014))].high, 13.5F);
    EXPECT_EQ(fund->Prices()[ctbday(dmy_to_j(1, 12, 2014))].close, 12.5F);
    unadjusted.date = dmy_to_j(2, 12, 2014);
    EXPECT_EQ(MergePriceRecord(*fund, unadjusted, merge_), MergeResult::NoClose);
}

TEST_F(Merges, ValuesThatDoNotFitAreRefusedAndLoggedOnce) {
    auto ticker = NewTicker("IBM", ClassType::Stock);
    ASSERT_TRUE(ticker);
    EXPECT_EQ(MergePriceRecord(*ticker, Day(1, 12, 40000, 40000), merge_), MergeResult::DoesNotFit);
    EXPECT_EQ(MergePriceRecord(*ticker, Day(2, 12, 1, 2, 1'000'000'000'000), merge_), MergeResult::DoesNotFit);
    EXPECT_TRUE(merge_.refused);
    EXPECT_LT(ticker->GetLastDate(), ctbday(dmy_to_j(1, 12, 2014)));
    EXPECT_TRUE(FitsStorage(StorageType::Whole, 40000));
    EXPECT_FALSE(FitsStorage(StorageType::FourDecimals, 32768));
    EXPECT_TRUE(FitsStorage(StorageType::FourDecimals, -32768.5));
}

TEST_F(Merges, BreadthTotalsFollowTheirParts) {
    const auto ticker = GetTicker("NYSE", OpenMode::ReadWrite);
    auto* market = dynamic_cast<Market*>(ticker.get());
    ASSERT_NE(market, nullptr);
    const BusinessDay day = ctbday(dmy_to_j(1, 12, 2014));
    market->Breadth()[day].advancingVolume = 4000;
    market->Breadth()[day].decliningVolume = 3500;
    const BreadthUpdate record{.date = dmy_to_j(1, 12, 2014), .series = BreadthSeries::TotalVolume, .value = 1'000'000};
    ASSERT_EQ(MergeBreadthRecord(*market, record, merge_), MergeResult::Stored);
    EXPECT_EQ(market->Breadth()[day].totalVolume, 10000);
    EXPECT_EQ(market->Breadth()[day].unchangedVolume, 2500);
    BreadthUpdate issues = record;
    issues.series = BreadthSeries::AdvancingIssues;
    issues.value = 40000;
    EXPECT_EQ(MergeBreadthRecord(*market, issues, merge_), MergeResult::DoesNotFit);
}

}  // namespace
}  // namespace tickvane::marketdb
