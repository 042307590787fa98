#pragma once

#include "indicators/bar_series.h"
#include "indicators/indicator_library.h"

namespace tickvane::marketdb {
class Ticker;
}

namespace tickvane::indicators {

// The bars of a ticker in its current period, from its first date to its last, without the days that have no data.
// A fund's highs and volume hold other things and are never read; a market's bars are those of its index, with its
// breadth beside them.
[[nodiscard]] BarSeries ReadTickerBars(marketdb::Ticker& ticker);

// The kind of the ticker for its preferences, and whether the expert rating applies to it.
[[nodiscard]] TickerTraits TraitsOf(const marketdb::Ticker& ticker);

// Non-zero when a close broke through one of the ticker's drawn price-pane trend lines on a day in (from, to]: 1
// upwards, -1 downwards. `day` and `price`, where given, receive the day and the line's price there.
[[nodiscard]] int TrendCrossover(marketdb::Ticker& ticker, BusinessDay from, BusinessDay to, BusinessDay* day = nullptr,
                                 float* price = nullptr);

}  // namespace tickvane::indicators
