#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"

// The files of a MetaStock directory: MASTER and EMASTER index the securities, one record each at the same index,
// after a header record; f<n>.dat holds the days of security n. Reals are MBF, except in EMASTER, where they are IEEE.
namespace tickvane::transfer {

inline constexpr std::size_t kMasterRecordSize = 53;
inline constexpr std::size_t kEmasterRecordSize = 192;
inline constexpr std::size_t kFieldSize = 4;
inline constexpr int kMinDataFields = 5;
inline constexpr int kMaxDataFields = 7;
inline constexpr int kHighestFileNumber = 255;
inline constexpr int kLastFileOfDirectory = 254;
inline constexpr std::size_t kSymbolLength = 14;
inline constexpr std::size_t kNameLength = 16;
inline constexpr char kDailyTimeFrame = 'D';

// A date as these files hold it: (year - 1900) x 10000 + month x 100 + day, so 970105 is 5 January 1997 and 1050103
// is 3 January 2005.
[[nodiscard]] float EncodeMetaStockDate(marketdb::CalendarDay day);
// Also reads YYYYMMDD, and YYMMDD where a year of 50 or less is in this century. Nothing for an impossible date.
[[nodiscard]] std::optional<marketdb::CalendarDay> DecodeMetaStockDate(float value);

// The header record of MASTER and of EMASTER.
struct DirectoryHeader {
    int count = 0;        // securities, at indexes 2 .. count + 1
    int highestFile = 0;  // highest file number in use
};

// One security, as its two index records describe it.
struct Security {
    int fileNumber = 0;
    int fields = kMaxDataFields;
    std::string name;    // at most 16 characters
    std::string symbol;  // at most 14 characters
    float firstDate = 0;
    float lastDate = 0;
    char timeFrame = kDailyTimeFrame;

    friend bool operator==(const Security&, const Security&) = default;
};

[[nodiscard]] DirectoryHeader DecodeHeader(std::span<const std::uint8_t> record);
// The header in the first bytes of `record`, the rest kept.
void EncodeHeader(const DirectoryHeader& header, std::span<std::uint8_t> record);

// Nothing when a date does not convert.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> EncodeMasterRecord(const Security& security);
[[nodiscard]] std::vector<std::uint8_t> EncodeEmasterRecord(const Security& security);
// The first and last dates that an EMASTER record keeps, in single precision.
struct SecurityDates {
    float first = 0;
    float last = 0;
};
[[nodiscard]] SecurityDates DecodeEmasterDates(std::span<const std::uint8_t> emasterRecord);
// The security's name and dates in its two index records, their other bytes kept. False, with nothing changed,
// when a date does not convert.
[[nodiscard]] bool EncodeSecurityNameAndDates(const Security& security, std::span<std::uint8_t> masterRecord,
                                              std::span<std::uint8_t> emasterRecord);
// From the MASTER record, the record length and dates checked; the EMASTER record is not needed to read prices.
[[nodiscard]] Security DecodeMasterRecord(std::span<const std::uint8_t> record);

// One day of a data file. Fields that a 5- or 6-field file lacks are 0.
struct DataRecord {
    float date = 0;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    float volume = 0;
    float openInterest = 0;

    friend bool operator==(const DataRecord&, const DataRecord&) = default;
};

// Nothing when a field does not fit the format.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> EncodeDataRecord(const DataRecord& record, int fields);
[[nodiscard]] DataRecord DecodeDataRecord(std::span<const std::uint8_t> bytes, int fields);

// The data file's header record: the number of the last record in use is its word at offset 2.
[[nodiscard]] std::vector<std::uint8_t> EncodeDataHeader(int lastRecord, int fields);
[[nodiscard]] int DecodeDataHeader(std::span<const std::uint8_t> bytes);

// The open held within low and high.
[[nodiscard]] float OpenWithinRange(float open, float low, float high);

}  // namespace tickvane::transfer
