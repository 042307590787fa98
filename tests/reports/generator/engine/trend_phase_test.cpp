#include "reports/generator/engine/trend_phase.h"

#include <gtest/gtest.h>

#include "reports/generator/engine/rotation_phases.h"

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

// Slopes over x = 1 ... n are sum((x - mean x) y) / 10 for five values and / 82.5 for ten.
TEST(TrendPhaseBySignalLine, SetsTheLineAgainstItsSmoothingAndReadsItsSlopes) {
    struct Case {
        std::vector<float> line;  // oldest first, the last at the day
        float smoothed;
        int phase;
    };
    const Case cases[] = {
        // Above the smoothing:
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 2},      // both slopes 1
        {{0, 2, 4, 6, 8, 10, 11, 12, 13, 14}, 5, 3},  // short slope 1 below the long 130 / 82.5
        {{1, 2, 3, 4, 5, 6, 7, 8, 12, 10}, 5, 1},     // fell from the day before
        // At or below it:
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 20, 4},    // rose from the day before
        {{14, 12, 10, 8, 6, 4, 3, 2, 1, 0}, 20, 6},  // short slope -1 above the long -130 / 82.5
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 20, 5},    // both slopes -1
        {std::vector<float>(10, 5), 5, 5},           // level with it, and flat
        {{8, 6, 4, 3, 2, 1, 0}, 20, 5},              // seven values: no long slope to be steeper
        {{5}, 1, 0},                                 // no day before
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrendPhaseBySignalLine(c.line, c.smoothed), c.phase) << c.line.size() << " " << c.line.back();
    }
}

TEST(RotationPhases, TheDirectionIsTheRoundedMeanOfTheThreeFlowPhases) {
    struct Case {
        std::array<int, 3> flow;
        PhasePair direction;
    };
    const Case cases[] = {
        {{1, 2, 2}, {2, std::nullopt}},             // 5 / 3 rounds to 2
        {{2, 2, 3}, {2, std::nullopt}},             // 7 / 3
        {{3, 3, 4}, {3, std::nullopt}},             // 10 / 3: the mean of rising and falling phases
        {{3, 4, 4}, {std::nullopt, 1}},             // 11 / 3 rounds to 4
        {{1, 6, 6}, {std::nullopt, 1}},             // 13 / 3
        {{4, 5, 6}, {std::nullopt, 2}},             // 5, although a third of 15 is a hair above it in floats
        {{0, 0, 0}, {std::nullopt, std::nullopt}},  // nothing could be told
    };
    for (const auto& c : cases) {
        const auto phases = RotationPhases({.positiveVolume = 5,
                                            .volumeAccumulation = c.flow[0],
                                            .onBalancePercent = c.flow[1],
                                            .moneyFlow = c.flow[2],
                                            .directionalMovement = 0,
                                            .macd = 3});
        EXPECT_EQ(phases[1].bull, c.direction.bull) << c.flow[0] << c.flow[1] << c.flow[2];
        EXPECT_EQ(phases[1].bear, c.direction.bear) << c.flow[0] << c.flow[1] << c.flow[2];
        EXPECT_EQ(phases[0].bear, 2);
        EXPECT_FALSE(phases[0].bull);
        EXPECT_FALSE(phases[2].bull || phases[2].bear);
        EXPECT_EQ(phases[3].bull, 3);
    }
}

}  // namespace
}  // namespace tickvane::reports::generator
