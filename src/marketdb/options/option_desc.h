#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "platform/bytes.h"

// One listed option of an underlying, as the option store keeps it.
namespace tickvane::marketdb {

struct OptionDesc {
    std::string base;     // one to three letters or digits
    char monthCode = 0;   // MonthCode: the expiry month, and call or put
    char strikeCode = 0;  // StrikeCode of the strike, or any letter a download gave
    std::string year;     // the expiry year modulo 100, "%d": "5" for 2005
    BusinessDay expiry;   // the third Friday of the month, or the date a download gave
    float strike = 0;
    std::int16_t active = 1;

    // Base, month code and strike code: "IBMCJ".
    [[nodiscard]] std::string Symbol() const;
    // The symbol and the year text, by which commands and panes name an option: "IBMCJ5".
    [[nodiscard]] std::string SymbolWithYear() const;

    friend bool operator==(const OptionDesc&, const OptionDesc&) = default;
};

// The stored record: 17 bytes, packed, so the expiry and the strike lie unaligned.
inline constexpr std::size_t kOptionDescSize = 17;
inline constexpr std::size_t kOptionBaseOffset = 0;
inline constexpr std::size_t kOptionBaseWidth = 4;
inline constexpr std::size_t kOptionMonthOffset = 4;
inline constexpr std::size_t kOptionStrikeCodeOffset = 5;
inline constexpr std::size_t kOptionYearOffset = 6;
inline constexpr std::size_t kOptionYearWidth = 3;
inline constexpr std::size_t kOptionExpiryOffset = 9;
inline constexpr std::size_t kOptionStrikeOffset = 11;
inline constexpr std::size_t kOptionActiveOffset = 15;

using OptionDescRecord = std::array<std::byte, kOptionDescSize>;

// Texts are cut to their fields; the store checks them before it writes.
[[nodiscard]] OptionDescRecord ToRecord(const OptionDesc& desc);
[[nodiscard]] OptionDesc OptionFromRecord(platform::ByteView record);

// The year text as it is stored: "%d" of the year modulo 100. " 5", "05" and "2005" give "5"; nothing when the text
// is not a year.
[[nodiscard]] std::optional<std::string> NormalisedYearText(std::string_view year);

// The full year of a stored year text: 2000 to 2049 for 0 to 49, 1950 to 1999 for 50 to 99.
[[nodiscard]] int FullYearOfText(std::string_view year);

}  // namespace tickvane::marketdb
