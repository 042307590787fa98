#pragma once

#include <cstddef>

#include "indicators/formulas.h"

// The trend score: a graded -100..100 measure of trend direction and strength, and its change from the bar before.
namespace tickvane::indicators {

struct TrendScore {
    float ts = 0;
    float dts = 0;
};

// The lines the score reads, each over all bars. The volume lines are left empty for a ticker without volume.
struct TrendScoreInputs {
    Values macdLine;
    Values macdSignal;
    Values directionalMovement;  // +DI - -DI
    Values adx;
    Values trueRange;           // Wilder-averaged over 14 bars
    Values volumeAccumulation;  // VA Pct
    Values balancePercent;      // OBV Pct
    Values positiveVolume;
    Values positiveVolumeAverage;
};

// The mean of six terms, each held to -1..1 (MACD and its oscillator against the true range, directional movement,
// volume accumulation, on-balance volume percent and positive volume against its average; the last three only with
// volume), times 100, damped by half where the ADX is low.
[[nodiscard]] float TrendScoreAt(const TrendScoreInputs& in, std::size_t index);
[[nodiscard]] TrendScore TrendScoreWithChange(const TrendScoreInputs& in, std::size_t index);

inline constexpr int kTrendScoreRangePeriod = 14;

}  // namespace tickvane::indicators
