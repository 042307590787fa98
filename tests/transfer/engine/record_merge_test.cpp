/*
 * Checks how day records of prices and market breadth are merged into ticker files, by looking at
 * return codes, stored values, log text and the tallies gathered in a TickerMerge. The first
 * fixture makes a ticker as an import would, reopens it for writing and merges single records,
 * which pins down the rules. The second builds on it: the same records go through the
 * single-record call and the batch call, starting from identical files, and the contents left
 * behind are compared. Range checks on prices need no ticker and so run without a fixture.
 */
#include "marketdb/update/record_merge.h"

#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/calendar/holidays.h"
#include "marketdb/tickers/get_ticker.h"
#include "transfer/engine/import_apply.h"
#include "transfer_home.h"

namespace tickvane::marketdb {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;
using transfer::CreateImportedTicker;
using transfer::ResponseRecord;

// Googletest builds a new fixture for each test, so options and tallies start afresh and a test
// may change them freely.
class Merges : public testing::Test {
protected:
    // A ticker made as an import makes it, open for writing.
    std::unique_ptr<Ticker> NewTicker(std::string_view symbol, ClassType type) {
        options_.newTickers.type = type;
        const auto created = CreateImportedTicker(ResponseRecord{.ticker = std::string(symbol)}, options_);
        // The new ticker is closed before it is opened again by symbol, so the two handles never
        // overlap. A null ticker fails the expectation without Close being called. ASSERT cannot
        // be used in a function that returns a value, so callers must check the pointer they get.
        EXPECT_TRUE(created && created->Close());
        return GetTicker(symbol, OpenMode::ReadWrite);
    }

    // The year is fixed at 2014; a test that needs another sets the date afterwards. High and low
    // repeat the close, so a record with close 0 carries no other price except the open it was
    // given.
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
    // Counts and flags add up over the merges of one test; expected counts must include earlier
    // refusals.
    TickerMerge merge_;
};

TEST_F(Merges, ANewTickerStartsBeginDateYearsAgoAndItsGapIsReported) {
    auto ticker = NewTicker("IBM", ClassType::Stock);
    ASSERT_TRUE(ticker);
    EXPECT_EQ(ticker->GetFirstDate(), ctbday(dmy_to_j(31, 12, 2013)));
    // A ticker without data has its last date one business day before its first, so the range is
    // empty until a record is stored.
    EXPECT_EQ(ticker->GetLastDate(), ticker->GetFirstDate() - 1);
    EXPECT_EQ(MergePriceRecord(*ticker, Day(2, 6, 10, 11, 1250), merge_), MergeResult::Stored);
    EXPECT_EQ(ticker->GetLastDate(), ctbday(dmy_to_j(2, 6, 2014)));
    // Volume is stored in hundreds with the rest cut off: 1250 becomes 12, not 12.5 or 13.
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
    // The open of 0 counts as missing. The 27th is a holiday, so the search goes back to Wednesday
    // the 26th and takes its close of 11.
    EXPECT_EQ(ticker->Prices()[ctbday(dmy_to_j(28, 11, 2014))].open, 11);
    // A missing close, unlike a missing open, is not filled in for a stock: the record is turned
    // down.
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
    // For a fund the volume field holds the distribution, unscaled: 250 stays 250, and the
    // record's volume of 999 is dropped.
    EXPECT_EQ(bar.volume, 250);
    EXPECT_TRUE(merge_.distributions);

    // Without a close only the unadjusted price changes, and a day without data stays without.
    DayUpdate unadjusted = Day(1, 12, 0, 0);
    // With close 0 the high carries the fund's unadjusted price. It replaces the stored high of
    // 12.5 and leaves the close alone.
    unadjusted.high = 13.5;
    EXPECT_EQ(MergePriceRecord(*fund, unadjusted, merge_), MergeResult::Stored);
    EXPECT_EQ(fund->Prices()[ctbday(dmy_to_j(1, 12, 2014))].high, 13.5F);
    EXPECT_EQ(fund->Prices()[ctbday(dmy_to_j(1, 12, 2014))].close, 12.5F);
    // Nothing was stored for the 2nd, so there is no bar whose high could be changed.
    unadjusted.date = dmy_to_j(2, 12, 2014);
    EXPECT_EQ(MergePriceRecord(*fund, unadjusted, merge_), MergeResult::NoClose);
}

TEST_F(Merges, ValuesThatDoNotFitAreRefusedAndLoggedOnce) {
    auto ticker = NewTicker("IBM", ClassType::Stock);
    ASSERT_TRUE(ticker);
    EXPECT_EQ(MergePriceRecord(*ticker, Day(1, 12, 40000, 40000), merge_), MergeResult::DoesNotFit);
    // The prices are fine here; the volume is what fails. Even in hundreds it is 10,000,000,000,
    // more than a 32-bit integer holds.
    EXPECT_EQ(MergePriceRecord(*ticker, Day(2, 12, 1, 2, 1'000'000'000'000), merge_), MergeResult::DoesNotFit);
    EXPECT_TRUE(merge_.refused);
    EXPECT_EQ(merge_.refusedRecords, 2);
    // A refused record must not extend the ticker, or it would end in days without data.
    EXPECT_LT(ticker->GetLastDate(), ctbday(dmy_to_j(1, 12, 2014)));
}

// A price fits when its whole part, cut toward zero, lies in the field's range.
TEST(PriceFit, TheWholePartMustLieInTheFieldsRange) {
    // Every ordered comparison with NaN is false, so a check that only asks whether a price is too
    // low or too high would let it through. Infinity has no whole part to store either.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        StorageType storage;
        // Double is needed for the edge cases: as a float, 2147483647.99 would round to 2147483648
        // and land on the other side of the limit. Cutting toward zero also matters below zero,
        // where -2147483648.99 becomes -2147483648 and fits, while rounding down would give
        // -2147483649.
        double price;
        bool fits;
    } cases[] = {
        {StorageType::Whole, 40000, true},
        {StorageType::Whole, 2147483647.99, true},
        {StorageType::Whole, 2147483648.0, false},
        {StorageType::Whole, -2147483648.99, true},
        {StorageType::Whole, -2147483649.0, false},
        {StorageType::FourDecimals, 32767.99, true},
        {StorageType::FourDecimals, 32768, false},
        {StorageType::FourDecimals, -32768.5, true},
        {StorageType::TwoDecimals, -32768.99, true},
        {StorageType::TwoDecimals, -32769, false},
        {StorageType::Fraction, 40000, false},
        {StorageType::TwoDecimals, kNaN, false},
        {StorageType::Whole, kNaN, false},
        {StorageType::Whole, kInfinity, false},
        {StorageType::TwoDecimals, -kInfinity, false},
    };
    for (const auto& c : cases) EXPECT_EQ(FitsStorage(c.storage, c.price), c.fits) << c.price;
}

