#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The sector rotation phases of a sector on the report day, from the trend phases of its indicators.
namespace tickvane::reports::generator {

// A phase as its bull or its bear column; the other stays empty, and both for a phase that cannot be told.
struct PhasePair {
    std::optional<std::int16_t> bull;
    std::optional<std::int16_t> bear;
};
[[nodiscard]] PhasePair PairOf(int phase);

struct RotationInputs {
    int positiveVolume = 0;       // by its signal
    int volumeAccumulation = 0;   // by its value
    int onBalancePercent = 0;     // by its value
    int moneyFlow = 0;            // by its slope
    int directionalMovement = 0;  // by its value
    int macd = 0;                 // by its signal
};

// The price, direction, trend and momentum pairs: the direction is the rounded mean of the three flow phases.
[[nodiscard]] std::array<PhasePair, 4> RotationPhases(const RotationInputs& phases);

}  // namespace tickvane::reports::generator
