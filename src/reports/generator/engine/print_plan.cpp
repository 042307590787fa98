/*
 * Decides by folder number what a run prints and which period's database each report is read from.
 * Folders 1000 to 1003 are daily, 1004 to 1007 weekly, and 1008 follows the run.
 */
#include "reports/generator/engine/print_plan.h"

#include <array>

namespace tickvane::reports::generator {

namespace {

struct OwnPeriod {
    int code;
    db::Period period;
};

// The daily and weekly trend-line reports and expert-rating reports.
constexpr std::array<OwnPeriod, 4> kOwnPeriods = {{
    {14, db::Period::Daily},
    {23, db::Period::Weekly},
    {25, db::Period::Daily},
    {41, db::Period::Weekly},
}};

}  // namespace

// Without `weekly`, 1003 and 1008 pass but 1004 does not; numbers outside 1000 to 1008 never do.
bool PrintsFolder(int folder, bool weekly) {
    if (folder < kFirstPrintFolder || folder > kSummaryPrintFolder) return false;
    return weekly || folder < kFirstWeeklyPrintFolder || folder == kSummaryPrintFolder;
}

db::Period PeriodOfPrintedReport(int folder, int code, bool weekly) {
    // The code is matched before the folder, so code 14 in folder 1005 is still read from the
    // daily database.
    for (const auto& own : kOwnPeriods) {
        if (own.code == code) return own.period;
    }
    if (folder < kFirstWeeklyPrintFolder) return db::Period::Daily;
    if (folder < kSummaryPrintFolder) return db::Period::Weekly;
    return weekly ? db::Period::Weekly : db::Period::Daily;
}

}  // namespace tickvane::reports::generator
