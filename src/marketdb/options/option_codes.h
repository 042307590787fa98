#pragma once

#include <string>
#include <string_view>

// The letters of an option symbol: the base (one to three letters or digits), one letter for the expiry month and
// the kind, and one for the strike price. "IBMCJ" is the March call of IBM at 50 (or 150, 250 ...).
namespace tickvane::marketdb {

inline constexpr std::size_t kMaxOptionBaseLength = 3;

// 'A'..'L' for the calls of January to December, 'M'..'X' for the puts; a month outside 1..12 counts as January.
[[nodiscard]] char MonthCode(int month, bool call);

// 1..12 for 'A'..'X'; any other character gives 1.
[[nodiscard]] int MonthFromCode(char code);

// Codes from 'M' on are puts.
[[nodiscard]] constexpr bool IsPutCode(char code) {
    return code >= 'M';
}

// The letter of a strike price, or 0 when it has none. The hundreds are not coded: 105 and 5 both give 'A'.
[[nodiscard]] char StrikeCode(double strike);

// The character after the month code of a symbol that begins with `base`, or 0.
[[nodiscard]] char StrikeCodeOfSymbol(std::string_view symbol, std::string_view base);

// The nearest strike that has a code: the half strikes 7.5 to 32.5 of each hundred, else the multiple of 5 that a
// remainder of 0 or 1 rounds down to and 2, 3 or 4 up to.
[[nodiscard]] double NormaliseStrike(double strike);

// One to three letters or digits: a base becomes an ini key and a part of file names.
[[nodiscard]] bool IsValidOptionBase(std::string_view base);

// The base that a ticker gets when it has none: its first three letters or digits, in upper case ("T-W" gives "TW").
[[nodiscard]] std::string DefaultOptionBase(std::string_view ticker);

}  // namespace tickvane::marketdb
