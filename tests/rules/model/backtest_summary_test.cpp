/*
 * Checks how stored back-test figures become display text, both as the fixed 21-line summary made
 * from a header and as report rows made from single positions. The inputs are filled in by hand,
 * so no engine run is involved, and the tests compare formatted strings by line and column.
 */
#include "rules/model/backtest_summary.h"

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::rules {
namespace {

TEST(BackTestSummary, ATestWithoutPositionsShowsZerosAndTheFullRatio) {
    const tickvane::test::TestHome home;
    const std::vector<SummaryLine> lines = SummaryLines(TestHeader{.testName = "Doc Up"});
    ASSERT_EQ(lines.size(), 21U);
    EXPECT_EQ(lines[1][0], "Doc Up");
    EXPECT_EQ(lines[8], (SummaryLine{"Number of trades in test:", "0", "0", "0", "0"}));
    EXPECT_EQ(lines[13], (SummaryLine{"Average Profit/Loss:", "0.00%", "0.00%", "0.00%", ""}));
    EXPECT_EQ(lines[14], SummaryLine{});  // no index
    // With no losses there is nothing to divide by, so the ratio is shown as 100.
    EXPECT_EQ(lines[20], (SummaryLine{"Reward/Risk Ratio:", "100.00"}));
}

TEST(BackTestSummary, FiguresOfWinnersAndLosers) {
    const tickvane::test::TestHome home;
    // Three winners gaining 30 % together in 30 days, one loser losing 4.5 % in 10 days.
    const TestHeader header{.index = "SPX",
                            .indexAnnualReturn = 12.5F,
                            .winnersProfit = 0.30F,
                            .losersProfit = -0.045F,
                            .winnersDays = 30,
                            .losersDays = 10,
                            .winners = 3,
                            .losers = 1};
    const std::vector<SummaryLine> lines = SummaryLines(header);
    // All trades: (30 + 10) / (3 + 1) = 10 periods. The last column has no trades and shows 0
    // instead of dividing by zero.
    EXPECT_EQ(lines[9], (SummaryLine{"Average periods per trade:", "10", "10", "10", "0"}));
    // Negative percentages are put in brackets without a minus sign.
    EXPECT_EQ(lines[13][3], "(4.50)%");
    EXPECT_EQ(lines[14][0], "Average SPX Profit/Loss:");
    // Three of four trades won, one lost.
    EXPECT_EQ(lines[16], (SummaryLine{"Probability:", "", "75.00%", "25.00%", ""}));
    // (0.30 - 0.045) x 365 / 40 days.
    EXPECT_EQ(lines[17][1], "232.69%");
    EXPECT_EQ(lines[18], (SummaryLine{"Annual SPX (Buy & Hold):", "12.50%"}));
    // 0.30 / 0.045.
    EXPECT_EQ(lines[20][1], "6.67");
}

TEST(BackTestSummary, PositionRowsShowAnOpenPositionWithoutExitDate) {
    const tickvane::test::TestHome home;
    Report report = PositionsReport("SPX");
    ASSERT_EQ(report.Columns().size(), 12U);
    // The last column takes its heading from the index name.
    EXPECT_EQ(report.Columns()[11].name, "SPX%");
    AddPositionRow(report, {.daysHeld = 2,
                            .status = kOpenPosition,
                            .symbol = "AAA",
                            .entryDay = marketdb::BusinessDay(5002),
                            .entryPrice = 12,
                            .exitPrice = 15,
                            .worstPrice = 12,
                            .bestPrice = 14,
                            .indexChange = 0.1F});
    EXPECT_EQ(report.CellText(0, 0), "AAA");
    EXPECT_EQ(report.CellText(0, 1), "2");
    EXPECT_EQ(report.CellText(0, 3), "12.0000");
    // The exit date stays blank for an open position, while its exit price still feeds the profit
    // column.
    EXPECT_EQ(report.CellText(0, 4), "");
    // Best profit: (14 - 12) / 12 = 16.67 %.
    EXPECT_EQ(report.CellText(0, 8), "16.67");
    // Profit: (15 - 12) / 12 = 25 %, positive because a position is long unless isLong is cleared.
    EXPECT_EQ(report.CellText(0, 10), "25.00");
    EXPECT_EQ(report.CellText(0, 11), "10.00");
}

}  // namespace
}  // namespace tickvane::rules
