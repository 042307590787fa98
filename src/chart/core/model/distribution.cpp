/*
 * Walks the bars from the first day to the last trading day before the distribution and lowers
 * their prices in place, counting the bars it touches.
 */
#include "chart/core/model/distribution.h"

#include <algorithm>

#include "marketdb/calendar/holidays.h"

namespace tickvane::chart {
namespace {

// A bar with even one nonzero price counts as data.
bool IsEmpty(const marketdb::tagPriceData& bar) {
    return bar.weekday == marketdb::Weekday::Holiday ||
           (bar.open == 0 && bar.high == 0 && bar.low == 0 && bar.close == 0);
}

}  // namespace

int SubtractDistribution(std::span<marketdb::tagPriceData> bars, marketdb::BusinessDay first, float amount,
                         marketdb::BusinessDay day) {
    if (bars.empty()) return 0;
    marketdb::BusinessDay end = day - 1;
    while (end >= first && marketdb::isBdayHoliday(end)) --end;
    if (end < first) return 0;
    // With first at day 100 and 5 bars, the last index is 4, so the end is held to day 104.
    end = std::min(end, first + static_cast<int>(bars.size()) - 1);
    int changed = 0;
    for (marketdb::BusinessDay at = first; at <= end; ++at) {
        marketdb::tagPriceData& bar = bars[static_cast<std::size_t>(at - first)];
        if (marketdb::isBdayHoliday(at) || IsEmpty(bar)) continue;
        for (float* price : {&bar.open, &bar.high, &bar.low, &bar.close}) *price = std::max(*price - amount, 0.0F);
        // Lowering 3, 4, 2, 3 by 5 leaves four zeros, which IsEmpty treats as no data from then
        // on.
        if (bar.open == 0 && bar.high == 0 && bar.low == 0 && bar.close == 0) {
            bar.volume = 0;
            bar.openInterest = 0;
        }
        ++changed;
    }
    return changed;
}

}  // namespace tickvane::chart
