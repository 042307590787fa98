/*
 * The one-pass formulas are held against two kinds of evidence: short rows worked out by hand and
 * plain definitions evaluated window by window over a generated walk. Window, Mean and Deviation
 * build the expected values, and ExpectClose compares whole series. The walk contains a flat
 * stretch and bars without volume, and several tests aim at those places because a divisor becomes
 * zero there.
 */
#include "indicators/formulas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "series_fixture.h"

namespace tickvane::indicators {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Textbook definitions, computed window by window, against which the one-pass formulas are held.
std::vector<double> Window(Values x, std::size_t last, int n) {
    // Near the start the window is shorter than n. With last = 1 and n = 3 it holds bars 0 and 1;
    // with last = 4 it holds 2 to 4. The comparison comes before the subtraction because the
    // numbers are unsigned.
    const std::size_t first = last + 1 >= static_cast<std::size_t>(n) ? last + 1 - static_cast<std::size_t>(n) : 0;
    return {x.begin() + static_cast<std::ptrdiff_t>(first), x.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

double Mean(const std::vector<double>& w) {
    return std::accumulate(w.begin(), w.end(), 0.0) / static_cast<double>(w.size());
}

// A lessCount of 0 gives the population deviation and 1 the sample deviation. The window must hold
// more values than lessCount, or the divisor is zero.
double Deviation(const std::vector<double>& w, int lessCount) {
    const double mean = Mean(w);
    double sum = 0;
    for (double v : w) sum += (v - mean) * (v - mean);
    return std::sqrt(sum / (static_cast<double>(w.size()) - lessCount));
}

// A tolerance of 0 asks for equal values. A failed ASSERT here leaves only this function, so the
// calling test goes on with its next check.
void ExpectClose(Values actual, const std::vector<double>& expected, double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_NEAR(actual[i], expected[i], tolerance * std::max(1.0, std::abs(expected[i]))) << "at " << i;
    }
}

class FormulasOnWalk : public ::testing::Test {
protected:
    BarSeries bars = test::Walk(700);
    // This is initialised from the series above and so has to be declared after it.
    Values close = bars.Close();
};

TEST(Formulas, WorkedAverages) {
    const std::vector<float> x{1, 2, 3, 4};
    EXPECT_THAT(Ema(x, 3), ElementsAre(1.0F, 1.5F, 2.25F, 3.125F));  // weight 1/2
    // The weight is 1/n here and 2/(n + 1) for Ema, so period 2 gives the same row as period 3
    // does there.
    EXPECT_THAT(Wilder(x, 2), ElementsAre(1.0F, 1.5F, 2.25F, 3.125F));
    // The first value is an average of one, since short windows are divided by what they hold and
    // not by n.
    EXPECT_THAT(Sma(x, 2), ElementsAre(1.0F, 1.5F, 2.5F, 3.5F));
    // The 3 is still in the window on the second bar and leaves it on the third, where 2 takes
    // over.
    EXPECT_THAT(Highest(std::vector<float>{3, 1, 2, 0, 0}, 2), ElementsAre(3, 3, 2, 2, 0));
    EXPECT_THAT(Lowest(std::vector<float>{3, 1, 2, 0, 5}, 2), ElementsAre(3, 1, 1, 0, 0));
    EXPECT_THAT(RunningSum(x), ElementsAre(1, 3, 6, 10));
    EXPECT_THAT(WindowSum(x, 3), ElementsAre(1, 3, 6, 9));
    EXPECT_TRUE(Ema({}, 5).empty());
}

TEST(Formulas, WorkedRsi) {
    // Gains 1, 0, 1 and losses 0, 0.5, 0 averaged with weight 1/2 from the first change.
    EXPECT_THAT(Rsi(std::vector<float>{10, 11, 10.5F, 11.5F}, 2),
                Pointwise(FloatNear(1e-4F), std::vector<float>{50, 100, 66.6667F, 85.7143F}));
    // Without gains or losses the ratio would be 0/0, and 50 takes its place.
    EXPECT_THAT(Rsi(std::vector<float>{5, 5, 5}, 14), ElementsAre(50, 50, 50));
}

TEST_F(FormulasOnWalk, WindowsMatchTheirDefinitions) {
    // Period 1 gives windows of a single value, and 400 leaves more than half of the 700 bars with
    // a window that is not yet full.
    for (int n : {1, 2, 20, 400}) {
        SCOPED_TRACE(n);
        std::vector<double> mean, population, sample, high, low;
        for (std::size_t i = 0; i < close.size(); ++i) {
            const auto w = Window(close, i, n);
            mean.push_back(Mean(w));
            population.push_back(Deviation(w, 0));
            // One value has no sample deviation, because the divisor would be 0. The formula is
            // expected to give 0 there.
            sample.push_back(w.size() > 1 ? Deviation(w, 1) : 0);
            high.push_back(*std::ranges::max_element(w));
            low.push_back(*std::ranges::min_element(w));
        }
        ExpectClose(Sma(close, n), mean, 1e-5);
        ExpectClose(StdDev(close, n), population, 2e-3);
        ExpectClose(SampleStdDev(close, n), sample, 2e-3);
        ExpectClose(Highest(close, n), high, 0);
        ExpectClose(Lowest(close, n), low, 0);
        Series highest, lowest;
        // The combined function must give exactly what the two separate ones give.
        HighestAndLowest(close, n, highest, lowest);
        ExpectClose(highest, high, 0);
        ExpectClose(lowest, low, 0);
    }
}

TEST_F(FormulasOnWalk, StochasticAndMoneyFlowMatchTheirDefinitions) {
    const Values high = bars.High(), low = bars.Low(), volume = bars.Volume();
    std::vector<double> k, mfi;
    for (std::size_t i = 0; i < close.size(); ++i) {
        const auto hw = Window(high, i, 14), lw = Window(low, i, 14);
        const double hh = *std::ranges::max_element(hw), ll = *std::ranges::min_element(lw);
        k.push_back(hh > ll ? 100 * (close[i] - ll) / (hh - ll) : 50);
        double up = 0, down = 0;
        for (std::size_t j = i >= 13 ? i - 13 : 0; j <= i; ++j) {
            // The first bar has no earlier price to compare with, so its money counts for neither
            // side.
            if (j == 0) continue;
            const double tp = (high[j] + low[j] + close[j]) / 3.0;
            const double before = (high[j - 1] + low[j - 1] + close[j - 1]) / 3.0;
            // A price equal to the one before adds to neither sum, and a window with both sums at
            // zero is neutral at 50.
            if (tp > before) up += tp * volume[j];
            if (tp < before) down += tp * volume[j];
        }
        mfi.push_back(up + down > 0 ? 100 * up / (up + down) : 50);
    }
    ExpectClose(StochasticK(high, low, close, 14), k, 1e-4);
    ExpectClose(MoneyFlowIndex(high, low, close, volume, 14), mfi, 1e-3);
    // The flat stretch has no range: neutral, not NaN.
    EXPECT_EQ(StochasticK(high, low, close, 14)[219], 50);
}

// The first `size` bars against Wilder's definition, with averages rather than sums.
void ExpectDirectionalMovementDefinition(const BarSeries& bars, std::size_t size, int n) {
    const Values high = bars.High().first(size), low = bars.Low().first(size), close = bars.Close().first(size);
    // The average range starts from the first bar's own range, while both directional averages
    // start from 0.
    double tr = high[0] - low[0], plus = 0, minus = 0, adx = 0, dxSum = 0;
    const DirectionalLines lines = DirectionalMovement(high, low, close, n);
    ASSERT_EQ(lines.adx.size(), size);
    for (std::size_t i = 0; i < close.size(); ++i) {
        double up = 0, down = 0, range = high[0] - low[0];
        if (i > 0) {
            up = high[i] - high[i - 1];
            down = low[i - 1] - low[i];
            // The range reaches out to the previous close when there is a gap: high 12, low 11 and
            // a previous close of 9 give 3, not 1.
            range = std::max<double>(high[i], close[i - 1]) - std::min<double>(low[i], close[i - 1]);
        }
        // Only the larger of the two moves counts, and only if it is positive. Up 2 and down 1
        // give 2 and 0; equal moves give nothing on either side.
        const double plusMove = up > down && up > 0 ? up : 0;
        const double minusMove = down > up && down > 0 ? down : 0;
        if (i > 0) {
            tr += (range - tr) / n;
            plus += (plusMove - plus) / n;
            minus += (minusMove - minus) / n;
        }
        const double pdi = tr > 0 ? 100 * plus / tr : 0, mdi = tr > 0 ? 100 * minus / tr : 0;
        const double dx = pdi + mdi > 0 ? 100 * std::abs(pdi - mdi) / (pdi + mdi) : 0;
        // The first ADX is the mean of the first n DX values, which start on the second bar.
        if (i > 0 && i <= static_cast<std::size_t>(n)) {
            dxSum += dx;
            // With n = 14 this is a running mean on bars 1 to 14, and from bar 15 on the smoothing
            // below takes over from the last mean. Bar 0 keeps an ADX of 0.
            adx = dxSum / static_cast<double>(i);
        } else if (i > 0) {
            adx += (dx - adx) / n;
        }
        ASSERT_NEAR(lines.plusDi[i], pdi, 1e-3) << i;
        ASSERT_NEAR(lines.minusDi[i], mdi, 1e-3) << i;
        ASSERT_NEAR(lines.adx[i], adx, 1e-3) << i;
    }
}

// Short and long periods, on series of odd and even lengths, a few bars long or hundreds.
TEST_F(FormulasOnWalk, DirectionalMovementMatchesItsDefinition) {
    for (const int n : {1, 14, 400}) {
        // Size 1 checks the first bar alone, and with period 400 the sizes up to 258 never leave
        // the opening mean.
        for (const std::size_t size : {1, 2, 3, 4, 5, 129, 130, 257, 258, 700}) {
            SCOPED_TRACE(testing::Message() << size << " bars, period " << n);
            ExpectDirectionalMovementDefinition(bars, size, n);
        }
    }
}

TEST(Formulas, AdxOfASteadyRiseIsFullFromTheSecondBar) {
    std::vector<float> high, low, close;
    for (int i = 0; i < 40; ++i) {
        close.push_back(10.0F + static_cast<float>(i));
        high.push_back(close.back() + 0.5F);
        low.push_back(close.back() - 0.5F);
    }
    const DirectionalLines lines = DirectionalMovement(high, low, close, 14);
    EXPECT_EQ(lines.adx[0], 0);
    // Highs and lows rise by 1 on each bar, so the minus side stays at 0 and DX is 100 on each bar
    // from the second on. A mean of such values is 100 as well, with no warm-up.
    for (std::size_t i = 1; i < close.size(); ++i) ASSERT_NEAR(lines.adx[i], 100, 1e-3) << i;
}

TEST_F(FormulasOnWalk, VolumeFormulasHandleBarsWithoutVolume) {
    const Values volume = bars.Volume();
    const Series signs = ChangeSign(close);
    const Series percent = VolumeWeightedPercent(signs, volume, 5);
    // Bars 300 to 309 have no volume: a window of five of them is neutral.
    EXPECT_EQ(percent[308], 0);
    double weighted = 0, total = 0;
    // Bar 300 is the first without volume, so its window still has the four bars 296 to 299 to
    // weigh.
    for (std::size_t j = 296; j <= 300; ++j) {
        weighted += signs[j] * volume[j];
        total += volume[j];
    }
    EXPECT_NEAR(percent[300], 100 * weighted / total, 1e-3);

    const Series positive = VolumeIndex(close, volume, true);
    double index = 100;
    for (std::size_t i = 1; i < close.size(); ++i) {
        if (volume[i] > volume[i - 1]) index *= static_cast<double>(close[i]) / close[i - 1];
        ASSERT_NEAR(positive[i], index, 1e-3 * index) << i;
    }
}

TEST_F(FormulasOnWalk, VolatilityIsAnnualisedSampleDeviationOfLogReturns) {
    const Series volatility = Volatility(close, 21, 252);
    // The first bar has no return, and so no deviation.
    EXPECT_EQ(volatility[0], 0);
    std::vector<double> returns;
    for (std::size_t i = 1; i <= 60; ++i) returns.push_back(std::log(static_cast<double>(close[i]) / close[i - 1]));
    // Return number i belongs to bar i, so the last 21 of the 60 returns are those of bars 40 to
    // 60.
    const std::vector<double> window(returns.end() - 21, returns.end());
    EXPECT_NEAR(volatility[60], 100 * Deviation(window, 1) * std::sqrt(252.0), 1e-3);
    // Bars 200 to 219 repeat the close of bar 199: no movement at all.
    EXPECT_NEAR(Volatility(close, 20, 252)[219], 0, 1e-4);
    // One more return takes in the move into bar 199, which is not zero, so the deviation no
    // longer vanishes.
    EXPECT_GT(Volatility(close, 21, 252)[219], 0);
}

TEST(Formulas, ZeroDivisorsGiveNeutralValues) {
    const std::vector<float> flat{5, 5, 5};
    EXPECT_THAT(CloseLocation(flat, flat, flat), ElementsAre(0, 0, 0));
    // A ratio whose divisor is zero counts as 1. The second bar is therefore (4 / 2) / 1 = 2, and
    // the first is 1 / 1.
    EXPECT_THAT(ArmsIndex(std::vector<float>{0, 4}, std::vector<float>{0, 2}, std::vector<float>{1, 0},
                          std::vector<float>{0, 0}),
                ElementsAre(1, 2));
    EXPECT_THAT(RangePosition(flat, 5, 5), ElementsAre(0, 0, 0));
    // The ends of the range map to -100 and 100 and the middle to 0. The 12 lies above the range
    // and is held at 100.
    EXPECT_THAT(RangePosition(std::vector<float>{0, 5, 10, 12}, 0, 10), ElementsAre(-100, 0, 100, 100));
}

TEST(Formulas, RelativeStrengthStartsAt100AndHoldsWhereTheIndexIsMissing) {
    // The first bar with an index value, 11 against 100, becomes the base. The last one is 0.1 /
    // 0.11, or about 90.9, and the bar with index 0 between them repeats the value before it.
    EXPECT_THAT(RelativeStrength(std::vector<float>{10, 11, 12, 12}, std::vector<float>{0, 100, 0, 120}),
                ElementsAre(100, 100, 100, FloatNear(100.0F * (12.0F / 120) / (11.0F / 100), 1e-4F)));
    EXPECT_THAT(RelativeStrength(std::vector<float>{10, 11}, {}), ElementsAre(100, 100));
}

TEST(Formulas, RegressionSlopeIsPerValue) {
    const std::vector<float> line{9, 1, 3, 5, 7};
    // The arguments after the values are the last index and the count, so this fits 1, 3, 5, 7 and
    // leaves out the 9.
    EXPECT_DOUBLE_EQ(RegressionSlope(line, 4, 4), 2);
    EXPECT_NEAR(RegressionSlope(line, 4, 5), 0, 1e-12);  // the 9 at the start balances the rise after it
    // The distances from the middle are -1.5, -0.5, 0.5 and 1.5. Their products with 4, 1, 3, 2
    // add up to -2, and their squares add up to 5.
    EXPECT_NEAR(RegressionSlope(std::vector<float>{4, 1, 3, 2}, 3, 4), -2.0 / 5, 1e-12);  // covariance over spread
    EXPECT_LT(RegressionSlope(line, 1, 2), 0);
    EXPECT_EQ(RegressionSlope(line, 2, 4), 0);  // too few values
    // A single value has no spread to divide by, so the slope is 0 by rule.
    EXPECT_EQ(RegressionSlope(line, 4, 1), 0);
}

}  // namespace
}  // namespace tickvane::indicators
