/*
 * Plays the program's side of a service connection: it hands out prepared requests one per event
 * and turns what comes back into text lines that a test can compare. A connection gets its
 * callbacks from Text and Events; each event then lands in Handle, which passes request events to
 * HandOut and responses to DescribeResponse. One cursor serves all the request lists, so a rewind
 * must come before a list that is to be read from its start. Handing out a request or the
 * descriptor leaves no line in `events`.
 */
#include "support/feed/recording_program.h"

#include <fmt/format.h>

#include "platform/bytes.h"

namespace tickvane::test {

namespace {

using platform::Load;
using platform::LoadText;

// A response, decoded by its kind at the offsets that the programs read.
std::string DescribeResponse(platform::ByteView record) {
    // The symbol takes bytes 0 to 16 and the date 17 to 25, which puts the kind at 26 and the
    // fields of that kind from 27 on. `{:g}` drops trailing zeros, so a float of 10.50 appears as
    // 10.5.
    const std::string symbol = LoadText(record, 0, 17);
    const std::string date = LoadText(record, 17, 9);
    const auto kind = std::to_integer<int>(record[26]);
    switch (kind) {
        case 17:
            return fmt::format("split {} {} {:g}", symbol, date, Load<float>(record, 27));
        case 18:
            return fmt::format("price {} {} {:g} {:g} {:g} {:g} {} {} {}", symbol, date, Load<float>(record, 27),
                               Load<float>(record, 31), Load<float>(record, 35), Load<float>(record, 39),
                               Load<std::int32_t>(record, 43), Load<std::int32_t>(record, 47),
                               Load<std::int32_t>(record, 51));
        case 19:
            return fmt::format("statistic {} {} {} type {} {}", symbol, date, Load<std::int16_t>(record, 27),
                               Load<std::int32_t>(record, 29), Load<std::int32_t>(record, 33));
        // The kinds from here on are character codes: '1' is 49, so it cannot collide with the
        // plain numbers 17 to 19 above.
        case '1':
            return fmt::format("fundamental {} {} {} {:g}", symbol, date, Load<std::int16_t>(record, 27),
                               Load<float>(record, 33));
        case '2':
            return fmt::format("option {} {} {:g} {:g} {:g} {:g} {} {}", symbol, date, Load<float>(record, 27),
                               Load<float>(record, 31), Load<float>(record, 35), Load<float>(record, 39),
                               Load<std::int32_t>(record, 43), Load<std::int32_t>(record, 47));
        case '3':
            return fmt::format("listed {} [{}] {} {}{} {} {} {:g}", symbol, date, LoadText(record, 27, 4),
                               static_cast<char>(record[31]), static_cast<char>(record[32]), LoadText(record, 33, 3),
                               LoadText(record, 36, 9), Load<float>(record, 45));
        default:
            return fmt::format("kind {} {}", kind, symbol);
    }
}

}  // namespace

RequestRecord Request(std::string symbol, std::string ticker, char kind, std::uint32_t flags, std::string from,
                      std::string to, std::int32_t number, std::int16_t statistic) {
    RequestRecord record;
    record.serviceSymbol = std::move(symbol);
    record.ticker = std::move(ticker);
    record.kind = kind;
    record.flags = flags;
    record.from = std::move(from);
    record.to = std::move(to);
    record.number = number;
    record.statistic = statistic;
    return record;
}

service::ServiceConnection::TextCallback RecordingProgram::Text() {
    // The callback holds a bare `this`, so the program must stay alive and in place for as long as
    // a connection may call it. The callback from Events is bound in the same way.
    return [this](std::string_view piece) {
        text += piece;
        return 1;
    };
}

service::ServiceConnection::EventCallback RecordingProgram::Events() {
    return [this](Event event, platform::ByteSpan buffer) { return Handle(event, buffer); };
}

std::vector<std::string> RecordingProgram::LogLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : events) {
        // Only the LogLine case of Handle writes lines with this prefix, so it is enough to tell
        // them apart; its four characters are cut off.
        if (line.starts_with("log ")) lines.push_back(line.substr(4));
    }
    return lines;
}

template <typename Record>
int RecordingProgram::HandOut(const std::vector<Record>& list, platform::ByteSpan buffer) {
    // With two requests the calls return 1, 1 and then 0, the last with the buffer untouched. The
    // cursor stays where it is until a rewind, so another list entered without one would start at
    // that position instead of its first entry.
    if (cursor_ >= list.size()) return 0;
    list[cursor_++].Store(buffer);
    return 1;
}

int RecordingProgram::Handle(Event event, platform::ByteSpan buffer) {
    // Runs before any state is read, so a hook that changes a request list affects the answer to
    // this same event.
    if (onEvent) onEvent(event);
    // Read on demand, because not every event brings a symbol: the buffer of a Clock event may be
    // empty.
    const auto symbolOf = [&] { return LoadText(buffer, 0, 17); };
    switch (event) {
        case Event::RewindRequests:
            cursor_ = 0;
            events.push_back("rewind");
            return 1;
        case Event::NextRequest:
            return HandOut(requests, buffer);
        case Event::NextFundamentalsRequest:
            return HandOut(fundamentals, buffer);
        case Event::NextOptionListRequest:
            return HandOut(optionLists, buffer);
        case Event::NextHeadlineRequest:
            return HandOut(headlines, buffer);
        case Event::NextArticleRequest:
            return HandOut(articles, buffer);
        case Event::FundamentalsDescriptor:
            if (descriptor[0] == std::byte{0}) return 0;
            // The whole array is copied, so the buffer must have room for 65 bytes.
            std::ranges::copy(descriptor, buffer.begin());
            return 1;
        case Event::Response:
            ++responses;
            events.push_back(DescribeResponse(buffer));
            return 1;
        case Event::PriceSymbolUnknown:
            events.push_back("unknown " + symbolOf());
            return 1;
        case Event::FundamentalsAbsent:
            events.push_back("no fundamentals " + symbolOf());
            return 1;
        case Event::OptionUnknown:
            events.push_back("unknown option " + symbolOf());
            return 1;
        case Event::LogLine:
            events.push_back("log " + LoadText(buffer, 0, buffer.size()));
            return 0;
        case Event::Clock:
            events.push_back(buffer.empty() ? "clock off" : "clock on");
            return 0;
        case Event::Headline:
            // The fields lie back to back, 17 + 9 + 9 + 81 + 17 bytes, and end at 133.
            events.push_back(fmt::format("headline {} {} {} \"{}\" {}", symbolOf(), LoadText(buffer, 17, 9),
                                         LoadText(buffer, 26, 9), LoadText(buffer, 35, 81), LoadText(buffer, 116, 17)));
            return 1;
        case Event::Article:
            events.push_back(fmt::format("article {} {} {} {} file {}", symbolOf(), LoadText(buffer, 17, 9),
                                         LoadText(buffer, 26, 9), LoadText(buffer, 35, 17), LoadText(buffer, 52, 13)));
            return 1;
        case Event::ArticleUnavailable:
            events.push_back("no article " + LoadText(buffer, 35, 17));
            return 1;
        default:
            events.push_back(fmt::format("event {}", static_cast<int>(event)));
            return 0;
    }
}

}  // namespace tickvane::test
