/*
 * Converts a security's header and daily records between structs and fixed byte layouts. Both
 * directions use the same offsets and the same Field order, so changing either changes what is
 * written and what is read together. The header is plain bytes, while a record is six four-byte
 * reals. EndsTeleChartRecords looks at the date alone, which lets a reader tell the end mark from
 * a date that does not decode.
 */
#include "transfer/formats/telechart_records.h"

#include <algorithm>
#include <array>

#include "transfer/formats/mbf_real.h"
#include "transfer/formats/metastock_records.h"

namespace tickvane::transfer {
namespace {

constexpr std::size_t kExchange = 22;
constexpr std::size_t kFlag = 23;
constexpr std::size_t kLineEnd = 24;
constexpr std::size_t kVersion = 26;
constexpr std::uint8_t kVersionValue = 6;
constexpr std::size_t kTrailer = 29;
// 19 bytes from offset 29 reach exactly the header's 48; a longer array would be copied past the
// end of the buffer.
constexpr std::array<std::uint8_t, 19> kTrailerBytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA6, 0xB5, 0x00, 0x00,
                                                     0x6A, 0xF8, 0x06, 0x61, 0x03, 0x68, 0x01, 0x08, 0x94};

struct Exchange {
    char letter;
    std::string_view code;
};
constexpr std::array kExchanges{Exchange{'n', "NY"}, Exchange{'o', "OC"}, Exchange{'a', "AM"}};
constexpr std::string_view kOtherExchange = "XX";

// The order of the fields in the file, where open comes last, unlike in TeleChartRecord. Field i
// starts at byte i * 4, so open is at 20, and six fields make the 24 bytes of a record.
enum Field { kDate, kHigh, kLow, kClose, kVolume, kOpen, kFieldCount };

}  // namespace

float EncodeTeleChartDate(marketdb::CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    // 2014-02-03 becomes 140203. The largest result, 991231, is below 2^24, so a float holds it
    // exactly. The century is lost.
    return static_cast<float>(date.year % 100 * 10000 + date.month * 100 + date.day);
}

std::vector<std::uint8_t> EncodeTeleChartHeader(const TeleChartHeader& header) {
    std::vector<std::uint8_t> bytes(kTeleChartHeaderSize, 0);
    // Blanks the first 24 bytes, which pads a short name and leaves a blank as the exchange letter
    // when no code matches below.
    std::fill_n(bytes.begin(), kExchange + 2, std::uint8_t{' '});
    std::copy_n(header.name.begin(), std::min(header.name.size(), kTeleChartNameLength), bytes.begin());
    for (const Exchange& exchange : kExchanges) {
        // Only the first character of the code counts, and its case matters: "NY" writes 'n'. The
        // codes in the table begin with different letters, so at most one matches.
        if (!header.marketCode.empty() && header.marketCode[0] == exchange.code[0]) bytes[kExchange] = exchange.letter;
    }
    bytes[kFlag] = header.flagged ? '*' : ' ';
    bytes[kLineEnd] = '\r';
    bytes[kLineEnd + 1] = '\n';
    bytes[kVersion] = kVersionValue;
    std::ranges::copy(kTrailerBytes, bytes.begin() + kTrailer);
    return bytes;
}

TeleChartHeader DecodeTeleChartHeader(std::span<const std::uint8_t> bytes) {
    // XX stands unless a known letter is found, so a code that was written as a blank comes back
    // as XX. Too few bytes give this header with an empty name.
    TeleChartHeader header{.marketCode = std::string(kOtherExchange)};
    if (bytes.size() < kTeleChartHeaderSize) return header;
    header.name.assign(reinterpret_cast<const char*>(bytes.data()), kTeleChartNameLength);
    // For a name of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, which
    // erases it all.
    header.name.erase(header.name.find_last_not_of(' ') + 1);
    for (const Exchange& exchange : kExchanges) {
        if (bytes[kExchange] == exchange.letter) header.marketCode = exchange.code;
    }
    header.flagged = bytes[kFlag] == '*';
    return header;
}

std::optional<std::vector<std::uint8_t>> EncodeTeleChartRecord(const TeleChartRecord& record) {
    // Must follow the order of Field, since the values are written by position.
    const std::array<float, kFieldCount> values{
        EncodeTeleChartDate(record.date), record.high, record.low, record.close, record.volume, record.open};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kTeleChartRecordSize);
    for (const float value : values) {
        const auto mbf = ToMbf(value);
        // One value that does not convert drops the whole record, so no partial record is
        // returned.
        if (!mbf) return std::nullopt;
        bytes.insert(bytes.end(), mbf->begin(), mbf->end());
    }
    return bytes;
}

std::optional<TeleChartRecord> DecodeTeleChartRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kTeleChartRecordSize) return std::nullopt;
    std::array<float, kFieldCount> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        MbfBytes field{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, field.begin());
        values[i] = FromMbf(field);
    }
    const auto date = DecodeMetaStockDate(values[kDate]);
    if (!date) return std::nullopt;
    return TeleChartRecord{.date = *date,
                           .open = values[kOpen],
                           .high = values[kHigh],
                           .low = values[kLow],
                           .close = values[kClose],
                           .volume = values[kVolume]};
}

bool EndsTeleChartRecords(std::span<const std::uint8_t> bytes) {
    // Too few bytes are not an end mark, so a reader has to notice the end of the data itself.
    if (bytes.size() < kTeleChartRecordSize) return false;
    MbfBytes date{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(kDate * 4), 4, date.begin());
    return FromMbf(date) == 0;
}

}  // namespace tickvane::transfer
