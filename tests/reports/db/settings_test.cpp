#include <gtest/gtest.h>

#include "marketdb/calendar/days.h"
#include "reports/db/report_settings.h"
#include "support/test_home.h"

namespace tickvane::reports::db {
namespace {

marketdb::BusinessDay Day(int day, int month, int year) {
    return marketdb::ctbday(marketdb::dmy_to_j(day, month, year));
}

TEST(ReportSettings, MissingSettingsReadAsTheDefaults) {
    test::TestHome home;
    EXPECT_TRUE(GetProfileGenerate(kWeeklyMutualReports));
    EXPECT_EQ(GetProfileMargins(), (Margins{50, 100, 50, 50}));
    const LogFont screen = GetProfileFont(kScreenFont);
    EXPECT_EQ(screen.faceName, "MS Sans Serif");
    EXPECT_EQ(screen.outPrecision, 1);
    const LogFont printer = GetProfileFont(kPrinterFont);
    EXPECT_EQ(printer.faceName, "Arial");
    EXPECT_EQ(printer.outPrecision, 3);
    EXPECT_EQ(printer.height, -13);
    EXPECT_EQ(printer.pitchAndFamily, 34);
}

TEST(ReportSettings, WhatIsWrittenReadsBack) {
    test::TestHome home;
    ASSERT_TRUE(SaveProfileGenerate(kDailyStockReports, false));
    EXPECT_FALSE(GetProfileGenerate(kDailyStockReports));
    EXPECT_TRUE(GetProfileGenerate(kDailyGroupReports));

    LogFont font = DefaultFont(kPrinterFont);
    font.faceName = std::string(31, 'F');
    font.weight = 700;
    font.italic = 1;
    ASSERT_TRUE(SaveProfileFont(kPrinterFont, font));
    EXPECT_EQ(GetProfileFont(kPrinterFont), font);
    EXPECT_EQ(GetProfileFont(kScreenFont), DefaultFont(kScreenFont));
    const std::string text = test::ReadFile(ReportSettingsPath());
    EXPECT_LT(text.find("PitchAndFamily="), text.find("FaceName=")) << "the keys keep their order";
    EXPECT_LT(text.find("FaceName="), text.find("Width="));

    ASSERT_TRUE(SaveProfileMargins({25, 75, 100, 125}));
    EXPECT_EQ(GetProfileMargins(), (Margins{25, 75, 100, 125}));
}

TEST(ReportDate, TheDefaultFollowsTheCloseWeekendsAndHolidays) {
    test::TestHome home;
    struct Case {
        std::string_view now;
        marketdb::BusinessDay expected;
    };
    const Case cases[] = {
        {"2015-01-03T10:00", Day(2, 1, 2015)},    // Saturday: the Friday before
        {"2015-01-05T17:59", Day(2, 1, 2015)},    // before the close: the business day before
        {"2015-01-05T18:00", Day(5, 1, 2015)},    // from the close on: today
        {"2015-04-03T20:00", Day(2, 4, 2015)},    // Good Friday
        {"2015-01-02T09:00", Day(31, 12, 2014)},  // before the close, and the day before is New Year's Day
    };
    for (const Case& entry : cases) {
        const test::ScopedEnvironment now("TICKVANE_NOW", std::string(entry.now));
        EXPECT_EQ(DefaultReportDate(), entry.expected) << entry.now;
    }
    test::WriteFile(home / "qorcom.ini", "[config]\nMktClose=1600\n");
    const test::ScopedEnvironment now("TICKVANE_NOW", "2015-01-05T17:00");
    EXPECT_EQ(DefaultReportDate(), Day(5, 1, 2015));
    EXPECT_EQ(GetBDayReportDate(Day(31, 12, 2014)), Day(31, 12, 2014)) << "not later than the newest data";
    EXPECT_EQ(GetBDayReportDate(Day(6, 1, 2015)), Day(5, 1, 2015));
    EXPECT_EQ(GetBDayReportDate(std::nullopt), Day(5, 1, 2015));
}

TEST(ReportDate, AWeekEndsWhenNoTradingDayFollowsInIt) {
    test::TestHome home;
    EXPECT_TRUE(isEndofWeek(Day(2, 1, 2015)));
    EXPECT_FALSE(isEndofWeek(Day(1, 4, 2015)));
    EXPECT_TRUE(isEndofWeek(Day(2, 4, 2015))) << "Good Friday follows";
    EXPECT_TRUE(ShouldWeeklyReportPrint("04/02/15"));
    EXPECT_FALSE(ShouldWeeklyReportPrint("03/31/15"));
}

}  // namespace
}  // namespace tickvane::reports::db
