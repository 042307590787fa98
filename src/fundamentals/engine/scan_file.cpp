/*
 * Turns the text of a scan file into tickers with their values, and a scan symbol into a ticker
 * name. ParseScanFile walks the text line by line: nothing counts until the header line, whose
 * date ScanDate reads, then a line with a '>' opens a ticker and the longer lines below it add
 * values to that ticker. What a line lacks is left empty instead of failing the parse.
 * ConvertScanSymbol works apart from the parser and learns through `exists` which tickers there
 * are.
 */
#include "fundamentals/engine/scan_file.h"

#include <algorithm>
#include <cctype>

#include "marketdb/lists/list_name.h"
#include "marketdb/tickers/sym_desc.h"

namespace tickvane::fundamentals {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string WithoutBlanks(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r') result += c;
    }
    return result;
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    const auto found = std::ranges::search(text, word, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return !found.empty();
}

// Reads a number of up to `most` digits at `at`, after blanks that pad it; moves `at` past it.
std::optional<int> Number(std::string_view line, std::size_t& at, std::size_t most) {
    while (at < line.size() && line[at] == ' ') ++at;
    int value = 0;
    std::size_t digits = 0;
    while (at < line.size() && IsDigit(line[at]) && digits < most) {
        value = value * 10 + (line[at++] - '0');
        ++digits;
    }
    // Too many digits are a failure, not a cut: with `most` 2, "123" gives nothing instead of 12.
    if (digits == 0 || (at < line.size() && IsDigit(line[at]))) return std::nullopt;
    return value;
}

// A date "m/d/y" whose first digit lies at or after `from`.
std::optional<marketdb::BusinessDay> DateFrom(std::string_view line, std::size_t from) {
    for (std::size_t start = from; start < line.size(); ++start) {
        // A try starts only at the first digit of a run, so "112/4/98" is not read as 12/4/98.
        if (!IsDigit(line[start]) || (start > 0 && IsDigit(line[start - 1]))) continue;
        std::size_t at = start;
        const auto month = Number(line, at, 2);
        if (!month || at >= line.size() || line[at++] != '/') continue;
        const auto day = Number(line, at, 2);
        if (!day || at >= line.size() || line[at++] != '/') continue;
        const std::size_t yearStart = at;
        auto year = Number(line, at, 4);
        if (!year || (at - yearStart != 2 && at - yearStart != 4)) continue;
        // Two-digit years split at 80: 79 becomes 2079 and 80 becomes 1980.
        if (at - yearStart == 2) *year += *year < 80 ? 2000 : 1900;
        static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // An impossible date ends the search instead of moving on to a later one. February passes
        // with 29 days here and the leap test below settles it: 2/29/2000 stands, 2/29/1900 does
        // not.
        if (*month < 1 || *month > 12 || *day < 1 || *day > kDays[*month - 1]) return std::nullopt;
        const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
        if (*month == 2 && *day == 29 && !leap) return std::nullopt;
        const auto business = marketdb::ctbday(marketdb::dmy_to_j(*day, *month, *year));
        if (business.Number() <= 0) return std::nullopt;
        return business;
    }
    return std::nullopt;
}

// The position of the '>' of a ticker line, or npos.
std::size_t TickerMark(std::string_view line) {
    // Only the first '>' is looked at, and one at the very start of the line makes no ticker line.
    const std::size_t mark = line.find('>');
    return mark == 0 ? std::string_view::npos : mark;
}

ScanTicker TickerLine(std::string_view line, std::size_t mark) {
    ScanTicker ticker;
    std::size_t at = line.find_first_not_of(' ', mark + 1);
    if (at != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        ticker.symbol = std::string(line.substr(at, std::min<std::size_t>(end - at, marketdb::kMaxSymbolLength)));
    }
    // The search starts at column 11 so that a dash inside the symbol is not taken for the
    // separator. The description begins two characters after the dash and ends at the first double
    // blank: " 1 > ABC     - Big Corp  77" gives "Big Corp".
    const std::size_t dash = line.size() > 11 ? line.find('-', 11) : std::string_view::npos;
    if (dash != std::string_view::npos && dash + 2 < line.size()) {
        std::string_view rest = line.substr(dash + 2);
        rest = rest.substr(0, std::min(rest.find("  "), rest.size()));
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.remove_suffix(1);
        ticker.description = std::string(rest.substr(0, marketdb::kMaxDescriptionLength));
    }
    return ticker;
}

// Works by fixed widths around each '=': five characters before it for the code, seven after it
// for the value. "PE   =  12.5  " gives "PE" and "12.5". The code is cut at its first blank, so
// one that does not start exactly five characters before the '=' loses text or comes out empty.
void FieldLine(std::string_view line, ScanTicker& ticker) {
    for (std::size_t equals = line.find('='); equals != std::string_view::npos; equals = line.find('=', equals + 1)) {
        ScanValue value;
        if (equals >= 5) {
            std::string_view code = line.substr(equals - 5, 5);
            code = code.substr(0, std::min(code.find_first_of(" ="), code.size()));
            value.code = std::string(code);
        }
        value.value = WithoutBlanks(line.substr(equals + 1, 7));
        ticker.values.push_back(std::move(value));
    }
    const std::size_t exchange = line.find("Exchg");
    if (exchange != std::string_view::npos && exchange + 7 < line.size()) {
        // The value starts seven characters after the start of "Exchg", and its first character
        // decides: "Exchg= 2" gives "AM".
        const std::string code = WithoutBlanks(line.substr(exchange + 7, 7));
        const char first = code.empty() ? ' ' : code.front();
        ticker.market = first == '1' ? "NY" : first == '2' ? "AM" : first == '3' ? "OC" : "XX";
    }
}

}  // namespace

