#pragma once

#include "chart/core/model/pane.h"
#include "chart/core/model/realtime_chart.h"

// The window of bars that a realtime chart shows and its cursor: the first visible bar at the right edge, the oldest
// visible one at the left, both kept as moments and as indices counted from the newest bar. It follows new bars while
// the newest bar is in view, and stays where it is once the user has scrolled back.
namespace tickvane::chart::realtime {

class RealtimeWindow {
public:
    // `series` must outlive the window.
    explicit RealtimeWindow(const LiveSeries& series) : series_(series) {}

    // How many bars the panes have room for; the window's extent follows it from the next SetWindowStart.
    void SetBarSlots(int count) { slots_ = count; }
    [[nodiscard]] int BarSlots() const { return slots_; }

    // Makes the bar at that moment the first visible one; a moment the series no longer holds gives the newest bar.
    void SetWindowStart(CDateTime moment);
    // Puts the cursor on the bar at that moment; a moment the series does not hold leaves no cursor bar.
    void SetCursorBar(CDateTime moment);

    // One bar older or newer; false when nothing moved. The window moves when the cursor would leave it.
    bool StepLeft();
    bool StepRight();

    // The slider's scroll codes: a window older or newer, and a released thumb.
    void PageLeft();
    void PageRight();
    void ThumbReleased(int position);

    // Hint 200: the bars changed. True when only the newest bar needs painting again.
    bool BarsChanged();
    // Hint 100: the interval changed; the window keeps its moment, at the end of the bar that now holds it.
    void IntervalChanged();

    // The slider: position 0 is the oldest bar, the maximum the newest.
    [[nodiscard]] int SliderMaximum() const;
    [[nodiscard]] int SliderPosition(int index) const { return std::max(0, SliderMaximum() - std::max(index, 0)); }

    [[nodiscard]] CDateTime FirstVisible() const { return first_; }
    [[nodiscard]] CDateTime OldestVisible() const { return oldest_; }
    [[nodiscard]] int FirstIndex() const { return firstIndex_; }
    [[nodiscard]] int OldestIndex() const { return oldestIndex_; }
    [[nodiscard]] int WindowEnd() const { return windowEnd_; }

    [[nodiscard]] bool HasCursor() const { return hasCursor_; }
    [[nodiscard]] CDateTime CursorBar() const { return cursor_; }
    [[nodiscard]] int CursorIndex() const { return cursorIndex_; }
    [[nodiscard]] int CursorOffset() const { return cursorOffset_; }

private:
    [[nodiscard]] std::optional<LiveBar> Bar(int index) const { return series_.GetBar(index); }
    void CursorToFirst() { SetCursorBar(first_); }

    const LiveSeries& series_;
    int slots_ = 0;
    CDateTime first_;
    CDateTime oldest_;
    CDateTime cursor_;
    int firstIndex_ = 0;
    int oldestIndex_ = 0;
    int windowEnd_ = 0;
    int cursorIndex_ = 0;
    int cursorOffset_ = 0;
    bool hasCursor_ = false;
};

// The panes of a realtime chart laid out over its client area: the price pane takes two shares and each indicator pane
// one, the remainder going to every pane, so consecutive panes overlap by it.
struct PaneStack {
    Rect price;
    std::vector<Rect> indicators;
    Rect area;  // the whole pane area, which a zoomed pane takes
};

// `client` without the interval bar; `scaleTextHeight` is the height of "XXXXXXX", of which a third is left free below
// indicator panes.
[[nodiscard]] PaneStack StackPanes(Rect client, int indicatorPanes, int scaleTextHeight);

// The layout modes after a zoom over pane `under` (0 the price pane, k the k-th indicator pane): the first zoom shows
// that pane alone, the next restores them all. A pane that is added while zoomed starts hidden.
[[nodiscard]] std::vector<LayoutMode> Zoom(const std::vector<LayoutMode>& modes, std::size_t under);

// After pane `removed` goes: when it was the zoomed one, the zoom ends.
[[nodiscard]] std::vector<LayoutMode> AfterRemoval(std::vector<LayoutMode> modes, std::size_t removed);

}  // namespace tickvane::chart::realtime

namespace tickvane::chart::realtime {

// Where the panes of a realtime chart go on paper: the price pane and the first three indicator panes share page 1
// in rows of a fifth of the chart area, and five further panes go on each page after it. A zoomed pane prints alone
// on one page.
struct PrintedPane {
    Rect rect;
    int page = 1;
};
struct PrintLayout {
    Rect header;                     // two lines of text above the panes
    Rect area;                       // the chart area of every page
    std::vector<PrintedPane> panes;  // the price pane first
    int pages = 1;
};

// `page` is the printable area in device pixels; the margins are half an inch.
[[nodiscard]] PrintLayout LayoutPrintPages(Rect page, int dotsPerInchX, int dotsPerInchY, int textHeight,
                                           const std::vector<LayoutMode>& modes);

}  // namespace tickvane::chart::realtime
