/*
 * Derives a pane's range and factor, and maps values to pixel rows and back. Prices arrive as a
 * RangeWalk in storage units, and FitPriceScale shrinks their factor to meet the limit; indicator
 * values are walked here at 256 per unit and reduced afterwards. A scaled value is the real value
 * times the factor, and LinearY takes that form. LogY takes the price itself and depends on the
 * multiplier and offset that SetLogNumbers stores.
 */
#include "chart/core/model/value_scale.h"

#include <algorithm>
#include <cmath>

namespace tickvane::chart {
namespace {

constexpr double kIndicatorFactor = 256.0;
constexpr double kMaxInt32 = 2147483647.0;
constexpr double kWidenDivisor = 100.0;

double Span(const ValueScale& scale) {
    return scale.maximum - scale.minimum;
}

// Converts both ends to the new factor, which is stored last because the divisions need the old
// one. A maximum of 400000 at factor 10000 becomes 40000 at factor 1000.
void Rescale(ValueScale& scale, double newFactor) {
    scale.maximum = std::trunc(scale.maximum / scale.factor * newFactor);
    scale.minimum = std::trunc(scale.minimum / scale.factor * newFactor);
    scale.factor = newFactor;
}

// The two value slots that set an indicator's range. Classes with one line name the same slot
// twice, so the caller can walk a pair in all cases without changing the result.
std::array<int, 2> SlotsOf(PlotClass plotClass) {
    switch (plotClass) {
        case PlotClass::OneLine:
        case PlotClass::OneLineLevel:
        case PlotClass::Histogram:
            return {0, 0};
        case PlotClass::TwoLines:
        case PlotClass::TwoLinesLevel:
        case PlotClass::Volume:
        case PlotClass::VolumeAlt:
        case PlotClass::TwoLinesAlt:
            return {0, 1};
        case PlotClass::SecondAndThird:
        case PlotClass::SecondAndThirdAlt:
            return {1, 2};
        default:
            return {0, 0};
    }
}

// Halves the factor until the largest magnitude fits.
void FitIndicatorRange(ValueScale& scale) {
    const auto magnitude = [&] {
        // The span counts as well as the ends: -20000 to 20000 has ends below the limit but a span
        // of 40000, so it is halved.
        return std::max({std::abs(scale.maximum), std::abs(scale.minimum), std::abs(Span(scale))});
    };
    double factor = kIndicatorFactor;
    double m = magnitude();
    while (m >= kScaleLimit) {
        factor /= 2;
        m = std::trunc(m / 2);
    }
    // The ends arrive at 256 per unit. A range of 0 to 100000 halves twice to 25000, so the factor
    // becomes 64 and the maximum 100000 * 64 / 256 = 25000.
    scale.maximum = std::trunc(scale.maximum * factor / kIndicatorFactor);
    scale.minimum = std::trunc(scale.minimum * factor / kIndicatorFactor);
    scale.factor = factor;
}

// Gives a range of one value some height, so it can be divided by. 500 becomes 490 to 510. For
// -500 the products come out reversed, hence the swap, and 0 stays flat, so it becomes -1 to 1.
void WidenFlat(ValueScale& scale) {
    if (scale.maximum != scale.minimum) return;
    scale.maximum = std::trunc(scale.maximum * 102 / 100);
    scale.minimum = std::trunc(scale.minimum * 98 / 100);
    if (scale.maximum < scale.minimum) std::swap(scale.maximum, scale.minimum);
    if (scale.maximum == scale.minimum) {
        scale.maximum += 1;
        scale.minimum -= 1;
    }
}

}  // namespace

double StorageFactor(StorageCode code) {
    switch (code) {
        case StorageCode::FourDecimals:
        case StorageCode::TwoDecimals:
            return 10000;
        case StorageCode::Fraction:
            return 128;
        case StorageCode::Whole:
            return 1;
    }
    return 256;
}

void RangeWalk::Add(double scaled) {
    if (!std::isfinite(scaled)) return;  // a bar without a value stays out of the fit
    // The first value sets both ends; starting from the zeros in the fields would stretch a range
    // of 40 to 60 down to 0.
    if (!seen_) {
        maximum_ = minimum_ = scaled;
        seen_ = true;
        return;
    }
    maximum_ = std::max(maximum_, scaled);
    minimum_ = std::min(minimum_, scaled);
}

double ScaledPrice(double price, double factor) {
    return std::trunc(price * factor);
}

ValueScale FitPriceScale(const RangeWalk& range, StorageCode code, bool logScale, bool widen) {
    ValueScale scale;
    scale.factor = StorageFactor(code);
    scale.maximum = range.IsEmpty() ? 0 : range.Maximum();
    scale.minimum = range.IsEmpty() ? 0 : range.Minimum();
    const bool decimal = code == StorageCode::TwoDecimals || code == StorageCode::FourDecimals;
    double factor = scale.factor;
    double maximum = scale.maximum;
    // Only the maximum is tested, on copies, so that Rescale converts both ends once from the old
    // factor. A price of 45 at two decimals is 450000, then 45000, then 4500, which leaves a
    // factor of 100.
    while (maximum >= kScaleLimit) {
        factor *= decimal ? 0.1 : 0.5;
        maximum = std::trunc(maximum / (decimal ? 10 : 2));
    }
    Rescale(scale, factor);
    if (widen) {
        double margin = std::trunc(Span(scale) / kWidenDivisor);
        if (Span(scale) == 0) margin = std::max(std::trunc(std::abs(scale.maximum) / kWidenDivisor), 1.0);
        scale.maximum = std::min(scale.maximum + margin, kMaxInt32);
        scale.minimum -= margin;
        scale.minimum = std::max(scale.minimum, logScale ? 1.0 : 0.0);
        // Raising the minimum can close the range. An empty walk with the log scale starts at 0
        // and 0, the margin makes it -1 to 1, the minimum rises to 1, and the maximum moves to 2
        // here.
        if (scale.maximum <= scale.minimum) scale.maximum = scale.minimum + 1;
    }
    // Comes last because the log numbers are computed from the final ends and factor; a later
    // change to either needs SetLogNumbers again.
    if (logScale) SetLogNumbers(scale);
    return scale;
}

// The low price maps to 0 and the high one to kLogUnits. For prices 8 to 32 the logarithms are 3
// and 5, so 16, with 4, lands halfway. Ends below one scaled unit count as one, since the
// logarithm needs a positive number, and an empty span counts as 1.
void SetLogNumbers(ValueScale& scale) {
    const double low = std::log2(std::max(scale.minimum, 1.0) / scale.factor);
    const double high = std::log2(std::max(scale.maximum, 1.0) / scale.factor);
    const double span = high > low ? high - low : 1.0;
    scale.logMultiplier = kLogUnits / span;
    scale.logOffset = -scale.logMultiplier * low;
}

std::optional<ValueScale> FitIndicatorScale(const ChartIndicator& indicator, std::span<const BusinessDay> days) {
    const PlotClass plotClass = indicator.Class();
    ValueScale scale;
    scale.factor = 1.0;
    switch (plotClass) {
        case PlotClass::Percent:
            scale.maximum = 100;
            scale.minimum = 0;
            return scale;
        case PlotClass::PlusMinus:
            scale.maximum = 100;
            scale.minimum = -100;
            return scale;
        case PlotClass::PointAndFigure:
            return std::nullopt;
        default:
            break;
    }
    const auto [first, second] = SlotsOf(plotClass);
    RangeWalk walk;
    for (const BusinessDay day : days) {
        walk.Add(std::trunc(indicator.Value(first, day) * kIndicatorFactor));
        walk.Add(std::trunc(indicator.Value(second, day) * kIndicatorFactor));
    }
    // This class also takes slots 1 and 2 into its range, read at day 0 whether or not that day is
    // among the visible ones.
    if (plotClass == PlotClass::PercentOnData) {
        walk.Add(std::trunc(indicator.Value(1, BusinessDay(0)) * kIndicatorFactor));
        walk.Add(std::trunc(indicator.Value(2, BusinessDay(0)) * kIndicatorFactor));
    }
    scale.maximum = walk.Maximum();
    scale.minimum = walk.Minimum();
    // Widening comes first so that the limit is tested on the final range. With no usable values
    // the walk yields 0 and 0, which ends as -1 to 1.
    WidenFlat(scale);
    FitIndicatorRange(scale);
    return scale;
}

// Rows grow downward, so the minimum sits on the plot's bottom edge. For a range of 100 to 300 in
// a plot 200 high with its bottom at 220, 150 gives 220 - 50 = 170. Values outside the range give
// rows outside the plot; nothing is clamped.
double LinearY(const ValueScale& scale, const Rect& plot, double scaled) {
    const double span = Span(scale) != 0 ? Span(scale) : 1.0;
    return plot.bottom - (scaled - scale.minimum) * plot.Height() / span;
}

double ValueAtY(const ValueScale& scale, const Rect& plot, int y, bool log) {
    if (plot.Height() <= 0) return 0;
    const double fraction = static_cast<double>(plot.bottom - y) / plot.Height();
    // The log numbers were built from prices already divided by the factor, so this branch returns
    // a price without dividing again.
    if (log) return std::exp2((fraction * kLogUnits - scale.logOffset) / scale.logMultiplier);
    return (scale.minimum + fraction * (scale.maximum - scale.minimum)) / scale.factor;
}

double LogY(const ValueScale& scale, const Rect& plot, double price) {
    // A price of zero or less has no logarithm and is placed on the bottom edge.
    const double units = price > 0 ? std::log2(price) * scale.logMultiplier + scale.logOffset : 0.0;
    return plot.bottom - units * plot.Height() / kLogUnits;
}

}  // namespace tickvane::chart
