#pragma once

#include "marketdb/calendar/days.h"

namespace tickvane::marketdb {

// The business day `months` months before `day`: the same day of the month, or the month's last day when it is
// shorter (31 May, three months back, is 28 or 29 February), then the last trading day on or before that.
[[nodiscard]] BusinessDay DateNMonthsBack(BusinessDay day, int months);

}  // namespace tickvane::marketdb
