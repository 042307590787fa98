/*
 * Checks the arithmetic from changes to a coefficient in thousandths: changes become dense ranks,
 * two rank series give Spearman's rho, and rho is turned into a whole number. The last test takes
 * whole series through the same path and shows that they meet by date.
 */
#include "correlation/engine/correlator.h"

#include <gtest/gtest.h>

namespace tickvane::correlation {
namespace {

using Ranks = std::vector<std::int16_t>;

TEST(Ranking, EqualValuesShareADenseRank) {
    const std::vector<float> values{0.5F, 0.2F, 0.5F, 0.9F};
    EXPECT_EQ(RankSeries(values), (Ranks{2, 1, 2, 3}));
    EXPECT_EQ(RankSeries(std::vector<float>{3, 3, 3}), (Ranks{1, 1, 1}));
    EXPECT_TRUE(RankSeries({}).empty());
}

TEST(Ranking, TheCoefficientIsRoundedUpwardOnly) {
    struct Case {
        Ranks a;
        Ranks b;
        std::int16_t thousandths;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 1000},
        // rho -1 gives -999.5, truncated toward zero.
        {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, -999},
        // sum d^2 = 4 over n = 5: 1 - 24 / 120 = 0.8.
        {{1, 2, 3, 4, 5}, {2, 1, 3, 5, 4}, 800},
        // sum d^2 = 36: 1 - 216 / 120 = -0.8, -799.5 truncated.
        {{2, 1, 3, 5, 4}, {5, 4, 3, 2, 1}, -799},
        // One common period: rho 0.
        {{1}, {1}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ThousandthsOf(SpearmanRho(c.a, c.b)), c.thousandths);
    EXPECT_EQ(ThousandthsOf(0.5004), 500);
    // Half is added before the cut toward zero: -500.4 + 0.5 = -499.9 becomes -499, whereas 500.4
    // + 0.5 = 500.9 becomes 500.
    EXPECT_EQ(ThousandthsOf(-0.5004), -499);
}

ChangeSeries Series(std::vector<int> days, std::vector<float> changes) {
    ChangeSeries series;
    for (int day : days) series.days.emplace_back(day);
    series.changes = std::move(changes);
    series.ranks = RankSeries(series.changes);
    return series;
}

TEST(Ranking, SeriesArePairedByDate) {
    // b lacks day 10; by position its values would meet a's of other days.
    const ChangeSeries a = Series({10, 11, 12, 13}, {2.0F, 1.0F, 3.0F, 4.0F});
    const ChangeSeries b = Series({11, 12, 13}, {1.0F, 3.0F, 4.0F});
    // On the common days a's full ranks are 1, 3, 4 against b's 1, 2, 3, which would give 0.5. The
    // 1000 needs ranks taken anew over those days.
    EXPECT_EQ(CorrelateSeries(a, b), 1000);
    EXPECT_EQ(CorrelateSeries(b, a), 1000);
    // No common day is told apart from a rho of 0.
    EXPECT_EQ(CorrelateSeries(a, Series({20, 21}, {1.0F, 2.0F})), kNoResult);
}

}  // namespace
}  // namespace tickvane::correlation
