#include "marketdb/tickers/holiday_set.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "marketdb/calendar/holidays.h"
#include "platform/profile.h"

namespace tickvane::marketdb {
namespace {

// The weekday holidays of each year as business days, loaded once for each reading of the profile and shared by
// the threads that read price files.
class HolidayYears {
public:
    // Appends the holidays of the years of [first, last] that lie within it, in order.
    void Collect(BusinessDay first, BusinessDay last, std::vector<BusinessDay>& days) {
        const int firstYear = j_to_dmy(cfbday(first)).year;
        const int lastYear = j_to_dmy(cfbday(last)).year;
        const std::scoped_lock lock(mutex_);
        if (generation_ != platform::ProfileGeneration()) {
            years_.clear();
            generation_ = platform::ProfileGeneration();
        }
        for (int year = firstYear; year <= lastYear; ++year) {
            for (const BusinessDay day : Year(year)) {
                if (day >= first && day <= last) days.push_back(day);
            }
        }
    }

private:
    const std::vector<BusinessDay>& Year(int year) {
        auto found = years_.find(year);
        if (found == years_.end()) {
            std::vector<BusinessDay> days;
            for (const Holiday& holiday : LoadHolidays(year).holidays) {
                const BusinessDay day = ctbday(holiday.day);
                if (cfbday(day) == holiday.day) days.push_back(day);
            }
            std::ranges::sort(days);
            found = years_.emplace(year, std::move(days)).first;
        }
        return found->second;
    }

    std::mutex mutex_;
    std::map<int, std::vector<BusinessDay>> years_;  // guarded by mutex_
    int generation_ = -1;                            // guarded by mutex_
};

}  // namespace

HolidaySet::HolidaySet(BusinessDay first, BusinessDay last) {
    if (last < first) return;
    static HolidayYears years;
    years.Collect(first, last, days_);
}

bool HolidaySet::Contains(BusinessDay day) {
    while (next_ < days_.size() && days_[next_] < day) ++next_;
    return next_ < days_.size() && days_[next_] == day;
}

}  // namespace tickvane::marketdb
