/*
 * Opens the ticker manager window over a small market and works it as a user would, with clicks on
 * headers and rows and with its actions, or through the receiver's signal as another program
 * would. What the list shows is read from its model, and what was stored is read from a newly
 * opened master table. The tickers must exist before the window is built, because the tests expect
 * it to list them without a reload. One test needs no window and checks only the text of the
 * roster cells.
 */
#include "companions/ticker_manager/ticker_manager_window.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "companions/ticker_manager/engine/ticker_roster.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "shared/controls/column_list_box.h"
#include "shared/shell/message_receiver.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::companions {
namespace {

using Symbols = std::vector<std::string>;

class ManagerWindow : public testing::Test {
protected:
    test::TestHome home_;
    test::MarketBuilder market_;
    shared::MessageReceiver messages_;
    // Declared after messages_, the window is destroyed first, so the receiver it was given
    // outlives it.
    std::unique_ptr<TickerManagerWindow> window_;

    void SetUp() override {
        const auto first = marketdb::ctbday(marketdb::dmy_to_j(2, 1, 2014));
        // The three tickers start together but have two, three and one bars, so their last dates
        // differ. The builder adds the market ticker NYSE, which the tests below expect as a
        // fourth row.
        market_.Stock("ORCL", first, {30, 31}).Stock("IBM", first, {10, 11, 12}).Index("SPX", first, {100});
        window_ = std::make_unique<TickerManagerWindow>(messages_);
        window_->resize(900, 400);
        window_->show();
        // Clicks are aimed by section and row geometry, so the window has to be on screen and laid
        // out before the first one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Reads the symbols from column 0 in the model's row order, which is also how a test sees the
    // effect of a sort.
    [[nodiscard]] Symbols Shown() const {
        Symbols symbols;
        auto* model = window_->List().model();
        for (int row = 0; row < model->rowCount(); ++row)
            symbols.push_back(model->index(row, 0).data().toString().toStdString());
        return symbols;
    }

    void ClickHeader(int column) {
        QHeaderView* header = window_->List().header();
        // The point is in viewport coordinates, so it allows for scrolling. It lies in the middle
        // of the section because a press near an edge would start a resize instead of a sort.
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }

    // A plain click selects just this row; passing Qt::ControlModifier adds it to the rows already
    // selected.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        auto& list = window_->List();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                          list.visualRect(list.model()->index(row, 1)).center());
    }
};

TEST_F(ManagerWindow, ListsTheMasterTableAndSortsByTheClickedColumn) {
    EXPECT_EQ(window_->windowTitle(), "QOR Data Manager");
    EXPECT_EQ(Shown(), (Symbols{"IBM", "NYSE", "ORCL", "SPX"}));
    ClickHeader(static_cast<int>(RosterColumn::Class));
    // Classes sort by name: Index, Market, Stock. IBM and ORCL share a class and follow their
    // symbols; the second click turns that order round too.
    EXPECT_EQ(Shown(), (Symbols{"SPX", "NYSE", "IBM", "ORCL"}));
    ClickHeader(static_cast<int>(RosterColumn::Class));
    EXPECT_EQ(Shown(), (Symbols{"ORCL", "IBM", "NYSE", "SPX"})) << "a second click reverses";
    // A newly clicked column starts ascending, although the Class column was left reversed. IBM
    // has three bars from the common first day, more than ORCL or SPX, so it comes last.
    ClickHeader(static_cast<int>(RosterColumn::LastDate));
    EXPECT_EQ(Shown().back(), "IBM") << "the latest data last";
}

TEST(RosterCells, ATickerWithoutBarsShowsNoLastDate) {
    test::TestHome home;
    const auto first = marketdb::ctbday(marketdb::dmy_to_j(2, 1, 2014));
    test::MarketBuilder().Stock("IBM", first, {10, 11});
    marketdb::Ticker empty("NEW", platform::OpenMode::Create, marketdb::ClassType::Stock);
    ASSERT_TRUE(empty.SetFirstDate(first));
    ASSERT_TRUE(empty.SetLastDate(first - 1));  // as an import whose every bar lay before the first day leaves it
    // The ticker is closed before the roster is loaded, so that LoadRoster meets a finished file
    // and record.
    ASSERT_TRUE(empty.Close());
    const auto rows = LoadRoster();
    ASSERT_EQ(rows.size(), 3U);  // with the market ticker
    const auto cell = [&](std::size_t row, RosterColumn column) { return RosterCell(rows[row], column); };
    EXPECT_EQ(rows[1].ticker, "NEW");
    EXPECT_EQ(cell(1, RosterColumn::FirstDate), "01/02/14");
    // A last date before the first date means that there are no bars, so the cell stays empty,
    // while the first date is still shown.
    EXPECT_EQ(cell(1, RosterColumn::LastDate), "");
    EXPECT_EQ(cell(0, RosterColumn::LastDate), "01/03/14") << "IBM's second bar";
}

TEST_F(ManagerWindow, SelectsTheTickersThatAnotherProgramNames) {
    platform::QORMessage message{platform::QORMSG_MANAGETICKERS, "orcl;SPX;NOPE", 1};
    // The signal is emitted directly, without a second program. The next line reads the selection
    // without waiting, so the window must react within the emit. The names match without regard to
    // case, and NOPE is passed over.
    emit messages_.QORMessageReceived(message);
    EXPECT_EQ(window_->SelectedSymbols(), (Symbols{"ORCL", "SPX"}));
}

TEST_F(ManagerWindow, MarksTheClickedTickersInactiveAndActiveAgain) {
    // The rows start as IBM, NYSE, ORCL, SPX, so rows 0 and 2 are the two stocks.
    ClickRow(0);
    ClickRow(2, Qt::ControlModifier);
    ASSERT_EQ(window_->SelectedSymbols(), (Symbols{"IBM", "ORCL"}));
    QAction* inactive = nullptr;
    QAction* active = nullptr;
    // The actions are found by their text, ampersand included; if a text changes, its pointer
    // stays null and the assertion stops the test before trigger is called on it.
    for (QAction* action : window_->findChildren<QAction*>()) {
        if (action->text() == "Set &Inactive") inactive = action;
        if (action->text() == "Set &Active") active = action;
    }
    ASSERT_TRUE(inactive && active);
    inactive->trigger();
    {
        // The table is opened anew to see what was stored, and the block closes it before the next
        // action writes to it.
        marketdb::MasterList master(platform::OpenMode::Read);
        EXPECT_FALSE(master.FindTicker("IBM")->active);
        EXPECT_FALSE(master.FindTicker("ORCL")->active);
        EXPECT_TRUE(master.FindTicker("SPX")->active);
    }
    EXPECT_EQ(window_->List().model()->index(0, static_cast<int>(RosterColumn::Active)).data().toString(), "No");
    EXPECT_EQ(window_->SelectedSymbols(), (Symbols{"IBM", "ORCL"})) << "the selection stays over the reload";
    // This works on the same two tickers only because the selection survived the reload after the
    // first action.
    active->trigger();
    marketdb::MasterList master(platform::OpenMode::Read);
    EXPECT_TRUE(master.FindTicker("IBM")->active);
}

}  // namespace
}  // namespace tickvane::companions
