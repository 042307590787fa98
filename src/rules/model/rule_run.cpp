/*
 * Reads the whole master table into memory, then hands the tickers that pass the universe's
 * filters one by one to a callback, with the rule engine set to that ticker. The back test is one
 * such callback: it opens a result engine first, runs every chosen ticker through it, and then
 * either closes or abandons the result according to how the loop ended.
 */
#include "rules/model/rule_run.h"

#include <memory>

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"

namespace tickvane::rules {

bool KindTakesPart(const TickerUniverse& universe, marketdb::ClassType type) {
    const int bit = static_cast<int>(type);
    // The upper bound keeps the shift inside a positive int. With the default mask 0x2 only class
    // number 1 passes, since 1 << 1 is 2.
    return bit >= 0 && bit < 31 && (universe.tickerTypes & (1 << bit)) != 0;
}

RunOutcome RunOverTickers(const TickerUniverse& universe, RuleEngine& rules,
                          std::optional<marketdb::BusinessDay> reportDate,
                          const std::function<bool(const marketdb::SymDesc&)>& each, const RunHooks& hooks) {
    std::vector<marketdb::SymDesc> tickers;
    {
        const platform::Path directory = marketdb::MasterTableDirectory();
        if (!platform::QOR_Access(directory / (std::string(marketdb::kMasterTableName) + ".vdf"))) {
            platform::LogText(platform::Show::No, "The master table is missing");
            return RunOutcome::NoMasterTable;
        }
        marketdb::MasterList master(marketdb::OpenMode::Read, marketdb::kMasterTableName, directory);
        if (master.isBad()) return RunOutcome::NoMasterTable;
        // The records are copied out so that the master list is gone at the end of this block,
        // before a hook or `each` runs.
        tickers = master.AllTickers();
    }
    // A list that does not open is dropped: the run covers every ticker of the kinds.
    std::unique_ptr<marketdb::UserList> list;
    if (!universe.listName.empty()) {
        const platform::QuietLibErrors quiet;
        list = std::make_unique<marketdb::UserList>(universe.listName, marketdb::OpenMode::Read);
        if (list->isBad()) list.reset();
    }
    RunOutcome outcome = RunOutcome::Finished;
    int done = 0;
    for (const marketdb::SymDesc& ticker : tickers) {
        if (hooks.cancelled && hooks.cancelled()) {
            outcome = RunOutcome::Cancelled;
            break;
        }
        // Tickers that are passed over count too, so that a finished run reports progress up to
        // the full number of records.
        ++done;
        const bool member = [&] {
            if (!list) return true;
            marketdb::NODEKEEPER node;
            return list->FindSymbol(ticker.ticker, node);
        }();
        const bool takesPart = ticker.active && KindTakesPart(universe, ticker.type) && member &&
                               (!reportDate || *reportDate <= ticker.lastData);
        if (takesPart) {
            if (hooks.current) hooks.current(ticker.ticker);
            rules.RVMSetTickerByName(ticker.ticker, universe.weekly);
            if (!each(ticker)) {
                outcome = RunOutcome::Failed;
                break;
            }
        }
        if (hooks.progress) hooks.progress(done, static_cast<int>(tickers.size()));
    }
    // Reached after a cancel or a failure as well, since the loop breaks and does not return.
    rules.RVMSetTickerByName(std::nullopt, false);
    return outcome;
}

RunOutcome RunBackTest(const TickerUniverse& universe, RuleEngine& rules, TickerSource& indexSource,
                       const BackTestDefinition& definition, const RunHooks& hooks) {
    BackTestEngine engine(indexSource);
    if (engine.Open(definition, BackTestEngine::Mode::Create) != BackTestEngine::OpenResult::Opened) {
        platform::LogText(platform::Show::Yes, "Error occured running test");
        return RunOutcome::Failed;
    }
    const RunOutcome outcome = RunOverTickers(
        universe, rules, std::nullopt, [&](const marketdb::SymDesc&) { return engine.RunTicker(rules); }, hooks);
    // A cancelled run is not abandoned: it goes on to Close, and stays Cancelled when that
    // succeeds.
    if (outcome == RunOutcome::Failed || outcome == RunOutcome::NoMasterTable) {
        engine.Abandon();
        return outcome;
    }
    return engine.Close() ? outcome : RunOutcome::Failed;
}

}  // namespace tickvane::rules
