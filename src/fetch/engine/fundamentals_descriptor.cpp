/*
 * Turns the field selection in an ini text into a source letter with a set of field numbers, packs
 * that into bytes for a request, and finds how far back the stored values of those fields reach. A
 * blank source stands for no selection, and EarliestStoredDay then returns nothing without a
 * lookup.
 */
#include "fetch/engine/fundamentals_descriptor.h"

#include <charconv>
#include <string>

#include "fundamentals/data/fund_tables.h"

namespace tickvane::fetch {

namespace {

constexpr std::string_view kSelected = "SelectedFields";

// Reads leading digits and ignores what follows: "12x" gives 12. Missing text, a leading space or
// a number too large for an int gives nothing.
std::optional<int> NumberOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end == text->data()) return std::nullopt;
    return value;
}

// The range test comes first because bitset::set throws for a position it does not have.
void Select(FundamentalsDescriptor& descriptor, int field) {
    if (field >= 0 && field < FundamentalsDescriptor::kFieldCount) descriptor.fields.set(field);
}

}  // namespace

std::array<std::byte, FundamentalsDescriptor::kSize> FundamentalsDescriptor::Bytes() const {
    std::array<std::byte, kSize> bytes{};
    bytes[0] = static_cast<std::byte>(source);
    for (int field = 0; field < kFieldCount; ++field) {
        // Byte 0 is the source, so the bits start at byte 1, lowest bit first: field 10 is bit 2
        // of byte 2, and field 511 is bit 7 of byte 64, the last.
        if (fields.test(field)) bytes[1 + field / 8] |= static_cast<std::byte>(1 << (field % 8));
    }
    return bytes;
}

// Undoes the letter mapping of ReadFundamentalsDescriptor; the two must change together.
char FundamentalsDescriptor::StoredSource() const {
    switch (source) {
        case 'A':
            return 'D';
        case 'G':
            return 'M';
        case 'H':
            return 'P';
        default:
            return ' ';
    }
}

FundamentalsDescriptor ReadFundamentalsDescriptor(const platform::IniText& balsheet) {
    FundamentalsDescriptor descriptor;
    const int count = NumberOf(balsheet.Get(kSelected, "numfields")).value_or(-1);
    const std::string type = balsheet.Get(kSelected, "fieldstype").value_or("").substr(0, 31);
    if (count <= 0 || type.empty()) return descriptor;
    switch (type.front()) {
        case 'D':
        case 'P':
            descriptor.source = type.front() == 'D' ? 'A' : 'H';
            // The keys are positions, "0" up to count - 1, and their values are the field numbers.
            // A missing or unreadable entry is skipped.
            for (int key = 0; key < count; ++key) {
                if (const auto field = NumberOf(balsheet.Get(kSelected, std::to_string(key))))
                    Select(descriptor, *field);
            }
            break;
        case 'M': {
            descriptor.source = 'G';
            // Here the set's name is itself the section to look in. Without a readable "lastfield"
            // the source is 'G' with no fields selected.
            const int last = NumberOf(balsheet.Get(type, "lastfield")).value_or(0);
            for (int field = 1; field <= last; ++field) Select(descriptor, field);
            break;
        }
        default:
            break;
    }
    return descriptor;
}

std::optional<marketdb::BusinessDay> EarliestStoredDay(const FundamentalsDescriptor& descriptor,
                                                       fundamentals::FundData& table, std::string_view ticker) {
    if (descriptor.source == 'H' || !descriptor.HasSource()) return std::nullopt;
    std::optional<marketdb::BusinessDay> earliest;
    for (int field = 0; field < FundamentalsDescriptor::kFieldCount; ++field) {
        if (!descriptor.fields.test(field)) continue;
        const auto stored = table.FindFundamentals(ticker, descriptor.StoredSource(), static_cast<std::int16_t>(field));
        // One field without a value outweighs all the others: the earliest day of the rest would
        // hide that this one has no history.
        if (!stored) return std::nullopt;
        if (!earliest || stored->date < *earliest) earliest = stored->date;
        // A set of the one source holds its fields together: the first tells for all.
        if (descriptor.source == 'G') break;
    }
    return earliest;
}

}  // namespace tickvane::fetch
