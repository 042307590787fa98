#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tickers/sym_desc.h"

// The master table as the ticker manager lists it: one row per ticker, in an order the user picks.
namespace tickvane::companions {

enum class RosterColumn { Symbol, Description, Class, Active, FirstDate, LastDate };
inline constexpr int kRosterColumns = 6;

// Every master record, in symbol order; empty when the table cannot be read, which `readable` then says.
[[nodiscard]] std::vector<marketdb::SymDesc> LoadRoster(bool* readable = nullptr);

// Sorts by a column, ties by symbol; dates without a value come first.
void SortRoster(std::vector<marketdb::SymDesc>& rows, RosterColumn column, bool ascending);

// A cell's text: dates in the user's date format, the class by name, the active flag as "Yes" or "No".
[[nodiscard]] std::string RosterCell(const marketdb::SymDesc& row, RosterColumn column);

// The rows whose symbols `text` names (';' or blanks between them, case not counting), in row order.
[[nodiscard]] std::vector<int> RowsNamed(std::span<const marketdb::SymDesc> rows, std::string_view text);

struct ActiveChange {
    int changed = 0;
    std::vector<std::string> failed;  // symbols whose ticker could not be written
};

// Marks the tickers active or not, in their price files and master records. Those that already are are left alone.
[[nodiscard]] ActiveChange SetTickersActive(std::span<const std::string> symbols, bool active);

}  // namespace tickvane::companions
