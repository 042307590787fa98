/*
 * Turns the trend phases of a sector's indicators into four bull-or-bear pairs, one of them from
 * the mean of three phases.
 */
#include "reports/generator/engine/rotation_phases.h"

#include "reports/generator/engine/trend_phase.h"

namespace tickvane::reports::generator {

PhasePair PairOf(int phase) {
    if (phase <= 0) return {};
    const PhaseColumns columns = SplitPhase(phase);
    if (columns.bull != 0) return {columns.bull, std::nullopt};
    return {std::nullopt, columns.bear};
}

std::array<PhasePair, 4> RotationPhases(const RotationInputs& phases) {
    // Adding 0.5 before the cast rounds positive means: 2, 3 and 3 give 3.17, so 3. A phase of 0
    // still counts as one of the three.
    const int direction = static_cast<int>(
        static_cast<float>(phases.volumeAccumulation + phases.onBalancePercent + phases.moneyFlow) * 0.33333334F +
        0.5F);
    return {PairOf(phases.positiveVolume), PairOf(direction), PairOf(phases.directionalMovement), PairOf(phases.macd)};
}

}  // namespace tickvane::reports::generator
