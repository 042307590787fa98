#pragma once

#include <cstdint>
#include <string>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/sym_desc.h"
#include "marketdb/update/day_update.h"

namespace tickvane::transfer {

// What a record of an import brings.
enum class RecordKind : std::uint8_t {
    Breadth = 3,      // one value of a market breadth series
    Description = 4,  // only a description
    Price = 18,       // a day's prices
};

using marketdb::BreadthSeries;

// One imported record. Counts are kept in 64 bits until they are divided for storage.
struct ResponseRecord {
    RecordKind kind = RecordKind::Price;
    std::string ticker;        // the database ticker
    std::string marketCode;    // empty: the new-file default applies
    std::string sourceSymbol;  // as the source writes it, when that differs from the ticker
    std::string description;
    marketdb::CalendarDay date;
    float open = 0;
    float high = 0;  // of a fund: its unadjusted price
    float low = 0;
    float close = 0;                        // of a fund: its adjusted price when the file gives one
    std::int64_t volume = 0;                // shares
    std::int64_t openInterest = 0;          // with a previous day: that day's volume
    std::int64_t previousOpenInterest = 0;  // 0 when not given
    std::int64_t distribution = 0;          // of a fund: the dividend distribution times 1000
    BreadthSeries series = BreadthSeries::None;
    std::int64_t breadthValue = 0;
    std::uint32_t sourceFile = 0;  // the import file it was read from, as its store numbers them; 0: none
    std::int64_t sourceLine = 0;   // its line (or DIF tuple) in that file

    friend bool operator==(const ResponseRecord&, const ResponseRecord&) = default;
};

// The order in which records are applied: by kind, ticker (and series), then date.
[[nodiscard]] inline bool PrecedesInStore(const ResponseRecord& a, const ResponseRecord& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (const int order = a.ticker.compare(b.ticker); order != 0) return order < 0;
    if (a.series != b.series) return a.series < b.series;
    return a.date < b.date;
}

[[nodiscard]] inline bool SameStoreKey(const ResponseRecord& a, const ResponseRecord& b) {
    return a.kind == b.kind && a.date == b.date && a.series == b.series && a.ticker == b.ticker;
}

// A description is cut to what the master table keeps.
using marketdb::kMaxDescriptionLength;
inline constexpr std::size_t kMaxMarketCodeLength = 2;

}  // namespace tickvane::transfer
