/*
 * Makes database tickers out of outside symbols by character rules alone. The three functions do
 * not call one another: ConvertSymbol neither trims its input nor checks its result, so a caller
 * combines them as needed.
 */
#include "transfer/formats/symbol_conversion.h"

#include <algorithm>
#include <array>

namespace tickvane::transfer {

namespace {

struct Mark {
    std::string_view text;
    std::string_view replacement;
};

// The order is a priority: "A.B*" becomes "A.B-P", because '*' is tried before the point.
constexpr std::array kMarks{
    Mark{"*", "-P"}, Mark{"#", "-W"}, Mark{"\"", "-"}, Mark{".", "-"}, Mark{" ", "-"}, Mark{"''", "-"},
};

}  // namespace

std::string_view TrimSymbol(std::string_view text) {
    const auto isTrimmed = [](char c) { return c == ' ' || c == '"'; };
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    return text;
}

ConvertedSymbol ConvertSymbol(std::string_view symbol) {
    ConvertedSymbol result{std::string(symbol), false};
    for (const Mark& mark : kMarks) {
        const auto position = result.ticker.find(mark.text);
        if (position != std::string::npos && position > 0) {
            result.ticker.replace(position, mark.text.size(), mark.replacement);
            result.replaced = true;
            break;
        }
    }
    // "BRK B C" has become "BRK-B C" by now and ends as "BRK-BC". The size test keeps begin() + 1
    // valid for an empty ticker.
    if (result.ticker.size() > 1) {
        const auto tail = std::remove(result.ticker.begin() + 1, result.ticker.end(), ' ');
        result.ticker.erase(tail, result.ticker.end());
    }
    return result;
}

bool IsAcceptableTicker(std::string_view ticker) {
    // As file names, "." and ".." mean directories.
    if (ticker.empty() || ticker == "." || ticker == "..") return false;
    for (const char c : ticker) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) return false;
        if (std::string_view("/\\:;=[]").find(c) != std::string_view::npos) return false;
    }
    return true;
}

}  // namespace tickvane::transfer
