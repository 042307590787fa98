/*
 * Formats each byte as two uppercase hex digits and a blank, so empty input gives an empty string.
 */
#include "support/hex_text.h"

#include <fmt/format.h>

namespace tickvane::test {

std::string Hex(platform::ByteView bytes) {
    std::string text;
    for (const std::byte b : bytes) text += fmt::format("{:02X} ", std::to_integer<int>(b));
    return text;
}

std::string Hex(std::string_view bytes) {
    return Hex(platform::AsBytes(bytes));
}

}  // namespace tickvane::test
