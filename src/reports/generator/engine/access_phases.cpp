/*
 * Turns one day's counts into up and down points, and slopes into phases from 1 to 6. DayVotes
 * runs Vote over the high-low series and the indicator series, adds the bullish-bearish step and
 * scales the sum. IndexPhase stands apart and looks at the last day only.
 */
#include "reports/generator/engine/access_phases.h"

namespace tickvane::reports::generator {

namespace {

// Fourteen Vote calls and the bullish-bearish step give at most 3 points each: 15 * 3 = 45.
constexpr float kPointsToPercent = 2.2222223F;  // 45 points make 100

template <typename Series>
void Vote(const Series& series, std::size_t p, Votes& votes) {
    const float slope = SlopeOver(series, p, 5);
    // A move against a flat or opposite slope earns 1 point instead of 3.
    if (series[p] > series[p - 1]) {
        votes.up += slope > 0 ? 3.0F : 1.0F;
    } else if (series[p] < series[p - 1]) {
        votes.down += slope < 0 ? 3.0F : 1.0F;
    } else {
        (slope > 0 ? votes.up : votes.down) += 1;
    }
}

}  // namespace

int IndexPhase(const AccessSmoothed& index, const AccessSmoothed& raw) {
    const std::size_t last = kAccessDays - 1;
    const float s5 = SlopeOver(index, last, 5);
    const float s10 = SlopeOver(index, last, 10);
    if (raw[last] <= index[last]) return s5 < 0 ? 1 : (s5 < s10 ? 3 : 2);
    return s5 >= 0 ? 4 : (s5 > s10 ? 6 : 5);
}

Votes DayVotes(const AccessCountTable& counts, const AccessSmoothed& highLow, std::size_t p) {
    Votes votes;
    Vote(highLow, p, votes);
    for (const std::size_t s : kVotingSeries) Vote(counts[s], p, votes);
    const int d = counts[kBullishSeries][p] - counts[kBearishSeries][p];
    // A difference of exactly 10 or -10 still goes to the slope, where flat counts as up, unlike
    // in Vote.
    if (d > 10) {
        votes.up += 3;
    } else if (d < -10) {
        votes.down += 3;
    } else {
        (SlopeOver(counts[kBullishSeries], p, 5) < 0 ? votes.down : votes.up) += 1;
    }
    return {.up = votes.up * kPointsToPercent + 0.5F, .down = votes.down * kPointsToPercent + 0.5F};
}

}  // namespace tickvane::reports::generator
