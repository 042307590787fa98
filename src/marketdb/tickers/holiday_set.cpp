#include "marketdb/tickers/holiday_set.h"

#include <algorithm>
#include <map>

#include "marketdb/calendar/holidays.h"
#include "platform/profile.h"

namespace tickvane::marketdb {
namespace {

// The weekday holidays of each year as business days, loaded once for each reading of the profile.
const std::vector<BusinessDay>& HolidaysOf(int year) {
    static std::map<int, std::vector<BusinessDay>> years;
    static int generation = -1;
    if (generation != platform::ProfileGeneration()) {
        years.clear();
        generation = platform::ProfileGeneration();
    }
    auto found = years.find(year);
    if (found == years.end()) {
        std::vector<BusinessDay> days;
        for (const Holiday& holiday : LoadHolidays(year).holidays) {
            const BusinessDay day = ctbday(holiday.day);
            if (cfbday(day) == holiday.day) days.push_back(day);
        }
        std::ranges::sort(days);
        found = years.emplace(year, std::move(days)).first;
    }
    return found->second;
}

}  // namespace

HolidaySet::HolidaySet(BusinessDay first, BusinessDay last) {
    if (last < first) return;
    const int firstYear = j_to_dmy(cfbday(first)).year;
    const int lastYear = j_to_dmy(cfbday(last)).year;
    for (int year = firstYear; year <= lastYear; ++year) {
        for (const BusinessDay day : HolidaysOf(year)) {
            if (day >= first && day <= last) days_.push_back(day);
        }
    }
}

bool HolidaySet::Contains(BusinessDay day) {
    while (next_ < days_.size() && days_[next_] < day) ++next_;
    return next_ < days_.size() && days_[next_] == day;
}

}  // namespace tickvane::marketdb
