/*
 * Checks ranking from the bare arithmetic up to the stored results. The plain tests feed ranks,
 * weights and limits straight to the functions; the fixture tests write a strategy and four
 * tickers' values, run the ranking, then read back ratings, report file, user list, report codes
 * and the viewer's fields. The order matters: settings and values must be stored before the
 * ranking runs, since it reads both from the test home. The same four tickers serve throughout, so
 * the expected ratings can be compared from test to test.
 */
#include "fundamentals/data/compute_rank.h"

#include <gtest/gtest.h>

#include "fundamentals/data/displayed_fields.h"
#include "fundamentals/data/rank_arithmetic.h"
#include "fundamentals/data/report_file.h"
#include "fundamentals/data/rule_fundamentals.h"
#include "marketdb/calendar/days.h"
#include "marketdb/lists/user_list.h"
#include "support/fundamentals/value_strategy.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

using test::kPE;
using test::kROE;

const BusinessDay kScanDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));

void WriteSettings(std::string_view extra = {}) {
    test::WriteValueStrategy(extra);
}

// DDD has a ROE but no PE, which makes it the ticker that shows how a missing value is treated.
void StoreValues() {
    FundData data(platform::OpenMode::Create);
    ASSERT_FALSE(data.isBad());
    const std::vector<std::tuple<std::string, double, double>> values{
        {"AAA", 10, 20}, {"BBB", 15, 30}, {"CCC", 20, 10}, {"DDD", kNotAvailable, 5}};
    for (const auto& [ticker, pe, roe] : values) {
        ASSERT_TRUE(data.AddFundamentals({ticker, 'P', kPE, kScanDay, pe}));
        ASSERT_TRUE(data.AddFundamentals({ticker, 'P', kROE, kScanDay, roe}));
    }
}

std::map<std::string, int> Ratings() {
    return test::StoredRatings();
}

class Ranking : public ::testing::Test {
protected:
    void SetUp() override {
        const BusinessDay first = kScanDay - 5;
        market_.Stock("AAA", first, {1, 2}).Stock("BBB", first, {1, 2}).Stock("CCC", first, {1, 2});
        market_.Stock("DDD", first, {1, 2});
    }
    // Ready is asked first and a ranking that is not ready is not started, so false can come from
    // either step.
    [[nodiscard]] bool Rank() {
        ComputeRank rank(RankMode::Unattended, progress_);
        return rank.Ready() && rank.ProceedWithRank(kScanDay);
    }
    test::TestHome home_;
    test::MarketBuilder market_;
    platform::QuietProgress progress_;
};

