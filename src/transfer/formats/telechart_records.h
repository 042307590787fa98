#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"

// The data file of one TeleChart 2000 security, D\letter\symbol.ndx: a 48-byte header with the security's name and
// exchange, then one 24-byte record a day, oldest first, each field an MBF real.
namespace tickvane::transfer {

inline constexpr std::size_t kTeleChartHeaderSize = 48;
inline constexpr std::size_t kTeleChartRecordSize = 24;
inline constexpr std::size_t kTeleChartNameLength = 21;

struct TeleChartHeader {
    std::string name;        // at most 21 characters
    std::string marketCode;  // NY, OC, AM, or XX for any other exchange
    bool flagged = false;

    friend bool operator==(const TeleChartHeader&, const TeleChartHeader&) = default;
};

struct TeleChartRecord {
    marketdb::CalendarDay date;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    float volume = 0;  // hundreds of shares

    friend bool operator==(const TeleChartRecord&, const TeleChartRecord&) = default;
};

// Dates are written YYMMDD, as TeleChart 2000 reads them.
[[nodiscard]] float EncodeTeleChartDate(marketdb::CalendarDay day);

[[nodiscard]] std::vector<std::uint8_t> EncodeTeleChartHeader(const TeleChartHeader& header);
[[nodiscard]] TeleChartHeader DecodeTeleChartHeader(std::span<const std::uint8_t> bytes);

// Nothing when a field does not fit the format.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> EncodeTeleChartRecord(const TeleChartRecord& record);
// Nothing when the date is no date.
[[nodiscard]] std::optional<TeleChartRecord> DecodeTeleChartRecord(std::span<const std::uint8_t> bytes);
// Whether the record is dated 0, which ends the records of a file.
[[nodiscard]] bool EndsTeleChartRecords(std::span<const std::uint8_t> bytes);

}  // namespace tickvane::transfer
