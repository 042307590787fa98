#pragma once

#include <cstddef>
#include <span>
#include <vector>

// How a printed report list falls onto pages: which columns stand side by side, and which rows each page holds.
// All widths are in widths of the letter X of the printer font; nothing here paints.
namespace tickvane::reports::print {

struct PrintColumn {
    int size = 0;    // in widths of the letter X
    int format = 0;  // 0 left-aligned text, above 0 right-aligned, 6 a text that the next column belongs to
};

// The columns that one page shows, [first, end), and the widened gap between the columns that may stretch.
struct ColumnBand {
    std::size_t first = 0;
    std::size_t end = 0;
    double extraGap = 0;
};

// The gap after column `index`, which is not the last; a stretching gap counts 0 here and takes the band's extra gap.
struct ColumnGap {
    int units = 0;
    bool stretches = false;
};
[[nodiscard]] ColumnGap GapAfter(std::span<const PrintColumn> columns, std::size_t index);

// Splits the columns into bands that fit `width`, each of at least one column, so that a column wider than the
// page still prints, cut at the margin. No columns give one empty band.
[[nodiscard]] std::vector<ColumnBand> SplitIntoBands(std::span<const PrintColumn> columns, double width);

// The left edge of each column of the band, from 0, in widths of X.
[[nodiscard]] std::vector<double> ColumnOffsets(std::span<const PrintColumn> columns, const ColumnBand& band);

// The most that a stretching gap grows.
inline constexpr double kLargestExtraGap = 5;

struct PageSlice {
    int firstRow = 0;
    int rowCount = 0;
    std::size_t band = 0;
    bool criteria = false;  // the criteria block follows the rows
};

struct PageLimits {
    int rowCount = 0;
    int rowsPerPage = 1;    // below 1 counts as 1, so that every page moves on
    int criteriaLines = 0;  // 0 when no criteria block is printed
    std::size_t bandCount = 1;
    int pageLimit = 0;  // below 1: no limit
};

// The pages of a report: rows in groups of a page, each group printed once per band. The criteria block goes below
// the last rows when it fits there, else on a page of its own; with a page limit it is kept on the last page, whose
// rows make room for it. A report without rows has one page.
[[nodiscard]] std::vector<PageSlice> Paginate(const PageLimits& limits);

}  // namespace tickvane::reports::print
