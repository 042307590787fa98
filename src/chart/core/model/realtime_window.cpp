/*
 * Keeps a realtime chart's visible window and cursor in step with a live bar series, and lays its
 * panes out on screen and on paper. Indices count from the newest bar at 0, so they shift when a
 * bar arrives; the stored moments are what locate the window again. Scrolling, refreshes and
 * interval changes set the start through SetWindowStart, which derives the oldest visible bar and
 * the window end. Cursor placement comes after it, because the cursor offset is measured from the
 * new first index. The layout functions are independent of that state.
 */
#include "chart/core/model/realtime_window.h"

#include <algorithm>

namespace tickvane::chart::realtime {

void RealtimeWindow::SetWindowStart(CDateTime moment) {
    int index = series_.IndexOf(moment);
    if (index < 0) {
        // A refresh or a new ticker can take the bar away: the window goes to the newest bar.
        const auto newest = Bar(0);
        moment = newest ? newest->time : CDateTime();
        index = 0;
    }
    first_ = moment;
    firstIndex_ = index;
    const int count = series_.BarCount();
    // With slots set, at most slots_ - 1 bars are counted as visible. With 21 slots, 100 bars and
    // a start at index 10, n is 20 and the oldest visible index is 10 + 20 - 1 = 29. From index 95
    // the sum 114 is held to bar 99. An empty series leaves the index at 0.
    const int n = slots_ > 0 && count > slots_ - 1 ? slots_ - 1 : count;
    const int oldestBar = std::max(0, count - 1);
    oldestIndex_ = std::min(firstIndex_ + std::max(n, 1) - 1, oldestBar);
    const auto oldest = Bar(oldestIndex_);
    oldest_ = oldest ? oldest->time : CDateTime();
    windowEnd_ = firstIndex_ + slots_;
}

// Works from firstIndex_, so the window start must be settled first. A moment without a bar clears
// the flag and zeroes both index and offset, so a caller reading the index alone cannot tell it
// from the newest bar.
void RealtimeWindow::SetCursorBar(CDateTime moment) {
    const int index = series_.IndexOf(moment);
    hasCursor_ = index >= 0;
    cursor_ = hasCursor_ ? moment : CDateTime(marketdb::CalendarDay(0), 0);
    cursorIndex_ = hasCursor_ ? index : 0;
    cursorOffset_ = hasCursor_ ? index - firstIndex_ : 0;
}

bool RealtimeWindow::StepLeft() {
    const int c = cursorIndex_;
    if (series_.BarCount() - c <= 1) return false;
    const auto older = Bar(c + 1);
    // At the left edge the window slides one bar older together with the cursor. Both indices grow
    // by one, so cursorOffset_ stays as it is.
    if (oldestIndex_ == c) {
        if (const auto next = Bar(firstIndex_ + 1)) SetWindowStart(next->time);
        if (older) {
            cursor_ = older->time;
            cursorIndex_ = c + 1;
            hasCursor_ = true;
        }
        return true;
    }
    if (!older) return false;
    cursor_ = older->time;
    ++cursorIndex_;
    ++cursorOffset_;
    hasCursor_ = true;
    return true;
}

bool RealtimeWindow::StepRight() {
    if (cursorIndex_ == 0) return false;
    const auto newer = Bar(cursorIndex_ - 1);
    if (!newer) return false;
    // The next bar lies beyond the right edge, so it becomes the window start. Setting the cursor
    // second makes its offset 0.
    if (newer->time > first_) {
        SetWindowStart(newer->time);
        SetCursorBar(newer->time);
        return true;
    }
    cursor_ = newer->time;
    --cursorIndex_;
    --cursorOffset_;
    hasCursor_ = true;
    return true;
}

// The oldest visible bar becomes the first one, so consecutive pages share that bar.
void RealtimeWindow::PageLeft() {
    SetWindowStart(oldest_);
    CursorToFirst();
}

void RealtimeWindow::PageRight() {
    // Moves by the full slot count and stops at the newest bar. With 21 slots and the start at 40,
    // this goes to 19, while PageLeft would go to 59.
    const int index = firstIndex_ < slots_ ? 0 : firstIndex_ - slots_;
    if (const auto bar = Bar(index)) SetWindowStart(bar->time);
    CursorToFirst();
}

void RealtimeWindow::ThumbReleased(int position) {
    const int oldest = SliderMaximum();
    // The slider runs opposite to the indices. With 100 bars, position 99 is index 0 and position
    // 0 is index 99; positions outside that range are clamped.
    const int index = std::clamp(oldest - position, 0, oldest);
    if (const auto bar = Bar(index)) SetWindowStart(bar->time);
    CursorToFirst();
}

int RealtimeWindow::SliderMaximum() const {
    return std::max(0, series_.BarCount() - 1);
}

// The cases are tested in order, and firstIndex_ still holds the index from before the change. An
// index of 0 therefore means that the window stood on the newest bar.
bool RealtimeWindow::BarsChanged() {
    const auto newest = Bar(0);
    const auto oldest = Bar(series_.BarCount() - 1);
    bool newestOnly = false;
    if (!newest || !oldest) {
        first_ = oldest_ = CDateTime();
        firstIndex_ = oldestIndex_ = 0;
    } else if (first_.IsNone() || (first_.Day() == marketdb::CalendarDay(0) && first_.Seconds() == 0)) {
        SetWindowStart(newest->time);
    } else if (newest->time > first_ && firstIndex_ == 0) {
        // The view shows the newest bar at its right edge: it follows, and so does a cursor that stood there.
        const bool cursorOnFirst = cursor_ == first_;
        // This changes first_, so whether the cursor stood on it has to be known beforehand.
        SetWindowStart(newest->time);
        if (cursorOnFirst) CursorToFirst();
    } else if (newest->time < first_) {
        SetWindowStart(newest->time);
    } else if (oldest->time == first_ && newest->time == first_ && firstIndex_ == 0) {
        newestOnly = true;
    } else {
        // For a window scrolled back, setting the same moment again refreshes its index. If the
        // start was at index 10 and one bar arrives, the bar is found at 11 and the view does not
        // move.
        const int iN = series_.IndexOf(newest->time);
        const int iO = series_.IndexOf(oldest->time);
        if (iN < 0 || iO < 0 || (iN <= firstIndex_ + slots_ && firstIndex_ <= iO)) SetWindowStart(first_);
    }
    // The cursor stays on its bar while the window holds it, and its index follows the bars.
    const int cursorAt = series_.IndexOf(cursor_);
    if (cursorAt < 0 || cursor_ < oldest_ || cursor_ > first_)
        CursorToFirst();
    else
        SetCursorBar(cursor_);
    return newestOnly;
}

void RealtimeWindow::IntervalChanged() {
    // The old start need not be a bar end in the new interval, so it is snapped before the lookup.
    // Without a bar there the newest one is used, and an empty series gets an empty moment.
    const CDateTime end = SnapToBarEnd(first_, series_.Interval());
    const int held = series_.FindBar(end);
    if (const auto bar = Bar(held))
        SetWindowStart(bar->time);
    else if (const auto newest = Bar(0))
        SetWindowStart(newest->time);
    else
        SetWindowStart(CDateTime());
    CursorToFirst();
}

PaneStack StackPanes(Rect client, int indicatorPanes, int scaleTextHeight) {
    PaneStack stack;
    Rect area = client;
    if (indicatorPanes > 0) area.bottom -= scaleTextHeight / 3;
    stack.area = area;
    const int n = std::max(indicatorPanes, 0);
    // For a height of 503 and two indicators a share is 503 / 4 = 125. The price pane covers 0 to
    // 253 and the indicators 250 to 378 and 375 to 503, each having the remainder of 3.
    const int h = area.Height() / (n + 2);
    stack.price = area;
    stack.price.bottom -= n * h;
    for (int k = 0; k < n; ++k)
        stack.indicators.push_back({area.left, area.top + (k + 2) * h, area.right, area.bottom - (n - 1 - k) * h});
    return stack;
}

std::vector<LayoutMode> Zoom(const std::vector<LayoutMode>& modes, std::size_t under) {
    std::vector<LayoutMode> zoomed(modes.size(), LayoutMode::Normal);
    if (modes.empty() || under >= modes.size()) return modes;
    // A zoom leaves no pane Normal, so the first mode alone tells whether one is active. Restoring
    // ignores which valid pane is under the pointer.
    const bool zoom = modes.front() == LayoutMode::Normal;
    if (!zoom) return zoomed;
    std::fill(zoomed.begin(), zoomed.end(), LayoutMode::Hidden);
    zoomed[under] = LayoutMode::Zoomed;
    return zoomed;
}

std::vector<LayoutMode> AfterRemoval(std::vector<LayoutMode> modes, std::size_t removed) {
    if (removed >= modes.size()) return modes;
    const bool wasZoomed = modes[removed] == LayoutMode::Zoomed;
    modes.erase(modes.begin() + static_cast<std::ptrdiff_t>(removed));
    // Without this the panes left over would all stay hidden.
    if (wasZoomed) std::fill(modes.begin(), modes.end(), LayoutMode::Normal);
    return modes;
}

}  // namespace tickvane::chart::realtime

