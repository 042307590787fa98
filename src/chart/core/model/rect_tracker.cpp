/*
 * Implements the geometry of a sizing frame: where its handles lie, what a point hits, and how a
 * drag changes the rectangle. Hit tests work on the normalized rectangle, while the stored one may
 * be inverted, and NormalizeHandle translates between the two. A drag starts in BeginDrag, is
 * updated by DragTo, and finishes in EndDrag or CancelDrag; the optional drag state holds the
 * starting rectangle for both endings. AdjustDragRect is the hook through which a derived tracker
 * can change the size limit.
 */
#include "chart/core/model/rect_tracker.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "chart/core/model/drawing_drag.h"
#include "platform/home.h"
#include "platform/ini_file.h"

namespace tickvane::chart {
namespace {

constexpr int kFallbackHandleSize = 6;
// A middle handle shows when its edge is this much longer than three handles.
constexpr int kMiddleHandleRoom = 5;

// Describes which edges a handle moves and which handle takes its place when the rectangle is
// inverted along x or y. A centred axis is one the handle does not move.
struct HandleInfo {
    bool onRight;   // else on the left edge
    bool onBottom;  // else on the top edge
    bool centredX;
    bool centredY;
    TrackerHit invertedX;
    TrackerHit invertedY;
};

using enum TrackerHit;

// The rows must keep the order of the TrackerHit codes, because InfoOf indexes the table by code
// without a range check.
constexpr std::array<HandleInfo, kTrackerHandles> kHandles{{
    {false, false, false, false, TopRight, BottomLeft},  // top-left
    {true, false, false, false, TopLeft, BottomRight},   // top-right
    {true, true, false, false, BottomLeft, TopRight},    // bottom-right
    {false, true, false, false, BottomRight, TopLeft},   // bottom-left
    {false, false, true, false, Top, Bottom},            // top
    {true, false, false, true, Left, Right},             // right
    {false, true, true, false, Bottom, Top},             // bottom
    {false, false, false, true, Right, Left},            // left
}};

bool IsHandle(TrackerHit hit) {
    return hit >= TopLeft && hit <= Left;
}

const HandleInfo& InfoOf(TrackerHit handle) {
    return kHandles[static_cast<std::size_t>(handle)];
}

// An edge that came closer than `minimum` to its opposite goes back to that distance, on the side it is on.
int KeptApart(int moved, int opposite, int minimum, bool allowInvert, bool movedIsLow) {
    // Take a low edge with its opposite at 100 and a minimum of 12. Moved to 95 it goes back to
    // 88. Moved to 103 it goes to 112 when inversion is allowed, and to 88 when it is not.
    const int signedGap = movedIsLow ? opposite - moved : moved - opposite;
    const bool inverted = allowInvert && signedGap < 0;
    if ((allowInvert ? std::abs(signedGap) : signedGap) >= minimum) return moved;
    const int gap = inverted ? -minimum : minimum;
    return movedIsLow ? opposite - gap : opposite + gap;
}

}  // namespace

Rect Normalized(const Rect& rect) {
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

Rect Inflated(const Rect& rect, int by) {
    return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

int TrackerHandleSize() {
    // The static keeps the first result for the life of the process, so a later edit of the
    // settings has no effect. Zero and negative values also take the fallback.
    static const int size = [] {
        const platform::IniFile settings(platform::InHome("win.ini"));
        const int read = settings.GetInt("windows", "oleinplaceborderwidth", kFallbackHandleSize);
        return read > 0 ? read : kFallbackHandleSize;
    }();
    return size;
}

CQORTracker::CQORTracker(Rect rect, unsigned style, int handleSize)
    : rect_(rect), style_(style), handleSize_(handleSize) {}

// Must grow at least as far as GetHandleRect does, since the hit tests reject points outside this
// first. With 6-pixel handles outside and a line style, edges at 100 and 200 become 94 and 206,
// which is 5 for the handles and 1 for the line.
Rect CQORTracker::GetOuterRect() const {
    Rect outer = Normalized(rect_);
    if ((style_ & (kTrackerHatchedBorder | kTrackerResizeOutside)) != 0) {
        outer = Inflated(outer, handleSize_ - 1);
        if (HasLineStyle()) outer = Inflated(outer, 1);
    } else if (HasLineStyle()) {
        outer = Inflated(outer, 1);
    }
    return outer;
}

TrackerHit CQORTracker::HitTest(int x, int y) const {
    if (!GetOuterRect().Contains(x, y)) return Nothing;
    // Without a resize style no handle is offered, and the whole outer rectangle counts as Inside.
    if ((style_ & (kTrackerResizeInside | kTrackerResizeOutside)) != 0) return HitTestHandles(x, y);
    return Inside;
}

TrackerHit CQORTracker::HitTestHandles(int x, int y) const {
    if (!GetOuterRect().Contains(x, y)) return Nothing;
    const unsigned mask = GetHandleMask();
    // Corners have the lower codes, so they win where handles overlap.
    for (int code = 0; code < kTrackerHandles; ++code)
        if ((mask & (1U << code)) != 0 && GetHandleRect(HandleOf(code)).Contains(x, y)) return HandleOf(code);
    // A hatched border can be grabbed anywhere. Without one, the space between outside handles
    // hits nothing, apart from one pixel around the rectangle.
    if ((style_ & kTrackerHatchedBorder) != 0) return Inside;
    return Inflated(Normalized(rect_), 1).Contains(x, y) ? Inside : Nothing;
}

// The two swaps are applied in turn: with both sides inverted, TopLeft becomes TopRight and then
// BottomRight. Applying it twice gives the first handle back, so it converts in either direction.
TrackerHit CQORTracker::NormalizeHandle(TrackerHit hit) const {
    if (!IsHandle(hit)) return hit;
    if (rect_.Width() < 0) hit = InfoOf(hit).invertedX;
    if (rect_.Height() < 0) hit = InfoOf(hit).invertedY;
    return hit;
}

TrackerHit CQORTracker::CursorHit(int x, int y) const {
    const TrackerHit hit = NormalizeHandle(HitTest(x, y));
    if (hit == Inside && (style_ & kTrackerHatchedBorder) != 0 && !Normalized(rect_).Contains(x, y))
        return HatchedBorder;
    return hit;
}

unsigned CQORTracker::GetHandleMask() const {
    constexpr unsigned kCorners = 0x0F;
    constexpr unsigned kTopAndBottom = (1U << 4) | (1U << 6);
    constexpr unsigned kLeftAndRight = (1U << 5) | (1U << 7);
    const Rect rect = Normalized(rect_);
    unsigned mask = kCorners;
    // The width decides about the top and bottom handles, the height about the side ones. With
    // 6-pixel handles, a width of 23 shows them and 22 does not.
    if (rect.Width() - 3 * handleSize_ >= kMiddleHandleRoom) mask |= kTopAndBottom;
    if (rect.Height() - 3 * handleSize_ >= kMiddleHandleRoom) mask |= kLeftAndRight;
    return mask;
}

Rect CQORTracker::GetHandleRect(TrackerHit handle) const {
    Rect rect = Normalized(rect_);
    if (HasLineStyle()) rect = Inflated(rect, 1);
    if ((style_ & kTrackerResizeOutside) != 0) rect = Inflated(rect, handleSize_ - 1);
    const HandleInfo& info = InfoOf(handle);
    // Right and bottom handles are set back by their own size, so that they end at the grown edge.
    int x = info.onRight ? rect.right - handleSize_ : rect.left;
    int y = info.onBottom ? rect.bottom - handleSize_ : rect.top;
    if (info.centredX) x = rect.left + (rect.Width() - handleSize_) / 2;
    if (info.centredY) y = rect.top + (rect.Height() - handleSize_) / 2;
    return {x, y, x + handleSize_, y + handleSize_};
}

bool CQORTracker::Track(PixelPoint point, bool allowInvert, const Rect& limit) {
    const TrackerHit code = HitTestHandles(point.x, point.y);
    return code != Nothing && BeginDrag(code, point, allowInvert, limit);
}

bool CQORTracker::BeginDrag(TrackerHit code, PixelPoint point, bool allowInvert, const Rect& limit) {
    if (code == HatchedBorder) code = Inside;
    if (code == Nothing) return false;
    // The hit test finds handles on the normalized rectangle; the drag moves the edge that is drawn under the point.
    code = NormalizeHandle(code);
    Rect held = limit;
    // A move needs its limit in terms of the point. For a limit of 0 to 500, a rectangle from 100
    // to 200 and a press at 130, the point may run from 30 to 430, where the rectangle touches
    // either end.
    if (code == Inside) {
        // The whole rectangle stays inside the limit, so the point may come no nearer its edges than now.
        held.left += point.x - rect_.left;
        held.right += point.x - rect_.right;
        held.top += point.y - rect_.top;
        held.bottom += point.y - rect_.bottom;
    }
    point = ClampInto(point, held);
    // A move is handled as a drag of the top-left corner, and DragTo then restores the size.
    const HandleInfo& info = InfoOf(code == Inside ? TopLeft : code);
    const int x = info.onRight ? rect_.right : rect_.left;
    const int y = info.onBottom ? rect_.bottom : rect_.top;
    allowInvert_ = allowInvert;
    // The offset keeps the edge from jumping to the pointer. A press at 203 on a right edge at 200
    // stores 3, so a point at 213 puts the edge at 210.
    drag_ = Drag{.code = code, .start = rect_, .limit = held, .offset = {point.x - x, point.y - y}};
    return true;
}

void CQORTracker::DragTo(PixelPoint point) {
    if (!drag_) return;
    point = ClampInto(point, drag_->limit);
    const TrackerHit code = drag_->code;
    const HandleInfo& info = InfoOf(code == Inside ? TopLeft : code);
    const int x = point.x - drag_->offset.x;
    const int y = point.y - drag_->offset.y;
    Rect rect = rect_;
    if (!info.centredX) (info.onRight ? rect.right : rect.left) = x;
    if (!info.centredY) (info.onBottom ? rect.bottom : rect.top) = y;
    if (code == Inside) {
        // The size comes from the start of the drag, so a move cannot alter it.
        rect.right = rect.left + drag_->start.Width();
        rect.bottom = rect.top + drag_->start.Height();
    }
    // The hook works on a copy, so during the call GetRect still returns the rectangle of the
    // previous step.
    AdjustDragRect(code, rect);
    rect_ = rect;
}

bool CQORTracker::EndDrag(PixelPoint point) {
    if (!drag_) return false;
    // The release point counts as a last move. The start is copied before the reset, which
    // destroys it.
    DragTo(point);
    const Rect start = drag_->start;
    drag_.reset();
    return rect_ != start;
}

void CQORTracker::CancelDrag() {
    if (!drag_) return;
    rect_ = drag_->start;
    drag_.reset();
}

void CQORTracker::AdjustDragRect(TrackerHit code, Rect& rect) const {
    // A move keeps its size, so only handles are limited. Each axis is checked only if the handle
    // moves it: dragging Top never alters the width.
    if (!IsHandle(code)) return;
    const HandleInfo& info = InfoOf(code);
    const int minimum = MinimumSize();
    if (!info.centredX) {
        if (info.onRight)
            rect.right = KeptApart(rect.right, rect.left, minimum, allowInvert_, false);
        else
            rect.left = KeptApart(rect.left, rect.right, minimum, allowInvert_, true);
    }
    if (!info.centredY) {
        if (info.onBottom)
            rect.bottom = KeptApart(rect.bottom, rect.top, minimum, allowInvert_, false);
        else
            rect.top = KeptApart(rect.top, rect.bottom, minimum, allowInvert_, true);
    }
}

}  // namespace tickvane::chart
