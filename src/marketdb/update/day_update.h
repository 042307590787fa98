#pragma once

#include <cstdint>

#include "marketdb/calendar/days.h"

namespace tickvane::marketdb {

// The market breadth series, by the code that a breadth value carries.
enum class BreadthSeries : char {
    None = 0,
    NewHighs = '1',
    NewLows = '2',
    AdvancingIssues = '3',
    DecliningIssues = '4',
    UnchangedIssues = '5',
    AdvancingVolume = '6',
    DecliningVolume = '7',
    UnchangedVolume = '8',
    TotalVolume = '9',
};

// One day of a ticker as it comes from outside. Counts are kept in 64 bits until they are divided for storage.
struct DayUpdate {
    CalendarDay date;
    float open = 0;  // 0: the close of the trading day before
    float high = 0;  // of a fund: its unadjusted price
    float low = 0;
    float close = 0;                        // of a fund: its adjusted price when the source gives one
    std::int64_t volume = 0;                // shares
    std::int64_t openInterest = 0;          // with a previous day: that day's volume
    std::int64_t previousOpenInterest = 0;  // 0 when not given
    std::int64_t distribution = 0;          // of a fund: the dividend distribution times 1000
};

// One value of one market breadth series for a day.
struct BreadthUpdate {
    CalendarDay date;
    BreadthSeries series = BreadthSeries::None;
    std::int64_t value = 0;  // shares for the volume series
};

}  // namespace tickvane::marketdb
