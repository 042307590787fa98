#include <gtest/gtest.h>

#include "reports/db/report_settings.h"
#include "support/test_home.h"

namespace tickvane::reports::db {
namespace {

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

}  // namespace
}  // namespace tickvane::reports::db
