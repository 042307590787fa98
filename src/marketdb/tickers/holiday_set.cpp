#include "marketdb/tickers/holiday_set.h"

#include <algorithm>

#include "marketdb/calendar/holidays.h"

namespace tickvane::marketdb {

HolidaySet::HolidaySet(BusinessDay first, BusinessDay last) {
    if (last < first) return;
    const int firstYear = j_to_dmy(cfbday(first)).year;
    const int lastYear = j_to_dmy(cfbday(last)).year;
    for (int year = firstYear; year <= lastYear; ++year) {
        for (const Holiday& holiday : LoadHolidays(year).holidays) {
            const BusinessDay day = ctbday(holiday.day);
            if (cfbday(day) == holiday.day && day >= first && day <= last) days_.push_back(day);
        }
    }
    std::ranges::sort(days_);
}

bool HolidaySet::Contains(BusinessDay day) {
    while (next_ < days_.size() && days_[next_] < day) ++next_;
    return next_ < days_.size() && days_[next_] == day;
}

}  // namespace tickvane::marketdb
