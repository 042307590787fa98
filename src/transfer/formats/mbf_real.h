#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tickvane::transfer {

// The four little-endian bytes of a single-precision real in the old Microsoft binary format: exponent in the last
// byte (biased by 129, 0 for zero), then the sign and the 23 mantissa bits below it.
using MbfBytes = std::array<std::uint8_t, 4>;

// Nothing when the value is infinite, not a number, or too large for the format. Values too small for it are 0.
[[nodiscard]] std::optional<MbfBytes> ToMbf(float value);

// Every MBF value fits; those too small for IEEE come back as 0.
[[nodiscard]] float FromMbf(const MbfBytes& bytes);

}  // namespace tickvane::transfer
