#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickvane::marketdb {

// How a ticker's prices are stored or shown. The values are the letters of its price file.
enum class PriceFormat : char {
    Whole = 'I',
    TwoDecimals = 'D',  // a negative value is shown in parentheses
    FourDecimals = '4',
    SixDecimals = '6',
    Fraction = 'F',  // whole and 32nds, as 12 5/8
};

[[nodiscard]] std::optional<PriceFormat> ToPriceFormat(char letter);

// A text longer than a non-zero `maxLength` loses its fraction or decimals; if it has none, it is cut.
// An unknown format gives an empty text.
[[nodiscard]] std::string dbl2str(double value, PriceFormat format, std::size_t maxLength = 0);

// Reads what dbl2str writes, and never fails: other characters are skipped, "12 5" means eighths, and "1/0" is 0.
[[nodiscard]] double str2dbl(std::string_view text);

}  // namespace tickvane::marketdb
