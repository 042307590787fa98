/*
 * Divides a chart's panes into rows over printed pages and computes the rectangles for one page.
 * PlanPages gives each pane a slot by its position in the list; LayoutPage later turns the slots
 * of one page into pixels, so both must get the same pane list.
 */
#include "chart/core/render/print/page_plan.h"

#include <algorithm>

namespace tickvane::chart {
namespace {

// The price pane spreads over the rows that four or fewer indicators leave; with more it keeps two.
constexpr int kMinPriceRows = 2;
constexpr int kPriceRowsBase = kRowsPerPage + 1;

// `ownPanes` includes the price pane, hence the extra one in the base. With six rows and three
// panes, price takes 7 - 3 = 4 and the other two one each, which fills the page.
int PriceRows(int ownPanes) {
    return ownPanes <= kRowsPerPage - 1 ? kPriceRowsBase - ownPanes : kMinPriceRows;
}

int OwnPanes(std::span<const Pane> panes) {
    return static_cast<int>(std::ranges::count(panes, PaneKind::Own, &Pane::kind));
}

}  // namespace

int CountPages(int ownPanes, bool zoomed) {
    if (zoomed) return 1;
    // The price pane's second row makes it ownPanes + 1 rows, rounded up to pages: at six rows a
    // page, 5 panes need one page and 6 need two.
    return (std::max(ownPanes, 1) + kRowsPerPage) / kRowsPerPage;
}

PagePlan PlanPages(std::span<const Pane> panes, bool zoomed) {
    const int own = OwnPanes(panes);
    PagePlan plan{.pages = CountPages(own, zoomed), .placements = std::vector<PaneSlot>(panes.size())};
    if (zoomed) {
        for (std::size_t i = 0; i < panes.size(); ++i)
            if (panes[i].zoomed) plan.placements[i] = {.page = 1, .firstRow = 0, .rows = kRowsPerPage};
    } else {
        int page = 1;
        int row = 0;
        for (std::size_t i = 0; i < panes.size(); ++i) {
            if (panes[i].kind != PaneKind::Own) continue;
            const int rows = panes[i].IsPrice() ? PriceRows(own) : 1;
            // A pane is not split: one that does not fit moves whole to the next page.
            if (row + rows > kRowsPerPage) ++page, row = 0;
            plan.placements[i] = {.page = page, .firstRow = row, .rows = rows};
            row += rows;
        }
    }
    // Looked up after the loop, since a pane over the price may come before the price pane in the
    // list.
    const auto price =
        std::ranges::find_if(panes, [](const Pane& p) { return p.IsPrice() && p.kind == PaneKind::Own; });
    const PaneSlot priceSlot = price == panes.end() ? PaneSlot{} : plan.placements[price - panes.begin()];
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (panes[i].kind == PaneKind::OverPrice) plan.placements[i] = priceSlot;
    return plan;
}

Rect PanesArea(Rect printable, int dotsPerInch, int textHeight) {
    // Half an inch. At 300 dots and text height 50 the panes start at 300, one text line below the
    // header, which spans 150 to 250.
    const int margin = dotsPerInch / 2;
    return {printable.left + margin, printable.top + margin + 3 * textHeight, printable.right - margin,
            printable.bottom - margin};
}

Rect HeaderArea(Rect printable, int dotsPerInch, int textHeight) {
    const int margin = dotsPerInch / 2;
    return {printable.left + margin, printable.top + margin, printable.right - margin,
            printable.top + margin + 2 * textHeight};
}

void LayoutPage(std::span<Pane> panes, const PagePlan& plan, int page, Rect area, const TextMetrics& text,
                const LayoutFlags& flags) {
    // Whole pixels; a remainder stays blank at the bottom.
    const int rowHeight = area.Height() / kRowsPerPage;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const PaneSlot& slot = plan.placements[i];
        if (slot.page != page) {
            // Emptied so that no rectangle of an earlier page lingers; the header's search for the
            // first pane relies on it.
            panes[i].rects = {};
            continue;
        }
        const int top = area.top + slot.firstRow * rowHeight;
        const Rect bounds{area.left, top, area.right, top + slot.rows * rowHeight};
        // The page's panes are laid out as if none were zoomed: each has its own rows.
        LayoutFlags own = flags;
        own.zoomMode = false;
        if (panes[i].kind == PaneKind::Own) panes[i].rects = LayoutPane(panes[i], bounds, text, own);
    }
    // A second pass, because the price pane's rectangles must be final before they are copied.
    const auto price =
        std::ranges::find_if(panes, [](const Pane& p) { return p.IsPrice() && p.kind == PaneKind::Own; });
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (panes[i].kind == PaneKind::OverPrice && plan.placements[i].page == page && price != panes.end())
            panes[i].rects = price->rects;
}

}  // namespace tickvane::chart
