/*
 * Tests ChartDocument against small markets built for each test: loading a ticker, laying an
 * overlay over it, changing the period and reloading. The document reads its tickers and passes
 * the bars on to its chart and its indicator library, and the checks look at both ends for
 * anything left over from the ticker or period before. The market has to be written before the
 * document loads from it.
 */
#include <gtest/gtest.h>

#include "chart/core/model/chart_document.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "support/chart/day.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using marketdb::BusinessDay;

using tickvane::test::Day;

// MAIN trades from 1 March 2010 for 60 days; EARLY ends before it, LATE starts after it, SHORT ends halfway.
class DocumentTest : public testing::Test {
protected:
    // EMPTY is a group without prices, used for a ticker that exists but has nothing to chart. The
    // document asks for "main" in small letters, so loading also has to find a symbol in another
    // case. Layout follows the load, giving the chart its size.
    void SetUp() override {
        market.Stock("MAIN", Day(1, 3, 2010), std::vector<double>(60, 20.0))
            .Stock("EARLY", Day(1, 3, 2009), std::vector<double>(30, 5.0))
            .Stock("LATE", Day(1, 3, 2011), std::vector<double>(30, 5.0))
            .Stock("SHORT", Day(1, 3, 2010), std::vector<double>(30, 5.0))
            .Group("EMPTY", marketdb::ClassType::Group, Day(1, 3, 2010));
        ASSERT_TRUE(document.LoadTicker("main", ChartPeriod::Daily));
        document.Chart().Layout({0, 0, 600, 400}, {}, ChartSettings{});
    }

    // Declared in the order of dependence: the home first, then the market, then the document that
    // reads from it. Members are destroyed in reverse, so the home outlasts both.
    test::TestHome home;
    test::MarketBuilder market;
    ChartDocument document{"MAIN"};
};

TEST_F(DocumentTest, RefusesOverlaysWithoutCommonDates) {
    for (const char* symbol : {"EARLY", "LATE"}) {
        const OverlayOutcome outcome = document.SetOverlay(symbol);
        EXPECT_FALSE(outcome.shown) << symbol;
        EXPECT_EQ(outcome.message, kNoCommonDates) << symbol;
        // A refused overlay must not stay behind on the chart, whatever the outcome says.
        EXPECT_EQ(document.Chart().Overlay(), nullptr);
    }
    // A ticker without data gets its own message: it is recognized before any dates are compared.
    // An unknown symbol is refused as well.
    EXPECT_EQ(document.SetOverlay("EMPTY").message, kNoDataInTicker);
    EXPECT_FALSE(document.SetOverlay("NOSUCH").shown);
}

TEST_F(DocumentTest, MovesBackToTheLastDateOfAnOverlayThatEndsFirst) {
    // SHORT has 30 days against the 60 of MAIN. The overlay is accepted, but a message goes with
    // it because the chart has to move back.
    const OverlayOutcome outcome = document.SetOverlay("short");
    EXPECT_TRUE(outcome.shown);
    EXPECT_EQ(outcome.message, kAdjustingDate);
    // The current bar, the cursor and the end of the slider all have to move to this date
    // together. One left behind would point at a day on which the overlay has no bar.
    const BusinessDay last = document.Chart().Overlay()->LastDate();
    EXPECT_EQ(document.Chart().CurrentBar(), last);
    EXPECT_EQ(document.Chart().CursorBar(), last);
    EXPECT_EQ(document.OverlaySymbol(), "SHORT");
    EXPECT_EQ(document.Chart().Slider().last, last);
    document.SetOverlay("");
    EXPECT_EQ(document.Chart().Overlay(), nullptr);
}

TEST_F(DocumentTest, TheOverlayFollowsTheMainPeriodAlsoAfterAReload) {
    ASSERT_TRUE(document.SetOverlay("SHORT").shown);
    ASSERT_TRUE(document.SetPeriod(ChartPeriod::Weekly));
    EXPECT_TRUE(document.Chart().Overlay()->IsWeekly());
    // Returns false when the period is already the one asked for, so true means that something
    // changed.
    EXPECT_FALSE(document.SetPeriod(ChartPeriod::Weekly));
    // A reload reads the tickers anew. The overlay has to come back by itself, and in the weekly
    // period, not as the daily bars it was first read with.
    ASSERT_TRUE(document.Reload(ChartPeriod::Weekly));
    EXPECT_TRUE(document.Chart().Main().IsWeekly());
    ASSERT_NE(document.Chart().Overlay(), nullptr);
    EXPECT_TRUE(document.Chart().Overlay()->IsWeekly());
}

