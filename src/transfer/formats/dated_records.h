#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "marketdb/calendar/days.h"

namespace tickvane::transfer {

// The records of a package's data file after new days from `first` to `last` are written into it: the old ones
// before `first` and after `last` stay where they were, the fresh ones go between. Both inputs are oldest first.
template <typename Record, typename DayOf>
[[nodiscard]] std::vector<Record> MergeDateRange(std::span<const Record> old, std::span<const Record> fresh,
                                                 marketdb::CalendarDay first, marketdb::CalendarDay last, DayOf dayOf) {
    std::vector<Record> merged;
    merged.reserve(old.size() + fresh.size());
    std::ranges::copy_if(old, std::back_inserter(merged), [&](const Record& r) { return dayOf(r) < first; });
    merged.insert(merged.end(), fresh.begin(), fresh.end());
    std::ranges::copy_if(old, std::back_inserter(merged), [&](const Record& r) { return dayOf(r) > last; });
    return merged;
}

}  // namespace tickvane::transfer
