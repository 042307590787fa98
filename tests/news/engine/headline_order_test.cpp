/*
 * Checks the order of headlines under each column and the step from one headline with an article
 * to the next. Both work on plain records in memory, so no store or window is needed. Rows are
 * told apart by their headline text or by their index.
 */
#include "news/engine/headline_order.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tickvane::news {
namespace {

using testing::ElementsAre;

HeadlineRecord Row(std::string text, int date, int time, std::uint16_t flags = 0, std::string file = {}) {
    HeadlineRecord r;
    r.headline = std::move(text);
    r.date = CalendarDay{static_cast<std::int16_t>(date)};
    r.time = time;
    r.flags = flags;
    r.articleFile = std::move(file);
    return r;
}

// The direction goes into the comparison instead of the result being reversed. The sort is stable,
// so rows that compare equal would keep their input order.
std::vector<std::string> Sorted(std::vector<HeadlineRecord> rows, HeadlineColumn column, bool ascending = true) {
    std::ranges::stable_sort(rows, [&](const HeadlineRecord& a, const HeadlineRecord& b) {
        return CompareHeadlines(a, b, column, ascending) < 0;
    });
    std::vector<std::string> texts;
    for (const HeadlineRecord& r : rows) texts.push_back(r.headline);
    return texts;
}

TEST(HeadlineOrderTest, EachColumnSortsAsItsRuleSays) {
    const std::vector<HeadlineRecord> rows = {
        Row("b old", 100, 50), Row("a new late", 101, 90), Row("B new early", 101, 10, kTaggedFlag),
        Row("with article", 99, 70, 0, "X.TXT"), Row("unavailable", 98, 10, kUnavailableFlag)};
    // Ascending by date puts the newest first, and within day 101 the later time, 90, before 10.
    EXPECT_THAT(Sorted(rows, HeadlineColumn::Date),
                ElementsAre("a new late", "B new early", "b old", "with article", "unavailable"));
    EXPECT_THAT(Sorted(rows, HeadlineColumn::Date, false),
                ElementsAre("unavailable", "with article", "b old", "B new early", "a new late"));
    // Times run from early to late. Two rows share time 10, and the one of day 98 comes before
    // that of day 101 although it was put in later, so the comparison itself settles the tie.
    EXPECT_THAT(Sorted(rows, HeadlineColumn::Time),
                ElementsAre("unavailable", "B new early", "b old", "with article", "a new late"));
    // The tagged row leads, then the unavailable one although it is the oldest; the others follow
    // newest first.
    EXPECT_THAT(Sorted(rows, HeadlineColumn::Tag),
                ElementsAre("B new early", "unavailable", "a new late", "b old", "with article"));
    EXPECT_THAT(Sorted(rows, HeadlineColumn::Article),
                ElementsAre("with article", "unavailable", "a new late", "B new early", "b old"));
    // "b new early" sorts before "b old" once case is set aside.
    EXPECT_THAT(Sorted(rows, HeadlineColumn::Headline),
                ElementsAre("a new late", "B new early", "b old", "unavailable", "with article"));
}

TEST(HeadlineOrderTest, StepsToTheNextOrPreviousArticleAndWrapsRound) {
    const std::vector<HeadlineRecord> rows = {Row("0", 0, 0, 0, "A"), Row("1", 0, 0), Row("2", 0, 0, kReadFlag, "C"),
                                              Row("3", 0, 0)};
    // The arguments after the rows are the caret, whether it is selected, whether to go forward,
    // and whether to take only unread articles. Rows 0 and 2 have articles, and row 2 is read.
    EXPECT_EQ(StepToArticle(rows, 0, false, true, false), 0U);  // the caret itself, while it is not selected
    EXPECT_EQ(StepToArticle(rows, 0, true, true, false), 2U);
    EXPECT_EQ(StepToArticle(rows, 2, true, true, false), 0U);  // round from the end
    EXPECT_EQ(StepToArticle(rows, 1, true, false, false), 0U);
    EXPECT_EQ(StepToArticle(rows, 0, true, false, false), 2U);
    EXPECT_EQ(StepToArticle(rows, 0, true, true, true), 0U);  // the only unread one is the caret
    EXPECT_EQ(StepToArticle(rows, 3, true, true, true), 0U);
    // "x" has no article and "y" is already read, so a full round finds nothing.
    const std::vector<HeadlineRecord> none = {Row("x", 0, 0), Row("y", 0, 0, kReadFlag, "Y")};
    EXPECT_EQ(StepToArticle(none, 0, true, true, true), std::nullopt);
}

}  // namespace
}  // namespace tickvane::news
