/*
 * Drives the chart window with simulated mouse, key and menu input, then checks both what the plot
 * has placed on the screen and what the ticker's drawings file holds. The fixture builds one stock
 * whose closes rise steadily, so a bar number and a price name a point that can be worked out by
 * hand. Input points come from the plot's current scroll and scale, so they are computed after the
 * step that changes either. Tests that write drawings to the file directly then rebuild the
 * window, so that it starts with them. Helpers that answer a menu or a dialog are armed before the
 * step that opens it.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "chart/app/chart_program.h"
#include "chart/app/drawing/attr_edit_dlg.h"
#include "chart/app/drawing/drawing_command_set.h"
#include "chart/app/drawing/drawing_property_dialogs.h"
#include "chart/app/drawing/trend_line_preferences.h"
#include "chart/app/main_frame.h"
#include "chart/app/panel/control_panel.h"
#include "chart/core/render/print/chart_pages.h"
#include "shared/shell/message_receiver.h"
#include "support/chart/day.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using drawings::Attribute;
using drawings::AttributeKind;
using marketdb::BusinessDay;

using tickvane::test::Day;

// A Monday. Adding n to it counts business days, so kFirst + n is the day of bar n and kFirst + 5
// is the next Monday.
const BusinessDay kFirst = Day(3, 9, 2001);
// With closes of 10 + 0.25 * i, bars 0 to 59 run from 10 to 24.75, and the last day with data is
// kFirst + 59.
constexpr int kBars = 60;
// Clicks land on whole pixels, so a price read back from one is compared within this tolerance,
// not for equality.
constexpr double kPixelOfPrice = 0.25;  // far more than a pixel of this chart's price scale

// What the ticker's drawings file holds, read as a program that starts now would read it.
std::vector<Attribute> Stored() {
    // A new set is built on each call, so a change that the window made only in memory does not
    // show up here.
    drawings::TickerAttributes set("ORCX");
    std::vector<Attribute> all;
    drawings::AttributeCursor cursor;
    for (Attribute* one = set.GetFirstAttribute(cursor); one; one = set.GetNextAttribute(cursor)) all.push_back(*one);
    return all;
}

// Closes the message box or dialog that a step opens, once it shows.
void CloseNextModal() {
    // A modal dialog blocks its caller in an event loop of its own. The zero timer fires inside
    // that loop, so this has to be called before the step that opens the dialog.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
}

class DrawingToolsTest : public testing::Test {
protected:
    // The stock is put in the market before the program loads and the window asks for its chart.
    void SetUp() override {
        std::vector<double> closes;
        for (int i = 0; i < kBars; ++i) closes.push_back(10 + i * 0.25);
        market.Stock("ORCX", kFirst, closes);
        ASSERT_TRUE(messages.Listen(kProgramName, platform::LogChanges::Ignore));
        program.Load();
        Start();
    }

    // The program's window with the ticker charted, as after a start.
    void Start() {
        // The new window is built before the assignment drops the old one. Tests that restart
        // therefore call frame.reset() first, so that two windows never share the program and the
        // receiver.
        frame = std::make_unique<CMainFrame>(program, messages);
        frame->resize(1000, 700);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        frame->RequestCharts("ORCX", true);
        // The chart is not there as soon as it is requested, so events are run until it is.
        // ActiveChart() is dereferenced only after that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->ActiveChart() != nullptr; }));
        frame->ActiveChart()->showMaximized();
        Paint();
    }

    // Looked up on each call, because a restart replaces the window: a reference kept across
    // frame.reset() would dangle.
    HistoricalPlot& Plot() const { return frame->ActiveChart()->Historical()->Plot(); }
    DrawingCommandSet& Commands() const { return *frame->findChild<DrawingCommandSet*>(); }
    // repaint() paints at once, whereas update() would wait for the event loop. Tests call this
    // before they read placed boxes that a change may have moved.
    void Paint() const { Plot().repaint(); }

    // The point holds only for the present scroll, scale and bar period. A day that has no x in
    // the price pane gives x = -1, just left of the plot.
    QPoint At(BusinessDay day, double price) const {
        return {Plot().XOf(kPricePaneId, day).value_or(-1), Plot().YOf(kPricePaneId, price)};
    }

    void Click(QPoint point) const { QTest::mouseClick(&Plot(), Qt::LeftButton, {}, point); }
    // The stop halfway gives the tool a move with the button down before it reaches the end point,
    // as a real drag would.
    void DragFromTo(QPoint from, QPoint to) const {
        QTest::mousePress(&Plot(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&Plot(), (from + to) / 2);
        QTest::mouseMove(&Plot(), to);
        QTest::mouseRelease(&Plot(), Qt::LeftButton, {}, to);
    }

    // Members are destroyed in reverse order: the window goes first, while the program and the
    // receiver it was built on still exist, and the home goes last, after everything that was set
    // up in it.
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    shared::MessageReceiver messages;
    ChartProgram program;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DrawingToolsTest, ALineAnArrowAndATextKeepTheirValuesThroughScrollLogScaleAndARestart) {
    const BusinessDay later = kFirst + 40;
    const BusinessDay earlier = kFirst + 20;
    Commands().Choose(ToolKind::TrendLines);
    DragFromTo(At(later, 18), At(earlier, 14));  // drawn right to left
    Commands().Choose(ToolKind::UpArrows);
    Click(At(kFirst + 30, 12));
    Commands().Choose(ToolKind::Text);
    Click(At(kFirst + 10, 20));
    QTest::keyClicks(&Plot(), "wow");
    QTest::keyClick(&Plot(), Qt::Key_Return);

    const std::vector<Attribute> stored = Stored();
    ASSERT_EQ(stored.size(), 3U);
    // The ends are stored by date, not in the order drawn. The press at bar 40, price 18, and the
    // release at bar 20, price 14, give point 0 = (20, 14) and point 1 = (40, 18).
    const Attribute& line = stored[0];
    ASSERT_EQ(line.Kind(), AttributeKind::TrendLine);
    EXPECT_EQ(line.Date(0), earlier);
    EXPECT_NEAR(line.Price(0), 14, kPixelOfPrice);
    EXPECT_EQ(line.Date(1), later);
    EXPECT_NEAR(line.Price(1), 18, kPixelOfPrice);
    EXPECT_EQ(line.GetAutoExtend(), program.Settings().priceAutoExtend);
    EXPECT_EQ(stored[1].Kind(), AttributeKind::Bitmap);
    EXPECT_EQ(stored[1].Date(0), kFirst + 30);
    EXPECT_NEAR(stored[1].Price(0), 12, kPixelOfPrice);
    // The reference price comes from the bar, not from the click: bar 30 closes at 17.5, while the
    // arrow itself stands at 12.
    EXPECT_EQ(stored[1].GetRefPrice(), 10 + 30 * 0.25F);  // the close of its bar
    EXPECT_EQ(stored[2].GetText(), "wow");
    EXPECT_EQ(stored[2].Date(0), kFirst + 10);
    // Typing w wrote it and did not switch to weekly bars.
    EXPECT_FALSE(Plot().IsWeekly());

    // A page printed at another size leaves what can be hit on the screen as it was.
    Paint();
    // A copy, since it is compared with the plot's own list after the page has been printed.
    const std::vector<PlacedDrawing> onScreen(Plot().PlacedDrawings().begin(), Plot().PlacedDrawings().end());
    const QPoint arrowAt = At(kFirst + 30, 12);
    QImage page(2400, 1800, QImage::Format_RGB32);
    QPainter printer(&page);
    ChartPages pages(Plot().Document().Chart(), program.Settings(), program.Style(), {}, nullptr);
    (void)pages.PaintPage(printer, QRectF(page.rect()), 0);
    printer.end();
    // The day is looked up with an x taken before printing. Had the page's larger layout stayed in
    // the shared chart, the same x would fall on another day.
    EXPECT_EQ(Plot().DayAt(kPricePaneId, arrowAt.x()), kFirst + 30);  // before the screen paints again
    ASSERT_EQ(Plot().PlacedDrawings().size(), onScreen.size());
    for (std::size_t i = 0; i < onScreen.size(); ++i) EXPECT_EQ(Plot().PlacedDrawings()[i].box, onScreen[i].box);

    Commands().Choose(ToolKind::Selection);
    Plot().StepCursor(-1);
    (void)Plot().GoToDate(kFirst + 45);
    // Scroll and scale are both changed before the restart. They alter where the drawings appear,
    // and the comparison at the end shows that no stored value moved with them.
    Plot().ToggleLogScale();
    Paint();
    EXPECT_EQ(Plot().PlacedDrawings().size(), 3U);
    frame.reset();
    Start();
    EXPECT_EQ(Plot().PlacedDrawings().size(), 3U);
    EXPECT_EQ(Stored(), stored);
}

TEST_F(DrawingToolsTest, LettersStartCommandsUnlessATextIsTyped) {
    Click(At(kFirst + 10, 20));
    // Shows that the key does switch the chart when no text is being typed. Without this step, the
    // check after typing would also pass if the shortcut never worked.
    QTest::keyClick(&Plot(), Qt::Key_W);
    EXPECT_TRUE(Plot().IsWeekly());  // the shortcut works here
    QTest::keyClick(&Plot(), Qt::Key_W);
    ASSERT_FALSE(Plot().IsWeekly());
    Commands().Choose(ToolKind::Text);
    Click(At(kFirst + 10, 20));
    // An odd number of letters: if each one toggled the bars, three would leave the chart weekly.
    QTest::keyClicks(&Plot(), "www");
    EXPECT_FALSE(Plot().IsWeekly());
    QTest::keyClick(&Plot(), Qt::Key_Escape);  // drops the text
    EXPECT_TRUE(Stored().empty());
}

TEST_F(DrawingToolsTest, ATextKeepsItsFirstSixtyThreeCharacters) {
    Commands().Choose(ToolKind::Text);
    Click(At(kFirst + 10, 20));
    // Of the 70 characters 63 are kept. Backspace leaves 62, y makes it 63 again and z no longer
    // fits, hence 62 times x and one y.
    QTest::keyClicks(&Plot(), QString(70, QLatin1Char('x')));
    QTest::keyClick(&Plot(), Qt::Key_Backspace);
    QTest::keyClicks(&Plot(), "yz");
    QTest::keyClick(&Plot(), Qt::Key_Return);
    const std::vector<Attribute> stored = Stored();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].GetText(), std::string(62, 'x') + "y");
}

TEST_F(DrawingToolsTest, AnArrowStoresThePriceUnderItOnEitherScale) {
    for (const bool log : {false, true}) {
        // The chart is brought to the wanted scale whatever it starts with, and the paint that
        // follows comes before At() turns price 21 into a pixel on that scale.
        if (Plot().Document().Chart().LogScale() != log) Plot().ToggleLogScale();
        Paint();
        Commands().Choose(ToolKind::UpArrows);
        Click(At(kFirst + 30, 21));
        // Choosing the current tool again returns to selection. Without this, the first Choose of
        // the second round would switch the tool off and its click would place no arrow.
        Commands().Choose(ToolKind::UpArrows);
    }
    const std::vector<Attribute> stored = Stored();
    ASSERT_EQ(stored.size(), 2U);
    for (const Attribute& arrow : stored) EXPECT_NEAR(arrow.Price(0), 21, kPixelOfPrice);
    EXPECT_EQ(stored[0].GetHotSpot(), (drawings::HotSpot{5, 0}));
}

TEST_F(DrawingToolsTest, EscapeInADragChangesNothingAndADropMovesTheDrawing) {
    Commands().Choose(ToolKind::DownArrows);
    Click(At(kFirst + 30, 15));
    Commands().Choose(ToolKind::Selection);
    Paint();
    const std::vector<Attribute> before = Stored();
    ASSERT_EQ(before.size(), 1U);
    ASSERT_EQ(Plot().PlacedDrawings().size(), 1U);
    const Rect box = Plot().PlacedDrawings().front().box;
    // The middle of the painted box is sure to lie on the arrow, whereas the point of its date and
    // price may be at its very edge.
    const QPoint on((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // A purely horizontal shift of five bars, from bar 30 to bar 35, so the price has to stay 15.
    const QPoint away = on + (At(kFirst + 35, 15) - At(kFirst + 30, 15));

    Click(on);  // selects
    QTest::mousePress(&Plot(), Qt::LeftButton, {}, on);
    QTest::mouseMove(&Plot(), away);
    // Escape comes while the button is still down. The release that follows at the new place must
    // not count as a drop, and the selection is gone too.
    QTest::keyClick(&Plot(), Qt::Key_Escape);
    QTest::mouseRelease(&Plot(), Qt::LeftButton, {}, away);
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(Commands().Tool().Tracking());

    Click(on);
    DragFromTo(on, away);
    const std::vector<Attribute> after = Stored();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].Date(0), kFirst + 35);
    EXPECT_NEAR(after[0].Price(0), 15, kPixelOfPrice);
}

TEST_F(DrawingToolsTest, TheToolboxShowsTheToolAndItsPressedCellReturnsToSelection) {
    Commands().Choose(ToolKind::Text);
    Commands().ToggleToolbox();
    CToolbox* toolbox = Commands().Toolbox();
    ASSERT_NE(toolbox, nullptr);
    EXPECT_EQ(toolbox->CurrentCell(), 4);
    // The cells stand in one row, each kToolboxCellPixels wide, so cell 4 has its centre four and
    // a half cells from the left edge.
    const auto cellCentre = [](int cell) {
        return QPoint(cell * kToolboxCellPixels + kToolboxCellPixels / 2, kToolboxCellPixels / 2);
    };
    QTest::mouseClick(toolbox, Qt::LeftButton, {}, cellCentre(4));
    EXPECT_EQ(Commands().Kind(), ToolKind::Selection);
    EXPECT_EQ(toolbox->CurrentCell(), 0);
    QTest::mouseClick(toolbox, Qt::LeftButton, {}, cellCentre(1));
    EXPECT_EQ(Commands().Kind(), ToolKind::TrendLines);
    // The menu's command of the current tool returns to selection, and the toolbox follows.
    Commands().Choose(ToolKind::TrendLines);
    EXPECT_EQ(Commands().Kind(), ToolKind::Selection);
    EXPECT_EQ(toolbox->CurrentCell(), 0);
    // Closed and shown again, it stands where it stood; closing it leaves the tool chosen.
    Commands().Choose(ToolKind::Text);
    toolbox->move(toolbox->pos() + QPoint(40, 30));
    // Read back after the move instead of computed, so the test holds even if the window system
    // places the toolbox elsewhere than asked.
    const QPoint place = toolbox->pos();
    toolbox->close();
    EXPECT_EQ(Commands().Toolbox(), nullptr);
    EXPECT_EQ(Commands().Kind(), ToolKind::Text);
    Commands().ToggleToolbox();
    // The toolbox is asked for again, because the pointer from before close() may no longer be
    // valid.
    ASSERT_NE(Commands().Toolbox(), nullptr);
    EXPECT_EQ(Commands().Toolbox()->pos(), place);
}

TEST_F(DrawingToolsTest, AClickOnTheDateStripMovesTheCursorAndARightClickScrollsThere) {
    const Pane& price = Plot().Document().Chart().Panes().front();
    const int stripY = (price.rects.bottomStrip.top + price.rects.bottomStrip.bottom) / 2;
    // A left click must leave this bar alone and move only the cursor, while the right click below
    // changes both. For the strip only the x of At() is used, so its price does not matter.
    const BusinessDay current = Plot().Document().Chart().CurrentBar();
    QTest::mouseMove(&Plot(), QPoint(At(kFirst + 25, 15).x(), stripY));
    EXPECT_EQ(Plot().cursor().shape(), Qt::BitmapCursor);  // the date strip's own
    QTest::mouseClick(&Plot(), Qt::LeftButton, {}, QPoint(At(kFirst + 25, 15).x(), stripY));
    EXPECT_EQ(Plot().CursorDate(), kFirst + 25);
    EXPECT_EQ(Plot().Document().Chart().CurrentBar(), current);
    QTest::mouseClick(&Plot(), Qt::RightButton, {}, QPoint(At(kFirst + 30, 15).x(), stripY));
    EXPECT_EQ(Plot().CursorDate(), kFirst + 30);
    EXPECT_EQ(Plot().Document().Chart().CurrentBar(), kFirst + 30);
}

// Chooses the item of the drawing menu that the next right click opens.
void ChooseFromNextMenu(const QString& start) {
    // The text is captured by value, since the timer runs after this function has returned. Call
    // this before the right click: the timer fires in the menu's own event loop.
    QTimer::singleShot(0, [start] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        // Each item whose text begins with the given start is triggered. A start that fits no item
        // merely closes the menu, which is how a test can right-click without choosing.
        for (QAction* action : menu->actions())
            if (action->text().startsWith(start)) action->trigger();
        menu->close();
    });
}

TEST_F(DrawingToolsTest, AClippedLineDraggedStoresItsVisibleEnds) {
    {
        drawings::TickerAttributes set("ORCX");
        set.AddAttribute(Attribute::Line({.day = kFirst + 20, .price = 14}, {.day = kFirst + 50, .price = 20}));
        ASSERT_EQ(set.Write(), drawings::WriteResult::Written);
    }
    frame.reset();
    Start();
    // The line rises 6 over 30 bars, 0.2 a bar. With bar 40 at the right edge, its visible part
    // ends 20 bars from its start, at 14 + 20 * 0.2 = 18.
    Plot().Document().Chart().SetCurrentBar(kFirst + 40);  // the line's end lies past the right edge
    Plot().Redraw();
    Paint();
    ASSERT_EQ(Plot().PlacedDrawings().size(), 1U);
    const PlacedDrawing line = Plot().PlacedDrawings().front();
    const QPoint middle((line.first.x + line.second.x) / 2, (line.first.y + line.second.y) / 2);
    // Five bars to the left at the same price. The visible ends 20 and 40 become 15 and 35, and
    // the stored line loses the part that lay past the edge.
    const QPoint shift = At(kFirst + 25, 15) - At(kFirst + 30, 15);
    Click(middle);
    DragFromTo(middle, middle + shift);
    const std::vector<Attribute> stored = Stored();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].Date(0), kFirst + 15);
    EXPECT_NEAR(stored[0].Price(0), 14, kPixelOfPrice);
    EXPECT_EQ(stored[0].Date(1), kFirst + 35);
    EXPECT_NEAR(stored[0].Price(1), 18, kPixelOfPrice);  // where the line crossed the right edge
}

TEST_F(DrawingToolsTest, TheMenusDeleteAllTakesNewsMarkersToo) {
    {
        drawings::TickerAttributes set("ORCX");
        set.AddAttribute(Attribute::NewsMarker(kFirst + 5));
        set.AddAttribute(Attribute::Arrow({.day = kFirst + 30, .price = 15}, drawings::ArrowDirection::Up));
        ASSERT_EQ(set.Write(), drawings::WriteResult::Written);
    }
    frame.reset();
    Start();
    // Two drawings are stored but only the arrow is placed: the news marker is not among the
    // drawings that can be hit on the plot.
    ASSERT_EQ(Plot().PlacedDrawings().size(), 1U);
    const Rect box = Plot().PlacedDrawings().front().box;
    ChooseFromNextMenu(QStringLiteral("Delete &all items in Ticker ORCX"));
    QTest::mouseClick(&Plot(), Qt::RightButton, {}, QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(DrawingToolsTest, ARightClickOnNoDrawingOffersTheChartsMenuExceptOnTheScales) {
    std::vector<QString> offered;
    const auto collect = [&offered] {
        // Each call serves one menu only, so collect() is repeated before each right click. The
        // list is captured by reference and has to outlive the timer.
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            for (const QAction* action : menu->actions()) offered.push_back(action->text());
            menu->close();
        });
    };
    collect();
    QTest::mouseClick(&Plot(), Qt::RightButton, {}, At(kFirst + 20, 24));
    EXPECT_NE(std::ranges::find(offered, QStringLiteral("Copy")), offered.end());
    EXPECT_NE(std::ranges::find(offered, QStringLiteral("Properties...")), offered.end());
    offered.clear();
    const Pane& price = Plot().Document().Chart().Panes().front();
    collect();
    QTest::mouseClick(
        &Plot(), Qt::RightButton, {},
        QPoint((price.rects.rightScale.left + price.rects.rightScale.right) / 2, price.rects.plot.top + 5));
    // No menu is expected here, so no menu loop runs the timer. The wait lets it fire while the
    // list it refers to still exists.
    QTest::qWait(10);
    EXPECT_TRUE(offered.empty());
}

TEST_F(DrawingToolsTest, DeleteAllInTheListSparesNewsMarkers) {
    {
        drawings::TickerAttributes set("ORCX");
        set.AddAttribute(Attribute::NewsMarker(kFirst + 5));
        set.AddAttribute(Attribute::Line({.day = kFirst + 2, .price = 11}, {.day = kFirst + 9, .price = 12}));
        set.AddAttribute(Attribute::Arrow({.day = kFirst + 4, .price = 11}, drawings::ArrowDirection::Up));
        ASSERT_EQ(set.Write(), drawings::WriteResult::Written);
    }
    frame.reset();
    Start();
    CAttrEditDlg dialog(frame.get(), Plot(), Commands().Dialogs());
    // Three drawings are stored and two are listed. The news marker has no row, so the dialog's
    // button leaves it in the file, unlike the menu's command for the whole ticker.
    EXPECT_EQ(dialog.List().count(), 2);
    QPushButton* deleteAll = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Delete &All")) deleteAll = button;
    ASSERT_NE(deleteAll, nullptr);
    deleteAll->click();
    EXPECT_EQ(dialog.List().count(), 0);
    const std::vector<Attribute> stored = Stored();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].Kind(), AttributeKind::News);
}

TEST_F(DrawingToolsTest, ATrendLineWithoutAnEndDateIsRefused) {
    Attribute line = Attribute::Line({.day = kFirst + 2, .price = 11}, {.day = kFirst + 9, .price = 12});
    // The dialog edits the line through a reference, so a copy is needed to show that a refused
    // accept() wrote nothing back, not even the fields that were valid.
    const Attribute before = line;
    CTrendEditDlg dialog(frame.get(), line);
    auto* end = dialog.findChild<QLineEdit*>(QStringLiteral("date1"));
    ASSERT_NE(end, nullptr);
    end->clear();
    // Armed first, because the message that refuses the line blocks accept() until it is closed.
    CloseNextModal();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(line, before);
}

// The readout rectangle of the price pane as the screen shows it.
QImage ReadoutImage(HistoricalPlot& plot) {
    // Grabbed as pixels, so two readouts are compared by what they show and not by how their text
    // is made up.
    const Rect area = plot.ReadoutRect(kPricePaneId);
    return plot.grab(QRect(area.left, area.top, area.Width(), area.Height())).toImage();
}

TEST_F(DrawingToolsTest, ToolsFollowTheMouseWithoutAButton) {
    Commands().Choose(ToolKind::TrendLines);
    QTest::mouseMove(&Plot(), At(kFirst + 20, 15));
    EXPECT_EQ(Plot().cursor().shape(), Qt::BitmapCursor);  // the pencil
    const QImage first = ReadoutImage(Plot());
    // Both the day and the price differ from the first position, with no button pressed in
    // between.
    QTest::mouseMove(&Plot(), At(kFirst + 40, 20));
    EXPECT_NE(ReadoutImage(Plot()), first);  // the readout follows
    const Pane& price = Plot().Document().Chart().Panes().front();
    QTest::mouseMove(
        &Plot(), QPoint((price.rects.rightScale.left + price.rects.rightScale.right) / 2, price.rects.plot.top + 5));
    EXPECT_EQ(Plot().cursor().shape(), Qt::ArrowCursor);

    Commands().Choose(ToolKind::Text);
    QTest::mouseMove(&Plot(), At(kFirst + 20, 15));
    EXPECT_EQ(Plot().cursor().shape(), Qt::IBeamCursor);
}

// Counts the keys that reach a widget.
class KeyCounter : public QObject {
public:
    std::vector<int> keys;

protected:
    // Only presses are recorded, so a keyClick, which is a press and a release, counts once.
    // Returning false lets the key go on to the widget, which still acts on it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

TEST_F(DrawingToolsTest, ListKeysGoToTheControlPanelAndEndTheSelection) {
    Commands().Choose(ToolKind::DownArrows);
    Click(At(kFirst + 30, 15));
    Commands().Choose(ToolKind::Selection);
    KeyCounter counter;
    auto* panel = frame->findChild<CCtrlPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->PaneList().installEventFilter(&counter);
    const std::vector<int> keys = {Qt::Key_Tab, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down};
    // These five are sent with nothing selected. With the Down key sent later while the arrow is
    // selected, the list should have seen six presses, in order.
    for (const int key : keys) QTest::keyClick(&Plot(), static_cast<Qt::Key>(key));
    Paint();  // the keys may have changed the panes
    const Rect box = Plot().PlacedDrawings().front().box;
    const QPoint on((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    Click(on);
    ASSERT_TRUE(Commands().Tool().Tracking());
    QTest::keyClick(&Plot(), Qt::Key_Down);
    EXPECT_FALSE(Commands().Tool().Tracking());
    std::vector<int> expected = keys;
    expected.push_back(Qt::Key_Down);
    EXPECT_EQ(counter.keys, expected);

    // The trend-line tool passes them on and keeps the selection, which its right click makes.
    Commands().Choose(ToolKind::TrendLines);
    // No item begins with this text, so the menu closes with nothing chosen and the arrow stays
    // selected by the right click.
    ChooseFromNextMenu(QStringLiteral("none"));
    QTest::mouseClick(&Plot(), Qt::RightButton, {}, on);
    ASSERT_TRUE(Commands().Tool().Tracking());
    QTest::keyClick(&Plot(), Qt::Key_PageDown);
    EXPECT_TRUE(Commands().Tool().Tracking());
    EXPECT_EQ(counter.keys.back(), Qt::Key_PageDown);
    // The arrow is still selected, yet with the trend-line tool the Delete key does not remove it.
    QTest::keyClick(&Plot(), Qt::Key_Delete);
    EXPECT_EQ(Stored().size(), 1U);
}

TEST_F(DrawingToolsTest, APressOnAnUnselectedDrawingDragsIt) {
    Commands().Choose(ToolKind::DownArrows);
    Click(At(kFirst + 30, 15));
    Commands().Choose(ToolKind::Selection);
    Paint();
    const Rect box = Plot().PlacedDrawings().front().box;
    const QPoint on((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // No click comes first: the one press both selects the arrow and starts the drag.
    DragFromTo(on, on + (At(kFirst + 35, 15) - At(kFirst + 30, 15)));
    const std::vector<Attribute> after = Stored();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].Date(0), kFirst + 35);
}

TEST_F(DrawingToolsTest, ASelectedTextIsFramedAndMovesWholeByItsCornerButNotOutOfItsPane) {
    Commands().Choose(ToolKind::Text);
    Click(At(kFirst + 30, 15));
    QTest::keyClicks(&Plot(), "tops");
    QTest::keyClick(&Plot(), Qt::Key_Return);
    Commands().Choose(ToolKind::Selection);
    Paint();
    ASSERT_EQ(Plot().PlacedDrawings().size(), 1U);
    const Rect box = Plot().PlacedDrawings().front().box;
    // One pixel in from the right and bottom edges, so the press still hits the text while being
    // where a resize handle would be expected.
    const QPoint corner(box.right - 1, box.bottom - 1);

    Click(corner);
    ASSERT_TRUE(Commands().Tool().Tracking());
    const QImage shown = Plot().grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    // The frame runs one pixel outside the box. The grabbed image is in device pixels, so the
    // point is multiplied by the screen's scale.
    EXPECT_EQ(shown.pixelColor(QPoint(box.left - 1, box.top - 1) * scale), Plot().Look().text);
    QTest::mouseMove(&Plot(), corner);
    EXPECT_EQ(Plot().cursor().shape(), Qt::SizeAllCursor);  // a move, never a resize

    DragFromTo(corner, corner + (At(kFirst + 35, 15) - At(kFirst + 30, 15)));
    std::vector<Attribute> after = Stored();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].Date(0), kFirst + 35);
    Paint();
    const Rect moved = Plot().PlacedDrawings().front().box;
    EXPECT_EQ(moved.Width(), box.Width());
    EXPECT_EQ(moved.Height(), box.Height());

    // Far past the pane's right edge the text stops with all of it inside.
    const QPoint inside((moved.left + moved.right) / 2, (moved.top + moved.bottom) / 2);
    // The text is held by its middle and pulled to three plot widths. It stops at the pane's edge
    // but still has to come out later than bar 35.
    DragFromTo(inside, {Plot().width() * 3, inside.y()});
    Paint();
    ASSERT_EQ(Plot().PlacedDrawings().size(), 1U);
    const Rect pane = Plot().DrawingLimit(kPricePaneId);
    EXPECT_LE(Plot().PlacedDrawings().front().box.right, pane.right);
    EXPECT_GT(Stored()[0].Date(0), kFirst + 35);
}

TEST_F(DrawingToolsTest, DeleteAfterADragNeverTakesAnotherDrawing) {
    {
        drawings::TickerAttributes set("ORCX");
        for (const int bar : {20, 30, 40})
            set.AddAttribute(Attribute::Arrow({.day = kFirst + bar, .price = 15}, drawings::ArrowDirection::Up));
        ASSERT_EQ(set.Write(), drawings::WriteResult::Written);
    }
    frame.reset();
    Start();
    ASSERT_EQ(Plot().PlacedDrawings().size(), 3U);
    const Rect box = Plot().PlacedDrawings()[1].box;
    const QPoint on((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    Click(on);
    {
        // Another chart of the ticker deletes the first arrow meanwhile.
        drawings::TickerAttributes other("ORCX");
        drawings::AttributeCursor cursor;
        // The file now holds bars 30 and 40, so the selected arrow has moved from place 1 to place
        // 0. A selection kept as a bare place would now mean the arrow at bar 40.
        other.DelAttribute(other.GetFirstAttribute(cursor));
        ASSERT_EQ(other.Write(), drawings::WriteResult::Written);
    }
    DragFromTo(on, on + (At(kFirst + 25, 15) - At(kFirst + 30, 15)));
    // After the drag the file holds bars 25 and 40. The key has to leave both, since after the
    // drag it must not fall on whichever drawing now has the old place.
    QTest::keyClick(&Plot(), Qt::Key_Delete);
    const std::vector<Attribute> stored = Stored();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[0].Date(0), kFirst + 25);
    EXPECT_EQ(stored[1].Date(0), kFirst + 40);
}

TEST_F(DrawingToolsTest, EditsOnAWeeklyChartReadTheDailyBars) {
    Plot().ToggleWeekly();
    ASSERT_TRUE(Plot().IsWeekly());
    // A Wednesday before the first Friday, and an end after the data.
    Attribute line = Attribute::Line({.day = kFirst + 2, .price = 11}, {.day = kFirst + kBars + 10, .price = 12});
    // Bar 2 closes at 10.5 and its week, which ends with bar 4, at 11, so the two readings can be
    // told apart. The end lies on bar 70 and is brought back to bar 59, the last with data.
    Plot().SettleEdited(line);
    EXPECT_EQ(line.Date(0), kFirst + 2);
    EXPECT_EQ(line.GetRefPrice(), 10 + 2 * 0.25F);  // that day's close, not its week's
    EXPECT_EQ(line.Date(1), kFirst + kBars - 1);
}

TEST_F(DrawingToolsTest, CaptionsFitTheirTitleBars) {
    Attribute line = Attribute::Line({.day = kFirst + 2, .price = 11}, {.day = kFirst + 9, .price = 12});
    Attribute arrow = Attribute::Arrow({.day = kFirst + 4, .price = 11}, drawings::ArrowDirection::Up);
    CTrendEditDlg trend(frame.get(), line);
    CBitmapEditDlg graphic(frame.get(), arrow);
    CPrefTLineDlg preferences(frame.get(), true, false);
    Commands().ToggleToolbox();
    for (QWidget* window : std::initializer_list<QWidget*>{&trend, &graphic, &preferences, Commands().Toolbox()}) {
        window->adjustSize();
        // The caption is measured in bold and with the application's name added, as some platforms
        // show it, so the check covers the wider case.
        QFont bold = window->font();
        bold.setBold(true);
        const QString caption =
            window->windowTitle() + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
        // The larger of the size hint and the minimum size is taken, since a minimum width may be
        // what makes room for the caption.
        EXPECT_GT(window->sizeHint().expandedTo(window->minimumSize()).width(),
                  QFontMetrics(bold).horizontalAdvance(caption))
            << caption.toStdString();
    }
}

// Properties that move a drawing's date on by ten bars, as if typed in its dialog.
class LaterDate : public DrawingCommands {
public:
    // Returning true reports the drawing as edited, so the dialog goes on to store it without any
    // window having been opened.
    bool EditDrawing(ChartSurface&, Attribute& drawing) override {
        drawing.SetDate(0, drawing.Date(0) + 10);
        return true;
    }
    void ShowChartMenu(ChartSurface&, QPoint) override {}
    void EditTrendLinePreferences(QWidget&) override {}
    void PassKeyToPanel(int) override {}
};

TEST_F(DrawingToolsTest, AnEditedRowKeepsItsPlace) {
    {
        drawings::TickerAttributes set("ORCX");
        set.AddAttribute(Attribute::Arrow({.day = kFirst + 20, .price = 11}, drawings::ArrowDirection::Up));
        set.AddAttribute(Attribute::Arrow({.day = kFirst + 25, .price = 11}, drawings::ArrowDirection::Up));
        ASSERT_EQ(set.Write(), drawings::WriteResult::Written);
    }
    frame.reset();
    Start();
    LaterDate later;
    CAttrEditDlg dialog(frame.get(), Plot(), later);
    ASSERT_EQ(dialog.List().count(), 2);
    const QString first = dialog.List().item(0)->text();
    dialog.List().setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Edit...")) button->click();
    EXPECT_NE(dialog.List().item(0)->text(), first);  // the new date, on the same row
    EXPECT_EQ(dialog.List().currentRow(), 0);
    // The edit takes the first arrow from bar 20 to bar 30, past the second one at bar 25. It
    // still comes first in the file, so the order is not by date.
    EXPECT_EQ(Stored()[0].Date(0), kFirst + 30);
}

}  // namespace
}  // namespace tickvane::chart
