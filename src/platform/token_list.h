#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lists that travel as one text with ';' between their entries, such as "IBM;MSFT".
namespace tickvane::platform {

// The entries without the blanks around them. "A;;B" has an empty one; a final ';' adds none.
[[nodiscard]] std::vector<std::string> qortok(std::string_view list);

// Appends `token` unless it is longer than `maxLength`; says whether it did.
[[nodiscard]] bool qortokrev(std::string& list, std::string_view token, std::size_t maxLength = std::string::npos);

// The list with its entries trimmed and those longer than `maxLength` dropped. An entry is never cut: a ticker or a
// directory cut short would name another one.
[[nodiscard]] std::string qortokcheck(std::string_view list, std::size_t maxLength);

}  // namespace tickvane::platform
