#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "marketdb/calendar/days.h"
#include "platform/bytes.h"

// The two stored records of the fundamental database: a ticker's value of one field, and the criteria of a field.
namespace tickvane::fundamentals {

using marketdb::BusinessDay;

// Field numbers run from 1 to 511; these two are reserved.
inline constexpr std::int16_t kRatingField = 998;  // a ticker's overall fundamental rating
inline constexpr std::int16_t kNoField = 999;      // none; never stored
inline constexpr std::int16_t kNoRank = -1;
// The value that marks "not available".
inline constexpr double kNotAvailable = 3.4028235e38;

[[nodiscard]] inline bool IsAvailable(double value) {
    return value < kNotAvailable * 0.999;
}

// A value of one field of one ticker from one source ('M', 'D' or 'P'). Days are business days.
struct FundDesc {
    std::string ticker;  // at most 8 characters
    char source = 'P';
    std::int16_t field = 0;
    BusinessDay date;
    double value = kNotAvailable;
    std::int16_t rank = kNoRank;

    friend bool operator==(const FundDesc&, const FundDesc&) = default;
};

inline constexpr std::size_t kFundDescSize = 24;
inline constexpr std::size_t kFundTickerWidth = 9;

[[nodiscard]] std::array<std::byte, kFundDescSize> ToRecord(const FundDesc& desc);
[[nodiscard]] FundDesc FundDescFromRecord(platform::ByteView record);

// Sort orders and comparisons as the criteria record spells them.
inline constexpr char kAscending = 'A';   // smallest is best
inline constexpr char kDescending = 'D';  // largest is best
inline constexpr char kGreater = 'G';
inline constexpr char kGreaterOrEqual = 'T';
inline constexpr char kLess = 'L';
inline constexpr char kLessOrEqual = 'Q';

// Where the tickers that a field is ranked against come from.
enum class RankSource : char { Master = 'M', List = 'L', Sector = 'S', Group = 'G', ScanFile = 'P', None = ' ' };

// The criteria of one field: how it is ranked and which of its values are valid.
struct CritDesc {
    std::int16_t field = 0;
    char source = 'P';
    bool ranked = false;
    char order = ' ';
    RankSource rankSource = RankSource::None;
    double weight = 0;
    bool hasLower = false;
    double lower = 0;
    char lowerComparison = ' ';
    bool hasUpper = false;
    double upper = 0;
    char upperComparison = ' ';

    friend bool operator==(const CritDesc&, const CritDesc&) = default;
};

inline constexpr std::size_t kCritDescSize = 37;

[[nodiscard]] std::array<std::byte, kCritDescSize> ToRecord(const CritDesc& desc);
[[nodiscard]] CritDesc CritDescFromRecord(platform::ByteView record);

// Whether `value` passes the field's limits. Limits were entered in single precision, so both sides compare as
// float: a limit of 1.1 passes the stored value 1.1 under ">=".
[[nodiscard]] bool PassesRange(double value, const CritDesc& criteria);

// The value, or kNotAvailable when it fails the limits.
[[nodiscard]] double CheckRangeValue(double value, const CritDesc& criteria);

}  // namespace tickvane::fundamentals
