#pragma once

#include <optional>
#include <string>
#include <string_view>

// Turning the symbols of outside files into database tickers.
namespace tickvane::transfer {

inline constexpr std::size_t kMaxTickerLength = 8;

// Without blanks and double quotes at either end.
[[nodiscard]] std::string_view TrimSymbol(std::string_view text);

struct ConvertedSymbol {
    std::string ticker;
    bool replaced = false;  // a mark was replaced, so the pair is worth remembering
};

// The ticker for a symbol without a translation: the first of '*' (by "-P"), '#' (by "-W"), '"', '.', ' ' and ''
// (each by "-") that occurs after the first position has that one occurrence replaced, as BRK.B gives BRK-B; then
// the remaining blanks after the first position go.
[[nodiscard]] ConvertedSymbol ConvertSymbol(std::string_view symbol);

// Whether a ticker can name a price file and a settings key: not empty, and without / \ : ; = [ ] or a control
// character.
[[nodiscard]] bool IsAcceptableTicker(std::string_view ticker);

}  // namespace tickvane::transfer
