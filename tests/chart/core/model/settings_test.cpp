/*
 * Checks how chart settings are read from INI text and written back. Load parses a string with a
 * fixed context, so each test states its input as file text and compares the resulting fields. The
 * cases run from an empty file, through out-of-range and malformed values, to a save whose text is
 * loaded again.
 */
#include <gtest/gtest.h>

#include "chart/core/model/chart_settings.h"

namespace tickvane::chart {
namespace {

ChartSettings Load(std::string_view text, bool news = false) {
    // The context supplies what the text cannot: the overlay's default colours come from
    // opensColor and closesColor, and only the list name WATCH counts as existing.
    const SettingsContext context{.newsAvailable = news,
                                  .indicatorCount = 40,
                                  .closesColor = 3,
                                  .opensColor = 6,
                                  .listExists = [](const std::string& name) { return name == "WATCH"; }};
    return LoadChartSettings(platform::IniText(text), context);
}

TEST(ChartSettings, DefaultsWithoutAFile) {
    const ChartSettings s = Load("");
    EXPECT_EQ(s.style, PriceStyle::HiLoBars);
    EXPECT_TRUE(s.hScale && s.vScale && s.grids);
    EXPECT_EQ(s.spacing, 6);
    EXPECT_EQ(s.font, 8);
    EXPECT_EQ(s.arrangeType, Arrangement::TileHorizontally);
    EXPECT_EQ(s.chartType, ChartType::Realtime);
    EXPECT_EQ(s.currentInterval, 1);  // the second button, 5 min
    EXPECT_EQ(s.realtimeTimeOut, 60);
    EXPECT_EQ(s.intervals[5].seconds, 3600);
    EXPECT_EQ(s.intervals[5].label, "1 hour");
    EXPECT_EQ(s.window.show, 3);
    EXPECT_EQ(s.namedColors, 0U);
    EXPECT_EQ(s.overlay.openColor, 6);
    EXPECT_EQ(s.overlay.closeColor, 3);
    EXPECT_TRUE(s.indicators.empty());
}

TEST(ChartSettings, HoldsDamagedValuesToWhatChartsDraw) {
    const ChartSettings s = Load(
        "[GRAPHONS]\nSPACING=0\nFONT=99\nARRANGETYPE=-7886\nCOLORS=0,1,99,-5\nINDICATORS=18,19,99,-1,\n"
        "EVENT BAR=1\nEXPLORELIST=WATCH\nTAGLIST=GONE\nCLOSEONLY=1\n"
        "[REALTIME]\nInterval Button=9\nInterval2=0,abc\nInterval3=2\nInterval4=5,Five\n"
        "Interval5=abc,Letters\nInterval6=99999,Long\nTimeOut=3\n");
    EXPECT_EQ(s.spacing, kMinSpacing);
    EXPECT_EQ(s.font, kMaxFont);
    EXPECT_EQ(s.arrangeType, Arrangement::Cascade);
    // Indices outside the palette are ignored: those items keep their colours.
    EXPECT_EQ(s.colors[1], 1);
    EXPECT_EQ(s.colors[2], kColorNotGiven);
    EXPECT_EQ(s.colors[3], kColorNotGiven);
    // Counts the positions given, including the two whose index was rejected; the trailing comma
    // in the next case adds none.
    EXPECT_EQ(s.namedColors, 4U);
    EXPECT_EQ(Load("[GRAPHONS]\nCOLORS=15,0,\n").namedColors, 2U);
    EXPECT_EQ(s.indicators, (std::vector{IndId(18), IndId(19)}));
    // EVENT BAR=1 takes effect only when the context has news; the same key loads as true further
    // down, where news is passed.
    EXPECT_FALSE(s.eventBar);
    EXPECT_EQ(s.exploreList, "WATCH");
    EXPECT_EQ(s.tagList, "");
    EXPECT_EQ(s.style, PriceStyle::CloseOnly);
    EXPECT_EQ(s.BarStep(), 1);
    // The button index is zero-based over six buttons, so 9 is held to 5.
    EXPECT_EQ(s.currentInterval, 5);
    // A length of zero minutes discards the whole entry, label included, and the button keeps its
    // default.
    EXPECT_EQ(s.intervals[1], (IntervalButton{300, "5 min"}));
    // Lengths are read in minutes and held in seconds; with no label given, the seconds become the
    // label: 2 gives 120 and "120".
    EXPECT_EQ(s.intervals[2], (IntervalButton{120, "120"}));
    EXPECT_EQ(s.intervals[3], (IntervalButton{300, "Five"}));
    EXPECT_EQ(s.intervals[4], ChartSettings::DefaultIntervals()[4]);
    // 99999 minutes is held to 60000, which is 3600000 seconds, while the label is kept.
    EXPECT_EQ(s.intervals[5], (IntervalButton{60000 * 60, "Long"}));
    EXPECT_EQ(s.realtimeTimeOut, 3);
    EXPECT_TRUE(Load("[GRAPHONS]\nEVENT BAR=1\n", true).eventBar);
    EXPECT_EQ(Load("[REALTIME]\nInterval Button=0\n").currentInterval, 0);
}

TEST(ChartSettings, SurviveASaveAndLoad) {
    ChartSettings s = Load("[GRAPHONS]\nEVENT BAR=1\n");
    s.style = PriceStyle::Candlesticks;
    s.spacing = 11;
    s.indicators = {IndId(3), IndId(18)};
    s.overlay.ticker = "SPX";
    s.intervals[0] = {120, "2 min"};
    s.arrangeType = Arrangement::TileVertically;
    platform::IniText file;
    SaveChartSettings(s, {.newsAvailable = false}, file);
    EXPECT_EQ(file.Get("GRAPHONS", "INDICATORS"), "3,18,");
    // Without news the key is left out altogether rather than written as 0.
    EXPECT_EQ(file.Get("GRAPHONS", "EVENT BAR"), std::nullopt);
    // Keys count from 1 and lengths go back to minutes, so intervals[0] with 120 seconds becomes
    // Interval1 with 2.
    EXPECT_EQ(file.Get("REALTIME", "Interval1"), "2,2 min");
    const ChartSettings back = Load(file.ToString());
    EXPECT_EQ(back.style, PriceStyle::Candlesticks);
    EXPECT_EQ(back.spacing, 11);
    EXPECT_EQ(back.indicators, s.indicators);
    EXPECT_EQ(back.overlay.ticker, "SPX");
    EXPECT_EQ(back.intervals[0], s.intervals[0]);
    EXPECT_EQ(back.arrangeType, Arrangement::TileVertically);
}

}  // namespace
}  // namespace tickvane::chart
