#include "chart/core/model/rect_tracker.h"

#include <gtest/gtest.h>

#include "chart/core/view/tools/chart_tracker.h"

namespace tickvane::chart {
namespace {

using enum TrackerHit;

constexpr int kHandle = 6;
constexpr Rect kSmall{100, 100, 110, 110};
constexpr Rect kLarge{100, 100, 160, 140};
constexpr Rect kRoom{0, 0, 200, 200};

struct HitCase {
    Rect rect;
    unsigned style;
    PixelPoint point;
    TrackerHit hit;
};

TEST(RectTrackerTest, HitCodesFollowTheHandlesOfTheStyle) {
    constexpr unsigned kInside = kTrackerResizeInside;
    const HitCase cases[] = {
        // A 10 x 10 rectangle has room for its corners only: its top middle belongs to the top-left handle.
        {kSmall, kInside, {105, 101}, TopLeft},
        {kSmall, kInside, {108, 101}, TopRight},
        {kSmall, kInside, {108, 108}, BottomRight},
        {kSmall, kInside, {101, 108}, BottomLeft},
        {kSmall, kInside, {110, 105}, Nothing},
        {kLarge, kInside, {102, 102}, TopLeft},
        {kLarge, kInside, {130, 102}, Top},
        {kLarge, kInside, {157, 120}, Right},
        {kLarge, kInside, {130, 137}, Bottom},
        {kLarge, kInside, {102, 120}, Left},
        {kLarge, kInside, {158, 138}, BottomRight},
        {kLarge, kInside, {130, 120}, Inside},
        {kLarge, kInside, {99, 120}, Nothing},
        // The frame line lies one pixel out, and the handles with it.
        {kLarge, kInside | kTrackerSolidLine, {99, 120}, Left},
        // Outside handles lie a handle less one beyond the rectangle.
        {kLarge, kTrackerResizeOutside, {96, 96}, TopLeft},
        {kLarge, kTrackerResizeOutside, {94, 96}, Nothing},
        // Without handles the whole frame moves.
        {kLarge, kTrackerSolidLine, {99, 99}, Inside},
        {kLarge, kTrackerSolidLine, {98, 99}, Nothing},
        {kLarge, kTrackerHatchedBorder, {96, 120}, Inside},
    };
    for (const HitCase& one : cases) {
        const CQORTracker tracker(one.rect, one.style, kHandle);
        EXPECT_EQ(tracker.HitTest(one.point.x, one.point.y), one.hit) << one.point.x << "," << one.point.y;
    }
    EXPECT_EQ(CQORTracker(kSmall, kTrackerResizeInside, kHandle).GetHandleMask(), 0x0FU);
    EXPECT_EQ(CQORTracker(kLarge, kTrackerResizeInside, kHandle).GetHandleMask(), 0xFFU);
    // A wide and low rectangle gets its top and bottom middles only.
    EXPECT_EQ(CQORTracker({0, 0, 60, 20}, kTrackerResizeInside, kHandle).GetHandleMask(), 0x5FU);
}

TEST(RectTrackerTest, TheHatchedBorderHasItsOwnCursorCode) {
    const CQORTracker tracker(kLarge, kTrackerHatchedBorder, kHandle);
    EXPECT_EQ(tracker.CursorHit(96, 120), HatchedBorder);
    EXPECT_EQ(tracker.CursorHit(130, 120), Inside);
    EXPECT_EQ(tracker.CursorHit(90, 120), Nothing);
}

TEST(RectTrackerTest, AnInvertedRectangleSwapsItsHandles) {
    struct Case {
        Rect rect;
        TrackerHit from;
        TrackerHit to;
    };
    const Case cases[] = {
        {{160, 100, 100, 140}, TopLeft, TopRight},
        {{160, 100, 100, 140}, Right, Left},
        {{160, 100, 100, 140}, Top, Top},
        {{100, 140, 160, 100}, TopLeft, BottomLeft},
        {{100, 140, 160, 100}, Top, Bottom},
        {{100, 140, 160, 100}, Left, Left},
        {{160, 140, 100, 100}, TopLeft, BottomRight},
        {{160, 140, 100, 100}, Inside, Inside},
        {kLarge, BottomLeft, BottomLeft},
    };
    for (const Case& one : cases)
        EXPECT_EQ(CQORTracker(one.rect, kTrackerResizeInside, kHandle).NormalizeHandle(one.from), one.to);
}

// Drags the bottom-right handle of the large rectangle to the point and returns where it leaves the rectangle.
Rect DragBottomRight(CQORTracker& tracker, bool allowInvert, PixelPoint to) {
    EXPECT_TRUE(tracker.Track({158, 138}, allowInvert, kRoom));
    EXPECT_EQ(tracker.DragHandleCode(), BottomRight);
    tracker.DragTo(to);
    EXPECT_TRUE(tracker.EndDrag(to));
    return tracker.GetRect();
}

TEST(RectTrackerTest, AHandleKeepsTheMinimumSizeAndInvertsOnlyWhenAllowed) {
    struct Case {
        bool allowInvert;
        PixelPoint to;
        Rect rect;
    };
    // The handle was pressed 2 pixels inside the corner, so the edges end 2 pixels beyond the mouse.
    const Case cases[] = {
        {false, {178, 158}, {100, 100, 180, 160}}, {false, {50, 50}, {100, 100, 112, 112}},
        {true, {50, 50}, {100, 100, 52, 52}},      {true, {105, 138}, {100, 100, 112, 140}},
        {true, {95, 138}, {100, 100, 88, 140}},
    };
    for (const Case& one : cases) {
        CQORTracker tracker(kLarge, kTrackerResizeInside, kHandle);
        EXPECT_EQ(DragBottomRight(tracker, one.allowInvert, one.to), one.rect) << one.to.x << "," << one.to.y;
    }
    CQORTracker inverted(kLarge, kTrackerResizeInside, kHandle);
    (void)DragBottomRight(inverted, true, {50, 50});
    EXPECT_EQ(inverted.NormalizeHandle(BottomRight), TopLeft);
    // A chart tracker lets the rectangle shrink as far as the mouse goes.
    CChartTracker chart(kLarge, kTrackerResizeInside);
    EXPECT_EQ(DragBottomRight(chart, true, {105, 138}), (Rect{100, 100, 107, 140}));
}

TEST(RectTrackerTest, AMoveKeepsTheWholeRectangleInsideTheLimitAndCancelRestoresIt) {
    CQORTracker tracker(kLarge, kTrackerResizeInside, kHandle);
    ASSERT_TRUE(tracker.Track({130, 120}, true, kRoom));
    tracker.DragTo({300, 90});
    EXPECT_EQ(tracker.GetRect(), (Rect{139, 70, 199, 110}));
    tracker.CancelDrag();
    EXPECT_FALSE(tracker.Dragging());
    EXPECT_EQ(tracker.GetRect(), kLarge);

    ASSERT_TRUE(tracker.Track({130, 120}, true, kRoom));
    tracker.DragTo({150, 150});
    EXPECT_FALSE(tracker.EndDrag({130, 120}));  // back where it began
    EXPECT_EQ(tracker.GetRect(), kLarge);
    EXPECT_FALSE(tracker.Track({50, 50}, true, kRoom));
}

TEST(RectTrackerTest, ATextOrAnArrowOnlyMoves) {
    for (const drawings::AttributeKind kind : {drawings::AttributeKind::Text, drawings::AttributeKind::Bitmap}) {
        const auto tracker = MakeMarkTracker(kind, kLarge);
        ASSERT_TRUE(tracker->Track({158, 138}, true, kRoom));  // on the bottom-right corner
        EXPECT_EQ(tracker->DragHandleCode(), Inside);
        tracker->DragTo({168, 148});
        EXPECT_EQ(tracker->GetRect(), (Rect{110, 110, 170, 150}));
        EXPECT_EQ(tracker->CursorAt({158, 138})->shape(), Qt::SizeAllCursor);
    }
}

}  // namespace
}  // namespace tickvane::chart
