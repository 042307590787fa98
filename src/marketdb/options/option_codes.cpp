/*
 * Turns expiry months and strike prices into the letters of option symbols and back, by arithmetic
 * on character codes and a small table of half strikes.
 */
#include "marketdb/options/option_codes.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

constexpr int kMonthsPerYear = 12;
constexpr int kStrikeStep = 5;
constexpr int kHundred = 100;

// Remainders of a hundred that stand for a half strike, and their letters.
struct HalfStrike {
    int low;  // 7 stands for 7.5, as does 8
    char code;
};
constexpr std::array<HalfStrike, 6> kHalfStrikes{{
    {7, 'U'},
    {12, 'V'},
    {17, 'W'},
    {22, 'X'},
    {27, 'Y'},
    {32, 'Z'},
}};

// ASCII only, whatever locale Qt has set.
bool IsAlphaNumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

char MonthCode(int month, bool call) {
    if (month < 1 || month > kMonthsPerYear) month = 1;
    // March is 'A' + 2 = 'C' for a call and twelve letters on, 'O', for a put. MonthFromCode
    // undoes both with the remainder: 'O' is 14 past 'A', and 14 % 12 + 1 = 3.
    return static_cast<char>('A' + month - 1 + (call ? 0 : kMonthsPerYear));
}

int MonthFromCode(char code) {
    if (code < 'A' || code > 'X') return 1;
    return (code - 'A') % kMonthsPerYear + 1;
}

char StrikeCode(double strike) {
    // The fraction is dropped first, so 107.5 becomes 7 and matches the table as 'U'. Multiples of
    // 5 count from '@', the character before 'A': 50 gives 'J', and a remainder of 0 counts as 100
    // and gives 'T'. 37.5 has no letter.
    const int remainder = static_cast<int>(strike) % kHundred;
    if (remainder % kStrikeStep == 0)
        return static_cast<char>('@' + (remainder == 0 ? kHundred : remainder) / kStrikeStep);
    for (const HalfStrike& half : kHalfStrikes)
        if (remainder == half.low || remainder == half.low + 1) return half.code;
    return 0;
}

char StrikeCodeOfSymbol(std::string_view symbol, std::string_view base) {
    // In "IBMCJ" with base "IBM" the month is at index 3 and the strike at 4, hence the two
    // characters needed after the base. The comparison minds case.
    if (!symbol.starts_with(base) || symbol.size() < base.size() + 2) return 0;
    return symbol[base.size() + 1];
}

double NormaliseStrike(double strike) {
    const int whole = static_cast<int>(strike);
    const int hundreds = whole / kHundred;
    const int remainder = whole % kHundred;
    for (const HalfStrike& half : kHalfStrikes)
        if (remainder == half.low || remainder == half.low + 1) return hundreds * kHundred + half.low + 0.5;
    // Adding 3 before the integer division rounds 51 to 50 and 52 to 55. 199 gives 100 + 100 =
    // 200, passing into the next hundred.
    return hundreds * kHundred + (remainder + 3) / kStrikeStep * kStrikeStep;
}

bool IsValidOptionBase(std::string_view base) {
    if (base.empty() || base.size() > kMaxOptionBaseLength) return false;
    for (const char c : base)
        if (!IsAlphaNumeric(c)) return false;
    return true;
}

std::string DefaultOptionBase(std::string_view ticker) {
    std::string base;
    for (const char c : ticker) {
        // Tested before a character is added, so the result has at most three; a ticker without
        // letters or digits gives an empty base, which IsValidOptionBase refuses.
        if (base.size() == kMaxOptionBaseLength) break;
        if (IsAlphaNumeric(c)) base += platform::ToUpper(c);
    }
    return base;
}

}  // namespace tickvane::marketdb
