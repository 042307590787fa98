/*
 * Checks how feed text becomes typed values. LineCollector joins arriving pieces into lines,
 * FeedTable splits lines into rows whose cells are found through the header, and the two parsers
 * turn cell text into a date or number, or nullopt when it is malformed.
 */
#include "service/feed_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tickvane::service {
namespace {

using std::chrono::year_month_day;
using testing::ElementsAre;

TEST(FeedTable, FindsColumnsByNameInAnyCaseAndOrder) {
    // The literal breaks after the byte order mark because the C of Close is a hex digit and would
    // extend the \xBF escape.
    const FeedTable table(
        {"\xEF\xBB\xBF"
         "Close, date ,Unknown",
         "", "  ", "\"1,5\",2024-01-02,x", "7"});
    ASSERT_EQ(table.Rows().size(), 2U);
    const FeedTable::Row& row = table.Rows()[0];
    EXPECT_EQ(row.line, 4U);
    EXPECT_EQ(row.Cell(table.Column("DATE")), "2024-01-02");
    EXPECT_EQ(row.Cell(table.Column("close")), "1,5");
    EXPECT_EQ(table.Rows()[1].Cell(table.Column("Date")), "");  // a short row
    EXPECT_EQ(table.Column("Volume"), std::nullopt);
}

TEST(FeedTable, SplitsQuotedCells) {
    EXPECT_THAT(SplitCsvLine("a,\"b,c\",\"say \"\"hi\"\"\",,"), ElementsAre("a", "b,c", "say \"hi\"", "", ""));
}

TEST(FeedTable, CollectsLinesOfEitherEndInPiecesUpToTheLimit) {
    LineCollector lines;
    ASSERT_TRUE(lines.Feed("Date,Close\r\n2024-01-0"));
    ASSERT_TRUE(lines.Feed("2,5\n2024-01-03,6"));
    lines.Finish();
    EXPECT_THAT(lines.Lines(), ElementsAre("Date,Close", "2024-01-02,5", "2024-01-03,6"));

    LineCollector longer;
    // Each piece stays within the limit by itself; the limit applies to the line they form
    // together.
    const std::string piece(LineCollector::kLineLimit / 2, 'x');
    EXPECT_TRUE(longer.Feed("Date\n" + piece));
    EXPECT_FALSE(longer.Feed(piece + "x"));
    EXPECT_TRUE(longer.IsOverlong());
    EXPECT_THAT(longer.Lines(), ElementsAre("Date"));
}

TEST(FeedTable, ReadsOnlyRealDatesAndFiniteNumbers) {
    using std::chrono::February;
    EXPECT_EQ(ParseFeedDate("2024-02-29"), (year_month_day{std::chrono::year(2024), February, std::chrono::day(29)}));
    for (const std::string_view bad : {"2023-02-29", "2024-2-29", "24-02-29", "2024/02/29", "2024-02-29x", ""}) {
        EXPECT_EQ(ParseFeedDate(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(ParseFeedNumber("-1.5e2"), -150.0);
    EXPECT_EQ(ParseFeedNumber("+3"), 3.0);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38.
    for (const std::string_view bad : {"nan", "NaN", "inf", "-infinity", "1e39", "1,5", "12abc", "", "0x10"}) {
        EXPECT_EQ(ParseFeedNumber(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace tickvane::service
