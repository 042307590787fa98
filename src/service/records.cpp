/*
 * Converts requests, responses and dates to and from the fixed byte layouts that are stored. Load
 * and Store of a type use the same offset constants, so a changed offset or width makes records
 * written earlier unreadable. Texts are cut to one byte less than their field, which leaves room
 * for the closing zero. Nothing here checks the length of the bytes passed in, so the caller has
 * to supply a full record. A ResponseRecord is only built here, never loaded: the constructor
 * fills the common fields, and the Put methods add the rest.
 */
#include "service/records.h"

#include <charconv>

#include <fmt/format.h>

namespace tickvane::service {

namespace {

constexpr int kFirstCenturyYear = 50;  // two-digit years from here on are of the 1900s

[[nodiscard]] std::optional<int> TwoDigits(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not belong to the number, so "7 " is
    // refused because its end was not reached.
    if (error != std::errc{} || end != text.data() + text.size() || text.size() != 2) return std::nullopt;
    return value;
}

}  // namespace

std::optional<year_month_day> ParseRecordDate(std::string_view text) {
    if (text.size() != 8 || text[2] != '/' || text[5] != '/') return std::nullopt;
    const auto month = TwoDigits(text.substr(0, 2));
    const auto day = TwoDigits(text.substr(3, 2));
    const auto year = TwoDigits(text.substr(6, 2));
    if (!month || !day || !year) return std::nullopt;
    // 49 becomes 2049 and 50 becomes 1950.
    const int fullYear = *year >= kFirstCenturyYear ? 1900 + *year : 2000 + *year;
    const year_month_day date{std::chrono::year(fullYear), std::chrono::month(static_cast<unsigned>(*month)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    // Leap days depend on the century chosen above: "02/29/00" is a day of 2000 and passes, while
    // "02/29/23" gives nothing.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string FormatRecordDate(year_month_day date) {
    // 2007 gives "07". A year outside the range would come back as another one: 1949 gives "49",
    // which is read as 2049.
    return fmt::format("{:02}/{:02}/{:02}", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       static_cast<int>(date.year()) % 100);
}

// The fields follow each other without padding, so the flags start at the odd offset 27. The
// values are therefore read one by one and not by laying a struct over the bytes.
RequestRecord RequestRecord::Load(ByteView bytes) {
    RequestRecord record;
    record.serviceSymbol = platform::LoadText(bytes, kSymbolOffset, kSymbolWidth);
    record.ticker = platform::LoadText(bytes, kTickerOffset, kTickerWidth);
    record.kind = static_cast<char>(bytes[kKindOffset]);
    record.flags = platform::Load<std::uint32_t>(bytes, kFlagsOffset);
    record.number = platform::Load<std::int32_t>(bytes, kNumberOffset);
    record.from = platform::LoadText(bytes, kFromOffset, kDateWidth);
    record.to = platform::LoadText(bytes, kToOffset, kDateWidth);
    record.statistic = platform::Load<std::int16_t>(bytes, kStatisticOffset);
    return record;
}

void RequestRecord::Store(ByteSpan bytes) const {
    // The last byte of every text field stays zero.
    platform::StoreText(bytes, kSymbolOffset, kSymbolWidth,
                        std::string_view(serviceSymbol).substr(0, kSymbolWidth - 1));
    platform::StoreText(bytes, kTickerOffset, kTickerWidth, std::string_view(ticker).substr(0, kTickerWidth - 1));
    bytes[kKindOffset] = static_cast<std::byte>(kind);
    platform::Store<std::uint32_t>(bytes, kFlagsOffset, flags);
    platform::Store<std::int32_t>(bytes, kNumberOffset, number);
    platform::StoreText(bytes, kFromOffset, kDateWidth, std::string_view(from).substr(0, kDateWidth - 1));
    platform::StoreText(bytes, kToOffset, kDateWidth, std::string_view(to).substr(0, kDateWidth - 1));
    platform::Store<std::int16_t>(bytes, kStatisticOffset, statistic);
}

// The array starts out as zeros, so bytes from 27 on that no Put method writes stay zero.
ResponseRecord::ResponseRecord(std::string_view serviceSymbol, std::string_view date, ResponseKind kind) {
    PutText(kSymbolOffset, kSymbolWidth, serviceSymbol);
    PutText(kDateOffset, kDateWidth, date);
    bytes_[kKindOffset] = static_cast<std::byte>(kind);
}

void ResponseRecord::PutText(std::size_t offset, std::size_t width, std::string_view text) {
    // `width` must be at least 1: with 0 the subtraction would wrap around and the text would not
    // be cut at all.
    platform::StoreText(bytes_, offset, width, text.substr(0, width - 1));
}

ArticleRequest ArticleRequest::Load(ByteView bytes) {
    ArticleRequest request;
    request.ticker = platform::LoadText(bytes, kTickerOffset, kTickerWidth);
    request.date = platform::LoadText(bytes, kDateOffset, kTextWidth);
    request.time = platform::LoadText(bytes, kTimeOffset, kTextWidth);
    request.id = platform::LoadText(bytes, kIdOffset, kIdWidth);
    request.flags = platform::Load<std::uint32_t>(bytes, kFlagsOffset);
    return request;
}

// The fields fill the 56 bytes without a gap: the id takes 35 to 51 and the flags 52 to 55. A time
// such as "09:30:00" uses all 8 characters that its field can hold.
void ArticleRequest::Store(ByteSpan bytes) const {
    platform::StoreText(bytes, kTickerOffset, kTickerWidth, std::string_view(ticker).substr(0, kTickerWidth - 1));
    platform::StoreText(bytes, kDateOffset, kTextWidth, std::string_view(date).substr(0, kTextWidth - 1));
    platform::StoreText(bytes, kTimeOffset, kTextWidth, std::string_view(time).substr(0, kTextWidth - 1));
    platform::StoreText(bytes, kIdOffset, kIdWidth, std::string_view(id).substr(0, kIdWidth - 1));
    platform::Store<std::uint32_t>(bytes, kFlagsOffset, flags);
}

}  // namespace tickvane::service
