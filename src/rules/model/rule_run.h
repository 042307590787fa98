#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/sym_desc.h"
#include "rules/lang/rule_engine.h"
#include "rules/model/backtest_engine.h"

// Runs a document's rules over its tickers: the master table's active tickers of the chosen kinds, limited to a user
// list when the document names one that opens.
namespace tickvane::rules {

struct TickerUniverse {
    std::string listName;            // empty for all tickers of the kinds
    std::int32_t tickerTypes = 0x2;  // a bit for each class number
    bool weekly = false;
};

// Whether a ticker of class `type` takes part, before the list is asked.
[[nodiscard]] bool KindTakesPart(const TickerUniverse& universe, marketdb::ClassType type);

struct RunHooks {
    // Asked before each ticker; true stops the run.
    std::function<bool()> cancelled;
    // After each ticker counted, with the count and the number of master records.
    std::function<void(int done, int total)> progress;
    // Before each ticker that takes part.
    std::function<void(const std::string& symbol)> current;
};

enum class RunOutcome { Finished, Cancelled, NoMasterTable, Failed };

// Makes each ticker of the universe the engine's current one and calls `each`, which returns false to stop the run
// (a write failed). With a report date, a ticker whose data ends before it is skipped. The engine's current ticker
// is cleared at the end.
[[nodiscard]] RunOutcome RunOverTickers(const TickerUniverse& universe, RuleEngine& rules,
                                        std::optional<marketdb::BusinessDay> reportDate,
                                        const std::function<bool(const marketdb::SymDesc&)>& each,
                                        const RunHooks& hooks = {});

// Runs a back test over the universe and finishes its result file. The rules must have compiled. Failed when the
// result file could not be made or written; then the last complete result is kept.
[[nodiscard]] RunOutcome RunBackTest(const TickerUniverse& universe, RuleEngine& rules, TickerSource& indexSource,
                                     const BackTestDefinition& definition, const RunHooks& hooks = {});

}  // namespace tickvane::rules
