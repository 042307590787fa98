#pragma once

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tickers/class_type.h"
#include "marketdb/tickers/sym_desc.h"
#include "platform/log.h"

// Which tickers a generator processes, and in which order: the whole master table, or a user list.
namespace tickvane::reports::generator {

using marketdb::BusinessDay;

// The tickers that a run may process: active, begun by the report day, with data up to it (on weekly data, up to
// four business days before it), and of one of the classes.
struct Eligibility {
    BusinessDay reportDay;
    bool weekly = false;
    std::vector<marketdb::ClassType> classes;

    [[nodiscard]] bool Admits(const marketdb::SymDesc& record) const;
};

// Returns false to end the scan.
using VisitTicker = std::function<bool(const marketdb::SymDesc&)>;

enum class ScanEnd {
    Completed,  // every ticker was offered, or the visitor ended the scan
    NoMaster,   // the master table is missing or damaged (logged)
    NoList,     // the list cannot be read (logged)
};

// The eligible tickers of the master table, in symbol order.
[[nodiscard]] ScanEnd ScanMasterList(platform::Show show, const Eligibility& eligibility, const VisitTicker& visit);

// The eligible tickers of a user list, in list order: each entry with members is walked into, each entry without
// is a ticker. A ticker listed twice is logged and offered once; one that the master table lacks is skipped.
[[nodiscard]] ScanEnd ScanUserList(platform::Show show, std::string_view listName, const Eligibility& eligibility,
                                   const VisitTicker& visit);

// The master table when the list name is empty or "All Tickers", else that list.
[[nodiscard]] ScanEnd ScanTickers(platform::Show show, std::string_view listName, const Eligibility& eligibility,
                                  const VisitTicker& visit);

inline constexpr std::string_view kAllTickers = "All Tickers";

// The message of a symbol listed twice.
inline constexpr std::string_view kDuplicateSymbolMessage = "%s is a duplicate symbol in the list.  ";

}  // namespace tickvane::reports::generator
