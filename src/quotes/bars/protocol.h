#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "quotes/bars/live_bars.h"

// The quote service's line protocol, described for users in docs/quotes.md. Every line is text ending in '\n', its
// fields separated by single blanks; a description, the one field that may hold blanks, comes last.
namespace tickvane::quotes::protocol {

// Lines longer than this are not read: a peer that sends one is faulty.
inline constexpr std::size_t kMaxLineLength = 4096;
inline constexpr std::size_t kMaxSymbolLength = 15;
inline constexpr std::size_t kMaxServerNameLength = 32;

// Upper case, as symbols are compared.
[[nodiscard]] std::string NormalSymbol(std::string_view symbol);

// 1 to 15 printable characters without blanks, slashes or commas.
[[nodiscard]] bool IsValidSymbol(std::string_view symbol);

// Price format codes: F fractions, D two decimals, 4 four decimals, I whole numbers.
[[nodiscard]] bool IsPriceFormat(char code);

// Sent by the server.
struct Hello {
    std::string server;
};
struct Info {
    std::string symbol;
    char priceFormat = 'D';
    int attributes = 0;
    std::string description;
};
struct NoSuchSymbol {
    std::string symbol;
};
struct HistoryBar {
    std::string symbol;
    MinuteBar bar;
};
struct HistoryEnd {
    std::string symbol;
};
struct TickLine {
    std::string symbol;
    Tick tick;
};
struct Reconnect {};
using ServerMessage = std::variant<Hello, Info, NoSuchSymbol, HistoryBar, HistoryEnd, TickLine, Reconnect>;

// Sent by the client.
enum class Request { Subscribe, Unsubscribe, History };
struct ClientMessage {
    Request request = Request::Subscribe;
    std::string symbol;
};

// None for a line that is not understood; the line ending may be there or not.
[[nodiscard]] std::optional<ServerMessage> ParseServerLine(std::string_view line);
[[nodiscard]] std::optional<ClientMessage> ParseClientLine(std::string_view line);

// With the line ending. Symbols go out as they are given.
[[nodiscard]] std::string FormatServerLine(const ServerMessage& message);
[[nodiscard]] std::string FormatClientLine(const ClientMessage& message);

// A tick as a source writes it for the server: "SYMBOL,YYYY-MM-DD,HH:MM:SS,price[,volume]". None for anything else,
// including a heading line.
struct SourceTick {
    std::string symbol;
    Tick tick;
};
[[nodiscard]] std::optional<SourceTick> ParseTickCsv(std::string_view line);

}  // namespace tickvane::quotes::protocol
