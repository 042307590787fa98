#pragma once

#include <cstdint>
#include <string_view>

// Values stored in the reports' 16-bit columns.
namespace tickvane::reports::generator {

// `value` truncated toward zero. A value beyond the column is held at the column's nearest end and logged, naming
// the column and the symbol; it never wraps. A value that is not a number is 0.
[[nodiscard]] std::int16_t FitShort(double value, std::string_view column, std::string_view symbol);

}  // namespace tickvane::reports::generator
