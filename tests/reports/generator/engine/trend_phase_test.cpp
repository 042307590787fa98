#include "reports/generator/engine/trend_phase.h"

#include <gtest/gtest.h>

namespace tickvane::reports::generator {
namespace {

TEST(RegressionSlope, IsTheLeastSquaresSlope) {
    const std::vector<float> line = {3, 5, 7, 9};
    EXPECT_FLOAT_EQ(RegressionSlope(line), 2);
    // x = 1, 2, 3; y = 1, 4, 4: (3 x 21 - 6 x 9) / (3 x 14 - 36) = 1.5
    const std::vector<std::int32_t> bent = {1, 4, 4};
    EXPECT_FLOAT_EQ(RegressionSlope(bent), 1.5F);
    EXPECT_FLOAT_EQ(RegressionSlope(std::vector<float>{7}), 0);
}

TEST(TrendPhase, ClassifiesBySideAndSlopes) {
    struct Case {
        bool rising;
        float slope5, slope10;
        int phase;
        PhaseColumns columns;
    };
    const Case cases[] = {
        {true, -1, 2, 1, {1, 0}},  {true, 1, 1, 2, {2, 0}},    {true, 1, 2, 3, {3, 0}},
        {false, 0, -1, 4, {0, 1}}, {false, -2, -1, 5, {0, 2}}, {false, -1, -2, 6, {0, 3}},
    };
    for (const auto& c : cases) {
        const int phase = ClassifyPhase(c.rising, c.slope5, c.slope10);
        EXPECT_EQ(phase, c.phase) << c.slope5 << " " << c.slope10;
        EXPECT_EQ(SplitPhase(phase).bull, c.columns.bull);
        EXPECT_EQ(SplitPhase(phase).bear, c.columns.bear);
    }
    EXPECT_EQ(SplitPhase(0).bull + SplitPhase(0).bear, 0);
}

}  // namespace
}  // namespace tickvane::reports::generator
