/*
 * Synthetic price histories are written into a test home, opened through the ticker database and
 * turned into bar series, so the tests cover the whole way from stored ticker to indicator value.
 * A market builder supplies the stocks, funds and indexes and has to run before a ticker is
 * opened. The expected numbers follow from one rising series, in which day 9000 + i closes at 10 +
 * i. Later tests attach such a ticker to an indicator library or draw a line on it, and check what
 * changes.
 */
#include "indicators/ticker_bars.h"

#include <gtest/gtest.h>

#include "drawings/ticker_attributes.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/ticker.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::indicators {
namespace {

using marketdb::BusinessDay;

// `days` business days from day 9000 whose close rises by one a day from 10; the fifth day has no data.
std::vector<double> RisingCloses(int days) {
    std::vector<double> closes;
    // A close of 0 stands for a day without data. Index 4 is day 9004, so 40 days give 39 bars,
    // and day 9005 still closes at 15.
    for (int i = 0; i < days; ++i) closes.push_back(i == 4 ? 0 : 10 + i);
    return closes;
}

constexpr BusinessDay kFirst(9000);

class TickerBars : public ::testing::Test {
protected:
    // Declared before the builder, so the home is set up first and torn down last.
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
};

TEST_F(TickerBars, ReadsTheDaysWithDataAndTheTickersKind) {
    market.Stock("ABC", kFirst, RisingCloses(40));
    auto ticker = marketdb::GetTicker("ABC", platform::OpenMode::Read);
    ASSERT_TRUE(ticker);
    const BarSeries bars = ReadTickerBars(*ticker);
    ASSERT_EQ(bars.Size(), 39U);
    // The gap takes no slot: index 4 holds day 9005, not 9004.
    EXPECT_EQ(bars.Days()[4], BusinessDay(9005));
    EXPECT_FLOAT_EQ(bars.Close()[4], 15);
    EXPECT_NEAR(bars.High()[0], 10.1F, 1e-3);
    EXPECT_TRUE(bars.Fields().volume);
    const TickerTraits traits = TraitsOf(*ticker);
    EXPECT_EQ(traits.type, "STOCK");
    EXPECT_TRUE(traits.rated);

    IndicatorLibrary library(PreferenceSource::BuiltIn);
    library.SetTicker(ticker.get());
    EXPECT_EQ(library.GetIndicator(IndNumber(31))->Value(BusinessDay(9010)), 1000);
    // Day 9004 has no bar, so asking for it must give the value of the bar before it.
    EXPECT_EQ(library.GetIndicator(IndNumber(11))->Value(BusinessDay(9004)),
              library.GetIndicator(IndNumber(11))->Value(BusinessDay(9003)));
}

TEST_F(TickerBars, FundsGiveNeitherHighsNorVolume) {
    market.Fund("FUNDX", kFirst, RisingCloses(30));
    auto fund = marketdb::GetTicker("FUNDX", platform::OpenMode::Read);
    ASSERT_TRUE(fund);
    // The period is set on the ticker before the read, because the series takes it from there.
    ASSERT_TRUE(fund->SetWeekly(true));
    const BarSeries bars = ReadTickerBars(*fund);
    EXPECT_EQ(bars.Period(), BarPeriod::Weekly);
    EXPECT_FALSE(bars.Fields().highLow);
    EXPECT_FALSE(bars.Fields().volume);
    // Without highs of its own a fund's bar reads its close as the high.
    EXPECT_EQ(bars.High()[0], bars.Close()[0]);
    EXPECT_FALSE(TraitsOf(*fund).rated);
}

TEST_F(TickerBars, RelativeStrengthFollowsTheIndexSetAfterTheTicker) {
    // A flat index: the stock's strength against it is its close against the first close, 10.
    std::vector<double> flat(40, 100);
    // The index misses the same day as the stock, so the two series have their bars on the same
    // days.
    flat[4] = 0;
    market.Stock("ABC", kFirst, RisingCloses(40)).Index("IDX", kFirst, flat);
    auto ticker = marketdb::GetTicker("ABC", platform::OpenMode::Read);
    ASSERT_TRUE(ticker);
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    library.SetTicker(ticker.get());
    // This reference is used through the change of index, the new bars and the reset, so the
    // library must refill the indicator and not replace it.
    const Indicator& rs = *library.GetIndicator(IndNumber(33));
    EXPECT_EQ(rs.Value(BusinessDay(9030)), 100);  // no SPX in this home
    // The index is changed behind the library's back: the next read must notice it without a
    // second SetTicker.
    ticker->SetRSIndex("IDX");
    EXPECT_FLOAT_EQ(rs.Value(BusinessDay(9030)), 400);  // close 40
    EXPECT_EQ(library.CurrentIndex().name, "IDX");
    ASSERT_TRUE(library.CurrentIndex().bars);

    // New bars forget the ticker, which may be gone by then.
    ticker.reset();
    library.SetBars(ReadTickerBars(*marketdb::GetTicker("IDX", platform::OpenMode::Read)), {});
    // Bars without a ticker have no index to compare with, which gives the same neutral 100 as a
    // missing index.
    EXPECT_EQ(rs.Value(BusinessDay(9030)), 100);
    EXPECT_EQ(library.CurrentIndex().name, "");
    library.Reset();
    EXPECT_EQ(rs.Value(BusinessDay(9030)), 0);
}

TEST_F(TickerBars, TrendCrossoverReadsTheDrawnLines) {
    market.Stock("ABC", kFirst, RisingCloses(40));
    auto ticker = marketdb::GetTicker("ABC", platform::OpenMode::Read);
    ASSERT_TRUE(ticker);
    EXPECT_EQ(TrendCrossover(*ticker, BusinessDay(9000), BusinessDay(9039)), 0);
    {
        // The lower-case name must lead to the drawings of ABC. The block ends before the
        // crossover is asked for, so the line has to come from what was written.
        drawings::TickerAttributes drawn("abc");
        // Level at 30.2: the close of 20 + 10 on day 9020 stays below, 31 on day 9021 breaks it.
        drawings::Attribute level =
            drawings::Attribute::Line({BusinessDay(9001), 0, 30.2F}, {BusinessDay(9035), 0, 30.2F});
        drawn.AddAttribute(level);
        drawn.SetChanged();
        ASSERT_EQ(drawn.Write(), drawings::WriteResult::Written);
    }
    BusinessDay day;
    float price = 0;
    EXPECT_EQ(TrendCrossover(*ticker, BusinessDay(9000), BusinessDay(9039), &day, &price), 1);
    EXPECT_EQ(day, BusinessDay(9021));
    // The price is that of the line at the break, not the close of 31.
    EXPECT_FLOAT_EQ(price, 30.2F);
    // The first day is exclusive: a break on day 9021 does not count when the search starts there.
    EXPECT_EQ(TrendCrossover(*ticker, BusinessDay(9021), BusinessDay(9039)), 0);
}

}  // namespace
}  // namespace tickvane::indicators
