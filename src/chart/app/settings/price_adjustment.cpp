/*
 * Checks the entries for a split or a distribution and applies the adjustment to a symbol's stored
 * prices. The two error functions return the message to show, or nothing when the entry is
 * acceptable. ApplyPriceAdjustment does not repeat these checks, so callers run them first. It
 * then picks the method by kind and reports separately whether the prices were adjusted and
 * whether the groups were recomputed.
 */
#include "chart/app/settings/price_adjustment.h"

#include "chart/core/model/distribution.h"
#include "marketdb/composites/comp_distribution.h"
#include "marketdb/tickers/temp_ticker.h"
#include "platform/log.h"

namespace tickvane::chart {
namespace {

using marketdb::BusinessDay;

// Today itself is accepted.
bool IsFutureOrNone(BusinessDay day, BusinessDay today) {
    return day == marketdb::kNoDate || day > today;
}

// A stock's or an index's distribution: its amount comes off every earlier price.
bool SubtractFromStoredBars(std::string_view symbol, BusinessDay day, double amount) {
    marketdb::TempTicker ticker(symbol, false);
    if (ticker.isBad()) return false;
    const BusinessDay first = ticker.GetFirstDate();
    std::vector<marketdb::tagPriceData> bars = ticker.ReadBars(first, ticker.GetLastDate());
    // A count of 0 means no bar was changed, so there is nothing to save and the call still
    // succeeds.
    if (SubtractDistribution(bars, first, static_cast<float>(amount), day) == 0) return true;
    // bars[i] belongs to day first + i: with first at 100, bars[3] goes back to day 103.
    for (std::size_t i = 0; i < bars.size(); ++i) ticker.Prices()[first + static_cast<int>(i)] = bars[i];
    return ticker.Save();
}

}  // namespace

std::optional<std::string_view> SplitEntryError(bool split, double factor, BusinessDay day, BusinessDay today) {
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    // The factor is checked only when `split` is set.
    if (split && !(factor > 0)) return kSplitFactorError;
    if (IsFutureOrNone(day, today)) return kFutureDateError;
    return std::nullopt;
}

// The date is checked first, so a negative amount on a future day reports the date. An amount of 0
// passes.
std::optional<std::string_view> DistributionEntryError(double amount, BusinessDay day, BusinessDay today) {
    if (IsFutureOrNone(day, today)) return kFutureDateError;
    if (amount < 0) return kNegativeDistributionError;
    return std::nullopt;
}

AdjustmentOutcome ApplyPriceAdjustment(std::string_view symbol, const PriceAdjustment& adjustment) {
    AdjustmentOutcome outcome;
    switch (adjustment.kind) {
        case AdjustmentKind::Split: {
            marketdb::CompSplit split(nullptr, symbol, adjustment.day, adjustment.value);
            // DoIt runs only if the object was built properly, and the groups are redone only
            // after it succeeds.
            outcome.applied = !split.isBad() && split.DoIt();
            if (outcome.applied && adjustment.recompute) outcome.groupsRecomputed = split.RedoGroups();
            break;
        }
        case AdjustmentKind::Distribution:
            outcome.applied = SubtractFromStoredBars(symbol, adjustment.day, adjustment.value);
            if (adjustment.recompute) {
                // This object serves only to redo the groups. DoIt is not called on it, since the
                // bars were already handled above.
                marketdb::CompSplit groups(nullptr, symbol, adjustment.day, adjustment.value);
                outcome.groupsRecomputed = !groups.isBad() && groups.RedoGroups();
            }
            break;
        case AdjustmentKind::FundDistribution: {
            marketdb::CompDistribution distribution(nullptr, symbol, adjustment.day, adjustment.value);
            outcome.applied = !distribution.isBad() && distribution.DoIt(false);
            if (outcome.applied && adjustment.recompute) outcome.groupsRecomputed = distribution.RedoGroups();
            break;
        }
    }
    // Only prices left unadjusted are logged; a failed recomputation shows in groupsRecomputed
    // alone.
    if (!outcome.applied) platform::LogStringMessage("The prices of %s could not be adjusted.", std::string(symbol));
    return outcome;
}

}  // namespace tickvane::chart
