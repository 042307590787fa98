#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "platform/ini_file.h"

namespace tickvane::fundamentals {
class FundData;
}

// Which fundamental fields an update asks the data service for, and from which of the service's sources: what the
// fundamentals program has selected in balsheet.ini. The service receives it as 65 bytes: the source letter, then
// one bit for each field number 0 to 511.
namespace tickvane::fetch {

struct FundamentalsDescriptor {
    static constexpr std::size_t kSize = 65;
    static constexpr int kFieldCount = 512;

    char source = ' ';  // 'A', 'G', 'H'; blank: no fundamentals
    std::bitset<kFieldCount> fields;

    [[nodiscard]] bool HasSource() const { return source != ' '; }
    [[nodiscard]] std::array<std::byte, kSize> Bytes() const;
    // The letter under which the values of this source are stored: 'D', 'M' or 'P'.
    [[nodiscard]] char StoredSource() const;
};

// From [SelectedFields] of balsheet.ini: a field set whose name begins with 'D' gives source 'A' and 'P' gives 'H',
// each with the numbered selected fields; 'M' gives 'G' with every field of its set. Field numbers that the
// descriptor cannot hold are passed over.
[[nodiscard]] FundamentalsDescriptor ReadFundamentalsDescriptor(const platform::IniText& balsheet);

// The earliest day stored for the selected fields of `ticker`, from which the next request asks; nothing when one of
// them has no value yet, or for a source that sends only today's values.
[[nodiscard]] std::optional<marketdb::BusinessDay> EarliestStoredDay(const FundamentalsDescriptor& descriptor,
                                                                     fundamentals::FundData& table,
                                                                     std::string_view ticker);

}  // namespace tickvane::fetch