TEST_F(Merges, BreadthTotalsFollowTheirParts) {
    const auto ticker = GetTicker("NYSE", OpenMode::ReadWrite);
    // The cast gives null both for a ticker that is not a market and for a null ticker, so the one
    // check below covers both.
    auto* market = dynamic_cast<Market*>(ticker.get());
    ASSERT_NE(market, nullptr);
    const BusinessDay day = ctbday(dmy_to_j(1, 12, 2014));
    // Written straight into the array, so these are already in hundreds, unlike the value in the
    // record below.
    market->Breadth()[day].advancingVolume = 4000;
    market->Breadth()[day].decliningVolume = 3500;
    const BreadthUpdate record{.date = dmy_to_j(1, 12, 2014), .series = BreadthSeries::TotalVolume, .value = 1'000'000};
    ASSERT_EQ(MergeBreadthRecord(*market, record, merge_), MergeResult::Stored);
    EXPECT_EQ(market->Breadth()[day].totalVolume, 10000);
    // The unchanged volume is what the parts leave of the total: 1,000,000 is stored as 10000, and
    // 10000 - 4000 - 3500 = 2500.
    EXPECT_EQ(market->Breadth()[day].unchangedVolume, 2500);
    BreadthUpdate issues = record;
    issues.series = BreadthSeries::AdvancingIssues;
    // Issues are counts and are not cut to hundreds as volumes are; 40000 would otherwise become
    // 400.
    issues.value = 40000;
    EXPECT_EQ(MergeBreadthRecord(*market, issues, merge_), MergeResult::DoesNotFit);
}

// Merging many days at once must leave the files as merging them one by one does, whatever order and overlaps the
// days come in: the same ticker is merged into twice from the same files, and the files compared.
class MergesAtOnce : public Merges {
protected:
    // High and low differ from the close, so a batch merge that mixed up these fields would show
    // in the files. A close of 0 still gives a high of 1, which matters for funds, where the high
    // alone can be an update.
    static DayUpdate Bar(CalendarDay date, float open, float close, std::int64_t volume = 0) {
        return {.date = date, .open = open, .high = close + 1, .low = close - 1, .close = close, .volume = volume};
    }

