#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"

// The fixed records that pass between a program and the data service: requests out, responses back. Texts are
// zero-terminated and zero-padded; numbers little-endian.
namespace tickvane::service {

using platform::ByteSpan;
using platform::ByteView;
using std::chrono::year_month_day;

// Flags of a request.
inline constexpr std::uint32_t kIntradayFlag = 1;
inline constexpr std::uint32_t kTodayFlag = 2;
inline constexpr std::uint32_t kHistoryFlag = 4;
inline constexpr std::uint32_t kFundamentalsFlag = 16;
inline constexpr std::uint32_t kOptionListFlag = 128;
inline constexpr std::uint32_t kNotRecognisedFlag = 0x4000;
inline constexpr std::uint32_t kAnsweredFlag = 0x8000;

// "MM/DD/YY"; two-digit years 50 to 99 are 19xx, 00 to 49 20xx. Nothing for a text that is no such date.
[[nodiscard]] std::optional<year_month_day> ParseRecordDate(std::string_view text);
// Only for years 1950 to 2049, which the text can hold.
[[nodiscard]] std::string FormatRecordDate(year_month_day date);

// A request for prices, statistics, fundamentals, options, option lists or headlines: 55 bytes.
struct RequestRecord {
    static constexpr std::size_t kSize = 55;
    static constexpr std::size_t kSymbolOffset = 0, kSymbolWidth = 17;
    static constexpr std::size_t kTickerOffset = 17, kTickerWidth = 9;
    static constexpr std::size_t kKindOffset = 26;
    static constexpr std::size_t kFlagsOffset = 27;
    static constexpr std::size_t kNumberOffset = 31;
    static constexpr std::size_t kFromOffset = 35, kToOffset = 44, kDateWidth = 9;
    static constexpr std::size_t kStatisticOffset = 53;

    std::string serviceSymbol;  // up to 16 characters
    std::string ticker;         // up to 8
    char kind = ' ';
    std::uint32_t flags = 0;
    std::int32_t number = 1;
    std::string from;  // "MM/DD/YY", or empty
    std::string to;
    std::int16_t statistic = 0;

    // `bytes` must hold kSize.
    [[nodiscard]] static RequestRecord Load(ByteView bytes);
    void Store(ByteSpan bytes) const;
};

// The kinds of a response.
enum class ResponseKind : std::uint8_t {
    Split = 17,
    Price = 18,
    Statistic = 19,
    Distribution = 20,
    Fundamental = '1',
    OptionPrice = '2',
    OptionListEntry = '3',
};

// One received item: 55 bytes, the service symbol, the date and the kind, then data at fixed offsets by kind.
class ResponseRecord {
public:
    static constexpr std::size_t kSize = 55;
    static constexpr std::size_t kSymbolOffset = 0, kSymbolWidth = 17;
    static constexpr std::size_t kDateOffset = 17, kDateWidth = 9;
    static constexpr std::size_t kKindOffset = 26;

    // `date` may be empty, for an option list entry.
    ResponseRecord(std::string_view serviceSymbol, std::string_view date, ResponseKind kind);

    void PutFloat(std::size_t offset, float value) { platform::Store<float>(bytes_, offset, value); }
    void PutInt32(std::size_t offset, std::int32_t value) { platform::Store<std::int32_t>(bytes_, offset, value); }
    void PutInt16(std::size_t offset, std::int16_t value) { platform::Store<std::int16_t>(bytes_, offset, value); }
    void PutText(std::size_t offset, std::size_t width, std::string_view text);

    [[nodiscard]] ByteSpan Bytes() { return bytes_; }
    [[nodiscard]] ByteView Bytes() const { return bytes_; }

private:
    std::array<std::byte, kSize> bytes_{};
};

// A request for the text of one article, as the news program keeps it: 56 bytes.
struct ArticleRequest {
    static constexpr std::size_t kSize = 56;
    static constexpr std::size_t kTickerOffset = 0, kTickerWidth = 17;
    static constexpr std::size_t kDateOffset = 17, kTimeOffset = 26, kTextWidth = 9;
    static constexpr std::size_t kIdOffset = 35, kIdWidth = 17;
    static constexpr std::size_t kFlagsOffset = 52;

    std::string ticker;
    std::string date;  // in the user's order
    std::string time;  // "hh:mm:ss"
    std::string id;    // up to 16 characters
    std::uint32_t flags = 0;

    [[nodiscard]] static ArticleRequest Load(ByteView bytes);
    void Store(ByteSpan bytes) const;
};

// A headline: the request's service symbol, date in the user's order, time, text and article id.
struct HeadlineReply {
    static constexpr std::size_t kSize = 133;
    static constexpr std::size_t kSymbolOffset = 0, kSymbolWidth = 17;
    static constexpr std::size_t kDateOffset = 17, kTimeOffset = 26, kTextWidth = 9;
    static constexpr std::size_t kHeadlineOffset = 35, kHeadlineWidth = 81;
    static constexpr std::size_t kIdOffset = 116, kIdWidth = 17;
};

// An article written to a file: the request's fields, then the file's name in the first news directory.
struct ArticleReply {
    static constexpr std::size_t kSize = 65;
    static constexpr std::size_t kFileOffset = 52, kFileWidth = 13;
};

}  // namespace tickvane::service
