#include "chart/core/model/window_tiling.h"

#include <gtest/gtest.h>

#include "chart/core/model/recent_tickers.h"
#include "chart/core/model/ticker_history.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

TEST(WindowTiling, TheTilingsShareTheRoomInWholePixels) {
    // 100 rows for three windows: 100 * 1 / 3 = 33 and 100 * 2 / 3 = 66, the last taking the rest.
    EXPECT_EQ(ArrangedFrames(Arrangement::TileHorizontally, {0, 0, 300, 100}, 3, 0),
              (std::vector<Rect>{{0, 0, 300, 33}, {0, 33, 300, 66}, {0, 66, 300, 100}}));
    EXPECT_EQ(ArrangedFrames(Arrangement::TileVertically, {10, 5, 110, 55}, 3, 0),
              (std::vector<Rect>{{10, 5, 43, 55}, {43, 5, 76, 55}, {76, 5, 110, 55}}));
    EXPECT_TRUE(ArrangedFrames(Arrangement::ArrangeIcons, {0, 0, 300, 100}, 3, 20).empty());
    EXPECT_TRUE(ArrangedFrames(Arrangement::TileVertically, {0, 0, 300, 100}, 0, 20).empty());
}

TEST(WindowTiling, ACascadeStepsByATitleBarAndStartsAgainAtTheTop) {
    // Three of 400 x 300 with a step of 20: they spread over 40, so each is 360 x 260, at 0, 20 and 40.
    EXPECT_EQ(ArrangedFrames(Arrangement::Cascade, {0, 0, 400, 300}, 3, 20),
              (std::vector<Rect>{{0, 0, 360, 260}, {20, 20, 380, 280}, {40, 40, 400, 300}}));
    // Five in 100 rows: a spread of 80 would leave 20, so each keeps half the height, 50; the offsets run modulo the
    // 51 rows that a window of 50 can start in: 0, 20, 40, 60 % 51 = 9, 80 % 51 = 29.
    EXPECT_EQ(
        ArrangedFrames(Arrangement::Cascade, {0, 0, 400, 100}, 5, 20),
        (std::vector<Rect>{{0, 0, 320, 50}, {20, 20, 340, 70}, {40, 40, 360, 90}, {9, 9, 329, 59}, {29, 29, 349, 79}}));
}

TEST(WindowTiling, MinimisedWindowsLineUpAlongTheFoot) {
    // 100 wide in 250: the third would end past the last pixel, 249, so it starts again at the left.
    const std::vector<Size> sizes{{100, 30}, {100, 30}, {100, 30}};
    EXPECT_EQ(IconPlaces({0, 0, 250, 200}, sizes), (std::vector<Point>{{0, 170}, {100, 170}, {0, 170}}));
    // One wider than the area still starts at its left edge.
    const std::vector<Size> wide{{300, 20}};
    EXPECT_EQ(IconPlaces({0, 0, 250, 200}, wide), (std::vector<Point>{{0, 180}}));
}

TEST(WindowTiling, AFrameIsFittedIntoTheArea) {
    const Rect area{0, 0, 500, 400};
    EXPECT_EQ(FittedFrame({50, 60, 250, 160}, area), (Rect{50, 60, 250, 160}));
    // Past the right and bottom edges: moved back by 150 and 50.
    EXPECT_EQ(FittedFrame({350, 250, 650, 450}, area), (Rect{200, 200, 500, 400}));
    // Larger than the area: shrunk to it, and the top left edges win.
    EXPECT_EQ(FittedFrame({-10, -10, 690, 490}, area), area);
}

TEST(WindowTiling, NewChartsCascadeFromTheTopLeftLargeEnoughToRead) {
    const Rect area{0, 0, 800, 600};
    EXPECT_EQ(NewChartFrame(area, 0), area);
    // Three quarters of the area, stepped by 24 modulo a third of its height, 200: 24, then 9 * 24 = 216 % 200 = 16.
    EXPECT_EQ(NewChartFrame(area, 1), (Rect{24, 24, 624, 474}));
    EXPECT_EQ(NewChartFrame(area, 9), (Rect{16, 16, 616, 466}));
    // Never smaller than 480 x 320.
    EXPECT_EQ(NewChartFrame({0, 0, 400, 300}, 1), (Rect{24, 24, 504, 344}));
}

TEST(RecentTickers, TheLastFourChartedFirstEachOnce) {
    std::vector<std::string> recent;
    for (const char* symbol : {"IBM", "ORCL", "MSFT", "IBM", "AA", "GE"}) AddRecentTicker(recent, symbol);
    EXPECT_EQ(recent, (std::vector<std::string>{"GE", "AA", "IBM", "MSFT"}));

    platform::IniText settings("[Recent File List]\nFile1=OLD\nFile2=OLDER\nFile3=X\nFile4=Y\n");
    WriteRecentTickers(settings, std::vector<std::string>{"IBM", "ORCL"});
    EXPECT_EQ(settings.Get("Recent File List", "File3"), "");
    EXPECT_EQ(ReadRecentTickers(settings), (std::vector<std::string>{"IBM", "ORCL"}));
}

TEST(TickerHistory, TheHomeKeepsWhatWasTypedMostRecentFirst) {
    const test::TestHome home;
    EXPECT_EQ(ReadTickerHistory(), "");
    ASSERT_TRUE(SaveTickerHistory("IBM"));
    ASSERT_TRUE(SaveTickerHistory("ORCL;MSFT"));
    ASSERT_TRUE(SaveTickerHistory(""));
    EXPECT_EQ(ReadTickerHistory(), "ORCL;MSFT\nIBM\n");
    EXPECT_EQ(test::ReadFile(home / "bfkhst.txt"), "ORCL;MSFT\nIBM\n");
}

}  // namespace
}  // namespace tickvane::chart