    // The contents of `paths` after `merge` ran on the ticker; the files are put back as they were.
    template <typename Merge>
    std::vector<std::string> FilesAfter(std::string_view symbol, const std::vector<platform::Path>& paths,
                                        Merge merge) {
        // Taken before the ticker is opened, so any ticker on these files must be closed by the
        // caller first.
        std::vector<std::string> before;
        for (const platform::Path& path : paths) before.push_back(transfer::test::ReadFile(path));
        {
            auto ticker = GetTicker(symbol, OpenMode::ReadWrite);
            EXPECT_TRUE(ticker);
            // The empty result has fewer entries than there are paths, which the callers' size
            // check reports.
            if (!ticker) return {};
            TickerMerge result;
            merge(*ticker, result);
            (void)ticker->Close();
            results_.push_back(result);
        }
        // Read only after the inner block has closed and destroyed the ticker, so that nothing it
        // writes on the way out is missed here or lands on top of the restored files.
        std::vector<std::string> after;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            after.push_back(transfer::test::ReadFile(paths[i]));
            transfer::test::WriteFile(paths[i], before[i]);
        }
        return after;
    }

    void ExpectSameFiles(std::string_view symbol, const std::vector<platform::Path>& paths,
                         std::span<const DayUpdate> days) {
        const auto oneByOne = FilesAfter(symbol, paths, [&](Ticker& ticker, TickerMerge& merge) {
            for (const DayUpdate& day : days) (void)MergePriceRecord(ticker, day, merge);
        });
        const auto atOnce = FilesAfter(
            symbol, paths, [&](Ticker& ticker, TickerMerge& merge) { MergePriceRecords(ticker, days, merge); });
        ASSERT_EQ(oneByOne.size(), paths.size());
        // Both runs have put the files back, so this reads the starting contents. Without the
        // check, two merges that did nothing would pass as equal.
        EXPECT_NE(oneByOne, FilesBefore(paths)) << "the days changed nothing";
        EXPECT_THAT(atOnce, ElementsAreArray(oneByOne));
        ExpectSameResults();
    }

    static std::vector<std::string> FilesBefore(const std::vector<platform::Path>& paths) {
        std::vector<std::string> files;
        for (const platform::Path& path : paths) files.push_back(transfer::test::ReadFile(path));
        return files;
    }

    void ExpectSameResults() {
        // Entry 0 is the one-by-one run and entry 1 the batch run. The list is not cleared, so a
        // test can make only one such comparison.
        ASSERT_EQ(results_.size(), 2U);
        EXPECT_EQ(results_[0].beforeFirstDate, results_[1].beforeFirstDate);
        EXPECT_EQ(results_[0].refused, results_[1].refused);
        EXPECT_EQ(results_[0].distributions, results_[1].distributions);
    }

    // A series with a gap, days out of order (some years back, past what the price array keeps in memory), a day
    // stored already, holidays, a day before the first date, a day given twice, missing opens, a previous day's
    // volume and open interest, a day without a close and a price that does not fit.
    static std::vector<DayUpdate> AwkwardSeries(BusinessDay first) {
        const auto at = [&](int days) { return cfbday(first + days); };
        // Order matters to the tests that change entries by index: entries 1 and 9 are both day
        // 901, entry 3 is day 903. For a stock, day 901 has no open and takes 11, the close of day
        // 900, both times; the later close of 12.75 must win over 12.
        std::vector<DayUpdate> days = {Bar(at(900), 10, 11, 1200),
                                       Bar(at(901), 0, 12, 1300),
                                       Bar(at(905), 11, 13),
                                       Bar(at(903), 12, 12.5F),
                                       Bar(at(40), 9, 9.5F, 400),
                                       Bar(at(20), 8, 8.25F),
                                       Bar(dmy_to_j(27, 11, 2014), 14, 15),
                                       Bar(dmy_to_j(28, 11, 2014), 0, 16),
                                       Bar(cfbday(first - 3), 7, 7.5F),
                                       Bar(at(901), 0, 12.75F, 1400),
                                       Bar(at(904), 12, 0),
                                       Bar(at(906), 40000, 40000)};
        DayUpdate previous = Bar(at(907), 13, 14, 1500);
        // The previous open interest belongs to an earlier day than the record itself, so a single
        // record can touch two days and a batch cannot treat it as one bar.
        previous.openInterest = 2'000'000;
        previous.previousOpenInterest = 777;
        days.push_back(previous);
        return days;
    }

    std::vector<TickerMerge> results_;
};

