#pragma once

#include <string>
#include <string_view>

namespace tickvane::test {

// A text file's lines as Windows programs write them: each '|' of `lines` ends a line with CR LF, and so does the end.
[[nodiscard]] std::string Lines(std::string_view lines);

}  // namespace tickvane::test
