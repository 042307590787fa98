#include "chart/app/panel/pane_selection.h"

#include <algorithm>

namespace tickvane::chart {

bool ShowIndicatorPanes(HistoricalChart& chart, std::span<const int> listed, std::span<const int> shown) {
    std::vector<Pane>& panes = chart.Panes();
    const std::size_t before = panes.size();
    const auto isShown = [&](int id) { return std::ranges::find(shown, id) != shown.end(); };
    const auto removed = std::ranges::remove_if(panes, [&](const Pane& pane) {
        return !pane.IsPrice() && std::ranges::find(listed, pane.indicatorId) != listed.end() &&
               !isShown(pane.indicatorId);
    });
    const bool dropped = removed.begin() != panes.end();
    panes.erase(removed.begin(), removed.end());
    std::vector<int> added;
    for (const int id : listed)
        if (isShown(id)) added.push_back(id);
    chart.AddIndicatorPanes(added);
    return dropped || panes.size() != before;
}

}  // namespace tickvane::chart