TEST_F(MergesAtOnce, LeaveAStocksFileAsMergingOneByOneDoes) {
    // Five years put days 900 to 907 about three and a half years after the start, before the
    // November 2014 records. With one year they would fall in 2017, and the series would run in
    // another order.
    options_.newTickers.beginYears = 5;
    auto ticker = NewTicker("IBM", ClassType::Stock);
    ASSERT_TRUE(ticker);
    const BusinessDay first = ticker->GetFirstDate();
    // The series has a bar on this day to cover holidays; if the calendar did not list it, that
    // case would go untested unnoticed.
    ASSERT_TRUE(isBdayHoliday(ctbday(dmy_to_j(27, 11, 2014))));
    // Days stored already, which the series partly overwrites.
    for (int day = 15; day < 30; ++day) (void)MergePriceRecord(*ticker, Bar(cfbday(first + day), 8, 9), merge_);
    const platform::Path path = ticker->GetFilePath();
    ASSERT_TRUE(ticker->Close());
    // Day 20 of the series falls among the stored days 15 to 29, where the close was 9, while day
    // 40 lies past them.
    ExpectSameFiles("IBM", {path}, AwkwardSeries(first));
}

TEST_F(MergesAtOnce, LeaveAFundsFileAsMergingOneByOneDoes) {
    options_.newTickers.beginYears = 5;
    auto fund = NewTicker("FUND", ClassType::MutualFund);
    ASSERT_TRUE(fund);
    const BusinessDay first = fund->GetFirstDate();
    std::vector<DayUpdate> days = AwkwardSeries(first);
    // Day 901 gets a distribution twice, 250 here and 125 from entry 9. Merged one by one the
    // later is applied last, so the batch must end with it too.
    days[1].distribution = 250;
    // No earlier record gives day 903 a close, so this one meets a day without data.
    days[3].close = 0;  // the unadjusted price only
    days[3].high = 13.5;
    days[9].distribution = 125;
    const platform::Path path = fund->GetFilePath();
    ASSERT_TRUE(fund->Close());
    ExpectSameFiles("FUND", {path}, days);
    // The two runs are already known to agree; this rules out that both missed the distributions.
    EXPECT_TRUE(results_[1].distributions);
}

TEST_F(MergesAtOnce, LeaveAMarketsFilesAsMergingOneByOneDoes) {
    std::vector<platform::Path> paths;
    // Kept outside the block because the ticker must be gone before the files are read, while the
    // dates below still count from its start.
    BusinessDay first;
    {
        const auto ticker = GetTicker("NYSE", OpenMode::ReadWrite);
        auto* market = dynamic_cast<Market*>(ticker.get());
        ASSERT_NE(market, nullptr);
        first = market->GetFirstDate();
        // A market has a second file beside its price file, and both must match after the merge.
        paths = {market->GetFilePath(), platform::ResolveName(market->GetDirectory(), market->GetDataName() + ".dat")};
    }
    const auto at = [&](int days) { return cfbday(first + days); };
    // Day 900 gets its advancing issues twice, so 1300 must replace 1200, and records of one day
    // but different series must not wipe each other out. Days also run backwards, from 902 to 30
    // and on to 901.
    const std::vector<BreadthUpdate> values = {{at(900), BreadthSeries::AdvancingIssues, 1200},
                                               {at(900), BreadthSeries::DecliningIssues, 800},
                                               {at(902), BreadthSeries::AdvancingVolume, 5'000'000},
                                               {at(902), BreadthSeries::TotalVolume, 9'000'000},
                                               {at(30), BreadthSeries::NewHighs, 12},
                                               {at(901), BreadthSeries::UnchangedIssues, 40},
                                               {cfbday(first - 2), BreadthSeries::NewLows, 3},
                                               {at(900), BreadthSeries::AdvancingIssues, 1300},
                                               {at(903), BreadthSeries::NewLows, 40000},
                                               {at(904), BreadthSeries::DecliningVolume, 250'000}};
    const auto oneByOne = FilesAfter("NYSE", paths, [&](Ticker& ticker, TickerMerge& merge) {
        // Cast to a reference, a ticker that is not a market throws std::bad_cast and fails the
        // test instead of giving a null pointer.
        for (const BreadthUpdate& value : values) (void)MergeBreadthRecord(dynamic_cast<Market&>(ticker), value, merge);
    });
    const auto atOnce = FilesAfter("NYSE", paths, [&](Ticker& ticker, TickerMerge& merge) {
        MergeBreadthRecords(dynamic_cast<Market&>(ticker), values, merge);
    });
    ASSERT_EQ(oneByOne.size(), paths.size());
    EXPECT_NE(oneByOne, FilesBefore(paths));
    EXPECT_THAT(atOnce, ElementsAreArray(oneByOne));
    ExpectSameResults();
    // The 40000 new lows are too many for the field, and the record two days before the start is
    // the one counted as too early. Checking the values themselves shows that the runs did not
    // merely agree on having noticed nothing.
    EXPECT_TRUE(results_[1].refused);
    EXPECT_EQ(results_[1].beforeFirstDate, 1);
}

}  // namespace
}  // namespace tickvane::marketdb