std::optional<marketdb::BusinessDay> ScanDate(std::string_view line) {
    const std::size_t dash = line.find('-');
    if (dash != std::string_view::npos) {
        // When nothing valid follows the first dash, the whole line is searched, so a date before
        // the dash still counts.
        if (auto after = DateFrom(line, dash + 1)) return after;
    }
    return DateFrom(line, 0);
}

ScanFile ParseScanFile(std::string_view text) {
    ScanFile file;
    // Points into file.tickers, which may move its elements when it grows; it stays valid because
    // each emplace_back below sets it anew.
    ScanTicker* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!file.hasHeader) {
            if (ContainsNoCase(line, "prosearch")) {
                file.hasHeader = true;
                file.date = ScanDate(line);
            }
            continue;
        }
        // A ticker line may be short itself; any other short line separates tickers.
        if (const std::size_t mark = TickerMark(line); mark != std::string_view::npos) {
            current = &file.tickers.emplace_back(TickerLine(line, mark));
            continue;
        }
        if (line.size() < kShortLine) {
            // Field lines after this are dropped until the next ticker line.
            current = nullptr;
            continue;
        }
        if (current) FieldLine(line, *current);
    }
    return file;
}

TickerConversion ConvertScanSymbol(std::string_view scanFileName, std::string_view symbol,
                                   const std::function<bool(std::string_view)>& exists) {
    TickerConversion result;
    // Replaces the whole result, so a market or log text set before the refusal does not survive
    // it.
    const auto ignored = [&] {
        result = {{}, {}, fmt::format("{} - {} not a valid stock ticker - ignored", scanFileName, symbol)};
        return result;
    };
    if (symbol.empty() || symbol.front() == '.') return ignored();
    // A Toronto symbol: "C.ABC" becomes "ABC-T" when that ticker exists, else "ABC@". A bare "C."
    // is too short for this and ends up as "C" below.
    if (symbol.size() > 2 && symbol.substr(0, 2) == "C.") {
        const std::string rest(symbol.substr(2));
        result.market = "TO";
        result.ticker = exists(rest + "-T") ? rest + "-T" : rest + "@";
    } else {
        result.ticker = std::string(symbol);
        std::ranges::replace(result.ticker, '.', '-');
        if (result.ticker == "ZZZZ") return ignored();
        // A final dot has become a dash by now: "ABC." is "ABC-" here and leaves as "ABC", with a
        // line for the log.
        if (result.ticker.back() == '-') {
            result.log = fmt::format("{} - {} not a valid ticker. Convert to {}", scanFileName, result.ticker,
                                     result.ticker.substr(0, result.ticker.size() - 1));
            result.ticker.pop_back();
        }
    }
    // The symbol becomes a file name.
    if (result.ticker.size() > marketdb::kMaxSymbolLength || !marketdb::IsUsableFileStem(result.ticker)) {
        return ignored();
    }
    return result;
}

}  // namespace tickvane::fundamentals
