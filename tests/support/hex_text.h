#pragma once

#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace tickvane::test {

// Bytes as a test spells them out: two hex digits and a blank for each, such as "49 01 00 ".
[[nodiscard]] std::string Hex(platform::ByteView bytes);
[[nodiscard]] std::string Hex(std::string_view bytes);

}  // namespace tickvane::test
