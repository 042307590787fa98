#pragma once

#include <optional>
#include <string>
#include <vector>

#include "correlation/engine/settings.h"

// The guided set-ups: each asks for a symbol or a list and fills both sources of a run.
namespace tickvane::correlation {

enum class Strategy { FindGroup, FindSector, CheckStocks, CheckGroups, IndexSurrogate, FundSurrogate };

enum class StrategyInputKind { SymbolAndList, ListOrSymbol, Choice };

// What a strategy's dialog shows and asks.
struct StrategyForm {
    Strategy strategy;
    std::string_view caption;
    StrategyInputKind input;
    std::string_view symbolLabel;  // of the symbol edit, or of the choice
    // Shown when the dialog cannot open: no group/sector list, or no ticker of the class to choose.
    std::string_view nothingToChoose;
    int nothingHelp;
};

[[nodiscard]] const StrategyForm& FormOf(Strategy strategy);

struct StrategyInput {
    bool useList = true;  // the list rather than the symbol, where a strategy offers both
    std::string list;
    std::string symbol;
};

struct StrategyRefusal {
    std::string message;
    int helpContext = 0;
};

// The group/sector lists a strategy may use, by name without regard to case.
[[nodiscard]] std::vector<std::string> GroupSectorLists();
// The symbols of the class that a surrogate strategy chooses from.
[[nodiscard]] std::vector<std::string> SurrogateChoices(Strategy strategy);

// Opens the symbol to check it; the dialog focuses its symbol edit on a refusal.
[[nodiscard]] std::optional<StrategyRefusal> CheckStrategy(Strategy strategy, const StrategyInput& input);

// Resets both sources and fills them; component checks also set MatchTaskType. The parameters stay otherwise.
void ApplyStrategy(Strategy strategy, const StrategyInput& input, RunSetup& setup);

}  // namespace tickvane::correlation
