/*
 * Adds up terms clamped to -1..1, so that no single line can dominate, and scales their mean by
 * trend strength. Only the MACD line's length is checked, so the other filled lines must be at
 * least as long.
 */
#include "indicators/trend_score.h"

#include <algorithm>

namespace tickvane::indicators {
namespace {

constexpr double kOscillatorWeight = 4;
constexpr double kDirectionalScale = 25;
constexpr double kAccumulationScale = 25;
constexpr double kBalanceScale = 50;
constexpr double kPositiveVolumeScale = 50;
constexpr double kStrongAdx = 40;

double Term(double value) {
    return std::clamp(value, -1.0, 1.0);
}

double OverRange(double value, double range) {
    // A zero range gives a neutral term instead of a division by zero.
    return range > 0 ? Term(value / range) : 0.0;
}

}  // namespace

float TrendScoreAt(const TrendScoreInputs& in, std::size_t i) {
    if (i >= in.macdLine.size()) return 0;
    const double range = in.trueRange[i];
    double sum = OverRange(in.macdLine[i], range) +
                 OverRange(kOscillatorWeight * (in.macdLine[i] - in.macdSignal[i]), range) +
                 Term(in.directionalMovement[i] / kDirectionalScale);
    int terms = 3;
    // An empty accumulation line stands for all four volume lines; the mean is then taken over
    // three terms, not six.
    if (!in.volumeAccumulation.empty()) {
        sum += Term(in.volumeAccumulation[i] / kAccumulationScale) + Term(in.balancePercent[i] / kBalanceScale);
        const double average = in.positiveVolumeAverage[i];
        // Positive volume 1% above its average gives 50 * 0.01 = 0.5; from 2% on the term stays at
        // 1.
        sum += average > 0 ? Term(kPositiveVolumeScale * (in.positiveVolume[i] / average - 1)) : 0.0;
        terms += 3;
    }
    // An ADX of 20 gives 0.5 + 0.5 * 0.5 = 0.75, and 40 or more gives 1.
    const double strength = 0.5 + 0.5 * std::min(in.adx[i] / kStrongAdx, 1.0);
    return static_cast<float>(100.0 * sum / terms * strength);
}

TrendScore TrendScoreWithChange(const TrendScoreInputs& in, std::size_t i) {
    const float score = TrendScoreAt(in, i);
    return {score, i > 0 ? score - TrendScoreAt(in, i - 1) : 0.0F};
}

}  // namespace tickvane::indicators
