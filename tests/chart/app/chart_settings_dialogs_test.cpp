/*
 * Drives the chart program's main window, control panel and settings dialogs with synthetic
 * clicks, keys and menu commands, then checks what is shown, what is stored and what Cancel puts
 * back. The main fixture builds a small market, loads the program and opens two charts; its tests
 * find commands by their text and answer modal dialogs from a timer queued beforehand. Tests of
 * single dialogs and sheets build them directly around their own settings or indicator library.
 * Colour choices and the application's display name are process-wide, so tests that change them
 * also check or restore the earlier value.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "chart/app/chart_dialogs.h"
#include "chart/app/chart_program.h"
#include "chart/app/dialogs/chart_small_dialogs.h"
#include "chart/app/lists/heir_list.h"
#include "chart/app/main_frame.h"
#include "chart/app/panel/control_panel.h"
#include "chart/app/panel/panel_placement.h"
#include "chart/app/settings/color_dlg.h"
#include "chart/app/settings/constants_editor.h"
#include "chart/app/settings/ind_const_dlg.h"
#include "chart/app/settings/ind_const_sheet.h"
#include "chart/app/settings/ind_select_dlg.h"
#include "chart/app/settings/palette_editor.h"
#include "chart/app/settings/plot_property_sheet.h"
#include "chart/app/settings/preferences_dlg.h"
#include "chart/app/settings/scrolled_edit.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/ctech_support.h"
#include "shared/controls/cver_about.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/controls/fmt_number_edit.h"
#include "shared/shell/message_receiver.h"
#include "support/chart/day.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using marketdb::BusinessDay;
using platform::ColorItem;

using tickvane::test::Day;

// This is an indicator number. A library turns it into the IndId that views and panel lists use,
// while stored preferences are looked up by the number itself.
constexpr int kMovingAverage = 11;  // "MA Short", drawn over the prices, one constant

// Runs `act` on the modal dialog that the next call opens.
template <typename Dialog>
void WhenOpen(std::function<void(Dialog&)> act) {
    // Call this before the statement that opens the dialog, since that statement does not return
    // until the dialog closes. The timer then fires inside the dialog's own event loop. `act` is
    // copied because WhenOpen has returned by then; whatever it captures by reference must live
    // until the dialog has closed.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A failed assertion leaves only this lambda. If a modal dialog of another type is up,
        // nobody closes it and the call that opened it keeps waiting, so `act` must also end by
        // closing its dialog.
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// Compares the whole text, the mnemonic ampersand included, so moving an access key in a menu
// breaks the lookup. Returns the first match, or null when there is none.
QAction* CommandNamed(QWidget& frame, const QString& text) {
    for (QAction* action : frame.findChildren<QAction*>())
        if (action->text() == text) return action;
    return nullptr;
}

// Sixty days up, then a steep fall: the expert rating has something to say on the last bar.
std::vector<double> RisingThenFalling() {
    // The result has 72 closes: 60 rising from 20.0 to 49.5 in steps of 0.5, then 12 that each
    // lose 7 percent, from about 46.0 down to about 20.7.
    std::vector<double> closes;
    for (int i = 0; i < 60; ++i) closes.push_back(20.0 + 0.5 * i);
    for (int i = 0; i < 12; ++i) closes.push_back(closes.back() * 0.93);
    return closes;
}

// Fixture with the whole program running and two charts, ORCX and MSFX, open in a visible frame.
// The other tickers are in the market but get no chart until a test asks for one.
class ChartSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // Flat prices make a changed bar easy to recognise: each ORCX close is 10 and each MSFX
        // close is 20 until a test enters a split.
        market.Stock("ORCX", first, std::vector<double>(30, 10.0)).Stock("MSFX", first, std::vector<double>(30, 20.0));
        market.Stock("RATEX", first, RisingThenFalling())
            .Index("INDX", first, std::vector<double>(30, 300.0))
            .Fund("FUNDX", first, std::vector<double>(30, 12.0))
            .List("WATCH", {{"WATCH", "ORCX"}, {"WATCH", "INDX"}})
            .Ticker("FUTX", marketdb::ClassType::Futures,
                    tickvane::test::BarsFromCloses(first, std::vector<double>(30, 90.0)));
        // A fatal failure in SetUp keeps the test body from running, so tests may rely on the two
        // charts and on a non-null panel.
        ASSERT_TRUE(messages.Listen(kProgramName, platform::LogChanges::Ignore));
        program.Load();
        frame = std::make_unique<CMainFrame>(program, messages);
        frame->resize(1100, 700);
        frame->show();
        // One request with symbols separated by semicolons opens a chart for each. The wait below
        // lets events run until both are counted.
        frame->RequestCharts("ORCX;MSFX", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2; }));
        panel = frame->findChild<CCtrlPanel*>();
        ASSERT_NE(panel, nullptr);
    }

    // Activates the MDI sub-window that is the chart's parent widget and waits until the frame
    // reports that chart as active. The symbol must already have a chart, because the lookup is
    // dereferenced at once. A timeout marks the test as failed but returns only from this helper.
    void ActivateChart(const std::string& symbol) {
        auto* mdi = frame->findChild<QMdiArea*>();
        mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame->FindChart(symbol)->parentWidget()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->ActiveChart() == frame->FindChart(symbol); }));
    }

    // Asks the chart's view rather than the panel, so tests can compare what is drawn with what
    // the panel ticks.
    [[nodiscard]] static bool Shows(ChartWindow& chart, IndId id) {
        const std::vector<IndId> shown = chart.View().ShownIndicators();
        return std::ranges::find(shown, id) != shown.end();
    }

    // Looks through the price list first and the pane list second, matching the id kept as an
    // integer in each item's user data. Returns null if neither list has it. The item still
    // belongs to its list, which a caller reaches through listWidget().
    [[nodiscard]] QListWidgetItem* PanelItem(IndId id) const {
        for (QListWidget* list : {&panel->PriceList(), &panel->PaneList()})
            for (int row = 0; row < list->count(); ++row)
                if (IndId(list->item(row)->data(Qt::UserRole).toInt()) == id) return list->item(row);
        return nullptr;
    }

    // The order of these members matters. The frame is built from the program and the receiver, so
    // it is declared after them and destroyed before them; the test home comes first and goes
    // last. The panel is a descendant of the frame and is not deleted here.
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    const BusinessDay first = Day(4, 6, 2001);
    shared::MessageReceiver messages;
    ChartProgram program;
    std::unique_ptr<CMainFrame> frame;
    CCtrlPanel* panel = nullptr;
};

TEST_F(ChartSettingsTest, ClickingAnIndicatorInThePanelChangesOnlyTheActiveChart) {
    // One id is used for both charts, which works because both tickers are stocks and their
    // libraries number the indicator alike.
    const IndId id =
        frame->ActiveChart()->Historical()->Document().Library().IndicatorId(indicators::IndNumber(kMovingAverage));
    ActivateChart("ORCX");
    ChartWindow& orcx = *frame->FindChart("ORCX");
    ChartWindow& msfx = *frame->FindChart("MSFX");
    const bool before = Shows(orcx, id);
    // Both charts must start in the same state, or the later checks could not tell the chart that
    // changed from the one left alone.
    ASSERT_EQ(Shows(msfx, id), before);
    EXPECT_EQ(panel->Caption(), "ORCX");

    QListWidgetItem* item = PanelItem(id);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->isSelected(), before);
    QListWidget& list = *item->listWidget();
    // An item view receives its mouse events on the viewport, and visualItemRect answers in
    // viewport coordinates, so the click has to be sent there and not to the list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    EXPECT_EQ(Shows(orcx, id), !before);
    EXPECT_EQ(Shows(msfx, id), before);

    // Each chart keeps its own selection, and showing it changes no chart.
    ActivateChart("MSFX");
    // The item is looked up again after each activation, because the lists now speak for another
    // chart.
    EXPECT_EQ(PanelItem(id)->isSelected(), before);
    ActivateChart("ORCX");
    EXPECT_EQ(PanelItem(id)->isSelected(), !before);
    EXPECT_EQ(Shows(orcx, id), !before);
    EXPECT_EQ(frame->GetChartCount(), 2);
}

// With the overlay's panes up the panel ticks what those panes show, and a click there changes them on screen.
TEST_F(ChartSettingsTest, WithTheOverlaysPanesUpThePanelShowsAndChangesThosePanes) {
    ActivateChart("ORCX");
    ChartWindow& orcx = *frame->FindChart("ORCX");
    HistoricalPlot& plot = orcx.Historical()->Plot();
    plot.ApplyOverlay({.ticker = "MSFX", .scales = OverlayScales::Separate});
    ASSERT_FALSE(orcx.Historical()->OverlaySymbol().empty());
    plot.SwitchShownPanes();
    ASSERT_TRUE(plot.Document().Chart().OverlayPanesUp());
    const IndId id = plot.Document().Library().IndicatorId(indicators::IndNumber(kMovingAverage));
    QListWidgetItem* item = PanelItem(id);
    ASSERT_NE(item, nullptr);
    // The starting state is read after the switch of panes, since the view and the panel now
    // answer for the overlay's panes and no longer for the main ones.
    const bool before = Shows(orcx, id);
    ASSERT_EQ(item->isSelected(), before);

    QListWidget& list = *item->listWidget();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    EXPECT_EQ(Shows(orcx, id), !before) << "the overlay's panes changed";
    EXPECT_EQ(PanelItem(id)->isSelected(), !before);
    // A second click has to undo the first, which shows that the panel's tick and the panes stay
    // in step in both directions.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(PanelItem(id)).center());
    EXPECT_EQ(Shows(orcx, id), before);
    EXPECT_EQ(PanelItem(id)->isSelected(), before);
}

TEST_F(ChartSettingsTest, AChangedConstantReachesEveryChartOfTheTickerTypeAndIsStored) {
    ActivateChart("ORCX");
    indicators::IndicatorLibrary& library = frame->ActiveChart()->Historical()->Document().Library();
    const IndId id = library.IndicatorId(indicators::IndNumber(kMovingAverage));
    const int before = library[id]->ConstantValues()[0];
    // The new value must differ from the old one or the dialog would have nothing to report as
    // changed: 30 in general, 31 when the constant is already 30.
    const int wanted = before == 30 ? 31 : 30;
    {
        CIndConstDlg dialog(frame.get(), library, id);
        ASSERT_EQ(dialog.Indicators().currentItem()->data(Qt::UserRole).toInt(), id.Value());
        CScrolledEdit& value = dialog.Editor().ValueEdit();
        // Selecting the whole text first makes the typed digits replace the old number instead of
        // being added to it.
        value.selectAll();
        QTest::keyClicks(&value, QString::number(wanted));
        dialog.accept();
        ASSERT_TRUE(dialog.Changed());
    }
    // The dialog worked on the active chart's library alone; this reload carries the new constant
    // to the other chart. The reference taken above is read again further down, so the library
    // object has to survive the reload.
    frame->ReloadAllCharts();
    for (const char* symbol : {"ORCX", "MSFX"}) {
        const indicators::IndicatorLibrary& each = frame->FindChart(symbol)->Historical()->Document().Library();
        EXPECT_EQ(each[id]->ConstantValues()[0], wanted) << symbol;
    }
    // What a new process reads.
    indicators::IndicatorPreferences stored(indicators::BuiltInIndicators());
    // A separate preferences object starts from the built-in indicators and loads this ticker
    // type, so a match here means that the value was stored and not merely held in a chart's
    // library.
    stored.LoadType(library.Traits().type);
    const auto settings = stored.Settings(library.Traits().type, kMovingAverage);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->constants.at(0), wanted);
}

TEST_F(ChartSettingsTest, CancelInTheColourDialogRestoresTheCharts) {
    const int background = platform::GetQORSysColorIndex(ColorItem::Background);
    const int wanted = background == 3 ? 4 : 3;
    // Copied by value, because the palette entry is compared again after the dialog has had its
    // chance to change things.
    const QColor painted = program.Style().palette[static_cast<std::size_t>(background)];
    bool live = false;
    // The references captured here stay valid because trigger() below returns only after the
    // dialog has closed.
    WhenOpen<CColorDlg>([&](CColorDlg& dialog) {
        dialog.Editor().List().setCurrentRow(0);
        QTest::mouseClick(&dialog.Editor().Button(wanted), Qt::LeftButton);
        // Read before the dialog is rejected: Cancel puts the old colour back, so afterwards there
        // would be no trace that the charts had followed the click.
        live = platform::GetQORSysColorIndex(ColorItem::Background) == wanted;
        dialog.reject();
    });
    QAction* colors = CommandNamed(*frame, "C&olors...");
    ASSERT_NE(colors, nullptr);
    colors->trigger();
    EXPECT_TRUE(live) << "the charts follow while the dialog is open";
    EXPECT_EQ(platform::GetQORSysColorIndex(ColorItem::Background), background);
    EXPECT_EQ(program.Style().palette[static_cast<std::size_t>(background)], painted);
}

TEST_F(ChartSettingsTest, ATwoForOneSplitHalvesTheEarlierBarsAndTheChartReloads) {
    ActivateChart("ORCX");
    ChartWindow& chart = *frame->ActiveChart();
    // Business days are counted, so this is the eleventh of the thirty bars, with ten bars before
    // it to be adjusted.
    const BusinessDay split = first + 10;
    ASSERT_TRUE(chart.View().GoToDate(split));
    // Only the factor is entered. The date of the split comes from the day the chart was moved to
    // above.
    WhenOpen<CSplitInfoDlg>([](CSplitInfoDlg& dialog) {
        dialog.Factor().SetValue(2);
        dialog.accept();
    });
    QAction* command = CommandNamed(*frame, "Sp&lit...");
    ASSERT_NE(command, nullptr);
    command->trigger();
    // With a factor of 2 the close before the split goes from 10 to 5, the split day itself stays
    // at 10, and the other ticker stays at 20. The chart is looked up again by symbol, so the
    // check does not depend on the window from before the reload.
    const PriceSeries& shown = frame->FindChart("ORCX")->Historical()->Document().Chart().Main();
    EXPECT_FLOAT_EQ(shown.Find(split - 1)->close, 5);
    EXPECT_FLOAT_EQ(shown.Find(split)->close, 10);
    EXPECT_FLOAT_EQ(frame->FindChart("MSFX")->Historical()->Document().Chart().Main().Find(split - 1)->close, 20);
}

TEST_F(ChartSettingsTest, SplitIsOfferedForStocksIndicesAndFundsOnly) {
    frame->RequestCharts("INDX;FUNDX;FUTX", true);
    // The two charts of the fixture plus the three requested here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 5; }));
    QAction* split = CommandNamed(*frame, "Sp&lit...");
    ASSERT_NE(split, nullptr);
    for (const auto& [symbol, offered] :
         {std::pair{"ORCX", true}, std::pair{"INDX", true}, std::pair{"FUNDX", true}, std::pair{"FUTX", false}}) {
        // The command's enabled state follows the active chart, so each ticker has to be activated
        // before the state is read.
        ActivateChart(symbol);
        EXPECT_EQ(split->isEnabled(), offered) << symbol;
    }
}

TEST_F(ChartSettingsTest, TheCaptionOffersTheFramesPanelCommands) {
    panel->Float();
    QWidget* caption = panel->titleBarWidget();
    ASSERT_NE(caption, nullptr);
    QStringList offered;
    // The context menu runs its own event loop while it is open. The reader is therefore queued
    // before the event is sent, and it must close the menu or sendEvent would not return.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (const QAction* action : menu->actions()) offered << action->text() + "\t" + action->shortcut().toString();
        menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), caption->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(caption, &click);
    // Text and shortcut are joined by a tab, so a command without a shortcut leaves a tab at the
    // end.
    EXPECT_EQ(offered, (QStringList{"&Show\tF10", "Align &Right\t", "Align &Left\t"}));
    // Its commands are the frame's own.
    offered.clear();
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // Index 1 is the command for the right edge, by the list just checked. Triggering it here
        // must dock the floating panel just as the frame's menu would.
        menu->actions()[1]->trigger();
        menu->close();
    });
    QApplication::sendEvent(caption, &click);
    EXPECT_FALSE(panel->isFloating());
    EXPECT_EQ(frame->dockWidgetArea(panel), Qt::RightDockWidgetArea);
}

TEST_F(ChartSettingsTest, ThePlacementCommandsCheckThePanelsModeHoweverItChanges) {
    QAction* left = CommandNamed(*frame, "Align &Left");
    QAction* right = CommandNamed(*frame, "Align &Right");
    QAction* floating = CommandNamed(*frame, "Allow to &Float");
    ASSERT_TRUE(left && right && floating);
    // The order is left, right, floating, and the expected rows in the table below use the same
    // order.
    const auto checked = [&] { return std::array{left->isChecked(), right->isChecked(), floating->isChecked()}; };
    // The moves run in sequence, each from the state the one before it left. In every row exactly
    // one of the three commands is checked. The last two moves go round the commands and call Qt's
    // dock functions, as dragging does, so the check marks have to follow the panel itself and not
    // the last command used.
    const std::array<std::pair<std::function<void()>, std::array<bool, 3>>, 6> moves{{
        {[&] { left->trigger(); }, {true, false, false}},
        {[&] { left->trigger(); }, {true, false, false}},  // again: it stays checked
        {[&] { floating->trigger(); }, {false, false, true}},
        {[&] { right->trigger(); }, {false, true, false}},
        // Dragged: the dock lands at the left edge, then is torn off.
        {[&] { frame->addDockWidget(Qt::LeftDockWidgetArea, panel); }, {true, false, false}},
        {[&] { panel->setFloating(true); }, {false, false, true}},
    }};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        moves[i].first();
        EXPECT_EQ(checked(), moves[i].second) << "move " << i;
    }
}

TEST_F(ChartSettingsTest, TheExploreListTakesThePlaceOfTheIndicatorListsAndCtrlClickOpensAChart) {
    // The list is named before the view is switched on. It holds ORCX, which is charted, and INDX,
    // which is not.
    program.Settings().exploreList = "WATCH";
    ActivateChart("ORCX");
    auto* tree = panel->findChild<CHeirList*>();
    ASSERT_NE(tree, nullptr) << "the tree lives in the panel";
    // isVisibleTo asks whether the widget would show if the panel did, so the answer does not
    // depend on the state of the windows around it.
    EXPECT_FALSE(tree->isVisibleTo(panel));
    QAction* view = CommandNamed(*frame, "View E&xplore List");
    ASSERT_NE(view, nullptr);
    view->trigger();
    EXPECT_TRUE(view->isChecked());
    EXPECT_TRUE(tree->isVisibleTo(panel));
    EXPECT_FALSE(panel->PriceList().isVisibleTo(panel));
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->currentItem()->text().contains("ORCX")) << "the active chart's ticker is selected";

    QListWidgetItem* index = nullptr;
    for (int row = 0; row < tree->count(); ++row)
        if (tree->item(row)->text().contains("INDX")) index = tree->item(row);
    ASSERT_NE(index, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualItemRect(index).center());
    // Two charts become three, and ORCX is still found afterwards: the click added a chart instead
    // of replacing the active one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 3; })) << "Ctrl opens a new window";
    EXPECT_NE(frame->FindChart("ORCX"), nullptr);

    // The same command switches back, so the indicator lists must return and the tree must hide.
    view->trigger();
    EXPECT_FALSE(tree->isVisibleTo(panel));
    EXPECT_TRUE(panel->PriceList().isVisibleTo(panel));
}

TEST_F(ChartSettingsTest, ArrangedChartsMakeRoomWhenThePanelDocks) {
    program.Settings().autoArrange = true;
    auto* mdi = frame->findChild<QMdiArea*>();
    // True when each chart window lies wholly inside the visible part of the MDI area. A docked
    // panel makes that area narrower, so charts that were not rearranged would stick out.
    const auto fits = [&] {
        return std::ranges::all_of(mdi->subWindowList(), [&](const QMdiSubWindow* window) {
            return mdi->viewport()->rect().contains(window->geometry());
        });
    };
    // The frame is 1100 pixels wide, so a right edge beyond 1000 shows that the first window
    // reaches almost across it. The check for fitting would not be enough, as it also holds for
    // charts left narrow.
    panel->Float();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fits() && mdi->subWindowList()[0]->geometry().right() > 1000; }))
        << "the charts take the whole width while the panel floats";
    CommandNamed(*frame, "Align &Right")->trigger();
    EXPECT_TRUE(QTest::qWaitFor(fits));
}

TEST_F(ChartSettingsTest, QuoteValuesAreBoldOnlyWhereTheyFit) {
    // Finds the close by its text, the first of the panel's quote fields, and reports the weight
    // of the first label that carries this text. If no label does, the failure is recorded and
    // false is returned, so the calling test goes on.
    const auto closeIsBold = [&] {
        const QString close = panel->QuoteFieldTexts()[0];
        for (const QLabel* label : panel->findChildren<QLabel*>())
            if (label->text() == close) return label->font().bold();
        ADD_FAILURE() << "no field shows " << close.toStdString();
        return false;
    };
    ActivateChart("ORCX");
    EXPECT_TRUE(closeIsBold());
    // The field keeps the width it was made with, so a text three times as large no longer fits.
    QFont large = panel->font();
    large.setPointSizeF(large.pointSizeF() * 3);
    panel->setFont(large);
    // The quote is shown again after the font has changed, because the choice between bold and
    // normal is made when the values are filled in.
    panel->ShowQuote();
    EXPECT_FALSE(closeIsBold());
}

TEST(ChartTickerDialog, ATypedSymbolAndEnterChartThatSymbolAloneWhateverTheHistoryHolds) {
    // The first line of the history begins with the very symbol that is typed below. A completion
    // taken over by Enter would return all three symbols of that line instead of AMBEX alone.
    CInputDialog dialog(nullptr, QStringLiteral("AMBEX;PIPELINE;NYSE\nIBM\n"), 1, OpenAs::ReplaceCurrent,
                        ChartType::Historical, false);
    dialog.show();
    auto* symbols = dialog.findChild<QComboBox*>();
    ASSERT_NE(symbols, nullptr);
    QTest::keyClicks(symbols->lineEdit(), QStringLiteral("AMBEX"));
    QTest::keyClick(symbols->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().text.toStdString(), "AMBEX");
}

TEST(PlotERPage, EachThresholdWrapsFromOneEndOfItsRangeToTheOther) {
    // Both values start at an end of the range from 1 to 100, so a single key press is enough to
    // cross it: up goes from 100 to 1 and down from 1 to 100. The opposite keys then bring both
    // back.
    ChartSettings settings;
    settings.erScanUp = 100;
    settings.erScanDown = 1;
    CPlotERPage page(settings);
    const QList<QSpinBox*> thresholds = page.findChildren<QSpinBox*>();  // up, then down
    ASSERT_EQ(thresholds.size(), 2);
    QTest::keyClick(thresholds[0], Qt::Key_Up);
    QTest::keyClick(thresholds[1], Qt::Key_Down);
    EXPECT_EQ(thresholds[0]->value(), 1);
    EXPECT_EQ(thresholds[1]->value(), 100);
    QTest::keyClick(thresholds[0], Qt::Key_Down);
    QTest::keyClick(thresholds[1], Qt::Key_Up);
    // The page writes to the settings it was built with, so the values to expect are the first
    // ones again: 100 and 1.
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(settings.erScanUp, 100);
    EXPECT_EQ(settings.erScanDown, 1);
}

TEST_F(ChartSettingsTest, ATickerWithoutPricesShowsNoDataUnderAnEmptyCaption) {
    market.Group("BARX", marketdb::ClassType::Group, first);
    frame->RequestCharts("BARX", true);
    // Waits for the chart itself to exist, as it must be found before it can be activated.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->FindChart("BARX") != nullptr; }));
    ActivateChart("BARX");
    // Makes sure the case is the intended one: there is a chart, but its document has no prices.
    ASSERT_FALSE(frame->ActiveChart()->Historical()->Document().HasData());
    EXPECT_EQ(panel->DateText(), "No Data");
    EXPECT_EQ(panel->Caption(), "");
    for (const QString& field : panel->QuoteFieldTexts()) EXPECT_EQ(field, "");
    EXPECT_EQ(panel->PriceList().count(), 0) << "no indicator values to list";
    EXPECT_EQ(panel->PaneList().count(), 0);
    // The labels are bold, as the values beside them.
    for (const QLabel* label : panel->findChildren<QLabel*>())
        if (label->text().endsWith(':')) {
            EXPECT_TRUE(label->font().bold()) << label->text().toStdString();
        }
}

TEST_F(ChartSettingsTest, NewScanThresholdsColourTheRatingAtOnce) {
    frame->RequestCharts("RATEX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 3; }));
    ActivateChart("RATEX");
    // The thresholds tried below are this value and the value plus one. Both must lie between 1
    // and 100, hence the bounds checked next.
    const auto rating = frame->ActiveChart()->Historical()->Document().Rating();
    ASSERT_TRUE(rating);
    ASSERT_GT(rating->up, 0);
    ASSERT_LT(rating->up, 100);
    // The colour is read from the labels' style sheets. Exactly two labels have to carry it, so a
    // rating that is only half coloured does not count.
    const auto blue = [&] {
        return std::ranges::count_if(panel->findChildren<QLabel*>(), [](const QLabel* label) {
                   return label->styleSheet().contains("rgb(0, 0, 255)");
               }) == 2;
    };
    ASSERT_FALSE(blue());
    WhenOpen<QDialog>([&](QDialog& dialog) {
        const QList<QSpinBox*> thresholds = dialog.findChildren<QSpinBox*>();  // up, then down
        ASSERT_EQ(thresholds.size(), 2);
        // A threshold equal to the rating already counts as reached. With a rating of 60, for
        // example, 60 colours it, while the 61 set through the property sheet below does not.
        thresholds[0]->setValue(rating->up);
        dialog.accept();
    });
    CommandNamed(*frame, "&ER Scan Criteria...")->trigger();
    EXPECT_TRUE(blue()) << "up reached";

    // The property sheet's page counts as soon as the sheet closes.
    WhenOpen<CPlotPropertySheet>([&](CPlotPropertySheet& sheet) {
        // Pages are counted from zero, so this is the third one. Its two thresholds come in the
        // same order as in the dialog above.
        sheet.SetCurrentPage(2);
        const QList<QSpinBox*> thresholds = sheet.CurrentPage()->findChildren<QSpinBox*>();
        ASSERT_EQ(thresholds.size(), 2);
        thresholds[0]->setValue(rating->up + 1);
        sheet.accept();
    });
    CommandNamed(*frame, "&Properties...")->trigger();
    EXPECT_FALSE(blue()) << "up no longer reached";
}

// Fixture for the property sheet alone, without a frame or charts. The sheet works on these
// settings, and the counter tells how often it asked for the charts to be refreshed.
class PlotSheetTest : public testing::Test {
protected:
    tickvane::test::TestHome home;
    ChartSettings settings;
    int refreshed = 0;
    ChartRefresh refresh{.refreshAll = [this] { ++refreshed; }};
};

TEST_F(PlotSheetTest, AChangeOfSpacingEnablesApplyAndCancelPutsItBack) {
    CPlotPropertySheet sheet(settings, false, refresh, nullptr);
    sheet.show();
    QComboBox* spacing = nullptr;
    // The box is recognised by its number of entries, one for each spacing from the smallest to
    // the largest, both included.
    for (QComboBox* box : sheet.findChildren<QComboBox*>())
        if (box->count() == kMaxSpacing - kMinSpacing + 1) spacing = box;
    ASSERT_NE(spacing, nullptr);
    QPushButton* apply = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply);
    ASSERT_FALSE(apply->isEnabled());
    // One step down the list goes from a spacing of 6, which default settings hold, to 7. It
    // enables Apply but reaches the settings only with the click.
    QTest::keyClick(spacing, Qt::Key_Down);
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_EQ(settings.spacing, 7);
    // Cancel goes back to what the settings held when the sheet was opened, not to what was last
    // applied. Apply and Cancel each have to refresh the charts, hence at least two calls.
    sheet.reject();
    EXPECT_EQ(settings.spacing, 6);
    EXPECT_GE(refreshed, 2);
}

TEST_F(PlotSheetTest, AStoredEventBarOutlivesOkWithoutNews) {
    settings.eventBar = true;
    CPlotPropertySheet sheet(settings, false, refresh, nullptr);
    sheet.show();
    QCheckBox* events = nullptr;
    for (QCheckBox* box : sheet.findChildren<QCheckBox*>())
        if (box->text() == "&Events") events = box;
    ASSERT_NE(events, nullptr);
    // The box cannot be changed here, yet it still shows the stored choice. OK must therefore
    // write that choice back and not treat a disabled box as an unchecked one.
    EXPECT_FALSE(events->isEnabled());
    EXPECT_TRUE(events->isChecked());
    sheet.accept();
    EXPECT_TRUE(settings.eventBar);
}

TEST_F(PlotSheetTest, CancelAfterApplyOnTheColourPageRestoresEveryItem) {
    const int trendlines = platform::GetQORSysColorIndex(ColorItem::Trendlines);
    const int wanted = trendlines == 5 ? 6 : 5;
    CPlotPropertySheet sheet(settings, false, refresh, nullptr);
    sheet.show();
    sheet.SetCurrentPage(1);
    PaletteEditor& editor = *sheet.findChild<PaletteEditor*>();
    // The rows of the editor follow the order of the colour items, so the item's own number
    // selects its row.
    editor.List().setCurrentRow(static_cast<int>(ColorItem::Trendlines));
    QTest::mouseClick(&editor.Button(wanted), Qt::LeftButton);
    // This differs from the colour dialog reached from the menu, where a click takes effect at
    // once. Here the click only marks a choice until Apply is pressed.
    ASSERT_EQ(platform::GetQORSysColorIndex(ColorItem::Trendlines), trendlines) << "only Apply puts it in";
    sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
    EXPECT_EQ(platform::GetQORSysColorIndex(ColorItem::Trendlines), wanted);
    sheet.reject();
    EXPECT_EQ(platform::GetQORSysColorIndex(ColorItem::Trendlines), trendlines);
}

TEST(EntryDialogs, EnterDoesNotConfirmASplitAndADateChangeKeepsTheDistribution) {
    tickvane::test::TestHome home;
    const BusinessDay today = Day(15, 6, 2001);
    CSplitInfoDlg split(nullptr, "ORCX", today, today);
    split.show();
    // Keyboard focus needs an active window, so the keys wait until the dialog has become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&split));
    for (QWidget* field : std::initializer_list<QWidget*>{split.findChild<shared::CFmtDateEdit*>(), &split.Factor()}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // Both checks are needed: a dialog that was never closed already has Rejected as its
        // result, so only its visibility shows that Enter did not end it.
        EXPECT_TRUE(split.isVisible());
        EXPECT_EQ(split.result(), QDialog::Rejected);
    }

    CDistbnDlg fund(nullptr, "FUNDX", today - 5, today - 20, today, today);
    fund.show();
    // The amount is entered before the date is edited. In the opposite order the test could not
    // notice a date change that overwrites it.
    fund.Amount().SetValue(0.75);
    // A spare date field that is never shown. It turns the day into the text form that such a
    // field uses, so the test does not have to spell out a date format.
    shared::CFmtDateEdit shown;
    shown.SetDate(today - 2);
    fund.Date().setFocus();
    fund.Date().selectAll();
    QTest::keyClicks(&fund.Date(), shown.text());
    fund.accept();
    EXPECT_EQ(fund.Result().day, today - 2);
    EXPECT_DOUBLE_EQ(fund.Result().value, 0.75);
}

// Leaves out the mnemonic ampersands before comparing, so callers pass the plain caption, unlike
// the lookup of menu commands above. text() returns a copy, so the button keeps its caption.
// Returns null when no button matches.
QPushButton* ButtonNamed(QWidget& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().remove('&') == text) return button;
    return nullptr;
}

TEST(OverlayDialog, ColoursAreChosenInTheProgramsPaletteEditor) {
    COverlayDlg dialog(nullptr, {{"HiLo Bars", 1, 1}, {"Opens", 2, 2}, {"Closes", 3, 3}}, "", OverlayScales::Separate);
    auto* editor = dialog.findChild<PaletteEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->List().count(), 3);
    EXPECT_EQ(editor->HighlightedIndex(), 1) << "the first entry is chosen";
    // Row 1 is the second entry, Opens. The click must change the entry at that same index, so the
    // order of the rows and the order of the entries have to agree.
    editor->List().setCurrentRow(1);
    QTest::mouseClick(&editor->Button(9), Qt::LeftButton);
    EXPECT_EQ(dialog.Entries()[1].current, 9);
    EXPECT_TRUE(editor->Button(9).IsHighlighted());
    EXPECT_FALSE(ButtonNamed(dialog, "Remove Overlay")->isEnabled()) << "no overlay to remove";
}

TEST(EntryDialogs, CaptionsFitAndHelpShowsTheProgramsPage) {
    tickvane::test::TestHome home;
    const QString name = QApplication::applicationDisplayName();
    // The check below adds the application's name to the window title, and a long name makes this
    // a real test of the width. It is set before the dialogs are built and put back at the end
    // because it belongs to the whole process.
    QApplication::setApplicationDisplayName("Tickvane Historical and Realtime Charts");
    const BusinessDay today = Day(15, 6, 2001);
    CSplitInfoDlg split(nullptr, "ORCX", today, today);
    CDistbnDlg fund(nullptr, "FUNDX", today - 5, today - 20, today, today);
    CDlgIndSelect library(nullptr, indicators::Selection::Charting);
    CInputDialog ticker(nullptr, {}, 0, OpenAs::NewChart, std::nullopt, false);
    ChartSettings settings;
    CPreferences preferences(nullptr, settings, false);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&split, &fund, &library, &ticker, &preferences}) {
        const std::string title = dialog->windowTitle().toStdString();
        QPushButton* help = ButtonNamed(*dialog, "Help");
        ASSERT_NE(help, nullptr) << title;
        bool shown = false;
        // Queued anew for each dialog, as one call answers one modal page. Rejecting the page is
        // what lets click() return.
        WhenOpen<QDialog>([&](QDialog& page) {
            shown = page.windowTitle().endsWith("Help");
            page.reject();
        });
        help->click();
        EXPECT_TRUE(shown) << title;
    }
    for (QDialog* dialog : std::initializer_list<QDialog*>{&split, &fund}) {
        // The caption is measured in the dialog's own font made bold. The minimum width must
        // exceed it, so that the user cannot shrink the dialog below its title either.
        QFont bold = dialog->font();
        bold.setBold(true);
        const QString caption = dialog->windowTitle() + " - " + QApplication::applicationDisplayName();
        EXPECT_GT(dialog->minimumWidth(), QFontMetrics(bold).horizontalAdvance(caption)) << caption.toStdString();
    }
    QApplication::setApplicationDisplayName(name);
}

TEST(EntryDialogs, ShownDialogsAreWideEnoughForTheirWholeCaption) {
    tickvane::test::TestHome home;
    const QString name = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName("Tickvane Historical and Realtime Charts");
    ChartSettings settings;
    CERScanDlg scan(nullptr, settings);
    CDateDlg date(nullptr, Day(15, 6, 2001));
    CMktIndicesDlg indices(nullptr, "DJIA", 8);
    CDlgIndSelect library(nullptr, indicators::Selection::Printing);
    shared::CTechSupport support;
    shared::CVerAbout about;
    // Some keep the size of their layout, so only the shown width tells.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&scan, &date, &indices, &library, &support, &about}) {
        // The width is read only while the dialog is up, because showing it is what settles the
        // size of its layout.
        dialog->show();
        EXPECT_GE(dialog->width(), shared::CaptionWidth(*dialog)) << dialog->windowTitle().toStdString();
        dialog->hide();
    }
    QApplication::setApplicationDisplayName(name);
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

TEST(IndicatorSheet, CancelAfterApplyStoresTheConstantsTheSheetFound) {
    tickvane::test::TestHome home;
    indicators::IndicatorLibrary library;
    // There are no bars; only the ticker type matters here. It is the key under which the
    // constants are read back from the preferences at the end.
    library.SetBars({}, {.type = "STOCK"});
    indicators::Indicator& average = *library.GetIndicator(indicators::IndNumber(kMovingAverage));
    const int before = average.ConstantValues()[0];
    int reloads = 0;
    const ChartRefresh refresh{.reloadIndicators = [&] { ++reloads; }};
    CIndConstPropertySheet sheet(library, library.IndicatorId(indicators::IndNumber(kMovingAverage)), refresh, nullptr);
    auto* page = sheet.findChild<CIndConstPage*>();
    ASSERT_NE(page, nullptr);
    page->Editor().ValueEdit().setText(QString::number(before + 1));
    // Applying changes the indicator in the library that the sheet was given, which is why the
    // reference taken above sees the new value at once.
    ASSERT_TRUE(sheet.ApplyAll());
    EXPECT_EQ(average.ConstantValues()[0], before + 1);
    sheet.reject();
    EXPECT_EQ(average.ConstantValues()[0], before);
    indicators::IndicatorPreferences stored(indicators::BuiltInIndicators());
    // After Apply the stored value was the changed one. Finding the old one here means that Cancel
    // wrote the preferences again and did not merely reset the indicator in memory.
    stored.LoadType("STOCK");
    ASSERT_TRUE(stored.Settings("STOCK", kMovingAverage));
    EXPECT_EQ(stored.Settings("STOCK", kMovingAverage)->constants.at(0), before);
    EXPECT_GE(reloads, 2) << "Apply and Cancel both reload the charts";
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

TEST(IndicatorSheet, ATypedConstantSurvivesAVisitToTheColoursAndABadOneKeepsThePage) {
    tickvane::test::TestHome home;
    indicators::IndicatorLibrary library;
    library.SetBars({}, {.type = "STOCK"});
    indicators::Indicator& average = *library.GetIndicator(indicators::IndNumber(kMovingAverage));
    const indicators::IndConstant period = average.GetConstants()[0];
    // Always a change and, given a range of more than one value, always allowed: the low bound, or
    // one above it when the constant already stands at the low bound. With a low bound of 2 that
    // gives 2, or 3 if the value is 2.
    const int wanted = period.value == period.low ? period.low + 1 : period.low;
    const ChartRefresh refresh;
    CIndConstPropertySheet sheet(library, library.IndicatorId(indicators::IndNumber(kMovingAverage)), refresh, nullptr);
    sheet.show();
    auto* page = sheet.findChild<CIndConstPage*>();
    CScrolledEdit& value = page->Editor().ValueEdit();
    value.selectAll();
    QTest::keyClicks(&value, QString::number(wanted));
    // Away and back again. The typed number has not been applied yet, so the page itself has to
    // keep it, and Apply has to stay enabled.
    sheet.SetCurrentPage(1);
    sheet.SetCurrentPage(0);
    EXPECT_EQ(value.text(), QString::number(wanted));
    EXPECT_TRUE(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->isEnabled());

    value.selectAll();
    // One above the high bound is the smallest number that is too large.
    QTest::keyClicks(&value, QString::number(period.high + 1));
    bool warned = false;
    // The warning opens inside the change of page below, so its answer has to be queued first.
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        warned = true;
        box.accept();
    });
    sheet.SetCurrentPage(1);
    EXPECT_TRUE(warned);
    // Waited for, because the return to the page with the bad value may need another pass of the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.CurrentPage() == page; }));
    // The number has to be valid again before OK, or the sheet would object a second time with
    // nobody queued to answer.
    value.selectAll();
    QTest::keyClicks(&value, QString::number(wanted));
    sheet.accept();
    EXPECT_EQ(average.ConstantValues()[0], wanted);
}

TEST(ValueEdits, TakeDigitsOnlyAndStepWithinTheRange) {
    ConstantsEditor editor(nullptr);
    indicators::ConstantArray constants{};
    // The value starts at the high bound of a range from 2 to 5, so the first step up already
    // tests the limit.
    constants[0] = {.low = 2, .high = 5, .defaultValue = 3, .value = 5, .name = "Period"};
    editor.Load(constants, 1);
    CScrolledEdit& value = editor.ValueEdit();
    value.setFocus();
    // Puts the cursor behind the digit without selecting it, so a character that was let through
    // would appear next to the 5 and show in the text.
    value.end(false);
    QTest::keyClicks(&value, "-x");
    EXPECT_EQ(value.text(), "5") << "no sign or letter can be typed";
    QTest::keyClick(&value, Qt::Key_Up);
    EXPECT_EQ(value.text(), "5") << "capped at the high bound";
    QTest::keyClick(&value, Qt::Key_Down);
    EXPECT_EQ(value.text(), "4");
    // Saving moves the edited text into the constants, and only then does Constants() give the 4.
    EXPECT_TRUE(editor.Save());
    EXPECT_TRUE(editor.Changed());
    EXPECT_EQ(editor.Constants()[0].value, 4);

    // An indicator's properties page runs on round the range instead.
    editor.SetWrapping(true);
    value.setText("5");
    // With wrapping on, a step past 5 gives 2, and a step down from 2 gives 5 again.
    QTest::keyClick(&value, Qt::Key_Up);
    EXPECT_EQ(value.text(), "2");
    QTest::keyClick(&value, Qt::Key_Down);
    EXPECT_EQ(value.text(), "5");
}

// A control panel in a frame of 900 x 700 with its own settings.
class PanelOnScreen : public testing::Test {
protected:
    // The dock areas of a main window lie around its central widget, so an empty one is set to
    // stand for the charts.
    PanelOnScreen() {
        frame.setCentralWidget(new QWidget(&frame));
        frame.resize(900, 700);
    }

    tickvane::test::TestHome home;
    // Declared before the frame so that the settings and callbacks outlive the panel built from
    // them. The panel is a child of the frame and is deleted along with it.
    const ChartSettings settings;
    const ChartRefresh refresh;
    QMainWindow frame;
    CCtrlPanel* panel = new CCtrlPanel(refresh, settings, &frame);
};

TEST_F(PanelOnScreen, FloatsOnceTheFrameShowsAndKeepsItsPlaceWhileDocked) {
    // Position and size, where a placement stores four edges. The right edge is 120 + 220 = 340
    // and the bottom is 60 + 420 = 480, one more than QRect's own right() and bottom() would
    // return.
    const QRect where(120, 60, 220, 420);
    // The panel is placed while the frame is still hidden. It floats only once the frame is up, so
    // the test waits for that below.
    PlacePanel(frame, *panel,
               {.shown = true, .dock = PanelDock::Floating, .left = 120, .right = 340, .top = 60, .bottom = 480});
    frame.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isFloating() && panel->isVisible(); }));
    EXPECT_EQ(panel->geometry(), where);
    EXPECT_EQ(panel->minimumWidth(), panel->maximumWidth()) << "only the height can change while floating";

    // Docked at the right, the panel can be resized in width again. Its placement still reports
    // the floating rectangle, which is what lets Float() return to the same spot.
    panel->setFloating(false);
    EXPECT_EQ(
        PanelPlacementOf(frame, *panel),
        (PanelPlacement{.shown = true, .dock = PanelDock::Right, .left = 120, .right = 340, .top = 60, .bottom = 480}));
    EXPECT_LT(panel->minimumWidth(), panel->maximumWidth());
    panel->Float();
    EXPECT_EQ(panel->geometry(), where);
}

TEST_F(PanelOnScreen, AHiddenFloatingPanelKeepsFloatingAndComesBackWhereItStood) {
    const PanelPlacement hidden{
        .shown = false, .dock = PanelDock::Floating, .left = 120, .right = 340, .top = 60, .bottom = 480};
    PlacePanel(frame, *panel, hidden);
    frame.show();
    // That something does not appear cannot be waited for with a condition, so events simply run
    // for a short time in which a delayed show would have come through.
    QTest::qWait(50);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(PanelPlacementOf(frame, *panel), hidden) << "the next run finds it floating and hidden";
    // Showing the panel again must need no new placement: it has kept both the floating state and
    // the rectangle while hidden.
    panel->show();
    EXPECT_TRUE(panel->isFloating());
    EXPECT_EQ(panel->geometry(), QRect(120, 60, 220, 420));
}

TEST(IndicatorLibraryDialog, OpensOnTheSelectedListWhenNothingIsLeftToChoose) {
    tickvane::test::TestHome home;
    CDlgIndSelect dialog(nullptr, indicators::Selection::Charting);
    // This is the condition for the case under test. With anything left to choose, the focus check
    // below would describe another situation.
    ASSERT_EQ(dialog.Available(0).count(), 0) << "every indicator over the prices is charted by default";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), &dialog.Selected(0));
}

TEST(IndicatorConstantsDialog, ColorsIsNotBetweenOkAndCancel) {
    tickvane::test::TestHome home;
    indicators::IndicatorLibrary library;
    library.SetBars({}, {.type = "STOCK"});
    CIndConstDlg dialog(nullptr, library, indicators::kNoIndicator);
    dialog.show();
    // Positions are mapped to the dialog, since the buttons may sit in different parent widgets
    // and their own x values could not be compared. The lookup is dereferenced at once, so all
    // three captions must exist.
    const auto left = [&](const char* text) { return ButtonNamed(dialog, text)->mapTo(&dialog, QPoint()).x(); };
    const int ok = left("OK");
    const int cancel = left("Cancel");
    const int colors = left("Colors...");
    // Which of OK and Cancel comes first depends on the platform's button order, so the smaller
    // and the larger position mark the span that has to stay free.
    EXPECT_FALSE(colors > std::min(ok, cancel) && colors < std::max(ok, cancel));
}

TEST(IndicatorLibraryDialog, AnUnchangedSelectionEndsWithCancel) {
    tickvane::test::TestHome home;
    CDlgIndSelect dialog(nullptr, indicators::Selection::Printing);
    EXPECT_EQ(dialog.windowTitle(), "Indicator Library - Printing");
    dialog.show();
    // Accepting without a change must report Rejected, so that the caller can tell that there is
    // nothing to update. The dialog object lives on, and the second half of the test continues
    // with it.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // A move is stored, and OK says so.
    QListWidget& available = dialog.Available(0);
    ASSERT_GT(available.count(), 0);
    // The text is copied before the move, as the item at row 0 is another one afterwards.
    const QString moved = available.item(0)->text();
    available.item(0)->setSelected(true);
    dialog.InsertSelected(0);
    // The last row is the end marker, so the row before it is the newest entry. With one earlier
    // entry there would be three rows, and the moved one would be at index 1.
    EXPECT_EQ(dialog.Selected(0).item(dialog.Selected(0).count() - 2)->text(), moved) << "before the end marker";
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace tickvane::chart
