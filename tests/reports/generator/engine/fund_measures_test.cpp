/*
 * Checks the fund figures on small series whose results can be worked out by hand. Weekly bars
 * feed volatility, returns and quarter changes through a PriceHistory, while the relative line,
 * its week ranks and their correlation work on fixed-size arrays. Grades are recorded first, then
 * cut into thresholds, and only then read as letters.
 */
#include "reports/generator/engine/fund_measures.h"

#include <gtest/gtest.h>

namespace tickvane::reports::generator {
namespace {

// A Friday.
constexpr BusinessDay kFriday{5004};

// Bars lie five business days apart, so the close at index i belongs to kFriday + 5 * i.
indicators::BarSeries Weekly(const std::vector<float>& closes) {
    indicators::BarSeries bars(indicators::BarPeriod::Weekly, {});
    for (std::size_t i = 0; i < closes.size(); ++i) {
        bars.Append({.day = kFriday + 5 * static_cast<int>(i), .open = 100, .close = closes[i]});
    }
    return bars;
}

TEST(FundMeasures, VolatilityIsTheSampleDeviationOfWeeklyChanges) {
    const auto bars = Weekly({100, 100, 110, 99});
    const PriceHistory prices(bars);
    // The two changes are +10 % and -10 %: their mean is 0 and the squares sum to 200, divided by
    // 2 - 1. The next line has one change only, for which the result is 0.
    EXPECT_NEAR(WeeklyVolatility(prices, {kFriday + 10, kFriday + 15}), std::sqrt(200.0), 1e-3);
    EXPECT_FLOAT_EQ(WeeklyVolatility(prices, {kFriday + 15, kFriday + 15}), 0);
    EXPECT_FLOAT_EQ(PeriodReturn(prices, {kFriday, kFriday + 5}), 0.000001F) << "no change is not no return";
    EXPECT_FLOAT_EQ(PeriodReturn(prices, {kFriday + 5, kFriday + 10}), 10);
    // The rate of 4 is scaled to 26 of 52 weeks, giving (10 - 2) / 2 = 4. With false it is taken
    // whole: (10 - 4) / 2 = 3.
    EXPECT_FLOAT_EQ(RiskAdjustedReturn(10, 2, {kFriday, kFriday + 5 * 26}, 4, true), (10 - 4 * 26 / 52.0F) / 2);
    EXPECT_FLOAT_EQ(RiskAdjustedReturn(10, 2, {kFriday, kFriday + 5 * 26}, 4, false), 3);
}

TEST(FundMeasures, QuarterChangesMoveHalfAPointAndStandAlone) {
    // Only six weeks of data: the 4-week change is had, the quarters are not.
    std::vector<float> closes(6, 100);
    // The change of 2.3 moves half a point away from zero, to 2.8.
    closes.back() = 102.3F;
    const auto bars = Weekly(closes);
    const auto changes = QuarterChanges(PriceHistory(bars), bars.Days().back());
    EXPECT_NEAR(changes[4], 2.8, 1e-4);
    EXPECT_FLOAT_EQ(changes[0], 0);

    std::vector<float> falling(60, 100);
    falling.back() = 97.7F;
    const auto longer = Weekly(falling);
    const auto down = QuarterChanges(PriceHistory(longer), longer.Days().back());
    // The cast truncates towards zero, so the added half point makes it round: -2.3 becomes -2.8
    // and then -2.
    EXPECT_EQ(static_cast<std::int16_t>(down[0]), -2);
    EXPECT_EQ(static_cast<std::int16_t>(down[3]), -2);
    EXPECT_NEAR(down[4], -2.8, 1e-4);
}

TEST(FundMeasures, RanksAreDenseAndCorrelate) {
    RelativeLineValues line{};
    line.fill(100);
    for (std::size_t week = kLineWeeks - kRankedWeeks; week < kLineWeeks; ++week) {
        line[week] = week % 2 == 0 ? 110.0F : 100.0F;
    }
    const WeekRanks ranks = RankWeeks(line);
    EXPECT_EQ(*std::max_element(ranks.begin(), ranks.end()), 2) << "two distinct changes, two ranks";
    EXPECT_EQ(RankCorrelation(ranks, ranks), 1000);

    WeekRanks up{};
    WeekRanks down{};
    for (std::size_t i = 0; i < kRankedWeeks; ++i) {
        up[i] = static_cast<std::int32_t>(i + 1);
        down[i] = static_cast<std::int32_t>(kRankedWeeks - i);
    }
    // Correlations are in thousandths, so exactly opposite orders give -1000.
    EXPECT_EQ(RankCorrelation(up, down), -1000);
}

TEST(FundMeasures, RelativeLineStartsAtOneHundred) {
    WeeklyCloses fund{};
    WeeklyCloses index{};
    fund.fill(10);
    index.fill(20);
    // The ratio of fund to index goes from 10 / 20 to 12 / 20, and 0.6 / 0.5 makes 120.
    fund[kLineWeeks - 1] = 12;
    const auto line = RelativeLine(fund, index, 0);
    EXPECT_FLOAT_EQ(line[kFirstLineWeek], 100);
    EXPECT_FLOAT_EQ(line[kLineWeeks - 1], 120);
    // An index of zeros cannot be divided by; the line then stays at 100 although the fund rose.
    const auto noIndex = RelativeLine(fund, WeeklyCloses{}, 0);
    EXPECT_FLOAT_EQ(noIndex[kLineWeeks - 1], 100);
}

TEST(FundGrades, CutsEachColumnIntoFiveAlternatingTheRemainder) {
    FundGrades grades;
    for (int v = 1; v <= 10; ++v) grades.Record(0, static_cast<float>(v));
    for (int v = 1; v <= 7; ++v) grades.Record(1, static_cast<float>(v));
    // A zero is not counted, so column 1 still has seven values: one for each bucket, with the two
    // left over going to the first and third.
    grades.Record(1, 0);
    grades.ComputeThresholds();
    // Column 0: buckets of two (2, 4, 6, 8, 10). Column 1: sizes 2, 1, 2, 1, 1 (2, 3, 5, 6, 7).
    const std::pair<float, char> column0[] = {{1, 'F'}, {2, 'F'}, {3, 'D'}, {6, 'C'}, {8, 'B'}, {10, 'A'}, {0, '*'}};
    // Each threshold belongs to its own bucket: 2 is still F and 3 already D.
    for (const auto& [value, letter] : column0) EXPECT_EQ(grades.Letter(0, value), letter) << value;
    const std::pair<float, char> column1[] = {{2, 'F'}, {3, 'D'}, {4, 'C'}, {6, 'B'}, {7, 'A'}};
    for (const auto& [value, letter] : column1) EXPECT_EQ(grades.Letter(1, value), letter) << value;
}

}  // namespace
}  // namespace tickvane::reports::generator
