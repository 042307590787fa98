/*
 * Moves a value between IEEE single precision and MBF by rearranging its bits. Both formats keep
 * the same 23 mantissa bits, so only the exponent's bias and the place of the sign change, and a
 * normal value that ToMbf accepts comes back from FromMbf bit for bit.
 */
#include "transfer/formats/mbf_real.h"

#include <bit>

namespace tickvane::transfer {
namespace {

constexpr std::uint32_t kIeeeSign = 0x8000'0000U;
constexpr std::uint32_t kMantissa = 0x007F'FFFFU;
constexpr int kIeeeExponentShift = 23;
constexpr std::uint32_t kIeeeExponentMask = 0xFFU;
constexpr std::uint32_t kIeeeExponentSpecial = 0xFFU;
// MBF biases its exponent by 129 with the point before the hidden bit, IEEE by 127 with the point after it.
constexpr int kExponentOffset = 2;
constexpr std::uint32_t kMaxMbfExponent = 0xFFU;
constexpr std::uint8_t kMbfSign = 0x80U;

}  // namespace

std::optional<MbfBytes> ToMbf(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t exponent = (bits >> kIeeeExponentShift) & kIeeeExponentMask;
    if (exponent == kIeeeExponentSpecial) return std::nullopt;
    if (exponent == 0) return MbfBytes{};  // zero, or too small for MBF
    // 1.0F has exponent 127 and gives 129, so its bytes are 00 00 00 81. Exponent 254, a magnitude
    // of 2^127 or more, would give 256, which does not fit the byte.
    const std::uint32_t mbfExponent = exponent + kExponentOffset;
    if (mbfExponent > kMaxMbfExponent) return std::nullopt;
    const std::uint32_t mantissa = bits & kMantissa;
    const bool negative = (bits & kIeeeSign) != 0;
    return MbfBytes{static_cast<std::uint8_t>(mantissa), static_cast<std::uint8_t>(mantissa >> 8),
                    static_cast<std::uint8_t>(((mantissa >> 16) & 0x7FU) | (negative ? kMbfSign : 0U)),
                    static_cast<std::uint8_t>(mbfExponent)};
}

float FromMbf(const MbfBytes& bytes) {
    const std::uint32_t mbfExponent = bytes[3];
    // Exponents 1 and 2 would leave -1, which wraps when unsigned, and 0, which is no normal IEEE
    // exponent.
    if (mbfExponent <= kExponentOffset) return 0.0F;
    const std::uint32_t mantissa =
        bytes[0] | (std::uint32_t{bytes[1]} << 8) | ((std::uint32_t{bytes[2]} & 0x7FU) << 16);
    const std::uint32_t sign = (bytes[2] & kMbfSign) != 0 ? kIeeeSign : 0U;
    return std::bit_cast<float>(sign | ((mbfExponent - kExponentOffset) << kIeeeExponentShift) | mantissa);
}

}  // namespace tickvane::transfer
