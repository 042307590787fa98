/*
 * Checks that report settings read as defaults while nothing is stored, and that saved ones come
 * back unchanged. Each test builds its own test::TestHome before it touches a setting. The font
 * calls work on the file at ReportSettingsPath(), which the second test also reads and overwrites
 * as plain text to check key order and unusable values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reports/db/report_settings.h"
#include "support/test_home.h"

namespace tickvane::reports::db {
namespace {

using ::testing::HasSubstr;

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
    // Thirty-one characters fill the face name of a Windows LOGFONT, which has room for 32 with
    // the terminator, so the longest name must come back whole.
    font.faceName = std::string(31, 'F');
    font.weight = 700;
    font.italic = 1;
    ASSERT_TRUE(SaveProfileFont(kPrinterFont, font));
    EXPECT_EQ(GetProfileFont(kPrinterFont), font);
    EXPECT_EQ(GetProfileFont(kScreenFont), DefaultFont(kScreenFont));
    const std::string text = test::ReadFile(ReportSettingsPath());
    EXPECT_LT(text.find("PitchAndFamily="), text.find("FaceName=")) << "the keys keep their order";
    EXPECT_LT(text.find("FaceName="), text.find("Width="));

    // A value that the field cannot hold is refused, never cut to fit.
    test::WriteFile(ReportSettingsPath(), "[ScreenFont]\nItalic=300\nWeight=99999999999\nHeight=-20\n");
    // Fields fall back one by one: Italic and Weight do not fit and take their defaults, while
    // Height=-20 in the same section is still read.
    const LogFont screen = GetProfileFont(kScreenFont);
    EXPECT_EQ(screen.italic, DefaultFont(kScreenFont).italic);
    EXPECT_EQ(screen.weight, DefaultFont(kScreenFont).weight);
    EXPECT_EQ(screen.height, -20);
    EXPECT_THAT(home.Log(), HasSubstr("Italic=300"));

    ASSERT_TRUE(SaveProfileMargins({25, 75, 100, 125}));
    EXPECT_EQ(GetProfileMargins(), (Margins{25, 75, 100, 125}));
}

}  // namespace
}  // namespace tickvane::reports::db
