#include "chart/core/model/realtime_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/chart/live_series_fixture.h"
#include "support/test_home.h"

namespace tickvane::chart::realtime {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

const marketdb::CalendarDay kTuesday = dmy_to_j(29, 12, 2026);

// `count` one-minute bars from 09:31 on; index 0 is the newest.
std::vector<LiveBar> Minutes(int count) {
    std::vector<LiveBar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back({.time = {kTuesday, hms_to_t(9, 31, 0) + 60 * i}, .open = 1, .high = 1, .low = 1, .close = 1});
    return bars;
}

CDateTime TimeOf(const test::FixedSeries& series, int index) {
    return series.GetBar(index)->time;
}

TEST(RealtimeWindow, AWindowSpansItsSlotsFromItsFirstBar) {
    const test::FixedSeries series(Minutes(501), 60);
    RealtimeWindow window(series);
    window.SetBarSlots(50);
    window.SetWindowStart(TimeOf(series, 0));
    EXPECT_EQ(window.FirstIndex(), 0);
    EXPECT_EQ(window.OldestIndex(), 48);  // the slots less one, then less one for the first bar itself
    EXPECT_EQ(window.OldestVisible(), TimeOf(series, 48));
    EXPECT_EQ(window.WindowEnd(), 50);
    // The slider runs from the oldest bar, 0, to the newest, 500.
    EXPECT_EQ(window.SliderMaximum(), 500);
    EXPECT_EQ(window.SliderPosition(window.FirstIndex()), 500);
    window.ThumbReleased(480);
    EXPECT_EQ(window.FirstIndex(), 20);
    EXPECT_EQ(window.CursorIndex(), 20);

    // Near the oldest bar the window stops at it.
    window.SetWindowStart(TimeOf(series, 480));
    EXPECT_EQ(window.OldestIndex(), 500);
    // A moment the series does not hold puts the window on the newest bar.
    window.SetWindowStart({kTuesday, 1});
    EXPECT_EQ(window.FirstIndex(), 0);
    EXPECT_EQ(window.FirstVisible(), TimeOf(series, 0));
}

TEST(RealtimeWindow, TheCursorStepsAndTakesTheWindowAlongAtItsEdges) {
    const test::FixedSeries series(Minutes(100), 60);
    RealtimeWindow window(series);
    window.SetBarSlots(11);
    window.SetWindowStart(TimeOf(series, 0));
    window.SetCursorBar(TimeOf(series, 0));
    EXPECT_FALSE(window.StepRight());  // on the newest bar
    ASSERT_TRUE(window.StepLeft());
    EXPECT_EQ(window.CursorIndex(), 1);
    EXPECT_EQ(window.CursorOffset(), 1);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(window.StepLeft());
    EXPECT_EQ(window.CursorIndex(), window.OldestIndex());
    // At the left edge the window moves one bar older and the cursor keeps its place in it.
    ASSERT_TRUE(window.StepLeft());
    EXPECT_EQ(window.FirstIndex(), 1);
    EXPECT_EQ(window.CursorIndex(), 10);
    EXPECT_EQ(window.CursorOffset(), 9);
    // Stepping right past the right edge moves the window newer.
    window.SetCursorBar(TimeOf(series, 1));
    ASSERT_TRUE(window.StepRight());
    EXPECT_EQ(window.FirstIndex(), 0);
    EXPECT_EQ(window.CursorIndex(), 0);

    window.SetWindowStart(TimeOf(series, 98));
    window.SetCursorBar(TimeOf(series, 99));
    EXPECT_FALSE(window.StepLeft());  // on the oldest bar

    // Paging: a window older, and back to the newest bar when fewer bars than the slots lie ahead.
    window.SetWindowStart(TimeOf(series, 5));
    window.PageLeft();
    EXPECT_EQ(window.FirstIndex(), 14);
    EXPECT_EQ(window.CursorIndex(), 14);
    window.SetWindowStart(TimeOf(series, 5));
    window.PageRight();
    EXPECT_EQ(window.FirstIndex(), 0);

    // A cursor on a moment the series does not hold has no bar.
    window.SetCursorBar({kTuesday, 5});
    EXPECT_FALSE(window.HasCursor());
    EXPECT_EQ(window.CursorIndex(), 0);
}

TEST(RealtimeWindow, FollowsNewBarsUnlessScrolledBack) {
    test::FixedSeries series(Minutes(20), 60);
    RealtimeWindow window(series);
    window.SetBarSlots(10);
    // Nothing yet: the first update starts at the newest bar.
    EXPECT_FALSE(window.BarsChanged());
    EXPECT_EQ(window.FirstVisible(), TimeOf(series, 0));
    window.SetCursorBar(window.FirstVisible());

    // A new bar while the newest is in view: the window and a cursor on the first bar follow.
    series.SetBars(Minutes(21));
    EXPECT_FALSE(window.BarsChanged());
    EXPECT_EQ(window.FirstVisible(), TimeOf(series, 0));
    EXPECT_EQ(window.CursorBar(), TimeOf(series, 0));

    // Scrolled back: new bars leave the window where it is, with its indices following the bars.
    window.SetWindowStart(TimeOf(series, 8));
    window.SetCursorBar(TimeOf(series, 9));
    const CDateTime first = window.FirstVisible();
    const CDateTime cursor = window.CursorBar();
    series.SetBars(Minutes(22));
    EXPECT_FALSE(window.BarsChanged());
    EXPECT_EQ(window.FirstVisible(), first);
    EXPECT_EQ(window.CursorBar(), cursor);
    EXPECT_EQ(window.CursorIndex(), 10);

    // The newest bar grows in place while it is the only one: only it is painted again.
    test::FixedSeries one(Minutes(1), 60);
    RealtimeWindow single(one);
    single.SetBarSlots(10);
    single.SetWindowStart(TimeOf(one, 0));
    EXPECT_TRUE(single.BarsChanged());

    // The bars went away: the cursor has none, and the window none.
    series.SetBars({});
    window.BarsChanged();
    EXPECT_FALSE(window.HasCursor());
}

TEST(RealtimeWindow, AnIntervalChangeKeepsTheMomentInView) {
    const tickvane::test::TestHome home;
    // Five-minute bars 09:35 .. 11:10; the window stood at 10:03 on another interval.
    std::vector<LiveBar> bars;
    for (int i = 0; i < 20; ++i)
        bars.push_back({.time = {kTuesday, hms_to_t(9, 35, 0) + 300 * i}, .open = 1, .high = 1, .low = 1, .close = 1});
    const test::FixedSeries series(bars, 300);
    RealtimeWindow window(series);
    window.SetBarSlots(10);
    window.SetWindowStart({kTuesday, hms_to_t(10, 3, 0)});  // not a bar: the newest
    EXPECT_EQ(window.FirstIndex(), 0);
    window.SetWindowStart({kTuesday, hms_to_t(10, 5, 0)});
    window.IntervalChanged();
    EXPECT_EQ(window.FirstVisible(), (CDateTime{kTuesday, hms_to_t(10, 5, 0)}));
    EXPECT_EQ(window.CursorBar(), window.FirstVisible());
}

TEST(RealtimePanes, StackAndZoom) {
    // 403 pixels with two indicator panes: shares of 100, the price pane two of them and the remainder.
    const PaneStack stack = StackPanes({0, 0, 500, 403 + 4}, 2, 12);
    EXPECT_EQ(stack.area, (Rect{0, 0, 500, 403}));
    EXPECT_EQ(stack.price, (Rect{0, 0, 500, 203}));
    EXPECT_THAT(stack.indicators, testing::ElementsAre(Rect{0, 200, 500, 303}, Rect{0, 300, 500, 403}));
    EXPECT_EQ(StackPanes({0, 0, 500, 400}, 0, 12).price, (Rect{0, 0, 500, 400}));

    using enum LayoutMode;
    const std::vector<LayoutMode> normal{Normal, Normal, Normal};
    const auto zoomed = Zoom(normal, 2);
    EXPECT_THAT(zoomed, testing::ElementsAre(Hidden, Hidden, Zoomed));
    EXPECT_THAT(Zoom(zoomed, 2), testing::ElementsAre(Normal, Normal, Normal));
    // Removing the zoomed pane ends the zoom rather than leaving every pane hidden.
    EXPECT_THAT(AfterRemoval(zoomed, 2), testing::ElementsAre(Normal, Normal));
    EXPECT_THAT(AfterRemoval(zoomed, 1), testing::ElementsAre(Hidden, Zoomed));
}

}  // namespace
}  // namespace tickvane::chart::realtime
