#pragma once

#include <string_view>

// The fundamentals program's balsheet.ini as the suite ships it: field sets, scan-file codes, preferences.
namespace tickvane::fundamentals {

[[nodiscard]] std::string_view ShippedSettings();

// Gives the home balsheet.ini when it has none; never overwrites one. False, with a log line, when it could not be
// written.
[[nodiscard]] bool PrepareFundamentalsFiles();

}  // namespace tickvane::fundamentals
