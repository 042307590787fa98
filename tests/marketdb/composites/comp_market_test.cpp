#include "marketdb/composites/comp_market.h"

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/ticker.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

// Monday 5 January 2015; the three stocks trade from the Monday before and have the market code NY that three letters
// give.
const BusinessDay kMonday = ctbday(dmy_to_j(5, 1, 2015));

TEST(CompMarket, CountsTheStocksOfItsMarketCodeDayByDay) {
    const test::ScopedEnvironment now("TICKVANE_NOW", ToIsoDate(cfbday(kMonday + 1)) + "T20:00");
    const test::TestHome home;
    test::MarketBuilder market;
    const BusinessDay first = kMonday - 5;
    // Flat for a week, then up, down and unchanged on Monday; on Tuesday the riser falls back to its old level.
    market.Stock("UPS", first, {10, 10, 10, 10, 10, 11, 10})
        .Stock("DWN", first, {10, 10, 10, 10, 10, 9, 9})
        .Stock("FLT", first, {10, 10, 10, 10, 10, 10, 10});
    {
        Ticker other("OTHER", OpenMode::Create, ClassType::Stock);  // another market's stock counts not
        ASSERT_TRUE(other.SetFirstDate(first));
        other.SetMarket("TO");
        other.SetActive(true);
        for (int day = 0; day < 7; ++day)
            other.Prices()[first + day] = test::BarsFromCloses(first + day, {5.0 + day}).front();
        ASSERT_TRUE(other.SetLastDate(first + 6) && other.SetLastInterdayDate(first + 6));
        ASSERT_TRUE(other.Close());
    }
    ASSERT_TRUE(CreateMarket({.symbol = "NYCOMP",
                              .description = "Computed New York breadth",
                              .marketCode = "NY",
                              .sourceD = false,
                              .index = "DJIA",
                              .dataName = "NYCOMP",
                              .firstDate = kMonday}));

    CompMarket markets(nullptr, CompMode::All);
    ASSERT_TRUE(markets.ComputeAllMarkets());

    Market computed("NYCOMP", OpenMode::Read);
    ASSERT_FALSE(computed.isBad());
    const std::vector<tagMarketData> days = computed.ReadBreadth(kMonday, kMonday + 1);
    ASSERT_EQ(days.size(), 2U);
    const tagMarketData& monday = days[0];
    EXPECT_EQ(monday.advancing, 1);
    EXPECT_EQ(monday.declining, 1);
    EXPECT_EQ(monday.unchanged, 1);
    EXPECT_EQ(monday.totalIssues, 3);
    EXPECT_EQ(monday.newHighs, 1);  // 11 above a week at 10
    EXPECT_EQ(monday.newLows, 1);   // 9 below it
    EXPECT_EQ(monday.advancingVolume, 1000);
    EXPECT_EQ(monday.totalVolume, 3000);
    const tagMarketData& tuesday = days[1];
    EXPECT_EQ(tuesday.advancing, 0);
    EXPECT_EQ(tuesday.declining, 1);
    EXPECT_EQ(tuesday.unchanged, 2);
    EXPECT_EQ(tuesday.newHighs, 0);
    EXPECT_EQ(tuesday.newLows, 0);  // DWN's 9 equals Monday's low
    EXPECT_EQ(computed.GetDataLastInterdayDate(), kMonday + 1);

    // The market fed from outside is left alone.
    Market nyse("NYSE", OpenMode::Read);
    EXPECT_LT(nyse.GetDataLastDate(), kMonday);
}

}  // namespace
}  // namespace tickvane::marketdb
