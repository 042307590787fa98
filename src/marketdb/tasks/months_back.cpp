#include "marketdb/tasks/months_back.h"

#include <algorithm>

#include "marketdb/calendar/holidays.h"

namespace tickvane::marketdb {

BusinessDay DateNMonthsBack(BusinessDay day, int months) {
    const Date from = j_to_dmy(cfbday(day));
    // The month `months` before, counted from month 0 of year 0 so that the division never meets a negative.
    const int monthNumber = from.year * 12 + (from.month - 1) - months;
    const int year = monthNumber / 12;
    const int month = monthNumber % 12 + 1;
    const int lastDay = dmy_to_j(1, month + 1, year) - dmy_to_j(1, month, year);
    BusinessDay back = ctbday(dmy_to_j(std::min(from.day, lastDay), month, year));
    // Sanity bound: a run of holidays is never longer than a few days.
    for (int tries = 0; tries < 10 && isBdayHoliday(back); ++tries) --back;
    return back;
}

}  // namespace tickvane::marketdb
