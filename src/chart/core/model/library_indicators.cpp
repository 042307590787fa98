/*
 * Passes the chart's questions on to the indicator library and translates the answers into the
 * chart's own types. A list of views, one slot per library id, is built by Refresh, and lookups by
 * id go through it; charting state, order and numbers are asked of the library at each call. The
 * views hold references into the library and no values of their own, so values are read from the
 * indicator at the time of asking.
 */
#include "chart/core/model/library_indicators.h"

namespace tickvane::chart {

IndicatorPlacement LibraryIndicator::Placement() const {
    switch (indicator_.GetPlacement()) {
        case indicators::Placement::NotCharted:
            return IndicatorPlacement::None;
        case indicators::Placement::PricePane:
            return IndicatorPlacement::PricePane;
        // Whatever placement the library has beyond these two gets a pane of its own.
        default:
            return IndicatorPlacement::OwnPane;
    }
}

float LibraryIndicator::ValueAt(int slot, BusinessDay day, marketdb::TimeOfDay time) const {
    switch (slot) {
        case 0:
            return indicator_.UserValue1(day, time);
        case 1:
            return indicator_.UserValue2(day, time);
        // Slots are not range-checked: anything other than 0 and 1 reads the third value.
        default:
            return indicator_.UserValue3(day, time);
    }
}

float LibraryIndicator::Value(int slot, BusinessDay day) const {
    switch (slot) {
        case 0:
            return indicator_.UserValue1(day);
        case 1:
            return indicator_.UserValue2(day);
        default:
            return indicator_.UserValue3(day);
    }
}

// Gives nothing unless the indicator's number is kPointAndFigureNumber. The call is const, yet it
// sets the anchor of the library's own indicator, replacing the range of an earlier Anchor call.
std::optional<FigureColumns> LibraryIndicator::Columns(BusinessDay end) const {
    if (Number() != kPointAndFigureNumber) return std::nullopt;
    // The columns run up to the chart's right edge.
    indicator_.SetAnchor(BusinessDay(0), end);
    const indicators::PointAndFigureChart chart = indicators::PointAndFigureOf(indicator_);
    FigureColumns columns{.box = chart.box};
    columns.columns.reserve(chart.columns.size());
    for (const auto& column : chart.columns) {
        columns.columns.push_back({.low = column.low,
                                   .high = column.high,
                                   .start = column.start,
                                   .end = column.end,
                                   .rising = column.direction == indicators::ColumnDirection::Rising});
    }
    return columns;
}

LibraryIndicators::LibraryIndicators(indicators::IndicatorLibrary& library) : library_(library) {
    Refresh();
}

void LibraryIndicators::Refresh() {
    // Destroys the views, so pointers that At returned before must not be used after a Refresh.
    views_.clear();
    for (IndId id{0}; id.Value() < library_.Count(); ++id) {
        indicators::Indicator* indicator = library_[id];
        // An id without an indicator still takes a slot, a null one. Skipping it would shift the
        // later views away from their ids.
        views_.push_back(indicator ? std::make_unique<LibraryIndicator>(*indicator) : nullptr);
    }
}

const ChartIndicator* LibraryIndicators::At(IndId id) const {
    // Null has two causes: an id outside the views, or an empty slot within them.
    return id.Value() >= 0 && id.Value() < Count() ? views_[id.Index()].get() : nullptr;
}

bool LibraryIndicators::IsCharted(IndId id) const {
    return library_.isSelectable(id) && library_.isSelected(id, indicators::Selection::Charting);
}

std::vector<IndId> LibraryIndicators::ChartOrder() const {
    std::vector<IndId> ids;
    for (IndId id = library_.GetFirstIndID(indicators::Selection::Charting); id != indicators::kNoIndicator;
         id = library_.GetNextIndID(indicators::Selection::Charting, id))
        ids.push_back(id);
    return ids;
}

std::optional<IndId> LibraryIndicators::IdOf(IndNumber number) const {
    const IndId id = library_.IndicatorId(number);
    // The library's marker for an unknown number becomes nothing here, so that callers cannot take
    // it for an id.
    return id == indicators::kUnknownIndicator ? std::nullopt : std::optional(id);
}

}  // namespace tickvane::chart
