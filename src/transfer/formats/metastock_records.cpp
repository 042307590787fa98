/*
 * Converts securities, dates and daily prices to and from the fixed-offset byte records of MASTER,
 * EMASTER and the data files. Reals pass through ToMbf and FromMbf, except the EMASTER dates,
 * which are stored as plain floats. An encoder that needs MBF converts before it hands anything
 * back, so one value that does not fit fails the whole record. The decoders check the size they
 * are given and answer a short record with zeros or defaults, while the encoders that write into a
 * caller's span rely on it being long enough.
 */
#include "transfer/formats/metastock_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "marketdb/calendar/date_text.h"
#include "platform/bytes.h"
#include "transfer/formats/mbf_real.h"

namespace tickvane::transfer {
namespace {

using marketdb::CalendarDay;

constexpr std::size_t kHeaderCount = 0;
constexpr std::size_t kHeaderHighestFile = 2;
constexpr std::size_t kDataHeaderLastRecord = 2;

namespace master {
// Byte offsets within the 53-byte record. They must agree with the field widths: the name fills
// bytes 7 to 22, so kZero2 follows at 23, and the symbol fills 36 to 49.
constexpr std::size_t kFileNumber = 0;
constexpr std::size_t kFileType = 1;
constexpr std::uint16_t kFileTypeValue = 101;
constexpr std::size_t kRecordLength = 3;
constexpr std::size_t kFields = 4;
constexpr std::size_t kZero1 = 5;
constexpr std::size_t kName = 7;
constexpr std::size_t kZero2 = 23;
constexpr std::size_t kFirstDate = 25;
constexpr std::size_t kLastDate = 29;
constexpr std::size_t kTimeFrame = 33;
constexpr std::size_t kSymbol = 36;
constexpr std::size_t kZero3 = 52;
}  // namespace master

namespace emaster {
constexpr std::size_t kFileNumber = 2;
constexpr std::size_t kFields = 6;
constexpr std::size_t kFieldFlags = 7;
constexpr std::uint8_t kAllFields = 127;
constexpr std::size_t kSymbol = 11;
constexpr std::size_t kName = 32;
constexpr std::size_t kTimeFrame = 60;
constexpr std::size_t kFirstDate = 64;
constexpr std::size_t kLastDate = 72;
}  // namespace emaster

constexpr int kCenturyPivot = 50;
constexpr int kBaseYear = 1900;

// The stored-field helpers take bytes; these records are kept as unsigned chars.
platform::ByteSpan Writable(std::span<std::uint8_t> record) {
    // A view of the same memory, so what is stored through it lands in the caller's record.
    return std::as_writable_bytes(record);
}

platform::ByteView Readable(std::span<const std::uint8_t> record) {
    return std::as_bytes(record);
}

// Does not check bounds: the record must have four bytes from the offset on.
void PutMbf(std::span<std::uint8_t> record, std::size_t offset, const MbfBytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

float GetMbf(std::span<const std::uint8_t> record, std::size_t offset) {
    MbfBytes bytes{};
    std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
    return FromMbf(bytes);
}

}  // namespace

float EncodeMetaStockDate(CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    // 31 December 2024 gives 124 x 10000 + 1231 = 1241231. Such numbers stay below 2^24, up to
    // which a float holds every whole number exactly.
    return static_cast<float>((date.year - kBaseYear) * 10000 + date.month * 100 + date.day);
}

std::optional<CalendarDay> DecodeMetaStockDate(float value) {
    // Must come before the rounding, whose result is unspecified for NaN, infinity or a number
    // beyond the range of long. The upper limit leaves at most eight digits.
    if (!std::isfinite(value) || value < 1 || value >= 1e8F) return std::nullopt;
    const auto number = static_cast<long>(std::lround(value));
    const int day = static_cast<int>(number % 100);
    const int month = static_cast<int>(number / 100 % 100);
    long year = number / 10000;
    // The number of digits picks the form: 1241231 has year part 124 and becomes 2024, 970105 has
    // 97 and becomes 1997, and 50103 has 5 and becomes 2005.
    if (number >= 10'000'000) {
        // YYYYMMDD as it stands
    } else if (number >= 1'000'000) {
        year += kBaseYear;
    } else {
        year += year <= kCenturyPivot ? 2000 : kBaseYear;
    }
    return marketdb::CheckedDay(day, month, static_cast<int>(year));
}

DirectoryHeader DecodeHeader(std::span<const std::uint8_t> record) {
    if (record.size() <= kHeaderHighestFile) return {};
    return {.count = record[kHeaderCount], .highestFile = record[kHeaderHighestFile]};
}

// Needs at least three bytes. Each number gets one byte, so both must lie within 0 to 255; 256
// would be stored as 0.
void EncodeHeader(const DirectoryHeader& header, std::span<std::uint8_t> record) {
    record[kHeaderCount] = static_cast<std::uint8_t>(header.count);
    record[kHeaderHighestFile] = static_cast<std::uint8_t>(header.highestFile);
}

std::optional<std::vector<std::uint8_t>> EncodeMasterRecord(const Security& security) {
    const auto first = ToMbf(security.firstDate);
    const auto last = ToMbf(security.lastDate);
    if (!first || !last) return std::nullopt;
    // Bytes that no field below covers, such as 34 and 35, stay spaces, which is why the zero
    // fields are written explicitly. The EMASTER record starts from zeros instead.
    std::vector<std::uint8_t> record(kMasterRecordSize, ' ');
    record[master::kFileNumber] = static_cast<std::uint8_t>(security.fileNumber);
    platform::Store<std::uint16_t>(Writable(record), master::kFileType, master::kFileTypeValue);
    // The length of one data record in bytes: 7 fields give 28.
    record[master::kRecordLength] = static_cast<std::uint8_t>(security.fields * kFieldSize);
    record[master::kFields] = static_cast<std::uint8_t>(security.fields);
    platform::Store<std::uint16_t>(Writable(record), master::kZero1, 0);
    platform::StoreText(Writable(record), master::kName, kNameLength, security.name);
    platform::Store<std::uint16_t>(Writable(record), master::kZero2, 0);
    PutMbf(record, master::kFirstDate, *first);
    PutMbf(record, master::kLastDate, *last);
    record[master::kTimeFrame] = static_cast<std::uint8_t>(security.timeFrame);
    platform::StoreText(Writable(record), master::kSymbol, kSymbolLength, security.symbol);
    record[master::kZero3] = 0;
    return record;
}

bool EncodeSecurityNameAndDates(const Security& security, std::span<std::uint8_t> masterRecord,
                                std::span<std::uint8_t> emasterRecord) {
    const float firstDate = security.firstDate;
    const float lastDate = security.lastDate;
    const auto first = ToMbf(firstDate);
    const auto last = ToMbf(lastDate);
    // Both dates are converted before the first store, so a failure cannot leave one index record
    // updated and the other old.
    if (!first || !last) return false;
    platform::StoreText(Writable(masterRecord), master::kName, kNameLength, security.name);
    platform::StoreText(Writable(emasterRecord), emaster::kName, kNameLength, security.name);
    PutMbf(masterRecord, master::kFirstDate, *first);
    PutMbf(masterRecord, master::kLastDate, *last);
    platform::Store<float>(Writable(emasterRecord), emaster::kFirstDate, firstDate);
    platform::Store<float>(Writable(emasterRecord), emaster::kLastDate, lastDate);
    return true;
}

// The dates are stored as IEEE floats, so no conversion can fail here and the result needs no
// optional.
std::vector<std::uint8_t> EncodeEmasterRecord(const Security& security) {
    std::vector<std::uint8_t> record(kEmasterRecordSize, 0);
    record[emaster::kFileNumber] = static_cast<std::uint8_t>(security.fileNumber);
    record[emaster::kFields] = static_cast<std::uint8_t>(security.fields);
    record[emaster::kFieldFlags] = emaster::kAllFields;
    platform::StoreText(Writable(record), emaster::kSymbol, kSymbolLength, security.symbol);
    platform::StoreText(Writable(record), emaster::kName, kNameLength, security.name);
    record[emaster::kTimeFrame] = static_cast<std::uint8_t>(security.timeFrame);
    platform::Store<float>(Writable(record), emaster::kFirstDate, security.firstDate);
    platform::Store<float>(Writable(record), emaster::kLastDate, security.lastDate);
    return record;
}

Security DecodeMasterRecord(std::span<const std::uint8_t> record) {
    // Sets fields to 0 explicitly because the member's default is 7, which would make a short
    // record look like a full security.
    if (record.size() < kMasterRecordSize) return {.fileNumber = 0, .fields = 0};
    return {.fileNumber = record[master::kFileNumber],
            .fields = record[master::kFields],
            .name = platform::LoadText(Readable(record), master::kName, kNameLength),
            .symbol = platform::LoadText(Readable(record), master::kSymbol, kSymbolLength),
            .firstDate = GetMbf(record, master::kFirstDate),
            .lastDate = GetMbf(record, master::kLastDate),
            .timeFrame = static_cast<char>(record[master::kTimeFrame])};
}

// Expects 5 to 7 fields. The order of the values is the file's layout: date, open from 6 fields
// on, high, low, close, volume, and open interest with 7 only. DecodeDataRecord must keep the same
// order and conditions.
std::optional<std::vector<std::uint8_t>> EncodeDataRecord(const DataRecord& record, int fields) {
    std::vector<float> values{record.date};
    // The written open can differ from the given one: an open of 0 with a low of 10 and a high of
    // 12 is written as 10.
    if (fields >= 6) values.push_back(OpenWithinRange(record.open, record.low, record.high));
    values.insert(values.end(), {record.high, record.low, record.close, record.volume});
    if (fields == kMaxDataFields) values.push_back(record.openInterest);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() * kFieldSize);
    for (const float value : values) {
        const auto mbf = ToMbf(value);
        if (!mbf) return std::nullopt;
        bytes.insert(bytes.end(), mbf->begin(), mbf->end());
    }
    return bytes;
}

DataRecord DecodeDataRecord(std::span<const std::uint8_t> bytes, int fields) {
    std::size_t at = 0;
    const auto next = [&] {
        // The position moves on even when the bytes run out, so the remaining fields all become 0
        // and nothing past the end is read.
        const float value = at + kFieldSize <= bytes.size() ? GetMbf(bytes, at) : 0.0F;
        at += kFieldSize;
        return value;
    };
    DataRecord record;
    record.date = next();
    // With 5 fields this read is skipped and the high comes from offset 4; with 6 or 7 the open is
    // there and the high is at 8.
    if (fields >= 6) record.open = next();
    record.high = next();
    record.low = next();
    record.close = next();
    record.volume = next();
    if (fields == kMaxDataFields) record.openInterest = next();
    return record;
}

std::vector<std::uint8_t> EncodeDataHeader(int lastRecord, int fields) {
    // The header is as long as one data record, so record n of the file, counted from 0 at the
    // header, starts at n times that length. At least one field is needed for the word at offset 2
    // to fit.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fields) * kFieldSize, 0);
    // The word has 16 bits, so the last record number must not exceed 65535.
    platform::Store<std::uint16_t>(Writable(bytes), kDataHeaderLastRecord, static_cast<std::uint16_t>(lastRecord));
    return bytes;
}

int DecodeDataHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kDataHeaderLastRecord + 2) return 0;
    // Low byte first: 2C 01 gives 44 + 256 = 300.
    return bytes[kDataHeaderLastRecord] | (bytes[kDataHeaderLastRecord + 1] << 8);
}

float OpenWithinRange(float open, float low, float high) {
    // The negated comparisons also catch an open that is NaN, which becomes the high. The low is
    // applied last, so it wins if low and high are crossed.
    if (!(open <= high)) open = high;
    if (!(open >= low)) open = low;
    return open;
}

SecurityDates DecodeEmasterDates(std::span<const std::uint8_t> emasterRecord) {
    if (emasterRecord.size() < kEmasterRecordSize) return {};
    return {.first = platform::Load<float>(Readable(emasterRecord), emaster::kFirstDate),
            .last = platform::Load<float>(Readable(emasterRecord), emaster::kLastDate)};
}

}  // namespace tickvane::transfer
