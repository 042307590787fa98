#pragma once

#include "marketdb/calendar/days.h"

namespace tickvane::test {

// The business day of a calendar date, as the tests write it: Day(1, 3, 2010) is 1 March 2010.
inline marketdb::BusinessDay Day(int day, int month, int year) {
    return marketdb::ctbday(marketdb::dmy_to_j(day, month, year));
}

}  // namespace tickvane::test
