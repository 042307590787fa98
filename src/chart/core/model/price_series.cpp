/*
 * Lays bars onto an unbroken grid of slots, one per business day or one per week, and answers
 * lookups by day with arithmetic on that grid. The constructor sets the ends and the slots once;
 * Find and Step then rely on IndexOf, which puts a day on the grid before dividing its distance
 * from the first slot.
 */
#include "chart/core/model/price_series.h"

#include <algorithm>

namespace tickvane::chart {

PriceSeries::PriceSeries(TickerFacts facts, ChartPeriod period, std::vector<PriceBar> bars)
    : facts_(std::move(facts)), period_(period) {
    std::erase_if(bars, [](const PriceBar& bar) { return bar.gap; });
    if (bars.empty()) return;
    lowest_ = bars.front().close;
    highest_ = bars.front().close;
    for (const PriceBar& bar : bars) {
        lowest_ = std::min({lowest_, bar.low, bar.close});
        highest_ = std::max({highest_, bar.high, bar.close});
    }
    first_ = OnGrid(bars.front().day);
    last_ = OnGrid(bars.back().day);
    // Ends in the wrong order leave no slots, so HasData is false although the price bounds are
    // already set.
    if (last_ < first_) return;
    const int count = (last_ - first_) / StepDays() + 1;
    slots_.resize(static_cast<std::size_t>(count));
    // A new slot is a gap by default, so days that no bar overwrites below remain gaps.
    for (int i = 0; i < count; ++i) slots_[static_cast<std::size_t>(i)].day = first_ + i * StepDays();
    for (const PriceBar& bar : bars) {
        if (const auto index = IndexOf(OnGrid(bar.day))) {
            // Of two bars that share a slot, the later one wins.
            slots_[*index] = bar;
            slots_[*index].day = OnGrid(bar.day);
        }
    }
}

BusinessDay PriceSeries::OnGrid(BusinessDay day) const {
    return IsWeekly() ? marketdb::FridayOfWeek(day) : day;
}

std::optional<std::size_t> PriceSeries::IndexOf(BusinessDay day) const {
    if (slots_.empty()) return std::nullopt;
    const BusinessDay onGrid = OnGrid(day);
    if (onGrid < first_ || last_ < onGrid) return std::nullopt;
    return static_cast<std::size_t>((onGrid - first_) / StepDays());
}

const PriceBar* PriceSeries::Find(BusinessDay day) const {
    const auto index = IndexOf(day);
    return index ? &slots_[*index] : nullptr;
}

std::optional<BusinessDay> PriceSeries::Step(BusinessDay day, int direction) const {
    const auto index = IndexOf(day);
    if (!index) return std::nullopt;
    // Signed arithmetic lets slot 0 with direction -1 give -1 instead of wrapping round.
    const auto next = static_cast<long long>(*index) + direction;
    if (next < 0 || next >= static_cast<long long>(slots_.size())) return std::nullopt;
    return slots_[static_cast<std::size_t>(next)].day;
}

std::optional<BusinessDay> PriceSeries::NearestBar(BusinessDay day, int direction) const {
    std::optional<BusinessDay> at = Find(day) ? std::optional(OnGrid(day)) : std::nullopt;
    while (at) {
        // The day came from the grid, so Find cannot return null here.
        if (!Find(*at)->gap) return at;
        at = Step(*at, direction);
    }
    return std::nullopt;
}

BusinessDay PriceSeries::Clamp(BusinessDay day) const {
    // Without slots there is no grid range to hold to, so the day comes back unchanged.
    if (slots_.empty()) return day;
    return std::clamp(OnGrid(day), first_, last_);
}

}  // namespace tickvane::chart
