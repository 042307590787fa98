/*
 * Tests the main window against a report written to a scratch home. Each test builds a window,
 * which loads the report, and then sends it messages, keys or a changed report. The expectations
 * look at the tickers listed, the selection, the keyboard focus and the width of the rating texts.
 */
#include "fundamentals/app/main_frame.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/report_file.h"
#include "shared/controls/column_list_box.h"
#include "shared/shell/message_receiver.h"
#include "support/fundamentals/value_strategy.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

// A message from another program: this one's own posts are ignored.
platform::QORMessage Message(platform::QORMessageKind kind, std::string text) {
    return {kind, std::move(text), 1};
}

class MainFrame : public ::testing::Test {
protected:
    // The report has to be on disk before a test builds its window. GONE carries the removed mark
    // and must not show up in the list.
    void SetUp() override {
        test::WriteValueStrategy();
        Report report{marketdb::BusinessDay(9000), {{"AAA", 90}, {"GONE", 85, true}, {"BBB", 80}, {"CCC", 39}}};
        ASSERT_TRUE(WriteReport("VALUE", report));
    }

    test::TestHome home_;
    shared::MessageReceiver messages_;
};

TEST_F(MainFrame, ShowsTheReportWithoutRemovedTickersAndSelectsWhatAnotherProgramNames) {
    CMainFrame frame(messages_);
    EXPECT_EQ(frame.ReportTickers(), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
    // The report viewer's Display Fundamentals names one ticker; a list of them selects each one found.
    frame.OnQORMessage(Message(platform::QORMSG_SHOWTICKER, "CCC"));
    EXPECT_EQ(frame.GetSelectedTickers(12), "CCC");
    frame.OnQORMessage(Message(platform::QORMSG_SHOWTICKER, "BBB;XYZ;aaa"));
    // The selection comes back in the order of the list, not of the message. Lower case is
    // accepted, the unknown XYZ is passed over, and the earlier selection of CCC is replaced.
    EXPECT_EQ(frame.GetSelectedTickers(12), "AAA;BBB");
    // False tells the caller that none of the tickers was found.
    EXPECT_FALSE(frame.SelectTickers("XYZ"));
}

TEST_F(MainFrame, TheKeysGoBackToTheReportListAndOpenItsMenu) {
    CMainFrame frame(messages_);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    auto* list = frame.findChild<shared::CColumnListBox*>();
    ASSERT_NE(list, nullptr);
    // A control of the window took the keys, then none has them.
    auto* other = new QLineEdit(&frame);
    other->show();
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    // The focus comes back through the event loop, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }));
    list->clearFocus();
    ASSERT_FALSE(list->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }));

    // Shift+F10 opens the context menu from the keyboard.
    bool opened = false;
    // Queued before the key is sent, because an open menu can hold up keyClick until it closes.
    // The timer fires while the menu is up, notes it and closes it.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            opened = true;
            menu->close();
        }
    });
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(opened);
}

TEST_F(MainFrame, RatingsOfOneToThreeDigitsLineUp) {
    ASSERT_TRUE(WriteReport("VALUE", {marketdb::BusinessDay(9000), {{"AAA", 100}, {"BBB", 85}, {"CCC", 7}}}));
    CMainFrame frame(messages_);
    auto* list = frame.findChild<shared::CColumnListBox*>();
    ASSERT_NE(list, nullptr);
    const QFontMetrics metrics(list->font());
    // Measures the rating column's text as drawn, padding included. Equal widths for 100, 85 and 7
    // mean that the numbers line up.
    const auto width = [&](int row) {
        return metrics.horizontalAdvance(list->model()->index(row, 1).data().toString());
    };
    EXPECT_EQ(width(1), width(0));
    EXPECT_EQ(width(2), width(0));
}

TEST_F(MainFrame, ReloadsOnlyForAllDataOrItsOwnListChanging) {
    CMainFrame frame(messages_);
    // Written behind the window's back: it still lists three tickers, and a count of one shows
    // that it has reloaded.
    ASSERT_TRUE(WriteReport("VALUE", {marketdb::BusinessDay(9001), {{"DDD", 25}}}));
    const struct {
        platform::QORMessageKind kind;
        std::string text;
        bool reloads;
    } cases[] = {
        {platform::QORMSG_DATACHANGED, "AAA;BBB", false},
        {platform::QORMSG_LISTCHANGED, "VALUE.lis", false},
        {platform::QORMSG_LISTCHANGED, "OTHER", false},
        {platform::QORMSG_LISTCHANGED, "VALUE", true},
    };
    // The row that reloads has to stay last, since the list keeps its single ticker from then on.
    for (const auto& [kind, text, reloads] : cases) {
        frame.OnQORMessage(Message(kind, text));
        EXPECT_EQ(frame.ReportTickers().size() == 1, reloads) << text;
    }
    ASSERT_TRUE(WriteReport("VALUE", {marketdb::BusinessDay(9002), {{"EEE", 20}, {"FFF", 10}}}));
    // An empty text stands for all data, in contrast to the list of tickers above, which did not
    // reload the report.
    frame.OnQORMessage(Message(platform::QORMSG_DATACHANGED, ""));
    EXPECT_EQ(frame.ReportTickers(), (std::vector<std::string>{"EEE", "FFF"}));
}

}  // namespace
}  // namespace tickvane::fundamentals