TEST(RankArithmetic, CountsThoseNoBetterAndRoundsHalfUp) {
    // Four values of which one is missing: n = 3.
    const std::vector<double> pe{10, 15, 20, kNotAvailable};
    // A rank is the share of present values that are no better, in percent. Ascending makes the
    // lowest value best: 10 has 3 of 3 (100), 15 has 2 of 3 (66.7, so 67), 20 has 1 of 3 (33). The
    // missing value gets -1 and is left out of n.
    EXPECT_EQ(RankValues(pe, kAscending), (std::vector<std::int16_t>{100, 67, 33, -1}));
    const std::vector<double> roe{20, 30, 10, 5};
    EXPECT_EQ(RankValues(roe, kDescending), (std::vector<std::int16_t>{75, 100, 50, 25}));
    // Ties share the rank of the tie's best place; 100 x 1 / 8 = 12.5 rounds up.
    const std::vector<double> ties{1, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(RankValues(ties, kDescending), (std::vector<std::int16_t>{25, 25, 38, 50, 63, 75, 88, 100}));
}

TEST(RankArithmetic, RatesFromTheWeightedRanks) {
    const std::vector<WeightedRank> bbb{{60, 67}, {40, 100}};
    // The weighted mean of the ranks: (60 x 67 + 40 x 100) / 100 = 80.2, cut to 80. Ranks are
    // rounded but ratings are truncated.
    EXPECT_EQ(Rating(bbb, false), 80);
    const std::vector<WeightedRank> ccc{{60, 33}, {40, 50}};
    EXPECT_EQ(Rating(ccc, false), 39);  // 39.8 is truncated
    const std::vector<WeightedRank> ddd{{60, -1}, {40, 25}};
    // Without the second argument one missing rank leaves the ticker unrated. With it the missing
    // field's weight drops out of the divisor too: 40 x 25 / 40 = 25.
    EXPECT_EQ(Rating(ddd, false), std::nullopt);
    EXPECT_EQ(Rating(ddd, true), 25);
    const std::vector<WeightedRank> unweighted{{0, 50}};
    // A total weight of zero gives no rating, as there is nothing to divide by.
    EXPECT_EQ(Rating(unweighted, true), std::nullopt);
}

TEST(RangeCheck, ComparesLimitsAsSinglePrecision) {
    CritDesc limit{kPE, 'P'};
    limit.hasLower = true;
    // 1.1f is slightly above the double 1.1, so a comparison in double precision would refuse 1.1
    // even for "greater or equal". In single precision the two are equal: the inclusive limit
    // passes and the strict one does not. A value that passes comes back unchanged, one that fails
    // as not available.
    limit.lower = 1.1f;
    limit.lowerComparison = kGreaterOrEqual;
    EXPECT_EQ(CheckRangeValue(1.1, limit), 1.1);
    limit.lowerComparison = kGreater;
    EXPECT_EQ(CheckRangeValue(1.1, limit), kNotAvailable);
    CritDesc upper{kPE, 'P'};
    upper.hasUpper = true;
    upper.upper = 15;
    upper.upperComparison = kLessOrEqual;
    EXPECT_EQ(CheckRangeValue(15, upper), 15);
    EXPECT_EQ(CheckRangeValue(20, upper), kNotAvailable);
}

TEST_F(Ranking, RatesTheStrategyAndWritesItsReport) {
    WriteSettings();
    StoreValues();
    ASSERT_TRUE(Rank());
    // AAA ranks 100 and 75, so 60 + 30 = 90. DDD has no PE rank and therefore no entry.
    EXPECT_EQ(Ratings(), (std::map<std::string, int>{{"AAA", 90}, {"BBB", 80}, {"CCC", 39}}));
    FundData data(platform::OpenMode::Read);
    const auto rating = data.FindFundamentals("AAA", 'P', kRatingField);
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->date, kScanDay);

    // Header: version 1, the day; then ticker (9), rating (2), deleted flag (1) for each.
    const std::string report = test::ReadFile(ReportFilePath("VALUE"));
    // 4 header bytes and 3 records of 12 make 40, so the records start at 4, 16 and 28. Numbers
    // are stored low byte first. The expected strings give their lengths because they contain zero
    // bytes.
    ASSERT_EQ(report.size(), 40U);
    EXPECT_EQ(report.substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(report.substr(4, 9), std::string("AAA\0\0\0\0\0\0", 9));
    EXPECT_EQ(report.substr(13, 3), std::string("\x5a\x00\x00", 3));  // 90
    EXPECT_EQ(report.substr(16, 3), "BBB");
    EXPECT_EQ(report.substr(28, 3), "CCC");

    marketdb::UserList list("VALUE", platform::OpenMode::Read);
    std::vector<std::string> members;
    for (const auto& node : list.Children("VALUE")) members.push_back(node.symbol);
    EXPECT_EQ(members, (std::vector<std::string>{"AAA", "BBB", "CCC"}));
}

TEST_F(Ranking, IgnoreNARatesFromTheOtherFields) {
    WriteSettings("[Preferences]\nIgnoreNA=1\n");
    StoreValues();
    ASSERT_TRUE(Rank());
    // DDD is now rated from its ROE rank alone, which is 25.
    EXPECT_EQ(Ratings(), (std::map<std::string, int>{{"AAA", 90}, {"BBB", 80}, {"CCC", 39}, {"DDD", 25}}));
}

TEST_F(Ranking, ARangeTakesValuesOutOfTheRankAndAnOldRatingGoes) {
    WriteSettings();
    StoreValues();
    ASSERT_TRUE(Rank());
    test::LimitPEToFifteen();
    ASSERT_TRUE(Rank());
    // The PE of CCC, 20, is over the limit, so n falls to 2 and BBB's PE rank to 50: 30 + 40 = 70.
    // CCC keeps its ROE rank but loses the rating 39 of the first run, and the report shrinks to 4
    // + 2 x 12 bytes.
    EXPECT_EQ(Ratings(), (std::map<std::string, int>{{"AAA", 90}, {"BBB", 70}}));
    EXPECT_EQ(test::ReadFile(ReportFilePath("VALUE")).size(), 28U);
}

TEST_F(Ranking, WritesUserReportCodesOnlyOverEmptyOnesUnlessToldTo) {
    WriteSettings("[URCSettings]\nSetUrc=1\nUrcCode=FUN\n");
    StoreValues();
    {
        marketdb::MasterList master(platform::OpenMode::ReadWrite);
        auto bbb = master.FindTicker("BBB");
        bbb->urc = "OLD";
        ASSERT_TRUE(master.UpdateTicker(*bbb));
    }
    ASSERT_TRUE(Rank());
    marketdb::MasterList master(platform::OpenMode::Read);
    // The code is the configured prefix and the rating in three digits. DDD has no rating, so its
    // code stays empty.
    EXPECT_EQ(master.FindTicker("AAA")->urc, "FUN090");
    EXPECT_EQ(master.FindTicker("BBB")->urc, "OLD");
    EXPECT_EQ(master.FindTicker("DDD")->urc, "");
}

// DDD still counts in the ROE ranks although it gets no rating itself. AAA has 60 + 0.4 x 67 =
// 86.8, cut to 86.
TEST_F(Ranking, InactiveTickersAreLeftOut) {
    WriteSettings();
    StoreValues();
    {
        marketdb::MasterList master(platform::OpenMode::ReadWrite);
        auto ccc = master.FindTicker("CCC");
        ccc->active = false;
        ASSERT_TRUE(master.UpdateTicker(*ccc));
    }
    ASSERT_TRUE(Rank());
    // PE: AAA 100, BBB 50; ROE of AAA, BBB, DDD: 67, 100, 33.
    EXPECT_EQ(Ratings(), (std::map<std::string, int>{{"AAA", 86}, {"BBB", 70}}));
}

TEST_F(Ranking, SaysSoWhenNoStockIsActive) {
    WriteSettings();
    StoreValues();
    for (const char* symbol : {"AAA", "BBB", "CCC", "DDD"}) {
        marketdb::MasterList master(platform::OpenMode::ReadWrite);
        auto record = master.FindTicker(symbol);
        record->active = false;
        ASSERT_TRUE(master.UpdateTicker(*record));
    }
    EXPECT_FALSE(Rank());
    EXPECT_NE(home_.Log().find("no active stocks"), std::string::npos);
}

TEST(ReportFile, ReadsWhatRankingWroteAndMarksRemovedTickersInPlace) {
    test::TestHome home;
    const Report report{BusinessDay(4000), {{"AAA", 90, false}, {"BBB", 80, false}, {"CCC", 39, false}}};
    ASSERT_TRUE(WriteReport("value", report));
    // ZZZ is not in the report, and that is no failure. The file keeps its 40 bytes because
    // removal only sets the record's flag.
    ASSERT_TRUE(RemoveTickers("VALUE", {"BBB", "ZZZ"}));
    EXPECT_EQ(test::ReadFile(ReportFilePath("VALUE")).size(), 40U);
    const auto read = ReadReport("VALUE");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->date, BusinessDay(4000));
    ASSERT_EQ(read->lines.size(), 3U);
    EXPECT_FALSE(read->lines[0].removed);
    EXPECT_TRUE(read->lines[1].removed);
    // A record cut short ends the report; another version is no report.
    std::string bytes = EncodeReport(report);
    // 39 bytes hold the header, two whole records and 11 bytes of the third, which is dropped.
    EXPECT_EQ(DecodeReport(bytes.substr(0, 39))->lines.size(), 2U);
    bytes[0] = 2;
    EXPECT_FALSE(DecodeReport(bytes));
    // One byte is less than a header, so there is no report at all.
    EXPECT_FALSE(DecodeReport("\x01"));
}

