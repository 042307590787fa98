#pragma once

#include <string>
#include <string_view>

namespace tickvane::companions {

// The lines of `text` that hold `words`, whatever the case of their letters, each with its line end. Every line
// when `words` is empty. A last line without its end counts as a line.
[[nodiscard]] std::string LinesHolding(std::string_view text, std::string_view words);

}  // namespace tickvane::companions
