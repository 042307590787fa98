#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "marketdb/tickers/market.h"
#include "marketdb/tickers/ticker.h"
#include "marketdb/update/day_update.h"

// Merging days from outside into the market database, one day at a time. Whoever brings prices from outside shares
// these: the imports and the download alike.
namespace tickvane::marketdb {

// What the merges into one ticker found. It lives while that ticker is open.
struct TickerMerge {
    std::int64_t beforeFirstDate = 0;  // records older than the ticker, which were not stored
    bool refused = false;              // a value did not fit the ticker's file, which was logged
    std::int64_t refusedRecords = 0;   // records not stored for such a value
    bool distributions = false;        // a fund's distribution was stored
    // Where the days being merged came from, for the message that names the first refused one; it may say nothing.
    std::function<std::string(BusinessDay)> origin;
};

enum class MergeResult {
    Stored,
    NoClose,          // nothing to store: the close is not above zero
    BeforeFirstDate,  // the day lies before the ticker's first date
    DoesNotFit,       // a value does not fit the ticker's file; the day was not stored
};

// Merges a day's prices into a ticker open for writing. Days between the last stored day and this one are cleared;
// a missing open is the previous day's close; volumes are stored in hundreds. A fund takes the close as all four
// prices, or without a close only the unadjusted price (the record's high) as its high, and the record's
// distribution.
[[nodiscard]] MergeResult MergePriceRecord(Ticker& ticker, const DayUpdate& record, TickerMerge& merge);

// Merges one breadth value into a market open for writing; the totals follow the parts.
[[nodiscard]] MergeResult MergeBreadthRecord(Market& market, const BreadthUpdate& record, TickerMerge& merge);

// Merge many days, in the order given, to the same effect as the merges above one after the other, but with the days
// they reach read from the file at once and written back at once, before they return.
void MergePriceRecords(Ticker& ticker, std::span<const DayUpdate> records, TickerMerge& merge);
void MergeBreadthRecords(Market& market, std::span<const BreadthUpdate> records, TickerMerge& merge);

// Whether a price can be stored in a file of that storage type.
[[nodiscard]] bool FitsStorage(StorageType storage, double price);

}  // namespace tickvane::marketdb
