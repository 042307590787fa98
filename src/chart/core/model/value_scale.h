#pragma once

#include <optional>

#include "chart/core/model/chart_indicators.h"
#include "chart/core/model/pane.h"
#include "chart/core/model/price_series.h"

// Fitting a pane's value range: prices by the ticker's storage, indicators by their plot class. Scaled values stay
// below 2^15 so that every level and label of a pane keeps the steps a user knows; the arithmetic is in doubles, so
// no volume or price can overflow it.
namespace tickvane::chart {

inline constexpr double kScaleLimit = 32768.0;

[[nodiscard]] double StorageFactor(StorageCode code);

// Highest and lowest value seen, in units of some factor.
class RangeWalk {
public:
    void Add(double scaled);
    [[nodiscard]] bool IsEmpty() const { return !seen_; }
    [[nodiscard]] double Maximum() const { return maximum_; }
    [[nodiscard]] double Minimum() const { return minimum_; }

private:
    bool seen_ = false;
    double maximum_ = 0;
    double minimum_ = 0;
};

// Prices times the storage factor, truncated, as the price range walk takes them.
[[nodiscard]] double ScaledPrice(double price, double factor);

// The price scale for a range in units of `StorageFactor(code)`: the factor shrinks until the maximum fits, the
// range widens by a hundredth of its span on each side (a flat range by a hundredth of its value, at least one
// unit) and the minimum does not fall below 0, or 1 with the log scale.
[[nodiscard]] ValueScale FitPriceScale(const RangeWalk& range, StorageCode code, bool logScale, bool widen = true);

// Multiplier and offset that map log2 of a price onto 0..kLogUnits.
void SetLogNumbers(ValueScale& scale);

// The range of an indicator pane over the visible days, by its plot class; nothing for a class that keeps its range.
[[nodiscard]] std::optional<ValueScale> FitIndicatorScale(const ChartIndicator& indicator,
                                                          std::span<const BusinessDay> days);

// The y of a scaled value in a plot rectangle, and of a price on the log scale.
[[nodiscard]] double LinearY(const ValueScale& scale, const Rect& plot, double scaled);
[[nodiscard]] double LogY(const ValueScale& scale, const Rect& plot, double price);
// The inverse of both: the value at pixel row `y` of the plot, divided by the scale's factor on a linear scale.
[[nodiscard]] double ValueAtY(const ValueScale& scale, const Rect& plot, int y, bool log);

}  // namespace tickvane::chart
