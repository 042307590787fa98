#pragma once

#include <string_view>

#include "marketdb/calendar/days.h"
#include "marketdb/composites/comp_group.h"
#include "platform/progress.h"

// The breadth of the markets that compute it themselves (those not fed from outside): each day, over the active
// stocks whose market code is the market's, the issues that advanced, declined and stayed unchanged against their
// previous close with their volumes, and the new 52-week highs and lows.
namespace tickvane::marketdb {

class CompMarket {
public:
    // `progress` must outlive the object; none runs unattended. The modes are the composites' own.
    CompMarket(platform::Progress* progress, CompMode mode, BusinessDay from = kNoDate, BusinessDay to = kNoDate);

    // Every computed market of the master table. False, with a log line, when one could not be written.
    [[nodiscard]] bool ComputeAllMarkets();
    [[nodiscard]] bool ComputeMarket(std::string_view symbol);

private:
    platform::Progress* progress_;
    CompMode mode_;
    BusinessDay from_;
    BusinessDay to_;
};

// The business days of the 52 weeks before a day, over which a new high or low is judged.
inline constexpr int kYearOfBusinessDays = 52 * kBusinessDaysPerWeek;

}  // namespace tickvane::marketdb
