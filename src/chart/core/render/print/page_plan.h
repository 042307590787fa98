#pragma once

#include <span>
#include <vector>

#include "chart/core/model/pane.h"

// How the panes of a chart share printed pages: five rows to a page below a two-line header. The price pane takes
// the rows that the indicators leave on the first page (two at least), each indicator pane one row; a pane that
// does not fit starts the next page.
namespace tickvane::chart {

inline constexpr int kRowsPerPage = 5;

// Where one pane prints: its page (from 1; 0 for a pane that prints nowhere) and its rows on that page.
struct PaneSlot {
    int page = 0;
    int firstRow = 0;
    int rows = 0;

    friend bool operator==(const PaneSlot&, const PaneSlot&) = default;
};

struct PagePlan {
    int pages = 1;
    std::vector<PaneSlot> placements;  // one for each pane, in the order of the pane list
};

// The pages that `ownPanes` panes of their own (the price pane among them) fill; a zoomed pane prints alone.
[[nodiscard]] int CountPages(int ownPanes, bool zoomed);

// Panes drawn over the price pane share its slot. With `zoomed`, the zoomed pane takes all of page 1.
[[nodiscard]] PagePlan PlanPages(std::span<const Pane> panes, bool zoomed);

// The area of the panes on a page of `printable` pixels: half an inch less on each side, and room for the header
// (three text heights) on top.
[[nodiscard]] Rect PanesArea(Rect printable, int dotsPerInch, int textHeight);

// The header's two lines: half an inch in from the top, left and right.
[[nodiscard]] Rect HeaderArea(Rect printable, int dotsPerInch, int textHeight);

// Gives the panes that print on `page` their rectangles within `area`, and every other pane empty ones.
void LayoutPage(std::span<Pane> panes, const PagePlan& plan, int page, Rect area, const TextMetrics& text,
                const LayoutFlags& flags);

}  // namespace tickvane::chart
