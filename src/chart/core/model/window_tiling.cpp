/*
 * Computes window frames and icon positions inside a given area as plain geometry, without moving
 * a window. ArrangedFrames lays out a whole set at once, while NewChartFrame places one more
 * beside those already open. FittedFrame adjusts a single frame to an area, and IconPlaces works
 * from sizes alone. Right and bottom edges are exclusive throughout.
 */
#include "chart/core/model/window_tiling.h"

#include <algorithm>

namespace tickvane::chart {

namespace {

constexpr int kCascadeStep = 24;
constexpr int kLeastNewWidth = 480;
constexpr int kLeastNewHeight = 320;

Rect FrameAt(int left, int top, int width, int height) {
    return {.left = left, .top = top, .right = left + width, .bottom = top + height};
}

std::vector<Rect> Cascade(Rect free, int count, int titleStep) {
    // Each frame gives up room for all the title steps, but keeps at least half the area. With a
    // height of 600 and steps of 30, five windows are 480 high; fifteen would leave 180, so they
    // get 300.
    const int spread = titleStep * std::max(count - 1, 0);
    const int width = std::max(free.Width() - spread, free.Width() / 2);
    const int height = std::max(free.Height() - spread, free.Height() / 2);
    std::vector<Rect> frames;
    for (int i = 0; i < count; ++i) {
        // Offsets wrap once a frame would pass the bottom. With 300 of 600 pixels used, the offset
        // runs up to 300, and the twelfth window, at 330, wraps to 330 % 301 = 29.
        const int offset = (titleStep * i) % std::max(free.Height() - height + 1, 1);
        frames.push_back(FrameAt(free.left + offset, free.top + offset, width, height));
    }
    return frames;
}

}  // namespace

std::vector<Rect> ArrangedFrames(Arrangement arrangement, Rect free, int count, int titleStep) {
    std::vector<Rect> frames;
    switch (arrangement) {
        case Arrangement::Cascade:
            return Cascade(free, count, titleStep);
        case Arrangement::TileHorizontally:
            for (int i = 0; i < count; ++i) {
                // Multiplying before dividing makes one tile's bottom the next one's top, with no
                // gap from rounding. A height of 100 for three windows gives edges 0, 33, 66 and
                // 100. A count of 0 skips the loop and so the division.
                const int top = free.top + free.Height() * i / count;
                const int bottom = free.top + free.Height() * (i + 1) / count;
                frames.push_back({.left = free.left, .top = top, .right = free.right, .bottom = bottom});
            }
            break;
        case Arrangement::TileVertically:
            for (int i = 0; i < count; ++i) {
                const int left = free.left + free.Width() * i / count;
                const int right = free.left + free.Width() * (i + 1) / count;
                frames.push_back({.left = left, .top = free.top, .right = right, .bottom = free.bottom});
            }
            break;
        case Arrangement::ArrangeIcons:
            break;
    }
    return frames;
}

std::vector<Point> IconPlaces(Rect area, std::span<const Size> sizes) {
    std::vector<Point> places;
    int x = area.left;
    for (const Size& size : sizes) {
        // The last pixel of the area is right - 1.
        if (x + size.width > area.right - 1 && x > area.left) x = area.left;
        // Measured up from the bottom edge, so icons of different heights stand on one line.
        places.push_back({.x = x, .y = area.bottom - size.height});
        x += size.width;
    }
    return places;
}

Rect FittedFrame(Rect frame, Rect area) {
    const int width = std::min(frame.Width(), area.Width());
    const int height = std::min(frame.Height(), area.Height());
    // The size is cut first, so the frame can fit. A frame from 900 to 1300 in an area from 0 to
    // 1000 is then pulled left to 600, and the outer maximum keeps the left edge inside.
    const int left = std::max(std::min(frame.left + width, area.right) - width, area.left);
    const int top = std::max(std::min(frame.top + height, area.bottom) - height, area.top);
    return FrameAt(left, top, width, height);
}

Rect NewChartFrame(Rect area, int open) {
    if (open == 0) return area;
    // The product is taken before the remainder, so offsets stay within the top third. In an area
    // 900 high, the thirteenth open chart gives 312 % 300 = 12.
    const int offset = kCascadeStep * open % std::max(area.Height() / 3, 1);
    // The least sizes win in a small area: a width of 600 gives 450 at three quarters, so 480 is
    // used.
    return FrameAt(area.left + offset, area.top + offset, std::max(area.Width() * 3 / 4, kLeastNewWidth),
                   std::max(area.Height() * 3 / 4, kLeastNewHeight));
}

}  // namespace tickvane::chart
