/*
 * Checks the arithmetic that divides a report into pages and its columns into bands, without
 * painting anything. Paginate works in rows and lines, while the column functions work in widths:
 * GapAfter judges the space between neighbours, SplitIntoBands groups the columns that fit side by
 * side, and ColumnOffsets places the columns of one band.
 */
#include "reports/print/report_pagination.h"

#include <gtest/gtest.h>

namespace tickvane::reports::print {
namespace {

// Which row each page starts at, how many it holds and which band it shows, and where the criteria go.
std::vector<std::tuple<int, int, std::size_t, bool>> Plan(const PageLimits& limits) {
    std::vector<std::tuple<int, int, std::size_t, bool>> plan;
    for (const PageSlice& page : Paginate(limits)) {
        plan.emplace_back(page.firstRow, page.rowCount, page.band, page.criteria);
    }
    return plan;
}

TEST(Pagination, PrintsEveryRowOnceAndTheCriteriaLast) {
    using Plan_ = std::vector<std::tuple<int, int, std::size_t, bool>>;
    struct Case {
        const char* what;
        PageLimits limits;
        Plan_ expected;
    };
    // Criteria share the last page only if they fit under its rows: 5 rows and 5 lines fill a page
    // of 10, but 8 and 5 do not, so a page with no rows follows. With a limit of 2 the second page
    // gives up 4 lines to the criteria and holds 6 rows, and the remaining rows are left out. With
    // two bands, both are printed for the same rows before the next rows begin.
    const std::vector<Case> cases{
        {"no rows", {.rowCount = 0, .rowsPerPage = 10}, {{0, 0, 0, false}}},
        {"criteria fit below",
         {.rowCount = 15, .rowsPerPage = 10, .criteriaLines = 5},
         {{0, 10, 0, false}, {10, 5, 0, true}}},
        {"criteria on a page of their own",
         {.rowCount = 18, .rowsPerPage = 10, .criteriaLines = 5},
         {{0, 10, 0, false}, {10, 8, 0, false}, {18, 0, 0, true}}},
        {"two bands repeat the rows",
         {.rowCount = 12, .rowsPerPage = 10, .bandCount = 2},
         {{0, 10, 0, false}, {0, 10, 1, false}, {10, 2, 0, false}, {10, 2, 1, false}}},
        {"no room for a row still moves on",
         {.rowCount = 3, .rowsPerPage = 0},
         {{0, 1, 0, false}, {1, 1, 0, false}, {2, 1, 0, false}}},
        {"limit keeps room for the criteria on its last page",
         {.rowCount = 50, .rowsPerPage = 10, .criteriaLines = 4, .pageLimit = 2},
         {{0, 10, 0, false}, {10, 6, 0, true}}},
        {"limit beyond the report",
         {.rowCount = 5, .rowsPerPage = 10, .criteriaLines = 4, .pageLimit = 3},
         {{0, 5, 0, true}}},
        {"a limit below 1 is no limit",
         {.rowCount = 25, .rowsPerPage = 10, .pageLimit = -1},
         {{0, 10, 0, false}, {10, 10, 0, false}, {20, 5, 0, false}}},
    };
    for (const Case& entry : cases) EXPECT_EQ(Plan(entry.limits), entry.expected) << entry.what;
}

TEST(Pagination, GapsFollowTheFormatsOnEitherSide) {
    // Text, number, number, text: -2 before a right-aligned number, 1 between numbers, 2 before text.
    const std::vector<PrintColumn> columns{{8, 0}, {6, 1}, {6, 5}, {10, 0}};
    EXPECT_EQ(GapAfter(columns, 0).units, -2);
    EXPECT_EQ(GapAfter(columns, 1).units, 1);
    EXPECT_EQ(GapAfter(columns, 2).units, 2);
    // A linked text stretches towards a number, and the text after it stretches too.
    const std::vector<PrintColumn> linked{{8, 6}, {6, 1}, {8, 6}, {8, 0}, {8, 0}};
    EXPECT_TRUE(GapAfter(linked, 0).stretches);
    EXPECT_EQ(GapAfter(linked, 2).units, 2);
    EXPECT_TRUE(GapAfter(linked, 3).stretches);
}

TEST(Pagination, SplitsWideReportsIntoBandsOfAtLeastOneColumn) {
    const std::vector<PrintColumn> columns{{10, 0}, {10, 0}, {10, 0}, {50, 0}, {5, 0}};
    // Two columns of 10 fit into 25 and a third would make 30, so the first band ends before
    // column 2. The column of 50 fits nowhere and still gets a band, alone. A band's end is one
    // past its last column.
    const auto bands = SplitIntoBands(columns, 25);
    ASSERT_EQ(bands.size(), 4u);
    using Span = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(Span(bands[0].first, bands[0].end), Span(0, 2));
    EXPECT_EQ(Span(bands[2].first, bands[2].end), Span(3, 4));  // wider than the page
    EXPECT_EQ(Span(bands[3].first, bands[3].end), Span(4, 5));
    EXPECT_EQ(ColumnOffsets(columns, bands[0]), (std::vector<double>{0, 10}));
}

TEST(Pagination, ExtraGapSharesTheSpareWidthUpToFiveLetters) {
    // The columns take 16 of the 20, and the one stretching gap gets the spare 4, which moves the
    // second column from 10 to 14. At a width of 80 the spare 64 is cut to the largest extra gap.
    const std::vector<PrintColumn> columns{{10, 6}, {6, 1}};
    EXPECT_DOUBLE_EQ(SplitIntoBands(columns, 20)[0].extraGap, 4);
    EXPECT_DOUBLE_EQ(SplitIntoBands(columns, 80)[0].extraGap, kLargestExtraGap);
    EXPECT_EQ(ColumnOffsets(columns, SplitIntoBands(columns, 20)[0]), (std::vector<double>{0, 14}));
}

}  // namespace
}  // namespace tickvane::reports::print
