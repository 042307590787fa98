#pragma once

#include <span>

// Hides rule code and passwords from a casual reader of a rule document. It is no encryption: the key is the same
// everywhere, so that documents open on any machine.
namespace tickvane::rules {

// Scrambles or unscrambles the text in place, at the same length; applying it twice gives the text back. Blanks and
// printable characters stay printable, bytes from 0x80 stay at or above it, and control characters (line ends among
// them) are kept, so a scrambled text never holds a zero byte that the plain one did not.
void Scramble(std::span<char> text);

}  // namespace tickvane::rules