namespace tickvane::chart::realtime {

PrintLayout LayoutPrintPages(Rect page, int dotsPerInchX, int dotsPerInchY, int textHeight,
                             const std::vector<LayoutMode>& modes) {
    constexpr int kRows = 5;
    constexpr int kFirstPagePanes = 3;
    PrintLayout layout;
    Rect p{page.left + dotsPerInchX / 2, page.top + dotsPerInchY / 2, page.right - dotsPerInchX / 2,
           page.bottom - dotsPerInchY / 2};
    layout.header = {p.left, p.top, p.right, p.top + 2 * textHeight};
    p.top += 3 * textHeight;
    layout.area = p;
    // The size is made signed before the subtraction, so an empty list gives 0 rather than a huge
    // count.
    const int n = std::max(0, static_cast<int>(modes.size()) - 1);
    layout.panes.assign(modes.size(), {});

    const auto zoomed = std::find(modes.begin(), modes.end(), LayoutMode::Zoomed);
    if (zoomed != modes.end()) {
        // One page: the zoomed pane takes the area, the others print nowhere.
        for (PrintedPane& pane : layout.panes) pane = {Rect{p.left, p.top, p.left, p.top}, 1};
        layout.panes[static_cast<std::size_t>(zoomed - modes.begin())] = {p, 1};
        return layout;
    }

    // For an area 1003 high and three indicators, a row is 200. The price pane ends at 403 and the
    // others cover 400 to 603, 600 to 803 and 800 to 1003.
    const int r = p.Height() / kRows;
    const int m = std::min(n, kFirstPagePanes);
    if (layout.panes.empty()) return layout;
    layout.panes[0] = {{p.left, p.top, p.right, p.bottom - m * r}, 1};
    const int qTop = p.top + (kRows - m) * r;
    for (int k = 0; k < m; ++k)
        layout.panes[static_cast<std::size_t>(k + 1)] = {
            {p.left, qTop + k * r, p.right, qTop + k * r + (p.bottom - (m - 1) * r - qTop)}, 1};
    int pageNumber = 2;
    for (int i = kFirstPagePanes; i < n; ++i) {
        const int row = (i - kFirstPagePanes) % kRows;
        layout.panes[static_cast<std::size_t>(i + 1)] = {
            {p.left, p.top + row * r, p.right, p.bottom - (kRows - 1) * r + row * r}, pageNumber};
        // The count is taken before the number advances, so a page that is just full adds no blank
        // one. Eight indicators fill page 2 with indices 3 to 7 and give two pages.
        layout.pages = pageNumber;
        if ((i - 2) % kRows == 0) ++pageNumber;
    }
    return layout;
}

}  // namespace tickvane::chart::realtime
