#pragma once

#include <cstdint>
#include <optional>

namespace tickvane::shared {

struct GaugeFill {
    int percent = 0;
    int filledWidth = 0;  // from the left; wider than the gauge when the position is beyond the range
};

// Nothing when the range is 0: the gauge then shows nothing. A negative range counts as no progress.
[[nodiscard]] std::optional<GaugeFill> ComputeGaugeFill(std::int32_t range, std::int32_t position, int width);

}  // namespace tickvane::shared
