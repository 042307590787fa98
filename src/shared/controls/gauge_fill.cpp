#include "shared/controls/gauge_fill.h"

namespace tickvane::shared {

std::optional<GaugeFill> ComputeGaugeFill(std::int32_t range, std::int32_t position, int width) {
    if (range == 0) return std::nullopt;
    const double fraction = range < 0 ? 0.0 : static_cast<double>(position) / range;
    return GaugeFill{.percent = static_cast<int>(fraction * 100), .filledWidth = static_cast<int>(width * fraction)};
}

}  // namespace tickvane::shared
