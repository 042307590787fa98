#include "shared/controls/gauge_fill.h"

#include <cmath>
#include <limits>

namespace tickvane::shared {
namespace {

// Truncates toward zero; a value beyond an int's range becomes its nearest end, since the cast would be undefined.
int TruncateToInt(double value) {
    constexpr double kHighest = std::numeric_limits<int>::max();
    constexpr double kLowest = std::numeric_limits<int>::min();
    if (value >= kHighest) return std::numeric_limits<int>::max();
    if (value <= kLowest) return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(value));
}

}  // namespace

std::optional<GaugeFill> ComputeGaugeFill(std::int32_t range, std::int32_t position, int width) {
    if (range == 0) return std::nullopt;
    const double fraction = range < 0 ? 0.0 : static_cast<double>(position) / range;
    return GaugeFill{.percent = TruncateToInt(fraction * 100), .filledWidth = TruncateToInt(width * fraction)};
}

}  // namespace tickvane::shared
