#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawings/attribute.h"
#include "quotes/bars/live_series.h"

// The days and times that a realtime drawing's point can be put on: those of the chart's own bars.
namespace tickvane::chart {

struct LiveDay {
    marketdb::CalendarDay day;
    std::vector<marketdb::TimeOfDay> times;  // of the day's bars, earliest first
};

// Every day with bars, newest first, as the bars run from the newest.
[[nodiscard]] std::vector<LiveDay> LiveDays(const quotes::LiveSeries& series);

// A day and a time among `days`, by position.
struct MomentChoice {
    std::size_t day = 0;
    std::size_t time = 0;

    friend bool operator==(const MomentChoice&, const MomentChoice&) = default;
};

// The bar the point stands on; else the bar that holds its moment, as after a change of interval; nothing when no
// bar does, and the point then keeps its moment.
[[nodiscard]] std::optional<MomentChoice> ChoiceOf(const std::vector<LiveDay>& days, const quotes::LiveSeries& series,
                                                   const drawings::AttributePoint& point);

// "10:05", or "10:05:30" when the seconds are not zero.
[[nodiscard]] std::string LiveTimeText(marketdb::TimeOfDay time);

}  // namespace tickvane::chart
