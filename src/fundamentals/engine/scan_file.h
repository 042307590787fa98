#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/calendar/days.h"

// A scan file in the standard text layout: a header line naming the scanner with the scan's date, then for each
// ticker a line with '>' before the symbol and a description after a '-', and below it lines of "CODE = value"
// pairs. Lines shorter than 15 characters separate tickers. docs/fundamentals.md shows an example.
namespace tickvane::fundamentals {

inline constexpr std::size_t kShortLine = 15;

struct ScanValue {
    std::string code;   // empty when no five characters precede the '='
    std::string value;  // blanks removed; empty or "NA" when not available
};

struct ScanTicker {
    std::string symbol;  // as the file spells it, at most 8 characters
    std::string description;
    std::vector<ScanValue> values;
    std::string market;  // from an "Exchg" line: "NY", "AM", "OC", "XX"; empty when none
};

struct ScanFile {
    bool hasHeader = false;
    std::optional<marketdb::BusinessDay> date;  // nothing when the header holds no possible date
    std::vector<ScanTicker> tickers;
};

// Reads the whole text; it never fails, but what it could not find is missing from the result.
[[nodiscard]] ScanFile ParseScanFile(std::string_view text);

// The date of a header line: month/day/year with 2- or 4-digit years, blanks allowed before one-digit parts; a date
// after a '-' wins over one before it. Nothing for no date or an impossible one.
[[nodiscard]] std::optional<marketdb::BusinessDay> ScanDate(std::string_view line);

// How a scan symbol becomes a ticker of ours.
struct TickerConversion {
    std::string ticker;  // empty: ignore the symbol
    std::string market;  // "TO" for a Toronto symbol
    std::string log;     // a line for the log, when there is one
};
// `exists` says whether a ticker of that name is there (Toronto symbols take "-T" when it is).
[[nodiscard]] TickerConversion ConvertScanSymbol(std::string_view scanFileName, std::string_view symbol,
                                                 const std::function<bool(std::string_view)>& exists);

}  // namespace tickvane::fundamentals
