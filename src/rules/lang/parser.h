#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "rules/lang/syntax.h"

namespace tickvane::rules {

// The deepest nesting of parentheses, operators and calls that a statement may have, and the deepest its tree may
// grow through chains such as 1 + 2 + 3 + ...
inline constexpr int kMaxNesting = 100;
inline constexpr int kMaxTreeDepth = 500;
// Names of rules, functions and constants, and texts, are at most this long.
inline constexpr std::size_t kMaxNameLength = 61;
inline constexpr std::size_t kMaxTextLength = 63;

// Reads the statements of a rule text, in source order. Lines end with CR LF or LF; lines are counted from 1. The
// first fault ends the reading.
[[nodiscard]] std::variant<std::vector<Statement>, SyntaxError> ParseRules(std::string_view text);

}  // namespace tickvane::rules
