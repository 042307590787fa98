/*
 * The trend score is checked by its properties instead of by fixed values: its sign, its bounds,
 * its daily change and its dependence on indicator constants. Each test gives a library with
 * built-in preferences a made series through SetBars and then asks for the score by day.
 */
#include "indicators/trend_score.h"

#include <gtest/gtest.h>

#include "indicators/indicator_library.h"
#include "series_fixture.h"

namespace tickvane::indicators {
namespace {

// Closes change by the same step: from 50 by 0.5, 120 bars end at 109.5, and from 150 by -0.5 they
// end at 90.5, so no price gets near zero.
std::vector<float> Steady(float from, float step, int count) {
    std::vector<float> closes;
    for (int i = 0; i < count; ++i) closes.push_back(from + step * static_cast<float>(i));
    return closes;
}

TEST(TrendScore, HasTheTrendsSign) {
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    library.SetBars(test::FromCloses(Steady(50, 0.5F, 120)), {});
    EXPECT_GT(library.Trend_Score(library.Bars().Days().back()).ts, 40);
    library.SetBars(test::FromCloses(Steady(150, -0.5F, 120)), {});
    EXPECT_LT(library.Trend_Score(library.Bars().Days().back()).ts, -40);
    // The same fall without volume must still score below -40, so the absent volume may not pull
    // the score towards zero.
    library.SetBars(test::FromCloses(Steady(150, -0.5F, 120), {.volume = false}), {});
    EXPECT_LT(library.Trend_Score(library.Bars().Days().back()).ts, -40);
}

TEST(TrendScore, IsBoundedAndItsChangeIsFromTheBarBefore) {
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    const BarSeries bars = test::Walk(800, 23);
    library.SetBars(bars, {});
    float previous = 0;
    float lowest = 0;
    float highest = 0;
    for (std::size_t i = 0; i < bars.Size(); ++i) {
        const TrendScore score = library.Trend_Score(bars.Days()[i]);
        ASSERT_LE(std::abs(score.ts), 100) << i;
        // The first bar has no predecessor here, so its change is left unchecked.
        if (i > 0) {
            ASSERT_FLOAT_EQ(score.dts, score.ts - previous) << i;
        }
        previous = score.ts;
        lowest = std::min(lowest, score.ts);
        highest = std::max(highest, score.ts);
    }
    EXPECT_LT(lowest, -30);  // graded over its range, not a few votes
    EXPECT_GT(highest, 30);
}

TEST(TrendScore, FollowsTheAppliedConstants) {
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    const BarSeries bars = test::Walk(500, 29);
    library.SetBars(bars, {});
    const BusinessDay day = bars.Days()[450];
    const float before = library.Trend_Score(day).ts;
    // The constant is changed on the library's own indicator, and the score must follow without
    // another SetBars.
    library.GetIndicator(IndNumber(8))->SetConstantValues(std::vector<std::int32_t>{3});
    EXPECT_NE(library.Trend_Score(day).ts, before);
    // Exact equality is meant: the score depends on the constants in force, not on the changes
    // made before.
    library.GetIndicator(IndNumber(8))->SetConstantValues(std::vector<std::int32_t>{14});
    EXPECT_EQ(library.Trend_Score(day).ts, before);
}

}  // namespace
}  // namespace tickvane::indicators
