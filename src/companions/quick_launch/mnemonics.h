#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tickvane::companions {

// Button texts with an underlined letter each, marked by '&': the first letter or digit of the text that no earlier
// text took, regardless of case. A text whose letters are all taken gets none. A '&' of the text is kept as "&&".
[[nodiscard]] std::vector<std::string> WithMnemonics(std::span<const std::string_view> texts);

}  // namespace tickvane::companions