TEST_F(Ranking, IsNotReadyWithoutRankedFields) {
    test::WriteFile(SettingsPath(), "[SelectedFields]\nfieldstype=PROSEARCH\nNumFields=0\n");
    ComputeRank rank(RankMode::Unattended, progress_);
    EXPECT_FALSE(rank.Ready());
}

TEST_F(Ranking, RulesReadTheLatestValuesByFieldName) {
    WriteSettings();
    StoreValues();
    const RuleFundamentals fundamentals;
    EXPECT_EQ(fundamentals.FieldNames(), (std::vector<std::string>{"PE", "ROE"}));
    // Ticker and field name are found in any case. A value stored as not available reads the same
    // as an unknown ticker: no value.
    EXPECT_EQ(fundamentals.LatestValue("bbb", "roe"), 30.0f);
    EXPECT_EQ(fundamentals.LatestValue("DDD", "PE"), std::nullopt);
    EXPECT_EQ(fundamentals.LatestValue("ZZZ", "PE"), std::nullopt);
}

TEST_F(Ranking, TheViewerShowsARankedTicker) {
    WriteSettings();
    StoreValues();
    ASSERT_TRUE(Rank());
    const DisplayedFields bbb = ReadDisplayedFields("bbb");
    EXPECT_EQ(bbb.ticker, "BBB");
    EXPECT_TRUE(bbb.hasData);
    EXPECT_EQ(bbb.rating, 80);
    EXPECT_EQ(bbb.date, kScanDay);
    ASSERT_EQ(bbb.fields.size(), 2U);
    EXPECT_EQ(bbb.fields[0].name, "PE");
    EXPECT_EQ(bbb.fields[0].value, "15.00");
    EXPECT_EQ(bbb.fields[0].rank, "67");
    EXPECT_EQ(bbb.fields[1].rank, "100");
    const DisplayedFields ddd = ReadDisplayedFields("DDD");
    // A missing value is shown as text, while a missing rating stays empty; only a ticker without
    // any record has no data.
    EXPECT_EQ(ddd.fields[0].value, "N/A");
    EXPECT_EQ(ddd.rating, std::nullopt);
    EXPECT_FALSE(ReadDisplayedFields("ZZZ").hasData);
}

}  // namespace
}  // namespace tickvane::fundamentals
