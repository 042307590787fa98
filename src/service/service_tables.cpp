/*
 * Turns a service's settings file into two lookup maps, one for symbols and one for markets. Load
 * checks the name, reads the file from the home and hands its text to the constructor, which cuts
 * keys and values to their widths and parses each symbol entry. The lookups cut their argument to
 * the same key width, so a longer ticker finds the entry stored under its first 16 characters.
 */
#include "service/service_tables.h"

#include <algorithm>
#include <charconv>

#include "platform/file.h"
#include "platform/home.h"

namespace tickvane::service {

namespace {

constexpr std::size_t kKeyWidth = 16;
constexpr std::size_t kSymbolValueWidth = 31;
constexpr std::size_t kMarketValueWidth = 15;
// Stands for a market listed with an empty value, so that Market returns two blanks for it but
// nothing for an unlisted code.
constexpr std::string_view kAbsentMarket = "  ";

[[nodiscard]] std::string_view Cut(std::string_view text, std::size_t width) {
    return text.substr(0, width);
}

// "symbol,number": empty tokens are passed over, so ",5" is the symbol "5"; the number is 1 when missing.
[[nodiscard]] ServiceSymbol ParseSymbolValue(std::string_view value) {
    std::vector<std::string_view> tokens;
    while (!value.empty()) {
        const auto comma = value.find(',');
        if (const std::string_view token = value.substr(0, comma); !token.empty()) tokens.push_back(token);
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    ServiceSymbol entry;
    if (!tokens.empty()) entry.symbol = Cut(tokens[0], kKeyWidth);
    if (tokens.size() > 1) {
        // Written by hand, "IBM.N, 100" is as common as "IBM.N,100".
        std::string_view digits = tokens[1];
        // For a token of blanks alone the search gives npos; the minimum turns that into the whole
        // length, and no digits remain.
        digits.remove_prefix(std::min(digits.find_first_not_of(" \t"), digits.size()));
        int number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Zero, a negative or an overflowing number leaves the 1; text after the digits is
        // ignored, so "100x" gives 100.
        if (error == std::errc{} && number > 0) entry.number = number;
    }
    return entry;
}

}  // namespace

ServiceTables::ServiceTables(const platform::IniText& file) {
    for (const auto& [key, value] : file.Entries("Symbols")) {
        symbols_[std::string(Cut(key, kKeyWidth))] = ParseSymbolValue(Cut(value, kSymbolValueWidth));
    }
    for (const auto& [key, value] : file.Entries("Markets")) {
        markets_[std::string(Cut(key, kKeyWidth))] =
            value.empty() ? std::string(kAbsentMarket) : std::string(Cut(value, kMarketValueWidth));
    }
}

ServiceTables ServiceTables::Load(std::string_view service) {
    if (service.empty() || !platform::IsSafeFileName(service)) return {};
    const auto text = platform::ReadWholeFile(platform::InHome(std::string(service) + ".ini"));
    if (!text) return {};
    return ServiceTables(platform::IniText(*text));
}

std::optional<ServiceSymbol> ServiceTables::Symbol(std::string_view ticker) const {
    const auto found = symbols_.find(Cut(ticker, kKeyWidth));
    if (found == symbols_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> ServiceTables::Market(std::string_view code) const {
    const auto found = markets_.find(Cut(code, kKeyWidth));
    if (found == markets_.end()) return std::nullopt;
    return found->second;
}

}  // namespace tickvane::service
