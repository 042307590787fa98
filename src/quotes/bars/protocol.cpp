/*
 * Reads and writes the service's text lines, and reads ticks in comma-separated form. A line loses
 * its ending, its first word picks the kind, and its fields go through small parsers that give
 * none on failure, so one bad field refuses the whole line. Fields are views into the caller's
 * line; what a message keeps is copied. The formatters use the same words and field order as the
 * parsers, so both must change together. Nothing here keeps state between calls.
 */
#include "quotes/bars/protocol.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace tickvane::quotes::protocol {

namespace {

constexpr std::string_view kHello = "HELLO";
constexpr std::string_view kInfo = "INFO";
constexpr std::string_view kNoSuch = "NOSUCH";
constexpr std::string_view kBar = "BAR";
constexpr std::string_view kEnd = "END";
constexpr std::string_view kTick = "TICK";
constexpr std::string_view kReconnect = "RECONNECT";
constexpr std::string_view kSubscribe = "SUBSCRIBE";
constexpr std::string_view kUnsubscribe = "UNSUBSCRIBE";
constexpr std::string_view kHistory = "HISTORY";
constexpr std::string_view kEndOfDay = "24:00:00";

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// The first `count` fields split at single blanks, and the rest of the line as one more field when `rest` is set.
std::vector<std::string_view> Fields(std::string_view line, std::size_t count, bool rest) {
    std::vector<std::string_view> fields;
    while (fields.size() < count && !line.empty()) {
        const auto blank = line.find(' ');
        fields.push_back(line.substr(0, blank));
        line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    }
    // With `rest`, the last field is added even when empty, so an INFO line without a description
    // still has its 5 fields. Otherwise text left over clears the list, and the caller's check of
    // the count refuses the line.
    if (rest)
        fields.push_back(line);
    else if (!line.empty())
        fields.clear();
    return fields;
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so 12.5x is caught by comparing the
    // end. It also reads inf and nan, which the last test keeps out.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A value that overflows an int gives none. In base 16 the text must come without 0x, which
// from_chars does not skip; ParseInfo removes it.
std::optional<int> ParseInt(std::string_view text, int base = 10) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A minute's end on its trading day, 00:01:00 to 24:00:00 in whole minutes.
std::optional<int> ParseMinuteEnd(std::string_view text) {
    // A minute that ends at midnight is written under the day it closes, so 24:00:00 is taken here
    // and 00:00:00 is refused below. 09:31:00 gives 34260, while 09:31:30 is no whole minute.
    if (text == kEndOfDay) return kSecondsPerDay;
    const auto seconds = ParseIsoTime(text);
    if (!seconds || *seconds == 0 || *seconds % 60 != 0) return std::nullopt;
    return *seconds;
}

std::optional<std::string> ParseSymbol(std::string_view text) {
    if (!IsValidSymbol(text)) return std::nullopt;
    return std::string(text);
}

std::optional<Tick> ParseTickFields(std::string_view date, std::string_view time, std::string_view price,
                                    std::optional<std::string_view> volume) {
    const auto day = ParseIsoDate(date);
    const auto seconds = ParseIsoTime(time);
    const auto value = ParseNumber(price);
    // A volume left out counts as 0, but one that is there and cannot be read refuses the tick.
    const auto traded = volume ? ParseNumber(*volume) : std::optional<double>(0);
    if (!day || !seconds || !value || !traded || *value <= 0 || *traded < 0) return std::nullopt;
    return Tick{.day = *day, .seconds = *seconds, .price = *value, .volume = *traded};
}

std::optional<ServerMessage> ParseBar(const std::vector<std::string_view>& f) {
    // Nine is the count Fields was asked for, the word included. A shorter line, or one cleared
    // for having more, ends here before any field is indexed.
    if (f.size() != 9) return std::nullopt;
    const auto symbol = ParseSymbol(f[1]);
    const auto day = ParseIsoDate(f[2]);
    const auto end = ParseMinuteEnd(f[3]);
    const auto open = ParseNumber(f[4]);
    const auto high = ParseNumber(f[5]);
    const auto low = ParseNumber(f[6]);
    const auto close = ParseNumber(f[7]);
    const auto volume = ParseNumber(f[8]);
    if (!symbol || !day || !end || !open || !high || !low || !close || !volume || *low > *high) return std::nullopt;
    return HistoryBar{
        *symbol,
        MinuteBar{
            .day = *day, .end = *end, .open = *open, .high = *high, .low = *low, .close = *close, .volume = *volume}};
}

std::optional<ServerMessage> ParseInfo(const std::vector<std::string_view>& f) {
    if (f.size() != 5 || f[2].size() != 1 || !IsPriceFormat(f[2][0])) return std::nullopt;
    const auto symbol = ParseSymbol(f[1]);
    // The mask is hexadecimal and needs its prefix: 0x4F gives 79, a bare 4F is refused.
    const auto attributes = f[3].starts_with("0x") ? ParseInt(f[3].substr(2), 16) : std::nullopt;
    if (!symbol || !attributes) return std::nullopt;
    return Info{*symbol, f[2][0], *attributes, std::string(f[4])};
}

std::string MinuteEndText(int end) {
    return end == kSecondsPerDay ? std::string(kEndOfDay) : IsoTimeText(end);
}

}  // namespace

std::string NormalSymbol(std::string_view symbol) {
    std::string upper(symbol);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsValidSymbol(std::string_view symbol) {
    if (symbol.empty() || symbol.size() > kMaxSymbolLength) return false;
    for (const char c : symbol) {
        const auto byte = static_cast<unsigned char>(c);
        // A blank or a comma would split the symbol in two when its line is read back. What passes
        // is 0x21 to 0x7E without the three characters named, so no byte of a non-ASCII character
        // gets through.
        if (byte <= ' ' || byte >= 0x7F || c == '/' || c == '\\' || c == ',') return false;
    }
    return true;
}

bool IsPriceFormat(char code) {
    return code == 'F' || code == 'D' || code == '4' || code == 'I';
}

std::optional<ServerMessage> ParseServerLine(std::string_view line) {
    line = TrimLineEnd(line);
    // Measured after trimming, so the line ending does not count towards the limit.
    if (line.size() > kMaxLineLength) return std::nullopt;
    const std::string_view word = line.substr(0, line.find(' '));
    if (word == kHello) {
        const auto f = Fields(line, 1, true);
        if (f.size() != 2 || f[1].empty()) return std::nullopt;
        // A longer server name is cut to 32 bytes, not refused.
        return Hello{std::string(f[1].substr(0, kMaxServerNameLength))};
    }
    if (word == kInfo) return ParseInfo(Fields(line, 4, true));
    if (word == kBar) return ParseBar(Fields(line, 9, false));
    if (word == kTick) {
        const auto f = Fields(line, 6, false);
        if (f.size() != 6) return std::nullopt;
        const auto symbol = ParseSymbol(f[1]);
        const auto tick = ParseTickFields(f[2], f[3], f[4], f[5]);
        if (!symbol || !tick) return std::nullopt;
        return TickLine{*symbol, *tick};
    }
    if (word == kNoSuch || word == kEnd) {
        const auto f = Fields(line, 2, false);
        const auto symbol = f.size() == 2 ? ParseSymbol(f[1]) : std::nullopt;
        if (!symbol) return std::nullopt;
        if (word == kNoSuch) return NoSuchSymbol{*symbol};
        return HistoryEnd{*symbol};
    }
    // Compares the whole line, as this message has no fields: RECONNECT with anything after it is
    // not understood.
    if (line == kReconnect) return Reconnect{};
    return std::nullopt;
}

std::optional<ClientMessage> ParseClientLine(std::string_view line) {
    line = TrimLineEnd(line);
    const auto f = Fields(line, 2, false);
    if (f.size() != 2 || !IsValidSymbol(f[1])) return std::nullopt;
    const std::string symbol(f[1]);
    if (f[0] == kSubscribe) return ClientMessage{Request::Subscribe, symbol};
    if (f[0] == kUnsubscribe) return ClientMessage{Request::Unsubscribe, symbol};
    if (f[0] == kHistory) return ClientMessage{Request::History, symbol};
    return std::nullopt;
}

std::string FormatServerLine(const ServerMessage& message) {
    // One overload for each alternative of ServerMessage. std::visit does not compile when one is
    // missing, so a new message type needs its own here.
    struct Formatter {
        std::string operator()(const Hello& m) const { return fmt::format("{} {}\n", kHello, m.server); }
        std::string operator()(const Info& m) const {
            return fmt::format("{} {} {} 0x{:X} {}\n", kInfo, m.symbol, m.priceFormat, m.attributes, m.description);
        }
        std::string operator()(const NoSuchSymbol& m) const { return fmt::format("{} {}\n", kNoSuch, m.symbol); }
        std::string operator()(const HistoryBar& m) const {
            const MinuteBar& b = m.bar;
            // fmt writes a double with the fewest digits that read back as the same value, so
            // ParseNumber recovers the bar's exact numbers.
            return fmt::format("{} {} {} {} {} {} {} {} {}\n", kBar, m.symbol, IsoDateText(b.day), MinuteEndText(b.end),
                               b.open, b.high, b.low, b.close, b.volume);
        }
        std::string operator()(const HistoryEnd& m) const { return fmt::format("{} {}\n", kEnd, m.symbol); }
        std::string operator()(const TickLine& m) const {
            return fmt::format("{} {} {} {} {} {}\n", kTick, m.symbol, IsoDateText(m.tick.day),
                               IsoTimeText(m.tick.seconds), m.tick.price, m.tick.volume);
        }
        std::string operator()(const Reconnect&) const { return fmt::format("{}\n", kReconnect); }
    };
    return std::visit(Formatter{}, message);
}

std::string FormatClientLine(const ClientMessage& message) {
    std::string_view word = kSubscribe;
    if (message.request == Request::Unsubscribe) word = kUnsubscribe;
    if (message.request == Request::History) word = kHistory;
    return fmt::format("{} {}\n", word, message.symbol);
}

std::optional<SourceTick> ParseTickCsv(std::string_view line) {
    line = TrimLineEnd(line);
    std::vector<std::string_view> f;
    // A sixth field is looked for only to notice it: a tick has five at most, and a list of six is
    // refused below.
    while (f.size() < 6) {
        const auto comma = line.find(',');
        f.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) break;
        line = line.substr(comma + 1);
    }
    if (f.size() < 4 || f.size() > 5 || !IsValidSymbol(f[0])) return std::nullopt;
    // Four fields mean that no volume was given. A comma after the price makes an empty fifth
    // field, which is not a number, so the line is refused.
    const auto tick = ParseTickFields(f[1], f[2], f[3], f.size() == 5 ? std::optional(f[4]) : std::nullopt);
    if (!tick) return std::nullopt;
    return SourceTick{std::string(f[0]), *tick};
}

}  // namespace tickvane::quotes::protocol
