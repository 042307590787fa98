/*
 * Runs the composite calculations on small markets whose results can be worked out by hand. A test
 * builds stocks, funds, groups and the lists that link them, pins the clock to an evening,
 * computes, and then opens the tickers again to compare their bars. Group levels start at 100 and
 * are chained from day to day by the changes of their members, which is why several tests look at
 * runs that stop and resume. Splits and distributions rewrite the bars before their day, and a
 * group that holds the ticker has to be recomputed afterwards.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"
#include "marketdb/composites/comp_distribution.h"
#include "marketdb/composites/comp_group.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "platform/bytes.h"
#include "platform/profile.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using tickvane::test::ScopedEnvironment;

// Monday 5 January 2015 and the days after it; none is a holiday.
const BusinessDay kMonday = ctbday(dmy_to_j(5, 1, 2015));

// Gives a clock text such as 2015-01-05T20:00, with which a test makes that day the current one.
std::string Evening(BusinessDay day) {
    return ToIsoDate(cfbday(day)) + "T20:00";
}

// Returns -1 for a ticker that cannot be opened, a value that no expected level in these tests
// comes near.
float CloseOf(std::string_view symbol, BusinessDay day) {
    auto ticker = GetTicker(symbol, OpenMode::Read);
    return ticker ? ticker->Prices()[day].close : -1;
}

class Composites : public testing::Test {
protected:
    tickvane::test::TestHome home_;
    tickvane::test::MarketBuilder market_;
};

TEST_F(Composites, GroupMovesByTheMeanChangeOfItsMembers) {
    ScopedEnvironment now("TICKVANE_NOW", Evening(kMonday + 2));
    market_.Stock("AAA", kMonday, {10, 11, 11})
        .Stock("BBB", kMonday, {20, 19, 19})
        .Group("GRP", ClassType::Group, kMonday);
    market_.List("GROUPS", {{"GROUPS", "GRP"}, {"GRP", "AAA"}, {"GRP", "BBB"}});
    CompGroup groups(nullptr, CompMode::All);
    ASSERT_TRUE(groups.ComputeAList("GROUPS.lis"));
    EXPECT_EQ(groups.GetErrorCount(), 0);
    auto group = GetTicker("GRP", OpenMode::Read);
    EXPECT_FLOAT_EQ(group->Prices()[kMonday].close, 100);
    EXPECT_FLOAT_EQ(group->Prices()[kMonday + 1].close, 102.5F);  // (1.1 + 0.95) / 2
    EXPECT_FLOAT_EQ(group->Prices()[kMonday + 2].close, 102.5F);
    EXPECT_NEAR(group->Prices()[kMonday + 1].high, 103.53, 1e-4) << "102.5 x 1.01 in hundredths";
    // Each member has a volume of 1000 a day, so the group holds their mean and not the sum of
    // 2000.
    EXPECT_EQ(group->Prices()[kMonday + 1].volume, 1000U);
    EXPECT_EQ(group->GetLastDate(), kMonday + 2);
    EXPECT_TRUE(group->IsActive());
}

TEST_F(Composites, ShortPositionOfAPortfolioMovesAgainstItsPrice) {
    ScopedEnvironment now("TICKVANE_NOW", Evening(kMonday + 1));
    market_.Stock("XYZ", kMonday, {10, 11}).Group("PPORT", ClassType::PortFGroup, kMonday);
    market_.List("PORTS", {{"PORTS", "PPORT"}});
    // The file is built as 2 + 86 bytes followed by one position record of 112 bytes, which
    // therefore starts at offset 88. Bytes that are not set below stay zero.
    std::string pft(2 + 86 + 112, '\0');
    pft[0] = '\x03';
    pft[1] = '\x50';
    std::string position(112, '\0');
    position[4] = 'O';
    position[5] = 'S';
    position[7] = 'S';
    position.replace(9, 3, "XYZ");
    const float shares = 300;
    // The share count is copied as the four raw bytes of a float, in the byte order of the
    // machine, to offset 30 of the record.
    std::memcpy(position.data() + 30, &shares, sizeof shares);
    pft.replace(88, 112, position);
    tickvane::test::WriteFile(platform::FirstLocalPath(platform::GetProfitPaths()) / "PORT.pft", pft);
    CompGroup groups(nullptr, CompMode::All);
    ASSERT_TRUE(groups.ComputeAList("PORTS"));
    // The stock rises from 10 to 11, a tenth, so the short position takes the group from 100 down
    // to 90. The list names no member for PPORT; the position comes from the file alone.
    EXPECT_FLOAT_EQ(CloseOf("PPORT", kMonday + 1), 90);
}

TEST_F(Composites, GroupWithoutDataIsDeactivated) {
    ScopedEnvironment now("TICKVANE_NOW", Evening(kMonday + 1));
    market_.Group("EMPTY", ClassType::Group, kMonday);
    // GONE has no ticker behind it, so the group has a member but no prices. The run still
    // succeeds: such a group is switched off and logged, not treated as an error.
    market_.List("L", {{"L", "EMPTY"}, {"EMPTY", "GONE"}});
    CompGroup groups(nullptr, CompMode::All);
    ASSERT_TRUE(groups.ComputeAList("L"));
    EXPECT_FALSE(MasterList(OpenMode::Read).FindTicker("EMPTY")->active);
    EXPECT_NE(home_.Log().find("Group EMPTY is empty and was deactivated"), std::string::npos);
    // The inactive mark has to reach the links of the list as well as the master record.
    UserList list("L", OpenMode::Read);
    EXPECT_FALSE(list.Children("L")[0].active);
    EXPECT_FALSE(list.Children("EMPTY")[0].active) << "no master record";
}

TEST_F(Composites, SinceUpdateComputesNothingWhenCurrent) {
    ScopedEnvironment now("TICKVANE_NOW", Evening(kMonday + 1));
    market_.Stock("AAA", kMonday, {10, 11}).Group("GRP", ClassType::Group, kMonday);
    market_.List("L", {{"L", "GRP"}, {"GRP", "AAA"}});
    {
        CompGroup groups(nullptr, CompMode::All);
        ASSERT_TRUE(groups.ComputeAList("L"));
    }
    // Taken after the block above has ended and its CompGroup is gone, so that the bytes are those
    // a finished run leaves behind.
    const std::string before =
        tickvane::test::ReadFile(platform::FirstLocalPath(platform::GetGroupPaths()) / "GRP.idd");
    {
        auto member = GetTicker("AAA", OpenMode::ReadWrite);
        // Makes a recomputation visible: from 10 to 50 the group would go to 500 instead of 110.
        // Its last day is already the current one, so the run must leave the file as it is, byte
        // for byte.
        member->Prices()[kMonday + 1].close = 50;
    }
    CompGroup groups(nullptr, CompMode::SinceUpdate);
    ASSERT_TRUE(groups.ComputeSymbol("GRP", comp_flags::kItself));
    EXPECT_EQ(tickvane::test::ReadFile(platform::FirstLocalPath(platform::GetGroupPaths()) / "GRP.idd"), before);
}

// Members gain one day each night; on one of those days the exchange was closed without the holiday table knowing,
// and the night before it the composites were not run, so that one run ends on the day without data.
TEST_F(Composites, NightByNightAcrossADayWithoutDataEqualsOneGo) {
    // Index 3, with a close of 0, is the day without data. The first two days are loaded and
    // computed before the nightly loop starts.
    const std::vector<double> a{10, 10.5, 10.2, 0, 10.8, 11.0, 10.9, 11.4};
    const std::vector<double> b{20, 19.5, 19.9, 0, 20.4, 20.2, 20.9, 21.0};
    const int known = 2;
    {
        ScopedEnvironment now("TICKVANE_NOW", Evening(kMonday + known - 1));
        market_.Stock("AAA", kMonday, {a.begin(), a.begin() + known});
        market_.Stock("BBB", kMonday, {b.begin(), b.begin() + known});
        market_.Group("NIGHTLY", ClassType::Group, kMonday).Group("ONEGO", ClassType::Group, kMonday);
        // The two groups have the same members but sit in separate lists, so the nightly runs over
        // N leave ONEGO untouched until the single run at the end.
        market_.List("N", {{"N", "NIGHTLY"}, {"NIGHTLY", "AAA"}, {"NIGHTLY", "BBB"}});
        market_.List("O", {{"O", "ONEGO"}, {"ONEGO", "AAA"}, {"ONEGO", "BBB"}});
        CompGroup groups(nullptr, CompMode::All);
        ASSERT_TRUE(groups.ComputeAList("N"));
    }
    for (int night = known; night < static_cast<int>(a.size()); ++night) {
        const BusinessDay day = kMonday + night;
        ScopedEnvironment now("TICKVANE_NOW", Evening(day));
        for (const auto& [symbol, closes] : {std::pair{"AAA", &a}, std::pair{"BBB", &b}}) {
            auto member = GetTicker(symbol, OpenMode::ReadWrite);
            const auto close = static_cast<float>((*closes)[static_cast<std::size_t>(night)]);
            // The day without data gets an empty bar, yet the last dates below still move on to
            // it, so the members look up to date without having a price there.
            member->Prices()[day] =
                close == 0 ? tagPriceData{}
                           : tagPriceData{.open = close, .high = close, .low = close, .close = close, .volume = 100};
            ASSERT_TRUE(member->SetLastDate(day));
            ASSERT_TRUE(member->SetLastInterdayDate(day));
        }
        // With no run on this night, the next one has two days to add, of which the second is
        // empty. The night after that must then go back past the empty day for its previous close.
        if (night == 2) continue;
        CompGroup groups(nullptr, CompMode::SinceUpdate);
        ASSERT_TRUE(groups.ComputeAList("N"));
    }
    ScopedEnvironment now("TICKVANE_NOW", Evening(kMonday + static_cast<int>(a.size()) - 1));
    CompGroup groups(nullptr, CompMode::All);
    ASSERT_TRUE(groups.ComputeAList("O"));
    double expected = 100;
    double previousA = a[0];
    double previousB = b[0];
    for (int i = 0; i < static_cast<int>(a.size()); ++i) {
        const BusinessDay day = kMonday + i;
        // On the empty day the previous closes are kept, so the change on day 4 spans the gap:
        // 10.8 / 10.2 for AAA and 20.4 / 19.9 for BBB.
        if (a[static_cast<std::size_t>(i)] != 0) {
            expected *= (a[static_cast<std::size_t>(i)] / previousA + b[static_cast<std::size_t>(i)] / previousB) / 2;
            previousA = a[static_cast<std::size_t>(i)];
            previousB = b[static_cast<std::size_t>(i)];
            EXPECT_NEAR(CloseOf("ONEGO", day), expected, 0.01) << "day " << i;
        }
        // Also compared on the empty day, where both groups must hold the same value.
        EXPECT_NEAR(CloseOf("NIGHTLY", day), CloseOf("ONEGO", day), 0.01) << "day " << i;
    }
}

// With one member the level telescopes to 100 x close / first close; the chunks must chain across their seams.
TEST_F(Composites, LevelChainsAcrossChunksWhenTheGroupLags) {
    const int days = 2500;
    const BusinessDay first = kMonday - days + 1;
    std::vector<double> closes;
    for (int i = 0; i < days; ++i) closes.push_back(10 + 0.01 * i);
    ScopedEnvironment now("TICKVANE_NOW", Evening(kMonday));
    market_.Stock("LONG", first, closes).Group("LAG", ClassType::Group, first);
    market_.List("L", {{"L", "LAG"}, {"LAG", "LONG"}});
    // The group claims to be computed up to its eleventh day, so the run has to carry on over
    // almost all of the 2500 days. The temporary ticker is destroyed at the end of this statement,
    // before the run opens the group.
    ASSERT_TRUE(GetTicker("LAG", OpenMode::ReadWrite)->SetLastDate(first + 10));
    CompGroup groups(nullptr, CompMode::All);
    ASSERT_TRUE(groups.ComputeAList("L"));
    auto group = GetTicker("LAG", OpenMode::Read);
    EXPECT_EQ(group->GetLastDate(), kMonday);
    // The indexes lie on both sides of 1024 and 2048, where a broken chain would show as a jump.
    // At 1024 the member closes at 10 + 10.24 = 20.24, so the level is 202.4.
    for (const int i : {1, 1022, 1023, 1024, 1025, 2047, 2048, 2400, days - 1}) {
        const BusinessDay day = first + i;
        if (isBdayHoliday(day)) continue;
        EXPECT_NEAR(group->Prices()[day].close, 100 * closes[static_cast<std::size_t>(i)] / closes[0], 0.02)
            << "day " << i;
    }
}

TEST_F(Composites, SplitsAndDistributionsRefuseATickerOpenedToRead) {
    market_.Fund("FND", kMonday, {10, 11});
    auto ticker = GetTicker("FND", OpenMode::Read);
    // The caller's open ticker is used as it is and not reopened for writing, so both classes turn
    // bad on construction and do nothing when run.
    CompDistribution distribution(nullptr, *ticker, kNoDate, 0);
    EXPECT_TRUE(distribution.isBad());
    EXPECT_FALSE(distribution.DoIt(false));
    CompSplit split(nullptr, *ticker, kMonday + 1, 2);
    EXPECT_TRUE(split.isBad());
    EXPECT_FALSE(split.DoIt());
}

TEST_F(Composites, DistributionScalesTheDaysBeforeIt) {
    market_.Fund("FUND", kMonday, {9.5, 9.8, 10, 10.4});
    auto fund = GetTicker("FUND", OpenMode::ReadWrite);
    // With a close of 10 on its day, a distribution of 0.50 scales the earlier closes by 10 / (10
    // + 0.50). Monday's 9.5 becomes 9.048 and is stored as 9.05; the day itself and later days
    // keep their closes.
    CompDistribution distribution(nullptr, *fund, kMonday + 2, 0.50);
    ASSERT_FALSE(distribution.isBad());
    ASSERT_TRUE(distribution.DoIt(false));
    // A fund's volume field carries the amount per share in thousandths, so 0.50 is stored as 500.
    EXPECT_EQ(fund->Prices()[kMonday + 2].volume, 500U);
    EXPECT_FLOAT_EQ(fund->Prices()[kMonday + 3].close, 10.4F);
    EXPECT_FLOAT_EQ(fund->Prices()[kMonday + 2].close, 10.0F);
    // Stored in hundredths.
    EXPECT_NEAR(fund->Prices()[kMonday + 1].close, 9.8 * 10 / 10.5, 0.005);
    EXPECT_NEAR(fund->Prices()[kMonday].close, 9.5 * 10 / 10.5, 0.005);
    EXPECT_FLOAT_EQ(fund->Prices()[kMonday].high, 9.5F) << "the unadjusted price stays";
    EXPECT_EQ(fund->GetSplitInfo().day, cfbday(kMonday + 2));
    ASSERT_TRUE(CompDistribution(nullptr, *fund, kMonday + 3, 0.29).DoIt(false));
    EXPECT_EQ(fund->Prices()[kMonday + 3].volume, 290U);
    // Closes the fund before its file is read directly and before the next calculation opens it by
    // name.
    fund.reset();
    const std::string splitBlock =
        tickvane::test::ReadFile(platform::FirstLocalPath(platform::GetEquityPaths()) / "FUND.dta").substr(512, 512);
    // Rebuilding from the stored amounts alone leaves the split block as it is.
    ASSERT_TRUE(CompDistribution(nullptr, "FUND", kNoDate, 0).DoIt(true));
    EXPECT_EQ(
        tickvane::test::ReadFile(platform::FirstLocalPath(platform::GetEquityPaths()) / "FUND.dta").substr(512, 512),
        splitBlock);
    EXPECT_TRUE(CompDistribution(nullptr, "NOFUND", kNoDate, 0).isBad());
}

TEST_F(Composites, SplitDividesPricesAndMultipliesVolumesBeforeItsDay) {
    ScopedEnvironment now("TICKVANE_NOW", Evening(kMonday + 3));
    market_.Stock("SPLT", kMonday, {40, 42, 21, 22}).Fund("SFND", kMonday, {10, 10});
    market_.Group("GRP", ClassType::Group, kMonday).List("L", {{"L", "GRP"}, {"GRP", "SPLT"}});
    {
        CompGroup groups(nullptr, CompMode::All);
        ASSERT_TRUE(groups.ComputeAList("L"));
    }
    // The unadjusted split looks like a loss: 42 / 40 = 1.05 and then 21 / 42 = 0.5, which gives
    // 52.5.
    EXPECT_FLOAT_EQ(CloseOf("GRP", kMonday + 2), 100 * 1.05F * 0.5F);
    CompSplit split(nullptr, "SPLT", kMonday + 2, 2.0);
    ASSERT_TRUE(split.DoIt());
    // DoIt() rewrites the stock's bars, and RedoGroups() carries the change into the groups that
    // hold it. Afterwards the steps are 21 / 20 and 21 / 21, so the level is 105.
    ASSERT_TRUE(split.RedoGroups());
    auto stock = GetTicker("SPLT", OpenMode::Read);
    EXPECT_FLOAT_EQ(stock->Prices()[kMonday].close, 20);
    EXPECT_FLOAT_EQ(stock->Prices()[kMonday + 1].high, 21 * 1.01F);
    EXPECT_EQ(stock->Prices()[kMonday].volume, 2000U);
    EXPECT_FLOAT_EQ(stock->Prices()[kMonday + 2].close, 21);
    EXPECT_EQ(stock->Prices()[kMonday + 2].volume, 1000U);
    EXPECT_FLOAT_EQ(stock->GetSplitInfo().value, 2.0F);
    EXPECT_FLOAT_EQ(CloseOf("GRP", kMonday + 2), 105) << "the group no longer sees a fall";

    GetTicker("SFND", OpenMode::ReadWrite)->Prices()[kMonday + 1].volume = 500;  // a distribution of 0.50
    // With its day beyond the last bar, the split applies to the whole history. Two new shares for
    // one old halve the distribution too, from 0.50 to 0.25, where a stock's volume would have
    // doubled.
    ASSERT_TRUE(CompSplit(nullptr, "SFND", kMonday + 30, 2.0).DoIt()) << "a day after the last bar";
    auto fund = GetTicker("SFND", OpenMode::Read);
    EXPECT_FLOAT_EQ(fund->Prices()[kMonday + 1].close, 5);
    EXPECT_EQ(fund->Prices()[kMonday + 1].volume, 250U) << "a fund's volume holds distributions per share";
    EXPECT_FALSE(CompSplit(nullptr, "SPLT", kMonday, 0).DoIt());
    // A factor of 1/2000 multiplies prices by 2000 and would turn 20 into 40000. The refusal has
    // to come before the first bar is written, as the last check shows.
    EXPECT_FALSE(CompSplit(nullptr, "SPLT", kMonday + 3, 1.0 / 2000).DoIt()) << "prices would not fit";
    EXPECT_FLOAT_EQ(CloseOf("SPLT", kMonday), 20) << "a refused split changes nothing";
}

}  // namespace
}  // namespace tickvane::marketdb
