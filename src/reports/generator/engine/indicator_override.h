#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "indicators/indicator.h"
#include "indicators/indicator_library.h"

// Constants of the run's indicators changed for one measure, and put back when it is done.
namespace tickvane::reports::generator {

// The indicator numbers that the measures read.
inline constexpr int kShortAverage = 11;
inline constexpr int kMediumAverage = 12;
inline constexpr int kLongAverage = 13;
inline constexpr int kMoneyFlow = 16;
inline constexpr int kOnBalanceVolume = 20;
inline constexpr int kOnBalanceVolumePercent = 21;
inline constexpr int kVolumeAccumulationPercent = 30;
inline constexpr int kVolume = 31;
inline constexpr int kPointAndFigure = 38;

// Sets the values of the first constants of `indicator` while it lives; the destructor writes the old ones back.
// `indicator` must outlive this object.
class ScopedConstants {
public:
    // Entry i of `values` becomes the value of constant i. Nothing changes when they already hold them.
    ScopedConstants(indicators::Indicator& indicator, std::span<const int> values);
    ScopedConstants(const ScopedConstants&) = delete;
    ScopedConstants& operator=(const ScopedConstants&) = delete;
    ~ScopedConstants();

private:
    indicators::Indicator& indicator_;
    std::vector<indicators::IndConstant> saved_;
    bool changed_ = false;
};

// Which numbered run constants set which indicator's constants, in order; 0 marks the slots after the last.
struct ConstantOverride {
    int indicator;
    std::array<int, 3> constants;
};

// The run constant of a number, as the caller stores them.
using RunConstantOf = std::function<int(int)>;

// Sets each listed indicator's constants from the run constants for the life of the result. The indicator holds each
// value within its own bounds, so a run constant of 0 or less gives the lowest value the slot allows.
[[nodiscard]] std::vector<std::unique_ptr<ScopedConstants>> OverrideConstants(
    indicators::IndicatorLibrary& library, std::span<const ConstantOverride> overrides,
    const RunConstantOf& constantOf);

// An indicator whose period (its first constant) is set for the life of this object.
class PeriodOf {
public:
    PeriodOf(indicators::Indicator& indicator, int period)
        : indicator_(indicator), override_(indicator, {&period, 1}) {}
    [[nodiscard]] indicators::Indicator& Get() const { return indicator_; }

private:
    indicators::Indicator& indicator_;
    ScopedConstants override_;
};

// The period of an indicator: its first constant.
[[nodiscard]] int PeriodOfIndicator(const indicators::Indicator& indicator);

// The library's indicator of that number; a library always has the measures' indicators.
[[nodiscard]] indicators::Indicator& Required(indicators::IndicatorLibrary& library, int number);

// The moving average of `period`: the medium or long average when it has that period already, else the short one
// set to it.
class MovingAverage {
public:
    MovingAverage(indicators::IndicatorLibrary& library, int period);
    [[nodiscard]] const indicators::Indicator& Get() const { return *chosen_; }

private:
    indicators::Indicator* chosen_;
    std::optional<PeriodOf> shortAverage_;
};

}  // namespace tickvane::reports::generator
