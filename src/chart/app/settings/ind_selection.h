#pragma once

#include <span>
#include <string>
#include <vector>

#include "indicators/indicator_library.h"

// Which indicators are charted or printed, and in which order, as the "Indicator Library" dialog edits them: for
// the indicators drawn over the prices and for the others, a sorted list of those available and the selected ones
// in their order.
namespace tickvane::chart {

struct IndicatorItem {
    indicators::IndId id;
    std::string name;

    friend bool operator==(const IndicatorItem&, const IndicatorItem&) = default;
};

struct SelectionPair {
    std::vector<IndicatorItem> available;  // sorted by name
    std::vector<IndicatorItem> selected;   // in order

    // Moves the available items at `rows` (ascending) into the selected list, each at `position` (the end when it
    // lies past it), so that several land in reverse order. Returns the position.
    int Insert(std::span<const int> rows, int position);
    // Moves the selected items at `rows` (ascending) back among the available ones. Returns the row of the last one
    // moved in the available list, or -1 when none moved.
    int Remove(std::span<const int> rows);
};

struct IndicatorSelection {
    SelectionPair overPrices;
    SelectionPair others;
};

// The library's indicators as `which` selects and orders them.
[[nodiscard]] IndicatorSelection ReadSelection(const indicators::IndicatorLibrary& library,
                                               indicators::Selection which);
// Makes the selection and order those of `which` (the selected over the prices first, then the other selected,
// then the available) and stores them. False when they could not be stored.
[[nodiscard]] bool StoreSelection(indicators::IndicatorLibrary& library, const IndicatorSelection& selection,
                                  indicators::Selection which);

}  // namespace tickvane::chart
