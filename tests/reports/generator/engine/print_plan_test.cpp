/*
 * Pins which report folders are printed with and without the weekly flag, and which period's data
 * a printed report reads, through two functions tested by plain values.
 */
#include "reports/generator/engine/print_plan.h"

#include <gtest/gtest.h>

namespace tickvane::reports::generator {
namespace {

using db::Period;

TEST(PrintPlan, WeeklyFoldersOnlyWithTheWeeklyFlag) {
    EXPECT_TRUE(PrintsFolder(1000, false));
    EXPECT_TRUE(PrintsFolder(1003, false));
    EXPECT_FALSE(PrintsFolder(1004, false));
    EXPECT_FALSE(PrintsFolder(1007, false));
    EXPECT_TRUE(PrintsFolder(1008, false));
    EXPECT_TRUE(PrintsFolder(1005, true));
    EXPECT_FALSE(PrintsFolder(1009, true));
}

TEST(PrintPlan, EachReportReadsItsOwnPeriodAndLeavesTheNextAlone) {
    struct Case {
        int folder;
        int code;
        bool weekly;
        Period period;
    };
    // In folder 1008, code 60 follows the flag: weekly with it, daily without. Codes 14 and 25
    // stay daily there though the flag is set, and 23 and 41 stay weekly without it. The code also
    // outranks the folder: 23 is weekly in 1001.
    const Case cases[] = {
        {1000, 60, true, Period::Daily},   {1005, 60, true, Period::Weekly},  {1008, 60, true, Period::Weekly},
        {1008, 60, false, Period::Daily},  {1008, 14, true, Period::Daily},   {1008, 25, true, Period::Daily},
        {1008, 23, false, Period::Weekly}, {1008, 41, false, Period::Weekly}, {1001, 23, false, Period::Weekly},
        {1004, 25, true, Period::Daily},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PeriodOfPrintedReport(c.folder, c.code, c.weekly), c.period)
            << c.folder << " " << c.code << " " << c.weekly;
    }
}

}  // namespace
}  // namespace tickvane::reports::generator
