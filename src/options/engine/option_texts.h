#pragma once

#include <span>
#include <string>
#include <string_view>

#include "marketdb/options/option_desc.h"

// What the option pane shows of each row, and the orders they sort in.
namespace tickvane::options {

using marketdb::OptionDesc;

enum class OptionColumn { Symbol, Month, Year, Kind, Strike, Expiry };
inline constexpr int kOptionColumns = 6;
inline constexpr std::string_view kOptionHeader =
    "Option Symbol\tExp. Month\tExp. Year\tCall or Put\tStrike Price\tExp. Date";

[[nodiscard]] std::string_view MonthName(int month);      // "Jan" ... "Dec"
[[nodiscard]] std::string_view KindText(char monthCode);  // "Call" or "Put"

// "%.01f" without a ".0": 50, 7.5, 112.5.
[[nodiscard]] std::string StrikeText(double strike);
// "%.02f" without trailing zeros or point, as the edit box shows it: 50, 7.5, 12.25.
[[nodiscard]] std::string StrikeEditText(double strike);

[[nodiscard]] std::string OptionCellText(const OptionDesc& option, OptionColumn column);

// Below 0 when `a` comes first. Ties fall back on the symbol, without regard to case; `ascending` false turns the
// order round.
[[nodiscard]] int CompareOptions(const OptionDesc& a, const OptionDesc& b, OptionColumn column, bool ascending);

// Expired once today is later than its expiry: on the day itself it is not.
[[nodiscard]] bool IsExpired(const OptionDesc& option, marketdb::BusinessDay today);

// The names of a selection joined with ';', at most `limit` of them (no limit when 0), and the message that says
// where it stopped when it did.
struct LimitedSelection {
    std::string text;
    int count = 0;
    std::string message;
};
enum class SelectionKind { Tickers, Options };
[[nodiscard]] LimitedSelection CollectLimited(std::span<const std::string> names, int limit, SelectionKind kind);

}  // namespace tickvane::options
