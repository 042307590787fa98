#pragma once

#include <vector>

#include "marketdb/calendar/days.h"

namespace tickvane::marketdb {

// The holidays of a run of business days, for walks that ask about every day in turn. Any thread may make one.
class HolidaySet {
public:
    HolidaySet(BusinessDay first, BusinessDay last);

    // Days must be asked in ascending order.
    [[nodiscard]] bool Contains(BusinessDay day);

private:
    std::vector<BusinessDay> days_;
    std::size_t next_ = 0;
};

}  // namespace tickvane::marketdb
