/*
 * Runs the optional steps that follow an update, in a fixed order: group composites, fundamental
 * ranks, computed markets, reports, messages. Option bits choose the steps, and one flag gathers
 * their results, so a failure is remembered without stopping the rest. A recompute-only scope ends
 * the run after the markets.
 */
#include "fetch/engine/after_update.h"

#include "fundamentals/data/compute_rank.h"
#include "marketdb/composites/comp_group.h"
#include "marketdb/composites/comp_market.h"
#include "marketdb/update/after_update_steps.h"
#include "platform/log.h"

namespace tickvane::fetch {

namespace option = update_option;

namespace {

// A reload recomputes its range; an update what came since the last one.
marketdb::CompositeRun CompositesOf(const OptionBlock& options) {
    marketdb::CompositeRun run;
    run.mode = options.IsReload() ? marketdb::CompMode::Range : marketdb::CompMode::SinceUpdate;
    run.from = options.from;
    run.to = options.to;
    // The list name goes along for a user list alone; for other sources run.list keeps its
    // default.
    if (options.source == RangeSource::UserList) run.list = options.listName;
    return run;
}

bool RankFundamentals(platform::Progress& progress) {
    progress.SetTitle("Rank Fundamentals");
    progress.SetLine1("Ranking fundamentals...");
    fundamentals::ComputeRank rank(fundamentals::RankMode::Unattended, progress);
    // A ranker that is not ready counts as success: the step is passed over, and the run as a
    // whole is not reported as failed.
    if (!rank.Ready()) return true;
    return rank.ProceedWithRank(marketdb::LastTradingDay());
}

}  // namespace

// In every step the call stands to the left of && succeeded. The other way round, an earlier
// failure would short-circuit the expression and the step would not run.
bool RunAfterUpdate(const OptionBlock& options, const AfterUpdateScope& scope, platform::Progress& progress) {
    bool succeeded = true;
    if (options.Has(option::kUpdateGroups))
        succeeded = marketdb::UpdateComposites(CompositesOf(options), progress) && succeeded;
    if (options.Has(option::kRankFundamentals)) succeeded = RankFundamentals(progress) && succeeded;
    // Each step titles the box anew: the composites title it with each list's name.
    if (options.Has(option::kComputeMarkets)) {
        progress.SetTitle("Compute Markets");
        progress.SetLine1("Computing markets...");
        // Takes mode and dates from the same rule as the composites but passes no list, so a user
        // list does not narrow the markets.
        const marketdb::CompositeRun run = CompositesOf(options);
        marketdb::CompMarket markets(&progress, run.mode, run.from, run.to);
        succeeded = markets.ComputeAllMarkets() && succeeded;
    }
    if (scope.recomputeOnly) return succeeded;
    // Wraps a step in the true and false notices. The callback is optional, and calling an empty
    // std::function would throw, hence the tests.
    const auto awaited = [&scope](const std::function<bool()>& step) {
        if (scope.programRunning) scope.programRunning(true);
        const bool done = step();
        if (scope.programRunning) scope.programRunning(false);
        return done;
    };
    // The print option matters here just as a companion of the generate option; alone it starts
    // nothing.
    if (options.Has(option::kGenerateReports)) {
        progress.SetTitle(options.Has(option::kPrintReports) ? "Print Reports" : "Generate Reports");
        succeeded = awaited([&] {
                        return marketdb::GenerateReports(options.Has(option::kPrintReports),
                                                         "Unable to start report generation", progress);
                    }) &&
                    succeeded;
    }
    // One call serves both options. With both set, the title speaks of printing.
    if (options.Has(option::kPrintMessages) || options.Has(option::kEraseMessages)) {
        progress.SetTitle(options.Has(option::kPrintMessages) ? "Print Messages" : "Erase Messages");
        succeeded = awaited([&] {
                        return marketdb::PrintOrEraseMessages(options.Has(option::kPrintMessages),
                                                              options.Has(option::kEraseMessages),
                                                              "Unable to print reports", progress);
                    }) &&
                    succeeded;
    }
    return succeeded;
}

}  // namespace tickvane::fetch
