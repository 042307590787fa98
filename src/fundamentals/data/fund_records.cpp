/*
 * Converts values and criteria between their structs and fixed-size byte records, and checks
 * values against a field's limits. Each ToRecord and its reading counterpart share one set of
 * offsets, so a change of layout has to be made there, in the record size and in the matching
 * field list of fund_tables.cpp. Flags are stored as 16-bit numbers, and any nonzero number reads
 * back as true.
 */
#include "fundamentals/data/fund_records.h"

namespace tickvane::fundamentals {
namespace {

using platform::Load;
using platform::Store;

// FundDesc
constexpr std::size_t kTickerOffset = 0;
// Fields follow each other without padding: the value starts at 14, takes 8 bytes and ends where
// the rank starts at 22, and the 2 bytes of the rank end at 24, which is kFundDescSize.
constexpr std::size_t kSourceOffset = 9;
constexpr std::size_t kFieldOffset = 10;
constexpr std::size_t kDateOffset = 12;
constexpr std::size_t kValueOffset = 14;
constexpr std::size_t kRankOffset = 22;

// CritDesc
constexpr std::size_t kCritFieldOffset = 0;
constexpr std::size_t kCritSourceOffset = 2;
// A flag fills two bytes, so the order letter comes at 5 and not at 4. The last letter, at 36,
// completes the 37 bytes of kCritDescSize.
constexpr std::size_t kRankFlagOffset = 3;
constexpr std::size_t kOrderOffset = 5;
constexpr std::size_t kRankSourceOffset = 6;
constexpr std::size_t kWeightOffset = 7;
constexpr std::size_t kLowerFlagOffset = 15;
constexpr std::size_t kLowerOffset = 17;
constexpr std::size_t kLowerComparisonOffset = 25;
constexpr std::size_t kUpperFlagOffset = 26;
constexpr std::size_t kUpperOffset = 28;
constexpr std::size_t kUpperComparisonOffset = 36;

char LoadChar(platform::ByteView record, std::size_t offset) {
    return static_cast<char>(record[offset]);
}

void StoreChar(platform::ByteSpan record, std::size_t offset, char value) {
    record[offset] = static_cast<std::byte>(value);
}

// A blank where the record holds no letter, so that records read back compare equal to those written.
char Letter(char value) {
    return value == '\0' ? ' ' : value;
}

}  // namespace

std::array<std::byte, kFundDescSize> ToRecord(const FundDesc& desc) {
    std::array<std::byte, kFundDescSize> record{};
    // The text gets at most 8 of its 9 bytes and the record starts out zeroed, so the ninth byte
    // stays zero even after a ticker of full length.
    platform::StoreText(record, kTickerOffset, kFundTickerWidth - 1, desc.ticker);
    StoreChar(record, kSourceOffset, desc.source);
    Store<std::int16_t>(record, kFieldOffset, desc.field);
    Store<std::int16_t>(record, kDateOffset, desc.date.Number());
    Store<double>(record, kValueOffset, desc.value);
    Store<std::int16_t>(record, kRankOffset, desc.rank);
    return record;
}

FundDesc FundDescFromRecord(platform::ByteView record) {
    FundDesc desc;
    desc.ticker = platform::LoadText(record, kTickerOffset, kFundTickerWidth);
    desc.source = LoadChar(record, kSourceOffset);
    desc.field = Load<std::int16_t>(record, kFieldOffset);
    desc.date = BusinessDay(Load<std::int16_t>(record, kDateOffset));
    desc.value = Load<double>(record, kValueOffset);
    desc.rank = Load<std::int16_t>(record, kRankOffset);
    return desc;
}

std::array<std::byte, kCritDescSize> ToRecord(const CritDesc& desc) {
    std::array<std::byte, kCritDescSize> record{};
    Store<std::int16_t>(record, kCritFieldOffset, desc.field);
    StoreChar(record, kCritSourceOffset, desc.source);
    Store<std::int16_t>(record, kRankFlagOffset, desc.ranked ? 1 : 0);
    StoreChar(record, kOrderOffset, desc.order);
    StoreChar(record, kRankSourceOffset, static_cast<char>(desc.rankSource));
    Store<double>(record, kWeightOffset, desc.weight);
    Store<std::int16_t>(record, kLowerFlagOffset, desc.hasLower ? 1 : 0);
    Store<double>(record, kLowerOffset, desc.lower);
    StoreChar(record, kLowerComparisonOffset, desc.lowerComparison);
    Store<std::int16_t>(record, kUpperFlagOffset, desc.hasUpper ? 1 : 0);
    Store<double>(record, kUpperOffset, desc.upper);
    StoreChar(record, kUpperComparisonOffset, desc.upperComparison);
    return record;
}

CritDesc CritDescFromRecord(platform::ByteView record) {
    CritDesc desc;
    desc.field = Load<std::int16_t>(record, kCritFieldOffset);
    desc.source = LoadChar(record, kCritSourceOffset);
    desc.ranked = Load<std::int16_t>(record, kRankFlagOffset) != 0;
    desc.order = Letter(LoadChar(record, kOrderOffset));
    // A zero byte turns into a blank here, which is RankSource::None, so a source that was never
    // set reads as none.
    desc.rankSource = static_cast<RankSource>(Letter(LoadChar(record, kRankSourceOffset)));
    desc.weight = Load<double>(record, kWeightOffset);
    desc.hasLower = Load<std::int16_t>(record, kLowerFlagOffset) != 0;
    desc.lower = Load<double>(record, kLowerOffset);
    desc.lowerComparison = Letter(LoadChar(record, kLowerComparisonOffset));
    desc.hasUpper = Load<std::int16_t>(record, kUpperFlagOffset) != 0;
    desc.upper = Load<double>(record, kUpperOffset);
    desc.upperComparison = Letter(LoadChar(record, kUpperComparisonOffset));
    return desc;
}

bool PassesRange(double value, const CritDesc& criteria) {
    const auto v = static_cast<float>(value);
    if (criteria.hasLower) {
        const auto limit = static_cast<float>(criteria.lower);
        // Only 'G' shuts out the limit itself; any other letter, a blank included, lets it pass.
        // With a lower limit of 5, the value 5 fails under 'G' and passes under 'T'.
        const bool passes = criteria.lowerComparison == kGreater ? v > limit : v >= limit;
        if (!passes) return false;
    }
    if (criteria.hasUpper) {
        const auto limit = static_cast<float>(criteria.upper);
        // The upper side mirrors the lower one: with a limit of 10, the value 10 fails under 'L'
        // and passes under 'Q' or a blank.
        const bool passes = criteria.upperComparison == kLess ? v < limit : v <= limit;
        if (!passes) return false;
    }
    return true;
}

double CheckRangeValue(double value, const CritDesc& criteria) {
    // Availability is tested first, so the marker never reaches the float comparison. NaN counts
    // as not available too, because the comparison in IsAvailable is false for it, and comes back
    // as kNotAvailable.
    if (!IsAvailable(value) || !PassesRange(value, criteria)) return kNotAvailable;
    return value;
}

}  // namespace tickvane::fundamentals
