/*
 * Checks how indicator choices are kept: the order and selection for charting and for printing,
 * and the constants and colors stored for each kind of ticker. Most tests work on
 * IndicatorPreferences in memory and pass its text form from one object to another. The last two
 * use files in a test home directory, to follow settings from disk into a library's indicators and
 * back, and to see what happens when a file cannot be opened. Order and selection calls take ids,
 * while settings and the stored text go by indicator number.
 */
#include "indicators/preferences.h"

#include <cerrno>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "indicators/indicator_library.h"
#include "platform/file.h"
#include "series_fixture.h"
#include "support/test_home.h"

namespace tickvane::indicators {
namespace {

using ::testing::ElementsAre;

// Builds a throwaway library just for the lookup, so the tests can name indicators by their fixed
// numbers where the preferences want ids.
int IdOf(int number) {
    return IndicatorLibrary(PreferenceSource::BuiltIn).IndicatorId(IndNumber(number)).Value();
}

TEST(IndicatorPreferences, DefaultsChartEverythingAndPrintThree) {
    const IndicatorPreferences preferences(BuiltInIndicators());
    std::vector<int> printed;
    for (int id : preferences.Order(Selection::Printing)) {
        EXPECT_TRUE(preferences.IsSelected(id, Selection::Charting));
        // Collected in printing order, so the check below covers the sequence as well as the
        // choice.
        if (preferences.IsSelected(id, Selection::Printing)) printed.push_back(BuiltInIndicators()[id].number);
    }
    EXPECT_THAT(printed, ElementsAre(11, 14, 31));
}

TEST(IndicatorPreferences, OrderMovesOneIndicatorAtATime) {
    IndicatorPreferences preferences(BuiltInIndicators());
    // As the selection dialog numbers them: MACD first, then Volume, then the rest as they were.
    preferences.SetOrder(IdOf(14), 0, Selection::Charting);
    // Position 1 counts in the list as the first move left it. Ids 0 and 1, numbers 11 and 12,
    // slide back to positions 2 and 3.
    preferences.SetOrder(IdOf(31), 1, Selection::Charting);
    const std::vector<int>& order = preferences.Order(Selection::Charting);
    EXPECT_THAT(std::vector<int>(order.begin(), order.begin() + 4), ElementsAre(IdOf(14), IdOf(31), 0, 1));
    EXPECT_EQ(order.size(), BuiltInIndicators().size());
    // Charting and printing keep separate orders, so the moves above leave this one alone.
    EXPECT_EQ(preferences.Order(Selection::Printing).front(), 0);
}

TEST(IndicatorPreferences, SelectionAndSettingsReadBackWhatWasStored) {
    IndicatorPreferences written(BuiltInIndicators());
    written.SetOrder(IdOf(38), 0, Selection::Printing);
    written.Select(IdOf(38), true, Selection::Printing);
    written.Select(IdOf(11), false, Selection::Printing);
    // The kind is spelled "stock", "Stock" and "STOCK" in this test on purpose: all must reach the
    // same settings.
    written.SetSettings("stock", 14, {{5, 35, 4}, {1, 2, 3}, true});

    IndicatorPreferences read(BuiltInIndicators());
    read.ReadSelectionText(Selection::Printing, written.SelectionText(Selection::Printing));
    read.ReadTypeText("STOCK", written.TypeText("Stock"));
    EXPECT_EQ(read.Order(Selection::Printing), written.Order(Selection::Printing));
    EXPECT_TRUE(read.IsSelected(IdOf(38), Selection::Printing));
    EXPECT_FALSE(read.IsSelected(IdOf(11), Selection::Printing));
    EXPECT_EQ(read.Settings("stock", 14), (IndicatorSettings{{5, 35, 4}, {1, 2, 3}, true}));
    // A kind with nothing stored gives an empty result, not the defaults, so callers can tell the
    // two apart.
    EXPECT_FALSE(read.Settings("fund", 14));
}

TEST(IndicatorPreferences, DamagedEntriesFallBackToDefaults) {
    IndicatorPreferences read(BuiltInIndicators());
    // Each entry is judged alone. 9999 is held to kHighestPeriod, while "x" and the absent third
    // constant leave the defaults 26 and 9. Color 40 is dropped but the 3 after it counts, and the
    // sections 999 and RSI must not disturb the one for 14.
    read.ReadTypeText("STOCK", "[14]\nConstants=9999,x\nColors=40,3\n[999]\nConstants=1\n[RSI]\nColors=1\n");
    const auto macd = read.Settings("STOCK", 14);
    ASSERT_TRUE(macd);
    EXPECT_THAT(macd->constants, ElementsAre(kHighestPeriod, 26, 9));
    EXPECT_EQ(macd->colors[0], 2);
    EXPECT_EQ(macd->colors[1], 3);
    // The repeated 14 counts once, junk and 999 are dropped, and indicators not listed still
    // follow, so the order stays complete. The selection is different: what Selected leaves out is
    // off, as number 11 shows.
    read.ReadSelectionText(Selection::Charting, "[Indicators]\nOrder=14,14,junk,999\nSelected=14\n");
    EXPECT_EQ(read.Order(Selection::Charting).front(), IdOf(14));
    EXPECT_EQ(read.Order(Selection::Charting).size(), BuiltInIndicators().size());
    EXPECT_TRUE(read.IsSelected(IdOf(14), Selection::Charting));
    EXPECT_FALSE(read.IsSelected(IdOf(11), Selection::Charting));
}

TEST(IndicatorPreferences, ChartsUseTheStoredKindSettingsAndReportsTheDefaults) {
    tickvane::test::TestHome home;
    tickvane::test::WriteFile(home / "STOCK.PRF", "[11]\nConstants=5\n");
    IndicatorLibrary chart(PreferenceSource::Stored);
    IndicatorLibrary report(PreferenceSource::BuiltIn);
    chart.SetBars(test::Walk(50), {"STOCK", true});
    report.SetBars(test::Walk(50), {"STOCK", true});
    EXPECT_EQ(chart.GetIndicator(IndNumber(11))->ConstantValues()[0], 5);
    EXPECT_EQ(report.GetIndicator(IndNumber(11))->ConstantValues()[0], 21);
    // A kind without settings of its own gets the defaults, not the stock's.
    chart.SetBars(test::Walk(50), {"INDEX", false});
    EXPECT_EQ(chart.GetIndicator(IndNumber(11))->ConstantValues()[0], 21);
    // Back to the stock kind first, so that the change below is saved under STOCK and not under
    // INDEX.
    chart.SetBars(test::Walk(50), {"STOCK", true});

    chart.GetIndicator(IndNumber(12))->SetConstantValues(std::vector<std::int32_t>{50});
    // Carries the constants from the live indicators into the preferences; SaveTkrPrefs then
    // writes those to disk. Without this step the new 50 would stay in the indicator.
    chart.CopyIndicatorsToPrefs();
    ASSERT_TRUE(chart.SaveTkrPrefs());
    IndicatorPreferences stored(BuiltInIndicators());
    stored.ReadTypeText("STOCK", tickvane::test::ReadFile(home / "STOCK.PRF"));
    EXPECT_EQ(stored.Settings("STOCK", 12)->constants, std::vector<std::int32_t>{50});
    // A library on built-in preferences does not store anything and says so by returning false.
    EXPECT_FALSE(report.SaveTkrPrefs());
}

TEST(IndicatorPreferences, UnreadableFilesAreNeverReplaced) {
    tickvane::test::TestHome home;
    const platform::Path path = home / "WARRANT.PRF";
    tickvane::test::WriteFile(path, "[11]\nConstants=7\n");
    // Makes opening this one file fail with EACCES; returning 0 lets other operations go ahead.
    platform::SetFileFaultHook([&](platform::FileOperation operation, const platform::Path& of) {
        return operation == platform::FileOperation::Open && of.filename() == path.filename() ? EACCES : 0;
    });
    IndicatorPreferences preferences(BuiltInIndicators());
    preferences.LoadType("WARRANT");
    // The hook goes before the save, so the refusal below must come from the remembered failed
    // load and not from another failed open. The lambda also refers to the local path, so it must
    // not outlive this test.
    platform::SetFileFaultHook(nullptr);
    EXPECT_FALSE(preferences.Settings("WARRANT", 11));
    // Settings can still be changed in memory; it is the save that is refused, which keeps the
    // unread contents on disk.
    preferences.SetSettings("WARRANT", 11, {{9}, {1, 2, 3}, false});
    EXPECT_FALSE(preferences.SaveType("WARRANT"));
    EXPECT_EQ(tickvane::test::ReadFile(path), "[11]\nConstants=7\n");
    EXPECT_TRUE(preferences.SaveType("FUND"));  // other kinds are stored as ever
}

}  // namespace
}  // namespace tickvane::indicators
