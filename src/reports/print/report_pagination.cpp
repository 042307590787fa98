/*
 * Works out a printed report's layout as plain numbers. Columns are split into bands that fit the
 * width, and rows are cut into page-sized groups, each repeated once per band. Measuring a band
 * and placing its columns both ask the same gap function, so what was measured as fitting is also
 * what gets placed.
 */
#include "reports/print/report_pagination.h"

#include <algorithm>

namespace tickvane::reports::print {
namespace {

constexpr int kLinkedText = 6;

// An index past the end reads as format 0, so the last column sees a plain text column after it.
int FormatAt(std::span<const PrintColumn> columns, std::size_t index) {
    return index < columns.size() ? columns[index].format : 0;
}

// The columns' sizes and fixed gaps, and how many gaps stretch, from `first` up to `end`.
struct BandWidth {
    double fixed = 0;
    int stretching = 0;
};

BandWidth MeasureBand(std::span<const PrintColumn> columns, std::size_t first, std::size_t end) {
    BandWidth width;
    for (std::size_t i = first; i < end; ++i) {
        width.fixed += columns[i].size;
        if (i + 1 < end) {
            const ColumnGap gap = GapAfter(columns, i);
            width.fixed += gap.units;
            if (gap.stretches) ++width.stretching;
        }
    }
    return width;
}

}  // namespace

// Neighbours are looked up in the whole column list, so one in another band still counts. A text
// column of size 10 before a format 1 column gets -2, so that column starts at 8, within the text
// column's width.
ColumnGap GapAfter(std::span<const PrintColumn> columns, std::size_t index) {
    const int format = FormatAt(columns, index);
    const int next = FormatAt(columns, index + 1);
    const int previous = index == 0 ? 0 : FormatAt(columns, index - 1);
    if (format == kLinkedText) return next != 0 ? ColumnGap{0, true} : ColumnGap{2, false};
    if (format != 0) return {next == 0 ? 2 : 1, false};
    if (next == kLinkedText) return {2, false};
    if (next != 0) return {-2, false};
    return previous == kLinkedText ? ColumnGap{0, true} : ColumnGap{0, false};
}

std::vector<ColumnBand> SplitIntoBands(std::span<const PrintColumn> columns, double width) {
    std::vector<ColumnBand> bands;
    std::size_t first = 0;
    do {
        std::size_t end = first + 1;
        while (end < columns.size() && MeasureBand(columns, first, end + 1).fixed <= width) ++end;
        end = std::min(end, columns.size());
        ColumnBand band{first, end, 0};
        const BandWidth measured = MeasureBand(columns, first, end);
        if (measured.stretching > 0) {
            // 80 wide with 68 fixed and three stretching gaps gives 4 each; a single such gap
            // would get 12 and is held at 5.
            band.extraGap = std::clamp((width - measured.fixed) / measured.stretching, 0.0, kLargestExtraGap);
        }
        bands.push_back(band);
        first = end;
    } while (first < columns.size());
    return bands;
}

std::vector<double> ColumnOffsets(std::span<const PrintColumn> columns, const ColumnBand& band) {
    std::vector<double> offsets;
    double x = 0;
    for (std::size_t i = band.first; i < band.end; ++i) {
        offsets.push_back(x);
        x += columns[i].size;
        if (i + 1 < band.end) {
            const ColumnGap gap = GapAfter(columns, i);
            x += gap.stretches ? band.extraGap : gap.units;
        }
    }
    return offsets;
}

std::vector<PageSlice> Paginate(const PageLimits& limits) {
    const int rowsPerPage = std::max(1, limits.rowsPerPage);
    const std::size_t bands = std::max<std::size_t>(1, limits.bandCount);
    const std::size_t pageLimit =
        limits.pageLimit >= 1 ? static_cast<std::size_t>(limits.pageLimit) : static_cast<std::size_t>(-1);
    const bool withCriteria = limits.criteriaLines > 0;
    std::vector<PageSlice> pages;
    bool reserved = false;
    int row = 0;
    do {
        int capacity = rowsPerPage;
        // This group reaches the page limit, so its rows give way to the criteria: 100 rows, 40 a
        // page, 10 criteria lines, one band and a limit of 2 print 40 rows, then 30.
        if (withCriteria && pages.size() + bands >= pageLimit) {
            capacity = std::max(1, rowsPerPage - limits.criteriaLines);
            reserved = true;
        }
        const int count = std::min(capacity, limits.rowCount - row);
        for (std::size_t band = 0; band < bands && pages.size() < pageLimit; ++band) {
            pages.push_back({row, count, band, false});
        }
        row += count;
    } while (row < limits.rowCount && pages.size() < pageLimit);
    if (!withCriteria) return pages;
    PageSlice& last = pages.back();
    if (reserved || rowsPerPage - last.rowCount >= limits.criteriaLines || pages.size() >= pageLimit) {
        last.criteria = true;
    } else {
        // 35 rows on a page of 40 leave 5 lines, too few for a 10-line block, so it gets a page
        // without rows.
        pages.push_back({limits.rowCount, 0, 0, true});
    }
    return pages;
}

}  // namespace tickvane::reports::print
