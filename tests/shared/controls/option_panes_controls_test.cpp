#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shared/controls/cqor_gauge.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/controls/pane_caption.h"
#include "shared/controls/ticker_list_box.h"

namespace tickvane::shared {
namespace {

using ::testing::ElementsAre;

QImage Grab(QWidget& widget) {
    return widget.grab().toImage();
}

TEST(PaneCaption, TheCornerTabShowsWhetherThePaneIsActive) {
    CPaneCaption caption(CaptionStyle::CornerTab);
    caption.resize(200, 24);
    const QPalette& colours = caption.palette();
    const QSize tab = caption.TabSize();
    ASSERT_GE(tab.width(), 4);
    // Inside the triangle cut off by the diagonal from (0, tab - 1) to (tab - 1, 0), and well outside it.
    const QPoint inTab(1, 1);
    const QPoint strip(tab.width() + 10, caption.height() / 2);

    const QImage inactive = Grab(caption);
    EXPECT_EQ(inactive.pixelColor(inTab).rgb(), colours.color(QPalette::Inactive, QPalette::Mid).rgb());
    EXPECT_EQ(inactive.pixelColor(strip).rgb(), colours.color(QPalette::Button).rgb())
        << "an empty text still paints the strip";
    EXPECT_EQ(inactive.pixelColor(tab.width() + 5, 0).rgb(), colours.color(QPalette::Light).rgb());
    EXPECT_EQ(inactive.pixelColor(strip.x(), caption.height() - 1).rgb(), colours.color(QPalette::Shadow).rgb());

    caption.SetActive(true);
    EXPECT_EQ(Grab(caption).pixelColor(inTab).rgb(), colours.color(QPalette::Active, QPalette::Highlight).rgb());
}

TEST(PaneCaption, TheFilledStyleFillsTheWholeStrip) {
    CPaneCaption caption(CaptionStyle::Filled);
    caption.resize(200, 24);
    caption.SetActive(true);
    EXPECT_EQ(Grab(caption).pixelColor(150, 12).rgb(),
              caption.palette().color(QPalette::Active, QPalette::Highlight).rgb());
    caption.SetActive(false);
    EXPECT_EQ(Grab(caption).pixelColor(150, 12).rgb(), caption.palette().color(QPalette::Active, QPalette::Mid).rgb());
}

TEST(PaneCaption, ThePaneWithTheFocusIsActive) {
    QWidget window;
    auto* left = new CaptionedPane(CaptionStyle::CornerTab, "Tickers", new QLineEdit, &window);
    auto* right = new CaptionedPane(CaptionStyle::CornerTab, "Options", new QLineEdit, &window);
    right->move(0, 100);
    window.resize(300, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    left->Content()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(left->Caption().IsActive());
    EXPECT_FALSE(right->Caption().IsActive());
    QSignalSpy activated(right, &CaptionedPane::Activated);
    right->Content()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(left->Caption().IsActive());
    EXPECT_TRUE(right->Caption().IsActive());
    EXPECT_EQ(activated.count(), 1);
}

TEST(GaugeProgress, CancelOnlySetsTheFlag) {
    QWidget owner;
    CGaugeProgressDlg dialog(&owner, "Purging Expired Options");
    dialog.Open();
    dialog.SetPosition(3, 12);
    dialog.SetLine1("opt/a.sym");
    EXPECT_EQ(dialog.Gauge().Range(), 12);
    EXPECT_EQ(dialog.Gauge().Pos(), 3);
    EXPECT_EQ(dialog.ItemText(), "opt/a.sym");
    EXPECT_FALSE(dialog.Canceled());
    dialog.findChild<QPushButton*>()->click();
    EXPECT_TRUE(dialog.Canceled());
    EXPECT_TRUE(dialog.isVisible()) << "the work closes it";
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    dialog.Open();
    EXPECT_FALSE(dialog.Canceled());
}

TEST(GaugeProgress, ADialogNotOpenedShowsAtItsFirstPosition) {
    QWidget owner;
    CGaugeProgressDlg dialog(&owner, "Importing Scrivex Symbols");
    dialog.SetTitle("Importing Scrivex Symbols");
    dialog.SetLine1("opt/a.sym");
    EXPECT_FALSE(dialog.isVisible()) << "no work has begun";
    dialog.SetPosition(0, 4);
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
    dialog.SetPosition(1, 4);
    EXPECT_FALSE(dialog.isVisible()) << "it opens once";
}

std::vector<TickerItem> Tickers() {
    return {{"MSFT", "Microsoft"}, {"IBM", "Intl Business Machines"}, {"ORCL", "oracle"}, {"AAPL", "Apple"}};
}

std::vector<std::string> Listed(const CTickerListBox& list) {
    std::vector<std::string> symbols;
    for (int row = 0; row < list.TickerCount(); ++row) symbols.push_back(list.TickerAt(row).symbol);
    return symbols;
}

TEST(TickerList, SortsByTheClickedColumn) {
    CTickerListBox list;
    list.SetTickers(Tickers());
    EXPECT_THAT(Listed(list), ElementsAre("AAPL", "IBM", "MSFT", "ORCL"));
    EXPECT_EQ(list.SelectedTicker(), "AAPL");
    list.SetSortColumn(CTickerListBox::Column::Description);
    EXPECT_THAT(Listed(list), ElementsAre("AAPL", "IBM", "MSFT", "ORCL")) << "without regard to case";
    list.SetSortColumn(CTickerListBox::Column::Description);
    EXPECT_THAT(Listed(list), ElementsAre("ORCL", "MSFT", "IBM", "AAPL"));
    EXPECT_EQ(list.SelectedTicker(), "AAPL") << "the selection follows its ticker";
    list.SetSortColumn(CTickerListBox::Column::Symbol);
    EXPECT_THAT(Listed(list), ElementsAre("AAPL", "IBM", "MSFT", "ORCL"));
}

TEST(TickerList, FindTakesTheTickerOrTheNextAfterIt) {
    CTickerListBox list;
    list.SetTickers(Tickers());
    QSignalSpy caret(&list, &CTickerListBox::CaretTickerChanged);
    EXPECT_TRUE(list.FindTicker("ibm", true));
    EXPECT_EQ(list.SelectedTicker(), "IBM");
    EXPECT_EQ(caret.last().at(0).toString(), "IBM");
    EXPECT_TRUE(list.FindTicker("MA", true));
    EXPECT_EQ(list.SelectedTicker(), "MSFT");
    EXPECT_FALSE(list.FindTicker("ZZZ", true));
    EXPECT_EQ(list.SelectedTicker(), "MSFT");
    EXPECT_TRUE(list.FindTicker("ORCL", false));
    EXPECT_THAT(list.SelectedTickers(), ElementsAre("MSFT", "ORCL"));
}

TEST(TickerList, ATypedLetterOpensTheSearch) {
    CTickerListBox list(nullptr, 8);
    list.SetTickers(Tickers());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    int maxLength = 0;
    QString first;
    QTimer::singleShot(0, [&] {
        CTickerSearchDlg* search = list.SearchDialog();
        ASSERT_NE(search, nullptr);
        maxLength = search->Edit().maxLength();
        first = search->Edit().text();
        search->Edit().setText("orcl");
        search->accept();
    });
    QTest::keyClick(&list, Qt::Key_O);
    EXPECT_EQ(first, "O");
    EXPECT_EQ(maxLength, 8);
    EXPECT_EQ(list.SelectedTicker(), "ORCL");
}

TEST(TickerList, TheCaretOnAnUnselectedTickerNamesNone) {
    CTickerListBox list;
    list.SetTickers(Tickers());
    QSignalSpy caret(&list, &CTickerListBox::CaretTickerChanged);
    list.selectionModel()->setCurrentIndex(list.model()->index(2, 0), QItemSelectionModel::NoUpdate);
    ASSERT_GE(caret.count(), 1);
    EXPECT_EQ(caret.last().at(0).toString(), "");
    EXPECT_EQ(list.CaretTicker(), "");
}

}  // namespace
}  // namespace tickvane::shared
