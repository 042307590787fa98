/*
 * Converts an option between its struct, its packed record and its texts. ToRecord and
 * OptionFromRecord share the same offsets, so a change of layout has to be made in both.
 */
#include "marketdb/options/option_desc.h"

#include <fmt/format.h>

#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

constexpr int kCentury = 100;

}  // namespace

std::string OptionDesc::Symbol() const {
    std::string symbol = base;
    // A code of 0 adds nothing: base "IBM" without codes gives just "IBM".
    if (monthCode != 0) symbol += monthCode;
    if (strikeCode != 0) symbol += strikeCode;
    return symbol;
}

std::string OptionDesc::SymbolWithYear() const {
    return Symbol() + year;
}

OptionDescRecord ToRecord(const OptionDesc& desc) {
    OptionDescRecord record{};
    // Texts get one byte less than their field, so the last byte stays zero: at most three
    // characters for the base and two for the year.
    platform::StoreText(record, kOptionBaseOffset, kOptionBaseWidth - 1, desc.base);
    record[kOptionMonthOffset] = static_cast<std::byte>(desc.monthCode);
    record[kOptionStrikeCodeOffset] = static_cast<std::byte>(desc.strikeCode);
    platform::StoreText(record, kOptionYearOffset, kOptionYearWidth - 1, desc.year);
    platform::Store<std::int16_t>(record, kOptionExpiryOffset, desc.expiry.Number());
    platform::Store<float>(record, kOptionStrikeOffset, desc.strike);
    platform::Store<std::int16_t>(record, kOptionActiveOffset, desc.active);
    return record;
}

OptionDesc OptionFromRecord(platform::ByteView record) {
    OptionDesc desc;
    // A record that is too short gives a default option with an empty base, and no read below
    // leaves the record.
    if (record.size() < kOptionDescSize) return desc;
    desc.base = platform::LoadText(record, kOptionBaseOffset, kOptionBaseWidth);
    desc.monthCode = static_cast<char>(record[kOptionMonthOffset]);
    desc.strikeCode = static_cast<char>(record[kOptionStrikeCodeOffset]);
    desc.year = platform::LoadText(record, kOptionYearOffset, kOptionYearWidth);
    desc.expiry = BusinessDay(platform::Load<std::int16_t>(record, kOptionExpiryOffset));
    desc.strike = platform::Load<float>(record, kOptionStrikeOffset);
    desc.active = platform::Load<std::int16_t>(record, kOptionActiveOffset);
    return desc;
}

std::optional<std::string> NormalisedYearText(std::string_view year) {
    const auto number = platform::ParseNumber<int>(platform::Trim(year));
    // Negative numbers are refused because their remainder could be negative too; 2005 % 100 gives
    // "5".
    if (!number || *number < 0) return std::nullopt;
    return fmt::format("{}", *number % kCentury);
}

int FullYearOfText(std::string_view year) {
    const auto number = platform::ParseNumber<int>(platform::Trim(year));
    // Text that is not a number counts as 0, which means 2000.
    return FullYear(number.value_or(0) % kCentury);
}

}  // namespace tickvane::marketdb
