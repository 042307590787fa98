#pragma once

#include <cstddef>
#include <string_view>

// Names that users give to lists and strategies become file names in the home, so they are checked once, here.
namespace tickvane::marketdb {

inline constexpr std::size_t kLongestListName = 8;

// Whether a name can be the stem of a file in the home: not empty, no '/', '\\' or ':', no wildcard ('*', '?',
// '[', ']'), no control character, not "..", and no leading '.', which would hide the file.
[[nodiscard]] bool IsUsableFileStem(std::string_view name);

enum class ListNameCheck { Usable, TooLong, Unusable };

// A list name: a usable file stem of at most eight characters.
[[nodiscard]] ListNameCheck CheckListName(std::string_view name);

// Whether the list's file exists in the home.
[[nodiscard]] bool ListExists(std::string_view name);

}  // namespace tickvane::marketdb