// Period commands and reloads reread the overlay; the overlay's panes stay up through them.
TEST_F(DocumentTest, TheOverlaysPanesStayUpThroughPeriodChangesAndReloads) {
    HistoricalChart& chart = document.Chart();
    chart.SetSeparateScales(true);
    ASSERT_TRUE(document.SetOverlay("SHORT").shown);
    // Brings up the overlay's panes in place of the main ticker's. The assertion after it makes
    // sure that the later checks start from that state.
    chart.ToggleShownPanes();
    ASSERT_TRUE(chart.OverlayPanesUp());
    ASSERT_TRUE(document.SetPeriod(ChartPeriod::Weekly));
    EXPECT_TRUE(chart.OverlayPanesUp());
    // Reloads in another period than the current one, so rereading and the change back to daily
    // bars happen in one step.
    ASSERT_TRUE(document.Reload(ChartPeriod::Daily));
    EXPECT_TRUE(chart.OverlayPanesUp());
    EXPECT_EQ(chart.Panes().size(), 1U);
    // Looks at what is actually shown and not just at the flag: the panes belong to SHORT.
    EXPECT_EQ(chart.Shown().Facts().symbol, "SHORT");
    // A new overlay brings the main ticker's panes up again.
    ASSERT_TRUE(document.SetOverlay("MAIN").shown);
    EXPECT_FALSE(chart.OverlayPanesUp());
}

TEST_F(DocumentTest, ATickerWithoutBarsLeavesNoIndicatorValuesBehind) {
    // Makes sure that there were bars beforehand; without this, the empty library below would
    // prove nothing.
    ASSERT_FALSE(document.Library().Bars().Empty());
    // Loading succeeds because the ticker exists, though it has no data. An unknown symbol makes
    // loading fail and leaves no ticker, but the title still names what was asked for.
    EXPECT_TRUE(document.LoadTicker("EMPTY", ChartPeriod::Daily));
    EXPECT_FALSE(document.HasData());
    EXPECT_TRUE(document.Library().Bars().Empty());
    EXPECT_FALSE(document.LoadTicker("NOSUCH", ChartPeriod::Daily));
    EXPECT_FALSE(document.HasTicker());
    EXPECT_EQ(document.Title(), "NOSUCH");
}

TEST(VolumePane, IsOfferedOnlyForTickersWhoseBarsCarryVolume) {
    test::TestHome home;
    test::MarketBuilder market;
    market.Stock("STOCK", Day(1, 3, 2010), std::vector<double>(30, 20.0))
        .Fund("FUND", Day(1, 3, 2010), std::vector<double>(30, 10.0))
        .Index("INDEX", Day(1, 3, 2010), std::vector<double>(30, 100.0));
    constexpr int kVolume = 31;
    // A fund's volume field holds its distributions and an index keeps no volume: neither is charted as volume.
    const std::array<std::tuple<const char*, ChartPeriod, bool>, 5> cases{{{"STOCK", ChartPeriod::Daily, true},
                                                                           {"STOCK", ChartPeriod::Weekly, true},
                                                                           {"FUND", ChartPeriod::Daily, false},
                                                                           {"FUND", ChartPeriod::Weekly, false},
                                                                           {"INDEX", ChartPeriod::Daily, false}}};
    // Each case opens a document of its own, so no case can inherit the selectable indicators of
    // the one before.
    for (const auto& [symbol, period, offered] : cases) {
        ChartDocument document{symbol};
        ASSERT_TRUE(document.LoadTicker(symbol, period)) << symbol;
        EXPECT_EQ(document.Library().isSelectable(document.Library().IndicatorId(indicators::IndNumber(kVolume))),
                  offered)
            << symbol;
    }
}

TEST(MarketChart, FeedsTheMarketsBreadthToTheAdvanceDeclineIndicators) {
    test::TestHome home;
    test::MarketBuilder market;
    const BusinessDay monday = Day(1, 3, 2010);
    market.Index("DJIA", monday, {100, 101, 102});
    {
        // The ticker is opened for writing inside a block, so that it is closed again before the
        // document opens it for the chart.
        auto nyse = marketdb::GetTicker("NYSE", platform::OpenMode::ReadWrite);
        ASSERT_TRUE(nyse);
        // Casts to a reference, so a ticker that is not a market throws here instead of giving a
        // null pointer.
        auto& breadth = dynamic_cast<marketdb::Market&>(*nyse).Breadth();
        // Advances and declines for three days. Their differences are 500, -100 and 0, which
        // covers a rise, a fall and a day without change.
        const std::array<std::pair<std::int16_t, std::int16_t>, 3> days{{{700, 200}, {300, 400}, {100, 100}}};
        for (std::size_t i = 0; i < days.size(); ++i) {
            breadth[monday + static_cast<int>(i)].advancing = days[i].first;
            breadth[monday + static_cast<int>(i)].declining = days[i].second;
        }
        // The last dates are set to the third day, the last one with breadth, so that the loaded
        // range takes in all three.
        ASSERT_TRUE(nyse->SetLastDate(monday + 2));
        ASSERT_TRUE(nyse->SetLastInterdayDate(monday + 2));
    }
    ChartDocument document{"NYSE"};
    ASSERT_TRUE(document.LoadTicker("NYSE", ChartPeriod::Daily));
    constexpr int kAdLine = 5;
    const indicators::Indicator* line = document.Library().GetIndicator(indicators::IndNumber(kAdLine));
    ASSERT_NE(line, nullptr);
    // The running sum of advances less declines: 500, then 500 - 100, then unchanged.
    EXPECT_FLOAT_EQ(line->Value(monday), 500);
    EXPECT_FLOAT_EQ(line->Value(monday + 1), 400);
    EXPECT_FLOAT_EQ(line->Value(monday + 2), 400);
}

}  // namespace
}  // namespace tickvane::chart
