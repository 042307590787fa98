/*
 * Sends mouse clicks to a list box and checks which of them ask for charts and which open or close
 * a group. The fixture writes a list L that holds the inactive group G and the ticker A, with B
 * and C under G, and loads it with G closed. Once G is open the rows run L, G, B, C, A, and the
 * tests count them from 0 in that order.
 */
#include "chart/app/lists/heir_list.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

class HeirListTest : public testing::Test {
protected:
    void SetUp() override {
        market.List("L", {{"L", "G", false}, {"L", "A"}, {"G", "B"}, {"G", "C"}});
        box.resize(200, 300);
        box.show();
        box.LoadList("L");
    }

    void Click(int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(box.viewport(), Qt::LeftButton, keys, box.visualItemRect(box.item(row)).center());
    }

    test::TestHome home;
    test::MarketBuilder market;
    CHeirList box;
};

TEST_F(HeirListTest, OnlyTheUsersChoiceOfActiveEntriesAsksForCharts) {
    QSignalSpy chosen(&box, &CHeirList::tickersChosen);
    ASSERT_EQ(box.count(), 3);  // L, G, A
    // Finding C opens G on the way, so the count goes from 3 to 5 and C is row 3.
    ASSERT_TRUE(box.SelectTicker("C"));
    EXPECT_EQ(box.count(), 5);
    EXPECT_EQ(box.currentRow(), 3);
    EXPECT_EQ(chosen.count(), 0) << "selecting from code charts nothing";

    Click(1);  // G is inactive
    EXPECT_EQ(chosen.count(), 0);
    Click(2);
    // Ctrl adds C to the already selected B, so the second signal carries both names.
    Click(3, Qt::ControlModifier);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), "B;C");
    EXPECT_TRUE(chosen.at(1).at(1).toBool()) << "Ctrl opens new windows";
}

TEST_F(HeirListTest, DoubleClickOpensAndClosesOnlyInactiveEntries) {
    // As a real double click comes: a press and release, then the second press.
    const auto doubleClick = [this](int row) {
        Click(row);
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(row)).center());
    };
    doubleClick(1);
    EXPECT_EQ(box.count(), 5) << "G opened";
    doubleClick(2);
    EXPECT_EQ(box.count(), 5) << "B is active: nothing changes";
    doubleClick(1);
    EXPECT_EQ(box.count(), 3) << "G closed";
}

}  // namespace
}  // namespace tickvane::chart
