/*
 * Expands a compact notation: "A||B" gives A, an empty line and B.
 */
#include "support/text_lines.h"

namespace tickvane::test {

std::string Lines(std::string_view lines) {
    std::string text;
    for (const char c : lines) text += c == '|' ? std::string("\r\n") : std::string(1, c);
    return text + "\r\n";
}

}  // namespace tickvane::test
