#pragma once

#include <optional>

#include "chart/core/model/drawing_placement.h"

// A rectangle tracker: the frame of a selected rectangle with up to eight sizing handles, its hit test and the drag of
// a handle or of the whole. The drag is a state machine fed by the view's mouse and key events; the tracker only
// holds geometry, so it is painted from its state and tested without a window.
namespace tickvane::chart {

// Style bits, combined.
inline constexpr unsigned kTrackerSolidLine = 0x01;
inline constexpr unsigned kTrackerDottedLine = 0x02;
inline constexpr unsigned kTrackerHatchedBorder = 0x04;
inline constexpr unsigned kTrackerResizeInside = 0x08;
inline constexpr unsigned kTrackerResizeOutside = 0x10;
inline constexpr unsigned kTrackerHatchInside = 0x20;

// What a point is over. The eight handles come first, in this order; their numbers index the cursors.
enum class TrackerHit : int {
    Nothing = -1,
    TopLeft = 0,
    TopRight = 1,
    BottomRight = 2,
    BottomLeft = 3,
    Top = 4,
    Right = 5,
    Bottom = 6,
    Left = 7,
    Inside = 8,         // moves the whole rectangle
    HatchedBorder = 9,  // outside the rectangle, on its hatched border: moves it too
};

inline constexpr int kTrackerHandles = 8;

// The handle of a code 0-7; an edge handle sits at the middle of its edge.
[[nodiscard]] constexpr TrackerHit HandleOf(int code) {
    return static_cast<TrackerHit>(code);
}

// The rectangle's left/right and top/bottom swapped so that it is not inverted.
[[nodiscard]] Rect Normalized(const Rect& rect);
[[nodiscard]] Rect Inflated(const Rect& rect, int by);

// The handle size of every tracker: [windows] oleinplaceborderwidth of win.ini in the home, else 6. Read once.
[[nodiscard]] int TrackerHandleSize();

class CQORTracker {
public:
    CQORTracker(Rect rect, unsigned style, int handleSize = TrackerHandleSize());
    virtual ~CQORTracker() = default;
    CQORTracker(const CQORTracker&) = default;
    CQORTracker& operator=(const CQORTracker&) = default;

    [[nodiscard]] unsigned Style() const { return style_; }
    // May be inverted while a drag allows it.
    [[nodiscard]] const Rect& GetRect() const { return rect_; }
    void SetRect(const Rect& rect) { rect_ = rect; }
    [[nodiscard]] int GetHandleSize() const { return handleSize_; }
    [[nodiscard]] int MinimumSize() const { return 2 * handleSize_; }

    // The normalized rectangle with the room its border and outside handles take.
    [[nodiscard]] Rect GetOuterRect() const;
    [[nodiscard]] TrackerHit HitTest(int x, int y) const;
    [[nodiscard]] TrackerHit HitTestHandles(int x, int y) const;
    // The code of the handle as the user sees it: on an inverted rectangle the top-left handle is drawn top-right.
    [[nodiscard]] TrackerHit NormalizeHandle(TrackerHit hit) const;
    // What the cursor shows over the point: HitTest, normalized, with the hatched border told apart.
    [[nodiscard]] TrackerHit CursorHit(int x, int y) const;
    // Bit i set for each handle shown: the middle handles only where the edge leaves room for them.
    [[nodiscard]] unsigned GetHandleMask() const;
    [[nodiscard]] Rect GetHandleRect(TrackerHit handle) const;

    // Starts a drag when the point holds the tracker. The point stays within `limit` during the drag; for a move,
    // the whole rectangle does.
    virtual bool Track(PixelPoint point, bool allowInvert, const Rect& limit);
    [[nodiscard]] bool Dragging() const { return drag_.has_value(); }
    // The handle the drag holds, Nothing when none.
    [[nodiscard]] TrackerHit DragHandleCode() const { return drag_ ? drag_->code : TrackerHit::Nothing; }
    void DragTo(PixelPoint point);
    // True when the rectangle ends elsewhere than it began; otherwise it is left as it was.
    bool EndDrag(PixelPoint point);
    // Escape or a right press: the rectangle goes back.
    void CancelDrag();

protected:
    bool BeginDrag(TrackerHit code, PixelPoint point, bool allowInvert, const Rect& limit);
    // Keeps the moved edges the minimum size apart. Chart trackers do not limit the size.
    virtual void AdjustDragRect(TrackerHit code, Rect& rect) const;
    [[nodiscard]] bool AllowsInvert() const { return allowInvert_; }

private:
    struct Drag {
        TrackerHit code = TrackerHit::Nothing;
        Rect start;
        Rect limit;
        PixelPoint offset;  // from the point to the moved edges
    };

    [[nodiscard]] bool HasLineStyle() const { return (style_ & (kTrackerSolidLine | kTrackerDottedLine)) != 0; }

    Rect rect_;
    unsigned style_;
    int handleSize_;
    bool allowInvert_ = false;
    std::optional<Drag> drag_;
};

}  // namespace tickvane::chart
