/*
 * Turns a fitted range into pixel rows and label texts for a vertical scale. FittedStep picks one
 * spacing in scaled units from the range and the plot's height; LinearLevels then walks up from
 * the minimum with it, or LogLevels down from the maximum. Both divide by the scale's factor
 * before calling FormatLevel, so labels show real values. WidestPriceLabel measures with the same
 * formatter from two prices alone, without a scale.
 */
#include "chart/core/model/scale_levels.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "chart/core/model/value_scale.h"

namespace tickvane::chart {
namespace {

constexpr double kLogStepFraction = 1.0 / 16384.0;
constexpr double kWholeLimit = 999999.0;
constexpr int kLabelGap = 4;
// Both level loops test this after appending, so a fine step over a wide range ends at 4096
// levels.
constexpr int kMaxLevels = 4096;
// How far a fitted range may run past the highest price: extended ranges and a step above it.
constexpr double kFitHeadroom = 1.5;

// The smallest step in scaled units; ten-unit steps win over a box size. For whole-number storage
// it is the factor, so levels fall on whole values. Otherwise the fraction truncates to 0 for
// factors below 16384, and the floor of 1 keeps FittedStep's doubling from sticking at zero.
double MinimumStep(const LevelRequest& request) {
    if (request.tenSteps) return 10;
    if (request.boxStep > 0) return request.boxStep;
    const double factor = request.scale.factor;
    const double step = request.storage == StorageCode::Whole ? factor : std::trunc(kLogStepFraction * factor);
    return std::max(step, 1.0);
}

double FittedStep(const LevelRequest& request) {
    double step = MinimumStep(request);
    // With a plot 160 pixels high and text of 12, room is 160 / 16 = 10 labels. A span of 1000
    // then doubles a step of 1 up to 128, the first at which 1000 / step is no more than 10.
    const double room = std::max(request.plot.Height() / (request.textHeight + kLabelGap), 1);
    const double span = std::max(request.scale.maximum - request.scale.minimum, 1.0);
    while (room < span / step) step *= 2;
    return step;
}

std::vector<ScaleLevel> LinearLevels(const LevelRequest& request, double step) {
    std::vector<ScaleLevel> levels;
    const ValueScale& scale = request.scale;
    // Rounding up puts the first level inside the range: a minimum of 130 with a step of 64 starts
    // at 192.
    for (double level = std::ceil(scale.minimum / step) * step; level <= scale.maximum; level += step) {
        const int y = static_cast<int>(std::floor(LinearY(scale, request.plot, level)));
        levels.push_back({y, FormatLevel(level / scale.factor, request.storage)});
        if (levels.size() >= kMaxLevels) break;
    }
    return levels;
}

std::vector<ScaleLevel> LogLevels(const LevelRequest& request, double step) {
    std::vector<ScaleLevel> levels;
    const ValueScale& scale = request.scale;
    const double priceStep = step / scale.factor;
    // LogY takes real prices, so the walk and its lower bound are in price units too. The bound is
    // at least one scaled unit, which keeps the logarithm's argument positive.
    const double bottom = std::max(scale.minimum, 1.0) / scale.factor;
    std::optional<int> lastLabel;
    for (double price = std::floor(scale.maximum / step) * step / scale.factor; price > bottom && price > 0;
         price -= priceStep) {
        const int y = static_cast<int>(std::floor(LogY(scale, request.plot, price)));
        ScaleLevel level{y, {}};
        // Rows grow downward as prices fall, and equal price steps crowd together on the way to
        // higher prices. A crowded level is still returned for its grid line, with an empty label.
        if (!lastLabel || y - *lastLabel >= request.textHeight) {
            level.label = FormatLevel(price, request.storage);
            lastLabel = y;
        }
        levels.push_back(std::move(level));
        if (levels.size() >= kMaxLevels) break;
    }
    return levels;
}

}  // namespace

std::string FormatLevel(double value, StorageCode storage) {
    const bool negative = value < 0;
    const double magnitude = std::abs(value);
    std::string text;
    if (storage == StorageCode::FourDecimals)
        text = fmt::sprintf("%.4f", magnitude);
    else if (storage == StorageCode::TwoDecimals)
        text = fmt::sprintf("%.2f", magnitude);
    else if (magnitude > kWholeLimit)
        text = fmt::sprintf("%ld", static_cast<long>(magnitude));
    else
        text = fmt::sprintf("%g", magnitude);
    return negative ? "(" + text + ")" : text;
}

int WidestPriceLabel(double lowest, double highest, StorageCode storage) {
    const auto chars = [storage](double value) { return static_cast<int>(FormatLevel(value, storage).size()); };
    // The headroom can add a digit: 80 is measured as 120.00, six characters instead of five. Zero
    // is measured when no price is negative.
    return std::max({chars(highest * kFitHeadroom), chars(lowest), chars(std::min(lowest, 0.0))});
}

std::vector<ScaleLevel> ScaleLevels(const LevelRequest& request) {
    const double step = FittedStep(request);
    return request.log ? LogLevels(request, step) : LinearLevels(request, step);
}

}  // namespace tickvane::chart
