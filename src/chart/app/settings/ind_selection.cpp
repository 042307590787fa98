/*
 * Reads the library's indicators into two pairs of lists, moves items between the lists of a pair,
 * and writes the result back as order numbers and select flags. ReadSelection builds the lists,
 * Insert and Remove change them by row, and StoreSelection stores them. The library itself changes
 * only in StoreSelection.
 */
#include "chart/app/settings/ind_selection.h"

#include <algorithm>

namespace tickvane::chart {
namespace {

void SortByName(std::vector<IndicatorItem>& items) {
    std::ranges::stable_sort(items, {}, &IndicatorItem::name);
}

}  // namespace

// Rows 0 and 2 of available A, B, C put at position 1 of selected X, Y give X, C, A, Y and leave
// B. With no rows only the clamped position comes back.
int SelectionPair::Insert(std::span<const int> rows, int position) {
    position = std::clamp(position, 0, static_cast<int>(selected.size()));
    for (const int row : rows) selected.insert(selected.begin() + position, available[static_cast<std::size_t>(row)]);
    // Erasing from the highest row down keeps the lower rows valid, which is why `rows` must be
    // ascending.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) available.erase(available.begin() + *row);
    return position;
}

int SelectionPair::Remove(std::span<const int> rows) {
    if (rows.empty()) return -1;
    for (const int row : rows) available.push_back(selected[static_cast<std::size_t>(row)]);
    // A copy, since sorting moves the items; the new row is then found by comparing id and name.
    const IndicatorItem last = available.back();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) selected.erase(selected.begin() + *row);
    SortByName(available);
    return static_cast<int>(std::ranges::find(available, last) - available.begin());
}

IndicatorSelection ReadSelection(const indicators::IndicatorLibrary& library, indicators::Selection which) {
    IndicatorSelection selection;
    for (indicators::IndId id = library.GetFirstIndID(which); id != indicators::kNoIndicator;
         id = library.GetNextIndID(which, id)) {
        const indicators::Indicator* indicator = library[id];
        if (indicator == nullptr) continue;
        SelectionPair& pair =
            indicator->GetPlacement() == indicators::Placement::PricePane ? selection.overPrices : selection.others;
        (library.isSelected(id, which) ? pair.selected : pair.available)
            .push_back({id, std::string(library.IndicatorName(id))});
    }
    // Only the available lists are sorted; the selected ones keep the order of the library walk.
    SortByName(selection.overPrices.available);
    SortByName(selection.others.available);
    return selection;
}

bool StoreSelection(indicators::IndicatorLibrary& library, const IndicatorSelection& selection,
                    indicators::Selection which) {
    // One counter runs through all four lists: with two selected over the prices at 0 and 1, the
    // other selected start at 2.
    int position = 0;
    const auto store = [&](const std::vector<IndicatorItem>& items, bool on) {
        for (const IndicatorItem& item : items) {
            library.SetIndOrder(item.id, position++, which);
            library.SetIndSelect(item.id, on, which);
        }
    };
    store(selection.overPrices.selected, true);
    store(selection.others.selected, true);
    store(selection.overPrices.available, false);
    store(selection.others.available, false);
    return which == indicators::Selection::Charting ? indicators::SaveChartPrefs() : indicators::SavePrintPrefs();
}

}  // namespace tickvane::chart
