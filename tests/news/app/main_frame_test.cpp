#include "news/app/main_frame.h"

#include <QComboBox>
#include <QEventLoop>
#include <QMenuBar>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "news/app/headline_list.h"
#include "news/app/news_browser.h"
#include "platform/profile.h"
#include "shared/controls/ticker_list_box.h"
#include "shared/shell/message_receiver.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::news {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The titles of the menus that the bar shows, without their shortcut marks.
std::vector<std::string> ShownMenus(const QMainWindow& window) {
    std::vector<std::string> titles;
    for (const QAction* top : window.menuBar()->actions())
        if (top->isVisible()) titles.push_back(top->text().remove(QLatin1Char('&')).toStdString());
    return titles;
}

// Runs the event loop until it has waited for input at least once.
void WaitIdle() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

class MainFrameTest : public testing::Test {
protected:
    // One headline of IBM whose article is stored, and one without.
    void AddHeadlines(HeadlineDatabase& database) {
        HeadlineRecord record;
        record.ticker = "IBM";
        record.date = CalendarDay{9000};
        record.headline = "Without article";
        ASSERT_EQ(database.Store()->Add(record), HeadlineStore::Added::New);
        record.time = 3600;
        record.headline = "With article";
        record.articleFile = "ZU000001.TXT";
        ASSERT_EQ(database.Store()->Add(record), HeadlineStore::Added::New);
        test::WriteFile(database.Directory() / "ZU000001.TXT", "IBM rises.\r\n");
    }

    test::TestHome home_;
    shared::MessageReceiver messages_;
};

TEST_F(MainFrameTest, EachKindOfChildWindowBringsItsOwnMenus) {
    {
        CMainFrame bare(messages_, false);
        bare.show();
        EXPECT_THAT(ShownMenus(bare), ElementsAre("File", "View", "Download", "Cancel!"));
        EXPECT_FALSE(bare.Commands().cancelNow->isEnabled());
    }
    CMainFrame frame(messages_, true);
    frame.show();
    EXPECT_THAT(ShownMenus(frame), ElementsAre("File", "Edit", "View", "Download", "Window"));
    frame.Commands().log->trigger();
    EXPECT_THAT(ShownMenus(frame), ElementsAre("File", "View", "Download", "Window"));
    frame.Commands().browser->trigger();
    EXPECT_THAT(ShownMenus(frame), ElementsAre("File", "Edit", "View", "Download", "Window"));
}

TEST_F(MainFrameTest, PrintAndPreviewServeAShownArticleOfTheActiveBrowserOnly) {
    CMainFrame frame(messages_, true);
    frame.show();
    AddHeadlines(frame.Database());
    const CMainFrame::Actions& commands = frame.Commands();
    CHeadlineListBox& headlines = frame.Browser()->Headlines();
    headlines.LoadTicker("IBM");  // newest first: the one with its article
    EXPECT_TRUE(commands.print->isEnabled());
    EXPECT_TRUE(commands.printPreview->isEnabled());
    EXPECT_TRUE(commands.deleteHeadlines->isEnabled());
    headlines.SelectItem(1);
    EXPECT_FALSE(commands.printPreview->isEnabled());
    headlines.SelectItem(0);
    commands.log->trigger();
    EXPECT_FALSE(commands.printPreview->isEnabled());
    EXPECT_FALSE(commands.deleteHeadlines->isEnabled());  // Del in the log deletes no headline
}

// Other programs read the headline table too: whenever the program waits for input, the store is closed.
TEST_F(MainFrameTest, TheHeadlineStoreClosesWhenTheProgramGoesIdle) {
    CMainFrame frame(messages_, true);
    ASSERT_NE(frame.Database().Store(), nullptr);
    {
        const HeadlineDatabase::Hold hold(frame.Database());
        WaitIdle();
        EXPECT_TRUE(frame.Database().IsOpen());
    }
    WaitIdle();
    EXPECT_FALSE(frame.Database().IsOpen());
}

// A list that another program makes while the browser is open becomes choosable without a restart; with no list
// chosen before, it becomes the current one.
TEST_F(MainFrameTest, AListMadeElsewhereJoinsTheChooser) {
    test::MarketBuilder().Stock("IBM", marketdb::BusinessDay{11000}, {1, 2});
    CMainFrame frame(messages_, true);
    auto* chooser = frame.findChild<QComboBox*>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->count(), 0);
    // With no list at all, the empty pane says where one is made: tickers can only be inserted into a list.
    EXPECT_THAT(frame.Browser()->Tickers().EmptyText().toStdString(), HasSubstr("chart program"));

    test::MarketBuilder().List("WATCH", {{"WATCH", "IBM"}});
    emit messages_.QORMessageReceived({platform::QORMSG_LISTCHANGED, "WATCH", ::getpid() + 1});
    ASSERT_EQ(chooser->count(), 1);
    EXPECT_EQ(chooser->currentText().toStdString(), "WATCH");
    EXPECT_EQ(frame.Browser()->Tickers().TickerCount(), 1);
    EXPECT_THAT(frame.Browser()->Tickers().EmptyText().toStdString(), HasSubstr("insert tickers"));
}

}  // namespace
}  // namespace tickvane::news
