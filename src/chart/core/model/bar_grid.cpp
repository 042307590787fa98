/*
 * Lays bars out once, in the constructor, by walking back from the current bar and moving left one
 * step per bar. Lookups by day search that list, and lookups by x compute an index into it.
 */
#include "chart/core/model/bar_grid.h"

#include <algorithm>

namespace tickvane::chart {

// The step is held to at least 1, since the loop must move left and BarAt divides by it.
BarGrid::BarGrid(const PriceSeries& series, BusinessDay current, int step, int left, int right)
    : series_(series), step_(std::max(step, 1)), left_(left), right_(right) {
    if (!series.HasData()) return;
    std::optional<BusinessDay> day = series.NearestBar(series.Clamp(current), -1);
    for (int x = RightX(); day && x > left_; x -= step_) {
        visible_.push_back({*day, x});
        const auto before = series.Step(*day, -1);
        day = before ? series.NearestBar(*before, -1) : std::nullopt;
    }
}

// A day in a gap gets the x of the nearest older bar in the list.
std::optional<int> BarGrid::X(BusinessDay day) const {
    const BusinessDay onGrid = series_.OnGrid(day);
    if (visible_.empty() || onGrid > visible_.front().day) return std::nullopt;
    // Newest first: the first bar not after the day.
    const auto it = std::ranges::lower_bound(visible_, onGrid, std::ranges::greater{}, &PlacedBar::day);
    if (it == visible_.end()) return std::nullopt;
    return it->x;
}

BusinessDay BarGrid::BarAt(int x) const {
    if (visible_.empty()) return series_.FirstDate();
    // Adding half a step rounds to the nearest centre: with step 6 and RightX 100, x from 92 to 97
    // gives 1, the bar at 94. The clamp holds x beyond either end to the first or last bar.
    const int back = std::clamp((RightX() - x + step_ / 2) / step_, 0, static_cast<int>(visible_.size()) - 1);
    return visible_[static_cast<std::size_t>(back)].day;
}

BusinessDay BarGrid::FirstVisible() const {
    return visible_.empty() ? series_.FirstDate() : visible_.back().day;
}

}  // namespace tickvane::chart
