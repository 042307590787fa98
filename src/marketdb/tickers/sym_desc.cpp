/*
 * Turns a row of the master ticker table into its fixed 158-byte record and back. The fields lie
 * end to end: six texts up to byte 144, then seven 16-bit numbers. ToRecord and FromRecord go
 * through the same offsets, so a change to the layout changes both directions at once, and records
 * stored earlier would then be read at the wrong places.
 */
#include "marketdb/tickers/sym_desc.h"

namespace tickvane::marketdb {
namespace {

// The master record, field by field.
constexpr std::size_t kTickerOffset = 0;
// A text width is one more than the longest text it takes: 8 characters in 9 bytes, a path of 79
// in 80. An offset is the sum of the widths before it, as in 9 + 9 = 18 for the description.
constexpr std::size_t kTickerWidth = 9;
constexpr std::size_t kCusipOffset = 9;
constexpr std::size_t kCusipWidth = 9;
constexpr std::size_t kDescriptionOffset = 18;
constexpr std::size_t kDescriptionWidth = 36;
constexpr std::size_t kMarketOffset = 54;
constexpr std::size_t kMarketWidth = 3;
constexpr std::size_t kPathOffset = 57;
constexpr std::size_t kPathWidth = 80;
constexpr std::size_t kUrcOffset = 137;
constexpr std::size_t kUrcWidth = 7;
constexpr std::size_t kClassOffset = 144;
constexpr std::size_t kActiveOffset = 146;
constexpr std::size_t kOptionsOffset = 148;
constexpr std::size_t kNetdriveOffset = 150;
constexpr std::size_t kFirstDateOffset = 152;
constexpr std::size_t kLastDataOffset = 154;
constexpr std::size_t kLastInterdayOffset = 156;

// The last byte of the field stays free of text: a description of 40 characters is stored as its
// first 35.
void StoreField(platform::ByteSpan record, std::size_t offset, std::size_t width, std::string_view text) {
    platform::StoreText(record, offset, width, text.substr(0, width - 1));
}

}  // namespace

bool PathFitsRecord(const SymDesc& desc) {
    return desc.path.size() <= kMaxPathLength;
}

SymDescRecord ToRecord(const SymDesc& desc) {
    SymDescRecord record{};
    StoreField(record, kTickerOffset, kTickerWidth, desc.ticker);
    StoreField(record, kCusipOffset, kCusipWidth, desc.cusip);
    StoreField(record, kDescriptionOffset, kDescriptionWidth, desc.description);
    StoreField(record, kMarketOffset, kMarketWidth, desc.market);
    StoreField(record, kPathOffset, kPathWidth, desc.path);
    StoreField(record, kUrcOffset, kUrcWidth, desc.urc);
    platform::Store<std::int16_t>(record, kClassOffset, static_cast<std::int16_t>(desc.type));
    platform::Store<std::int16_t>(record, kActiveOffset, desc.active ? 1 : 0);
    platform::Store<std::int16_t>(record, kOptionsOffset, desc.options ? 1 : 0);
    platform::Store<std::int16_t>(record, kNetdriveOffset, desc.netdrive ? 1 : 0);
    platform::Store<std::int16_t>(record, kFirstDateOffset, desc.firstDate.Number());
    platform::Store<std::int16_t>(record, kLastDataOffset, desc.lastData.Number());
    platform::Store<std::int16_t>(record, kLastInterdayOffset, desc.lastInterdayDate.Number());
    return record;
}

SymDesc FromRecord(platform::ByteView record) {
    // The record starts zeroed because the input may be shorter: 152 bytes would leave the three
    // dates at 0. Bytes past 158 are ignored.
    SymDescRecord full{};
    std::copy_n(record.begin(), std::min(record.size(), full.size()), full.begin());
    SymDesc desc;
    desc.ticker = platform::LoadText(full, kTickerOffset, kTickerWidth);
    desc.cusip = platform::LoadText(full, kCusipOffset, kCusipWidth);
    desc.description = platform::LoadText(full, kDescriptionOffset, kDescriptionWidth);
    desc.market = platform::LoadText(full, kMarketOffset, kMarketWidth);
    desc.path = platform::LoadText(full, kPathOffset, kPathWidth);
    desc.urc = platform::LoadText(full, kUrcOffset, kUrcWidth);
    desc.type = static_cast<ClassType>(platform::Load<std::int16_t>(full, kClassOffset));
    // A flag counts as set for any number but 0, though ToRecord writes only 1.
    desc.active = platform::Load<std::int16_t>(full, kActiveOffset) != 0;
    desc.options = platform::Load<std::int16_t>(full, kOptionsOffset) != 0;
    desc.netdrive = platform::Load<std::int16_t>(full, kNetdriveOffset) != 0;
    desc.firstDate = BusinessDay(platform::Load<std::int16_t>(full, kFirstDateOffset));
    desc.lastData = BusinessDay(platform::Load<std::int16_t>(full, kLastDataOffset));
    desc.lastInterdayDate = BusinessDay(platform::Load<std::int16_t>(full, kLastInterdayOffset));
    return desc;
}

}  // namespace tickvane::marketdb
