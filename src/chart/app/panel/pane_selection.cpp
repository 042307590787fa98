/*
 * Applies a list's selection to the chart's own pane vector: unselected panes are removed first,
 * selected ids are then handed to the chart to add, and zoom is adjusted last, once the panes are
 * final.
 */
#include "chart/app/panel/pane_selection.h"

#include <algorithm>

namespace tickvane::chart {

namespace {

void FollowZoom(HistoricalChart& chart, std::span<const IndId> shown, bool dropped) {
    if (!chart.ZoomMode()) return;
    if (shown.size() == 1) {
        // Writes the flag on each pane, so a previously zoomed one is cleared in the same pass.
        for (Pane& pane : chart.Panes()) pane.zoomed = pane.indicatorId == shown.front();
    } else if (dropped) {
        (void)chart.ToggleZoom(0, 0);  // ends zoom mode wherever the point is
    }
}

}  // namespace

bool ShowIndicatorPanes(HistoricalChart& chart, PanelList list, std::span<const IndId> listed,
                        std::span<const IndId> shown) {
    std::vector<Pane>& panes = chart.Panes();
    const std::size_t before = panes.size();
    const auto isShown = [&](IndId id) { return std::ranges::find(shown, id) != shown.end(); };
    const auto removed = std::ranges::remove_if(panes, [&](const Pane& pane) {
        return !pane.IsPrice() && std::ranges::find(listed, pane.indicatorId) != listed.end() &&
               !isShown(pane.indicatorId);
    });
    // Must be read before the erase, which invalidates these iterators.
    const bool dropped = removed.begin() != panes.end();
    panes.erase(removed.begin(), removed.end());
    std::vector<IndId> added;
    for (const IndId id : listed)
        if (isShown(id)) added.push_back(id);
    chart.AddIndicatorPanes(added);
    // The count alone misses a swap: with three panes, one removed and one added gives three
    // again, and `dropped` still reports the change.
    const bool changed = dropped || chart.Panes().size() != before;
    if (changed && list == PanelList::OwnPanes) FollowZoom(chart, shown, dropped);
    return changed;
}

}  // namespace tickvane::chart
