#pragma once

#include <span>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/price_data.h"

// Taking a fund's or a stock's distribution out of its history.
namespace tickvane::chart {

// Lowers open, high, low and close of every bar with data before `day` (the last trading day before it, and not
// after the data) by `amount`, none below 0; a bar left with four zero prices loses its volume and open interest.
// Days without data stay without data, whatever the sign of the amount. `bars` holds one bar per business day from
// `first` on. Returns the number of bars changed.
int SubtractDistribution(std::span<marketdb::tagPriceData> bars, marketdb::BusinessDay first, float amount,
                         marketdb::BusinessDay day);

}  // namespace tickvane::chart
