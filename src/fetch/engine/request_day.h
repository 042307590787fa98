#pragma once

#include <cstdint>
#include <optional>

#include "marketdb/calendar/days.h"

// Which days a ticker's request asks for. A request is answered by the row dated its last day, so a range never ends
// on a day the exchange is shut, and a range that holds no trading day is not asked for at all.
namespace tickvane::fetch {

struct MarketHours {
    marketdb::TimeOfDay open = marketdb::hms_to_t(8, 0, 0);
    marketdb::TimeOfDay close = marketdb::hms_to_t(18, 0, 0);
};

// The last day whose prices can be had: today, or the weekday before on a weekend and before the open.
struct RequestDay {
    marketdb::CalendarDay day;
    bool weekend = false;  // today is a Saturday or Sunday
    marketdb::TimeOfDay now = 0;
};

[[nodiscard]] RequestDay ComputeToday(marketdb::CalendarDay today, marketdb::TimeOfDay now, const MarketHours& hours);

// The range rule's inputs besides the ticker.
struct RangeRule {
    RequestDay today;
    MarketHours hours;
    bool intradayAllowed = false;
    // A reload of history; none: the day after the last update.
    std::optional<marketdb::CalendarDay> reloadFrom;
    std::optional<marketdb::CalendarDay> reloadTo;
};

struct RequestRange {
    marketdb::CalendarDay from;
    marketdb::CalendarDay to;
    std::uint32_t flags = 0;  // intraday, today, history
};

// The range of a ticker whose last complete day is `lastDay`; nothing when there is nothing to ask for.
[[nodiscard]] std::optional<RequestRange> ComputeRange(const RangeRule& rule, marketdb::BusinessDay lastDay);

// The trading day on or before `day`: weekends and holidays stepped over.
[[nodiscard]] marketdb::CalendarDay TradingDayOnOrBefore(marketdb::CalendarDay day);

}  // namespace tickvane::fetch
