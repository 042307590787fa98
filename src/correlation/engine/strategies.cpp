/*
 * Turns a guided choice into the two sources of a run. The forms table supplies the wording of
 * each dialog, and GroupSectorLists and SurrogateChoices supply what can be picked. CheckStrategy
 * should come before ApplyStrategy, which fills the sources without checking the input again. Both
 * cut the symbol through the same helper, so the one checked is the one applied. The component
 * checks also look for a user list in which the symbol has children, and that list becomes Source
 * B.
 */
#include "correlation/engine/strategies.h"

#include <algorithm>
#include <array>

#include <fmt/printf.h>

#include "correlation/engine/sources.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tasks/master_symbols.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/errors.h"

namespace tickvane::correlation {
namespace {

using marketdb::ClassType;
using marketdb::TaskKind;
namespace bits = marketdb::type_bits;

constexpr int kErrorHelp = 170;
constexpr int kNoChildrenHelp = 179;
constexpr std::size_t kSymbolWidth = 8;

constexpr std::string_view kNoListsError =
    "Error - There are no Group/Sector Lists! You will be unable to perform this strategy.";

// Needs an entry for each Strategy value, because FormOf dereferences its search result without
// testing for the end.
const std::array<StrategyForm, 6> kForms{{
    {Strategy::FindGroup, "Find Appropriate Group for a Ticker", StrategyInputKind::SymbolAndList,
     "Ticker:", kNoListsError, 178},
    {Strategy::FindSector, "Find Appropriate Sector for a Group", StrategyInputKind::SymbolAndList,
     "Group:", kNoListsError, 178},
    {Strategy::CheckStocks, "Check Stocks in Groups", StrategyInputKind::ListOrSymbol,
     "Group:", "There are no Group/Sector Lists! You will be unable to perform this strategy.", 178},
    {Strategy::CheckGroups, "Check Groups in Sectors", StrategyInputKind::ListOrSymbol, "Sector:", kNoListsError, 178},
    {Strategy::IndexSurrogate, "Create Index Surrogate Group", StrategyInputKind::Choice, "Index:",
     "Error - There are no indices in your Master Ticker List! You will be unable to perform this strategy.", 181},
    {Strategy::FundSurrogate, "Create Mutual Fund Surrogate Group", StrategyInputKind::Choice, "Mutual Fund:",
     "Error - There are no Mutual Funds in your Master Ticker List! You will be unable to perform this strategy.", 182},
}};

// The words a symbol check uses for the class it wants.
struct Wanted {
    // Undefined accepts a ticker of any class, and notOne is then never shown.
    ClassType type;
    std::string_view noun;  // "Ticker", "Group", "Sector"
    std::string_view notOne;
};

// Nothing means that there is no symbol to check: a list was chosen instead, or the strategy is a
// surrogate one, whose symbol comes from a choice.
std::optional<Wanted> WantedSymbol(Strategy strategy, const StrategyInput& input) {
    switch (strategy) {
        case Strategy::FindGroup:
            return Wanted{ClassType::Undefined, "Ticker", ""};
        case Strategy::FindSector:
            return Wanted{ClassType::Group, "Group", "Error - Symbol is not a group!"};
        case Strategy::CheckStocks:
            if (input.useList) return std::nullopt;
            return Wanted{ClassType::Group, "Group", "Error - Symbol is not a group!"};
        case Strategy::CheckGroups:
            if (input.useList) return std::nullopt;
            return Wanted{ClassType::Sector, "Sector", "Error - Symbol is not a sector!"};
        case Strategy::IndexSurrogate:
        case Strategy::FundSurrogate:
            return std::nullopt;
    }
    return std::nullopt;
}

// Keeps the first 8 characters, so a typed "ABCDEFGHIJ" is checked and applied as "ABCDEFGH".
std::string Symbol(const StrategyInput& input) {
    return input.symbol.substr(0, kSymbolWidth);
}

marketdb::TicTaskStruct Typed(const std::string& symbol) {
    marketdb::TicTaskStruct source;
    // Initialized first, as in the two helpers below, so that the fields not set here hold the
    // task's defaults.
    marketdb::InitialzeTaskStructure(source);
    source.kind = TaskKind::Tickers;
    source.tickers = symbol;
    return source;
}

marketdb::TicTaskStruct Listed(const std::string& list, std::uint32_t mask) {
    marketdb::TicTaskStruct source;
    marketdb::InitialzeTaskStructure(source);
    source.kind = TaskKind::Lists;
    source.listNames = list;
    source.typeMask = mask;
    return source;
}

marketdb::TicTaskStruct MasterStocks() {
    marketdb::TicTaskStruct source;
    marketdb::InitialzeTaskStructure(source);
    source.kind = TaskKind::Master;
    source.typeMask = bits::kStocks;
    return source;
}

}  // namespace

const StrategyForm& FormOf(Strategy strategy) {
    return *std::find_if(kForms.begin(), kForms.end(),
                         [&](const StrategyForm& form) { return form.strategy == strategy; });
}

std::vector<std::string> GroupSectorLists() {
    std::vector<std::string> lists;
    for (const std::string& name : ListNamesInOrder()) {
        // Tagged lists are left out, as are names that CheckListName does not find usable.
        if (marketdb::CheckListName(name) == marketdb::ListNameCheck::Usable && !marketdb::ListIsATaggedList(name)) {
            lists.push_back(name);
        }
    }
    return lists;
}

std::vector<std::string> SurrogateChoices(Strategy strategy) {
    return marketdb::LoadSymbolsForDialog(strategy == Strategy::IndexSurrogate ? ClassType::Index
                                                                               : ClassType::MutualFund);
}

// The tests run from the plainest to the costliest, and the first that fails gives the message:
// list chosen, symbol entered, ticker present, class right, children found. The last may open many
// lists.
std::optional<StrategyRefusal> CheckStrategy(Strategy strategy, const StrategyInput& input) {
    // The Find strategies need a list whatever useList says. The surrogate ones must be excluded
    // by name, because useList is true by default and would otherwise demand a list from them.
    const bool takesList = strategy != Strategy::IndexSurrogate && strategy != Strategy::FundSurrogate &&
                           (input.useList || strategy == Strategy::FindGroup || strategy == Strategy::FindSector);
    if (takesList && marketdb::CheckListName(input.list) != marketdb::ListNameCheck::Usable) {
        return StrategyRefusal{"Error - You must choose a list!", kErrorHelp};
    }
    const auto wanted = WantedSymbol(strategy, input);
    if (!wanted) return std::nullopt;
    const std::string symbol = Symbol(input);
    if (symbol.empty())
        return StrategyRefusal{fmt::sprintf("Error - You must enter a %s Symbol", wanted->noun), kErrorHelp};
    std::unique_ptr<marketdb::Ticker> ticker;
    // A malformed symbol is never opened; it leaves the pointer null and so gets the same "does
    // not exist" message as an absent ticker.
    if (marketdb::IsValidSymbol(symbol)) {
        const platform::QuietLibErrors quiet;
        ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
    }
    if (!ticker) return StrategyRefusal{fmt::sprintf("Error - %s does not exist!", wanted->noun), kErrorHelp};
    if (wanted->type != ClassType::Undefined && ticker->GetClass() != wanted->type) {
        return StrategyRefusal{std::string(wanted->notOne), kErrorHelp};
    }
    // This point is reached for the two component checks only with a typed symbol, since with a
    // list there was no wanted symbol and the function has returned.
    if ((strategy == Strategy::CheckStocks || strategy == Strategy::CheckGroups) &&
        FindListWithChildren(symbol).empty()) {
        const std::string_view format = strategy == Strategy::CheckStocks
                                            ? "Error - Could not find any list where symbol %s has children!"
                                            : "Could not find any list where symbol %s has children!";
        return StrategyRefusal{fmt::sprintf(format, symbol), kNoChildrenHelp};
    }
    return std::nullopt;
}

// Expects input that CheckStrategy accepted. Source A is the side being examined, and Source B
// holds the candidates to correlate with it.
void ApplyStrategy(Strategy strategy, const StrategyInput& input, RunSetup& setup) {
    const std::string symbol = Symbol(input);
    switch (strategy) {
        case Strategy::FindGroup:
            setup.sourceA = Typed(symbol);
            // The mask narrows the list to its groups, so that its other members are not offered
            // as matches for the ticker.
            setup.sourceB = Listed(input.list, bits::kGroups);
            break;
        case Strategy::FindSector:
            setup.sourceA = Typed(symbol);
            setup.sourceB = Listed(input.list, bits::kSectors);
            break;
        case Strategy::CheckStocks:
            // With a list, both sources name the same one and differ in the mask: groups as
            // parents, stocks as components. With a symbol, Source A is that one group.
            setup.sourceA = input.useList ? Listed(input.list, bits::kGroups) : Typed(symbol);
            if (!input.useList) setup.sourceA.typeMask = bits::kGroups;
            // The list is searched for anew here rather than passed on from the check. An empty
            // name would result if no list held children of the symbol, which is the case
            // CheckStrategy refuses.
            setup.sourceB = Listed(input.useList ? input.list : FindListWithChildren(symbol), bits::kStocks);
            setup.params.matchTaskType = kComponents;
            break;
        case Strategy::CheckGroups:
            setup.sourceA = input.useList ? Listed(input.list, bits::kSectors) : Typed(symbol);
            if (!input.useList) setup.sourceA.typeMask = bits::kSectors;
            // One level up from the stock check: sectors are the parents and groups the
            // components.
            setup.sourceB = Listed(input.useList ? input.list : FindListWithChildren(symbol), bits::kGroups);
            setup.params.matchTaskType = kComponents;
            break;
        case Strategy::IndexSurrogate:
        case Strategy::FundSurrogate:
            setup.sourceA = Typed(symbol);
            // The index or fund is set against the stocks of the master list, with no user list
            // involved.
            setup.sourceB = MasterStocks();
            break;
    }
}

}  // namespace tickvane::correlation
