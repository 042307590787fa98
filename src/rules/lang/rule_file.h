#pragma once

#include <string>
#include <variant>

#include "platform/home.h"

// The rule code at the head of a rule document.
namespace tickvane::rules {

// The largest rule code a document may hold, in bytes.
inline constexpr std::size_t kMaxRuleCodeBytes = 1024 * 1024;

struct RuleFileError {
    std::string message;  // names the file
};

// Reads the code block of a rule document, plain, unscrambled where it is stored hidden. Both forms are read: the one
// that starts with "VOKE", a hidden flag and the length, and the older one that starts with the length.
[[nodiscard]] std::variant<std::string, RuleFileError> ReadRuleCode(const platform::Path& path);

}  // namespace tickvane::rules
