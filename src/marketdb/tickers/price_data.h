#pragma once

#include <cstdint>

#include "marketdb/calendar/days.h"

namespace tickvane::marketdb {

// One bar of a price series, as the price array gives it. A day without data (a holiday, or a day whose stored
// prices and volume are all zero) reads with weekday Holiday; days outside the stored range read as zeros with their
// own weekday. A weekly bar lies on its week's Friday.
struct tagPriceData {
    Weekday weekday = Weekday::Monday;
    CalendarDay day;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    std::uint32_t volume = 0;
    std::int32_t openInterest = 0;

    friend bool operator==(const tagPriceData&, const tagPriceData&) = default;
};

// One day of a market's breadth.
struct tagMarketData {
    Weekday weekday = Weekday::Monday;
    CalendarDay day;
    std::int16_t advancing = 0;
    std::int16_t declining = 0;
    std::int16_t unchanged = 0;
    std::int16_t totalIssues = 0;
    std::int16_t newHighs = 0;
    std::int16_t newLows = 0;
    std::int32_t advancingVolume = 0;
    std::int32_t decliningVolume = 0;
    std::int32_t unchangedVolume = 0;
    std::int32_t totalVolume = 0;

    friend bool operator==(const tagMarketData&, const tagMarketData&) = default;
};

// How the prices of a price file are stored (and, as display type, shown).
enum class StorageType : char {
    Fraction = 'F',      // whole part and 32nds
    TwoDecimals = 'D',   // whole part and hundredths
    FourDecimals = '4',  // whole part and ten-thousandths
    Whole = 'I',         // a 32-bit integer
};

}  // namespace tickvane::marketdb
