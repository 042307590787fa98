#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "service/connection.h"
#include "service/records.h"

namespace tickvane::test {

using service::ArticleRequest;
using service::Event;
using service::RequestRecord;

// What fetchline and heraldo do with the library's events, reduced to lists of requests, and every event written
// down as a line that names what it carried.
class RecordingProgram {
public:
    std::vector<RequestRecord> requests;      // answered by 4098: prices, statistics, option prices
    std::vector<RequestRecord> fundamentals;  // 4115
    std::vector<RequestRecord> optionLists;   // 4116
    std::vector<RequestRecord> headlines;     // 4130
    std::vector<ArticleRequest> articles;     // 4126
    std::array<std::byte, 65> descriptor{};   // 4114; fundamentals only when its first byte is not 0
    std::function<void(Event)> onEvent;       // called first, as a window's slot would be during the wait

    std::vector<std::string> events;
    std::string text;  // the connection log
    int responses = 0;

    [[nodiscard]] service::ServiceConnection::TextCallback Text();
    [[nodiscard]] service::ServiceConnection::EventCallback Events();

    // The lines of `events` that are 4111 texts.
    [[nodiscard]] std::vector<std::string> LogLines() const;

private:
    int Handle(Event event, platform::ByteSpan buffer);
    template <typename Record>
    int HandOut(const std::vector<Record>& list, platform::ByteSpan buffer);

    std::size_t cursor_ = 0;
};

[[nodiscard]] RequestRecord Request(std::string symbol, std::string ticker, char kind, std::uint32_t flags,
                                    std::string from, std::string to, std::int32_t number = 1,
                                    std::int16_t statistic = 0);

}  // namespace tickvane::test
