/*
 * Drives a headline list with key presses, mouse clicks and direct selection, then checks its rows
 * and, where it matters, the store behind it. The fixture adds four headlines before the list
 * loads their ticker, so each test starts from the row order that the constructor describes. The
 * tests address rows by number and so depend on that order. Which of the two equal rows comes
 * first is left open, and the test that needs one of them tells them apart by article id.
 */
#include "news/app/headline_list.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::news {
namespace {

using testing::ElementsAre;

class HeadlineListTest : public testing::Test {
protected:
    HeadlineListTest() {
        // Newest first: "late" (with an article), "equal a" and "equal b" (same date and time, texts that compare
        // equal without case), then "early".
        Add("early", 100, 0);
        Add("late", 102, 0, "ZU1.TXT");
        Add("Same", 101, 50, {}, "A");
        Add("same", 101, 50, {}, "B");
        list_.LoadTicker("IBM");
        list_.resize(800, 400);
    }

    void Add(const std::string& text, int date, int time, const std::string& file = {}, const std::string& id = {}) {
        HeadlineRecord record;
        record.ticker = "IBM";
        record.date = CalendarDay{static_cast<std::int16_t>(date)};
        record.time = time;
        record.headline = text;
        record.article = id;
        record.articleFile = file;
        ASSERT_EQ(database_.Store()->Add(record), HeadlineStore::Added::New);
    }
    [[nodiscard]] std::vector<bool> Tags() const {
        std::vector<bool> tags;
        for (int row = 0; row < list_.Count(); ++row) tags.push_back(list_.At(row).IsTagged());
        return tags;
    }
    // NoUpdate moves only the caret; a plain move of the current index could replace the selection
    // just made.
    void Select(std::vector<int> rows, int caret) {
        list_.SelectRows(rows);
        list_.selectionModel()->setCurrentIndex(list_.model()->index(caret, 0), QItemSelectionModel::NoUpdate);
    }

    // The order of these members matters: the database is built after the test's home, and the
    // list, which is given the database, is destroyed before it.
    test::TestHome home_;
    HeadlineDatabase database_;
    CHeadlineListBox list_{database_};
};

TEST_F(HeadlineListTest, TTagsTheSelectionAsTheCaretIsNotAndLeavesDownloadedOnesAlone) {
    ASSERT_EQ(list_.At(0).headline, "late");
    // The caret row 1 is untagged, so the first T tags rows 1 and 3 and passes over row 0, which
    // has its article. At the second T the caret row is tagged, so both tags are cleared.
    Select({0, 1, 3}, 1);
    QTest::keyClick(&list_, Qt::Key_T);
    EXPECT_THAT(Tags(), ElementsAre(false, true, false, true));
    QTest::keyClick(&list_, Qt::Key_T);
    EXPECT_THAT(Tags(), ElementsAre(false, false, false, false));
    // What the list shows is what the store holds.
    QTest::keyClick(&list_, Qt::Key_T);
    EXPECT_TRUE(database_.Store()->Find(list_.At(1))->record.IsTagged());
}

TEST_F(HeadlineListTest, AChangedHeadlineIsFoundByItsKeyNotByAnEqualComparison) {
    const int b = list_.FindItem(list_.At(2).article == "B" ? list_.At(2) : list_.At(1));
    HeadlineRecord changed = list_.At(b);
    changed.flags |= kUnavailableFlag;
    list_.HeadlineChanged(changed);
    for (int row = 0; row < list_.Count(); ++row)
        EXPECT_EQ(list_.At(row).Has(kUnavailableFlag), list_.At(row).article == "B") << row;
}

TEST_F(HeadlineListTest, DeletingEveryHeadlineLeavesAnEmptyListWithNothingShown) {
    // It starts with a record, so it can only be empty at the end if the signal was emitted with
    // no headline.
    std::optional<HeadlineRecord> shown = HeadlineRecord{};
    QObject::connect(&list_, &CHeadlineListBox::ShowHeadline,
                     [&](const std::optional<HeadlineRecord>& record) { shown = record; });
    Select({0, 1, 2, 3}, 0);
    list_.DeleteSelected();
    EXPECT_EQ(list_.Count(), 0);
    EXPECT_EQ(database_.Store()->Count(), 0);
    EXPECT_FALSE(shown.has_value());
}

// Row 0 has its article, row 3 ("early") has none: its tag column shows the check box, and only a click on it tags.
TEST_F(HeadlineListTest, AClickTagsOnlyOnTheCheckBoxAndAStoredArticleShowsNoBox) {
    list_.SetWidths({60, 30, 90, 90, 300});
    list_.show();
    ASSERT_EQ(list_.At(3).headline, "early");
    EXPECT_TRUE(list_.ImageRectAt(0, 0).isEmpty());
    EXPECT_FALSE(list_.ImageRectAt(0, 1).isEmpty());
    EXPECT_TRUE(list_.ImageRectAt(3, 1).isEmpty());
    const QRect box = list_.ImageRectAt(3, 0);
    ASSERT_FALSE(box.isEmpty());
    const QRect cell = list_.visualRect(list_.model()->index(3, 0));
    EXPECT_TRUE(cell.contains(box));
    // Two pixels from the left edge is inside the cell but beside the box, so the row must stay
    // untagged.
    QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 2, cell.center().y()));
    EXPECT_FALSE(list_.At(3).IsTagged());
    QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(list_.At(3).IsTagged());
}

}  // namespace
}  // namespace tickvane::news
