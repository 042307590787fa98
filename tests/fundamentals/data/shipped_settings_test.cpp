/*
 * Installs the shipped settings into an empty home and checks that the field sets, scan codes and
 * service list read from them are usable. It then installs again over a settings file that already
 * exists, which must stay untouched.
 */
#include "fundamentals/data/shipped_settings.h"

#include <gtest/gtest.h>

#include "fundamentals/data/balsheet_settings.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

TEST(ShippedSettings, GiveEveryFieldSetItsFieldsAndCodes) {
    test::TestHome home;
    ASSERT_TRUE(PrepareFundamentalsFiles());
    const platform::IniFile ini(SettingsPath());
    EXPECT_EQ(ini.GetString("AvailServices", "services"), "ZU32;TSCAN32;IDC32;DD");
    EXPECT_EQ(ini.GetString("TSCAN32", "Fields"), "PROSEARCH");
    for (const char* set : {"MARKETGUIDE", "DIALDATA", "PROSEARCH"}) {
        const FieldSet fields = ReadFieldSet(ini, set);
        EXPECT_GE(fields.fields.size(), 30U) << set;
        for (const auto& [number, name] : fields.fields) {
            // The limits that each shipped field must keep: a number from 1 to 511 and a name no
            // longer than kLongestFieldName.
            EXPECT_TRUE(number >= 1 && number <= 511) << set << number;
            EXPECT_LE(name.size(), kLongestFieldName) << name;
        }
        // The ratios that strategies rank most stand as stored, never combined with the price.
        const PriceAdjustment adjustment = ReadPriceAdjustment(ini, set);
        EXPECT_FALSE(adjustment.Adjusts(1)) << set;
        EXPECT_FALSE(adjustment.Adjusts(2)) << set;
    }
    const auto codes = ReadScanCodes(ini);
    EXPECT_EQ(codes.at(1), "PE");
    EXPECT_EQ(codes.at(2), "ROE");
    EXPECT_EQ(codes.at(120), "Exchg");
    EXPECT_GE(ini.GetInt("Collist", "fontsize", 0), 9);

    // A home keeps its own settings.
    test::WriteFile(SettingsPath(), "[Collist]\nfontsize=14\n");
    ASSERT_TRUE(PrepareFundamentalsFiles());
    // The whole file is compared, so even adding the missing shipped sections to it would fail
    // here.
    EXPECT_EQ(test::ReadFile(SettingsPath()), "[Collist]\nfontsize=14\n");
}

}  // namespace
}  // namespace tickvane::fundamentals
