/*
 * Drives the chart program's main window through its menus, keys, dialogs, clipboard and messages
 * from forked peer processes, then checks the charts, settings, files and boxes that result. The
 * FrameTest fixture builds a market database in a test home and shows a frame over it; ExploreTest
 * adds an explore list and its tree, and RealtimeFrameTest a quote server on loopback. Most
 * effects arrive through the event loop, so a test triggers something, waits with QTest::qWaitFor
 * until the effect shows, and then compares. A command that opens a modal dialog blocks its
 * caller, so the answer to the dialog is queued on a zero timer before the command is triggered.
 * The tests near the end without a fixture check note editing, settings, colours and status names
 * on their own.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <filesystem>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "chart/app/chart_dialogs.h"
#include "chart/app/chart_factory.h"
#include "chart/app/chart_frame.h"
#include "chart/app/chart_program.h"
#include "chart/app/dialogs/chart_small_dialogs.h"
#include "chart/app/h_slider.h"
#include "chart/app/lists/heir_list.h"
#include "chart/app/main_frame.h"
#include "chart/app/panel/control_panel.h"
#include "chart/app/realtime_frame.h"
#include "chart/app/settings/ind_const_dlg.h"
#include "chart/core/model/tag_list.h"
#include "chart/core/view/tools/selection_tool.h"
#include "marketdb/calendar/days.h"
#include "marketdb/tickers/ticker.h"
#include "platform/colors.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "platform/programs.h"
#include "platform/replacement_file.h"
#include "quotes/server/quote_server.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/note_editor.h"
#include "support/chart/day.h"
#include "support/child_process.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"
#include "support/widgets/message_boxes.h"

namespace tickvane::chart {
namespace {

using marketdb::BusinessDay;

using tickvane::test::Day;

// Another program posts, as a peer process would.
void PostFromPeer(platform::QORMessageKind kind, const std::string& text) {
    // The child posts and exits, and Wait gives its exit code, so a child that died early shows up
    // as a failed assertion. That the child has ended says nothing of the frame having taken the
    // message: callers must run the event loop and wait for the effect. The assertion leaves this
    // helper, not the test that called it.
    test::ChildProcess peer([&] {
        platform::PostQORMessage(kind, text);
        return 0;
    });
    ASSERT_EQ(peer.Wait(), 0);
}

// What an import does to a ticker: one bar more.
void AppendBar(const std::string& symbol, BusinessDay day, float close) {
    // Writes through a Ticker object of its own, past any open chart, so a chart learns of the bar
    // when a data message tells it. Open, high, low and close all get the one price, which lets a
    // test name a bar by a single number.
    marketdb::Ticker ticker(symbol, platform::OpenMode::ReadWrite, marketdb::ClassType::Stock);
    ASSERT_FALSE(ticker.isBad());
    ticker.Prices()[day] = {.weekday = marketdb::bdaywk(day),
                            .day = marketdb::cfbday(day),
                            .open = close,
                            .high = close,
                            .low = close,
                            .close = close,
                            .volume = 100};
    // The new bar lies past the old end of the file, so the last date has to move with it, and
    // Close must succeed before a peer tells the program to read the data again.
    ASSERT_TRUE(ticker.SetLastDate(day));
    ASSERT_TRUE(ticker.Close());
}

// The shared world of the frame tests: a test home, a market in it, the message receiver, the
// program's state and the window over them. Tests may replace the frame with one built
// differently, while program and messages stay the same.
class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        // ORCX is the ticker most tests chart: twenty bars from 3 September 2001, each closing at
        // 10.0. Day takes day, month, year.
        market.Stock("ORCX", Day(3, 9, 2001), std::vector<double>(20, 10.0));
        // Listening starts before the frame exists, so the receiver handed to the frame is already
        // working under the program's name when the first peer posts.
        ASSERT_TRUE(messages.Listen(kProgramName, platform::LogChanges::Ignore));
        program.Load();
        frame = std::make_unique<CMainFrame>(program, messages);
        frame->resize(1000, 700);
        frame->show();
    }

    // Null while no chart is active. Charts open from the event loop, so tests wait for this to be
    // non-null after a request before they use it.
    [[nodiscard]] ChartWindow* Chart() const { return frame->ActiveChart(); }
    // Null as well when the active chart is of another kind, as the TapeChart test checks. Waiting
    // for Chart() is therefore enough only where the chart is known to be historical.
    [[nodiscard]] HistoricalCommands* Historical() const { return HistoricalOf(Chart()); }

    // A chart of ORCX, with the empty tag list PICKS.
    void OpenWithTagList(bool confirm) {
        // The list and both settings are in place before the chart is requested, so the chart's
        // tag commands find an existing list from the start. With confirm true the Tag command
        // asks first; with false it writes straight away.
        ASSERT_EQ(CreateUserList("PICKS"), NewListOutcome::Created);
        program.Settings().tagList = "PICKS";
        program.Settings().confirmTag = confirm;
        frame->RequestCharts("ORCX", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    }

    // The declaration order matters: members are destroyed from last to first, so the frame goes
    // before the program and the receiver it was built on, and the home with its files goes last.
    test::TestHome home;
    test::MarketBuilder market;
    shared::MessageReceiver messages;
    ChartProgram program;
    std::unique_ptr<CMainFrame> frame;
};

// Two separate processes post one after the other, first the ticker and then the date. The date
// must apply to the chart that the first message opened, so the wait covers both the chart and its
// cursor.
TEST_F(FrameTest, ChartsATickerAtTheDateThatPeersPostNext) {
    PostFromPeer(platform::QORMSG_SHOWTICKER, "orcx");
    // The text is month, day, year: 09/10/01 is 10 September 2001, the same date as Day(10, 9,
    // 2001). Read the other way round it would be 9 October, and the wait would time out.
    PostFromPeer(platform::QORMSG_SETDATE, "09/10/01");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Chart() != nullptr && Historical()->Plot().CursorDate() == Day(10, 9, 2001); }));
    // The peer sent the symbol in lower case; the chart holds it in capitals.
    EXPECT_EQ(Historical()->Plot().Symbol(), "ORCX");
    EXPECT_EQ(Historical()->Document().Chart().CurrentBar(), Day(10, 9, 2001));
    EXPECT_EQ(frame->GetChartCount(), 1);
}

TEST_F(FrameTest, AnImportedBarBecomesTheRightEdgeAfterDataChanged) {
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    // Kept as a value before the file grows. The later checks compare against this old edge, so it
    // must not be read again after the import.
    const BusinessDay last = Historical()->Document().Chart().Main().LastDate();
    frame->RequestCharts("ORCX", false);
    AppendBar("ORCX", last + 1, 11.0F);
    PostFromPeer(platform::QORMSG_DATACHANGED, "ORCX");
    // Waiting for a bar later than the old edge proves that the data was read again. The next
    // check then ties the current bar to the new last date, so the chart stands on the imported
    // bar itself and not just somewhere to the right.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Historical()->Document().Chart().CurrentBar() > last; }));
    EXPECT_EQ(Historical()->Document().Chart().CurrentBar(), Historical()->Document().Chart().Main().LastDate());
    EXPECT_EQ(frame->GetChartCount(), 1);
}

// The chosen drawing tool sees the chart's mouse first and finds the pane under it through the surface.
class PaneRecorder : public ChartTool {
public:
    bool MousePressed(ChartSurface& surface, QPoint point, ToolButton) override {
        // Records what the surface says is under the point at the moment of the press. The
        // assignment fills the outer optional even when the surface finds no pane there.
        pane = surface.PaneAt(point);
        // Reports the press as taken. The other handlers return false and record nothing, so a
        // stored pane can come only from a press.
        return true;
    }
    bool MouseMoved(ChartSurface&, QPoint) override { return false; }
    bool MouseReleased(ChartSurface&, QPoint, ToolButton) override { return false; }
    bool KeyPressed(ChartSurface&, int, QStringView) override { return false; }

    // Two levels answer two questions. An empty outer optional means that no press reached the
    // tool; a filled outer one around an empty inner one means that a press arrived but hit no
    // pane.
    std::optional<std::optional<IndId>> pane;
};

TEST_F(FrameTest, TheCurrentToolTakesTheMouseFirst) {
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    PaneRecorder tool;
    // The program gets the address of a local object, so from here until the tool is taken back
    // the test must not return early; there is no assertion in between.
    program.SetCurrentTool(&tool);
    HistoricalPlot& plot = Historical()->Plot();
    plot.resize(400, 300);
    (void)plot.grab();  // lays the chart out at its new size
    // The rectangle is read after the grab, since the panes keep their old places until the chart
    // is laid out at 400 by 300. The front pane is the price pane, which the last check confirms
    // by its id.
    const Rect price = plot.Document().Chart().Panes().front().rects.plot;
    // Clicks the middle of the price plot, well away from borders where a small change of layout
    // could put the point into another pane.
    QTest::mouseClick(&plot, Qt::LeftButton, {},
                      QPoint((price.left + price.right) / 2, (price.top + price.bottom) / 2));
    // Taken back before the assertions, because a failing ASSERT returns at once and would leave
    // the program pointing at a tool that no longer exists.
    program.SetCurrentTool(nullptr);
    ASSERT_TRUE(tool.pane.has_value());
    EXPECT_EQ(*tool.pane, kPricePaneId);
}

// The second argument of RequestCharts decides the window: true opens a new one, false replaces
// the active chart. Here both symbols of the replacing request fail, and the replaced chart is
// closed rather than left showing the old ticker.
TEST_F(FrameTest, AnUnknownTickerClosesTheChartItWasToReplace) {
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    std::vector<std::string> told;
    // The sink receives the warnings as text, so the test can read them in order.
    frame->SetWarningSink([&told](const std::string& text) { told.push_back(text); });
    frame->RequestCharts("NOSUCH;TOOLONGSYM", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 0; }));
    EXPECT_EQ(Chart(), nullptr);
    // The user learns why: the long symbol was refused, and the other one is not in the database.
    ASSERT_EQ(told.size(), 2U);
    // TOOLONGSYM comes second in the request but is told first: the refusal of a malformed symbol
    // comes ahead of the failed lookup of NOSUCH.
    EXPECT_NE(told[0].find("TOOLONGSYM"), std::string::npos);
    EXPECT_NE(told[1].find("NOSUCH"), std::string::npos);
}

// Finds a menu or toolbar action by its exact text, with the ampersand that marks its shortcut
// letter, and returns the first match, or null when there is none. Some actions change their text
// while the program runs, such as "Dis&connect", which turns into "&Connect"; tests that follow
// such an action keep the pointer instead of looking it up again.
QAction* FrameAction(QWidget& frame, const QString& text) {
    for (QAction* action : frame.findChildren<QAction*>())
        if (action->text() == text) return action;
    return nullptr;
}

// Daily on a chart that is daily changes nothing: the period that later charts open in stays as it was.
TEST_F(FrameTest, APeriodCommandOnAChartInThatPeriodLeavesTheProgramsPeriod) {
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    // Sets the program's period apart from the chart's. The chart is daily and the program weekly,
    // so a Daily command that wrongly stored its period would be seen; if both were daily, the
    // test could not tell.
    program.SetPeriod(ChartPeriod::Weekly);
    FrameAction(*frame, "&Daily")->trigger();
    EXPECT_EQ(program.Period(), ChartPeriod::Weekly);
    // This command does change the chart, so the chart turns weekly. The program is then set back
    // to Daily, and the mirrored case follows: Weekly on a weekly chart must leave that Daily
    // alone.
    FrameAction(*frame, "&Weekly")->trigger();
    EXPECT_TRUE(Chart()->View().IsWeekly());
    program.SetPeriod(ChartPeriod::Daily);
    FrameAction(*frame, "&Weekly")->trigger();
    EXPECT_EQ(program.Period(), ChartPeriod::Daily);
    FrameAction(*frame, "&Daily")->trigger();
    EXPECT_EQ(program.Period(), ChartPeriod::Daily);
    EXPECT_FALSE(Chart()->View().IsWeekly());
}

// A weekly chart stands on its own ticker's bars whichever ticker it showed before, whether the user or a report
// changes the ticker.
TEST_F(FrameTest, AWeeklyChartOfAnotherTickerEndsOnThatTickersLastWeek) {
    constexpr int kOldBars = 60;
    constexpr int kNewBars = 2900;
    // The two tickers barely touch. OLDX has 60 bars from oldFirst, and NEWX begins 85 business
    // days after oldFirst and runs for 2900 bars. A chart that kept its old position after a
    // change of ticker would therefore stand far from the right week.
    const BusinessDay oldFirst = Day(2, 3, 2009);
    const BusinessDay newFirst = oldFirst + kOldBars + 25;
    std::vector<double> rising(kNewBars);
    // Closes rise by 0.01 a bar from 20.00 to 48.99, so the last close belongs to no other bar and
    // a chart that ends one bar early is noticed.
    for (int i = 0; i < kNewBars; ++i) rising[static_cast<std::size_t>(i)] = 20.0 + i * 0.01;
    // As an import makes it, NEWX's file has room from years before its first bar.
    std::vector<double> newCloses(static_cast<std::size_t>(newFirst - oldFirst) + 1000, 0.0);
    // The file gets 85 + 1000 = 1085 zero closes and then the 2900 real ones, 3985 in all.
    // Starting it 3985 - 2900 = 1085 days before newFirst puts the first real close on newFirst
    // itself.
    newCloses.insert(newCloses.end(), rising.begin(), rising.end());
    market.Stock("OLDX", oldFirst, std::vector<double>(kOldBars, 7.0))
        .Stock("NEWX", newFirst - static_cast<int>(newCloses.size() - rising.size()), newCloses);
    // The first bar counts as one of the bars, hence the minus one: 60 bars from oldFirst end on
    // oldFirst + 59.
    const BusinessDay oldLast = oldFirst + kOldBars - 1;
    const BusinessDay newLast = newFirst + kNewBars - 1;
    program.SetPeriod(ChartPeriod::Weekly);

    // Waits for the symbol only and then checks the bar once, so a chart of the right ticker on
    // the wrong week fails at once instead of running out the wait. A weekly bar carries the
    // Friday of its week, so the last daily date is moved to that Friday before it is compared.
    const auto shows = [&](const std::string& symbol, BusinessDay last) {
        return QTest::qWaitFor([&] { return Chart() != nullptr && Historical()->Plot().Symbol() == symbol; }) &&
               Historical()->Document().Chart().CurrentBar() == marketdb::FridayOfWeek(last);
    };
    // Looks the current bar up in the series on screen, the weekly one here. A missing bar gives
    // 0.0, which differs from both expected closes, 7.0 and 48.99, so it fails the comparison
    // instead of crashing the test.
    const auto lastClose = [&] {
        const HistoricalChart& chart = Historical()->Document().Chart();
        const PriceBar* bar = chart.Shown().Find(chart.CurrentBar());
        return bar == nullptr ? 0.0F : bar->close;
    };
    frame->RequestCharts("OLDX", true);
    ASSERT_TRUE(shows("OLDX", oldLast));
    ASSERT_TRUE(Chart()->View().IsWeekly());
    frame->RequestCharts("NEWX", false);
    EXPECT_TRUE(shows("NEWX", newLast));
    EXPECT_FLOAT_EQ(lastClose(), static_cast<float>(rising.back()));
    // Back from the long ticker to the short one. The current week must move years into the past,
    // which a position carried over from NEWX would not do.
    frame->RequestCharts("OLDX", false);
    EXPECT_TRUE(shows("OLDX", oldLast));
    EXPECT_FLOAT_EQ(lastClose(), 7.0F);
    // A report hands its tickers in.
    frame->OpenTickers("NEWX", ChartType::Historical);
    EXPECT_TRUE(shows("NEWX", newLast));
    EXPECT_FLOAT_EQ(lastClose(), static_cast<float>(rising.back()));
}

// P prints the fired rules also for a ticker that is not rated (none fired, 0 - 0), and nothing without rules.txt.
TEST_F(FrameTest, ExpertRulesArePrintedOnlyFromARulesFile) {
    // The program directory belongs to the whole process, not to the fixture, so the old value is
    // kept here and put back at the end of the test. In between it is the directory that holds the
    // evlog32 binary.
    const platform::Path programs = platform::GetProgramDirectory();
    platform::SetProgramDirectory(platform::Path(test::ProgramPath("evlog32")).parent_path());
    // While this object lives, printing goes to PDF files in a directory outside the home, where
    // the test can look for them.
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", home.Outside().string());
    // An index carries no expert rating, unlike the stock ORCX, and both cases are asserted below
    // before the command runs.
    market.Index("IDXA", Day(3, 9, 2001), std::vector<double>(20, 100.0));
    const platform::Path report = platform::InHome("er.txt");
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    ASSERT_TRUE(Historical()->Rated());
    FrameAction(*frame, "Print Expert Rules")->trigger();
    // A rated ticker but no rules file: the command must write no report at all, not an empty one.
    EXPECT_FALSE(std::filesystem::exists(report));
    frame->RequestCharts("IDXA", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr && Chart()->ChartName() == "IDXA"; }));
    ASSERT_FALSE(Historical()->Rated());
    // The rules file appears while the frame is already running, and the next command has to find
    // it without a restart.
    ASSERT_TRUE(platform::ReplaceFile(platform::InHome("rules.txt"), "[1]\nRising.\n"));
    FrameAction(*frame, "Print Expert Rules")->trigger();
    const auto printed = platform::ReadWholeFile(report);
    ASSERT_TRUE(printed);
    // The header says that nothing fired, 0 - 0, and a blank line follows it directly. Line ends
    // are a carriage return and a line feed, so the search text has to spell them out.
    EXPECT_NE(printed->find("Daily - Expert Rating 0 - 0\r\n\r\n"), std::string::npos) << *printed;
    // The file does hold the text of rule 1, but no rule fired for the index, so that text must
    // not be printed.
    EXPECT_EQ(printed->find("Rising."), std::string::npos);
    // The log viewer printed it to a file, and the status bar says which.
    const QString told = frame->statusBar()->currentMessage();
    const QString prefix = QStringLiteral("The expert rules were printed to ");
    ASSERT_TRUE(told.startsWith(prefix)) << told.toStdString() << home.Log();
    // The path is cut out of the status message itself, so the checks below prove that the message
    // names a file that exists, whatever name the viewer gave it.
    const platform::Path pdf(told.mid(prefix.size()).toStdString());
    EXPECT_EQ(pdf.parent_path(), home.Outside());
    EXPECT_TRUE(std::filesystem::exists(pdf));
    platform::SetProgramDirectory(programs);
}

TEST_F(FrameTest, TheSliderBarsLogButtonChecksTheMenusLogScale) {
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    // Two separate actions stand for one setting, the menu's item and the slider bar's button. The
    // test switches on through one and off through the other and checks the partner both times.
    QAction* menu = FrameAction(*frame, "&Log Scale");
    ASSERT_FALSE(menu->isChecked());
    FrameAction(*frame, "Logarithmic price scale")->trigger();
    EXPECT_TRUE(Historical()->LogScale());
    EXPECT_TRUE(menu->isChecked());
    menu->trigger();
    EXPECT_FALSE(Historical()->LogScale());
    EXPECT_FALSE(FrameAction(*frame, "Logarithmic price scale")->isChecked());
}

// Fundamentals are a stock's: with an index's panes up over a stock, there are none to show.
TEST_F(FrameTest, FundamentalsFollowTheTickerShown) {
    market.Index("IDXB", Day(3, 9, 2001), std::vector<double>(20, 100.0));
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    QAction* fundamentals = FrameAction(*frame, "&Fundamentals");
    EXPECT_TRUE(fundamentals->isEnabled());
    OverlaySettings look = Historical()->OverlayLook();
    // Starts from the chart's present overlay settings and changes only the ticker and the scales.
    // Separate scales give the overlay panes of its own, which the switch further down needs to
    // bring up.
    look.ticker = "IDXB";
    look.scales = OverlayScales::Separate;
    Historical()->ApplyOverlay(look);
    // The overlay has to be applied first, because without one there are no overlay panes to
    // switch to. Afterwards the index's panes are on screen although the chart's main ticker is
    // still the stock.
    Historical()->SwitchShownPanes();
    ASSERT_TRUE(Historical()->Plot().Document().Chart().OverlayPanesUp());
    EXPECT_FALSE(fundamentals->isEnabled());
}

// Counts the note windows the user can see. A closed window may stay among the top-level widgets
// until Qt deletes it, so visibility is asked as well as the type.
int OpenNoteEditors() {
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        open += qobject_cast<shared::NoteEditor*>(window) != nullptr && window->isVisible() ? 1 : 0;
    return open;
}

TEST_F(FrameTest, OpenedNotesAreTheTickersAtOnceAndANewTickerClosesThem) {
    market.Stock("ORCY", Day(3, 9, 2001), std::vector<double>(20, 10.0));
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    // Reads the chart's own sign that notes exist, a label with the text NOTES. It searches again
    // on each call, since the labels may change with the ticker.
    const auto notesShown = [&] {
        return std::ranges::any_of(frame->findChildren<QLabel*>(),
                                   [](const QLabel* label) { return label->text() == "NOTES"; });
    };
    ASSERT_FALSE(notesShown());
    FrameAction(*frame, "&Notes")->trigger();
    ASSERT_EQ(OpenNoteEditors(), 1);
    // Opened, the notes are the ticker's at once, before anything is written.
    EXPECT_TRUE(notesShown());
    // Replaces the ticker in the same window. The notes that were open belong to ORCX, so their
    // window has to go with it.
    frame->RequestCharts("ORCY", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr && Chart()->ChartName() == "ORCY"; }));
    EXPECT_EQ(OpenNoteEditors(), 0);
}

TEST_F(FrameTest, RightThreeTimesWalksTheExploreListInOneWindow) {
    for (const char* symbol : {"A", "B", "C"}) market.Stock(symbol, Day(3, 9, 2001), std::vector<double>(5, 10.0));
    // The links give the list L its order: A, B, C. Right follows this order and, after C, goes
    // round to A.
    market.List("L", {{"L", "A"}, {"L", "B"}, {"L", "C"}});
    PostFromPeer(platform::QORMSG_EXPLORELIST, "L");
    frame->RequestCharts("A", true);
    // The message and the chart request are both handled in the event loop, so the test waits
    // until the list is set and the chart is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr && program.Settings().exploreList == "L"; }));
    QAction* right = FrameAction(*frame, "&Right");
    ASSERT_NE(right, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        // The symbol is noted before the command because the new ticker may load after trigger
        // returns. Waiting for any other symbol, and not for the expected one, lets the final
        // comparison show the path really taken.
        const std::string before = Historical()->Document().Symbol();
        // Checked on each round, so also on C, the last entry: Right stays available at the end of
        // the list because it wraps.
        ASSERT_TRUE(right->isEnabled());
        right->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr && Historical()->Document().Symbol() != before; }));
        shown.push_back(Historical()->Document().Symbol());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(frame->GetChartCount(), 1);
}

TEST_F(FrameTest, TheTagListQuestionTagsOnEnterAndNothingOnEscape) {
    OpenWithTagList(true);
    // Queues one key press for the dialog that the next Tag command opens. The command does not
    // return while its dialog is open, so the timer has to be set beforehand; it fires inside the
    // dialog's own event loop. The key goes to the widget with the focus, as it would from the
    // keyboard.
    const auto answer = [](Qt::Key key) {
        QTimer::singleShot(0, [key] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            QTest::keyClick(dialog->focusWidget(), key);
            // Should Enter not reach OK, the next Escape cancels, as the user would press it.
            if (QApplication::activeModalWidget() == dialog) QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        });
    };
    answer(Qt::Key_Escape);
    FrameAction(*frame, "&Tag")->trigger();
    // The ticker may go on the list, yet it is not on it: Escape left the list as it was. The same
    // command answered with Enter then tags it, so the two answers alone make the difference.
    EXPECT_EQ(ReadTagState("ORCX", "PICKS"), (TagState{.allowed = true, .tagged = false}));
    answer(Qt::Key_Return);
    FrameAction(*frame, "&Tag")->trigger();
    EXPECT_EQ(ReadTagState("ORCX", "PICKS"), (TagState{.allowed = true, .tagged = true}));
}

TEST_F(FrameTest, ChoosingAnExploreListWithoutTheTickerChartsItsFirstEntry) {
    for (const char* symbol : {"A", "B"}) market.Stock(symbol, Day(3, 9, 2001), std::vector<double>(5, 10.0));
    // B stands before A in the list. ORCX is not in L, so the chart moves to the first entry in
    // list order, which is B and not the alphabetically first A.
    market.List("L", {{"L", "B"}, {"L", "A"}});
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    QComboBox* lists = nullptr;
    for (auto* box : frame->findChildren<QComboBox*>())
        if (box->toolTip() == "Explore list") lists = box;
    ASSERT_NE(lists, nullptr);
    lists->showPopup();  // as the user opens it
    lists->hidePopup();
    ASSERT_NE(lists->findText("L"), -1) << "the box offers the lists made since the frame opened";
    // Qt sends textActivated when the user picks an entry, not when code changes the current one,
    // so the test emits the signal itself.
    emit lists->textActivated("L");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Historical()->Document().Symbol() == "B"; }));
    EXPECT_EQ(program.Settings().exploreList, "L");
    EXPECT_EQ(frame->GetChartCount(), 1);
    EXPECT_TRUE(FrameAction(*frame, "&Right")->isEnabled());
}

TEST_F(FrameTest, AKindOfChartThatIsNotOfferedChartsHistorically) {
    ChartFactory historicalOnly;
    // This factory knows one kind of chart. Asked for a realtime chart, the frame must still open
    // something, and the checks below show that it opens the historical kind with its data.
    historicalOnly.Register(ChartType::Historical, [](ChartProgram& program, const std::string& symbol) {
        return std::unique_ptr<ChartWindow>(std::make_unique<CGraphonMDIWnd>(program, symbol));
    });
    // The new frame is built before the assignment destroys the old one, so for a moment both
    // exist over the same program and receiver.
    frame = std::make_unique<CMainFrame>(program, messages, std::move(historicalOnly));
    frame->show();
    frame->RequestCharts("ORCX", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    EXPECT_EQ(Chart()->View().Kind(), ChartType::Historical);
    EXPECT_TRUE(Chart()->View().HasData());
}

// A kind of chart that is not historical: it keeps only the symbol it shows, and counts the zooms asked of it.
class TapeView : public QWidget, public ChartView {
public:
    // The view is a child widget of its chart window, which thereby owns it.
    TapeView(std::string symbol, QWidget* parent) : QWidget(parent), symbol_(std::move(symbol)) {}

    [[nodiscard]] ChartType Kind() const override { return ChartType::Realtime; }
    [[nodiscard]] QWidget& Widget() override { return *this; }
    [[nodiscard]] std::string Symbol() const override { return symbol_; }
    [[nodiscard]] bool HasData() const override { return true; }
    [[nodiscard]] bool IsWeekly() const override { return false; }
    [[nodiscard]] BusinessDay CursorDate() const override { return marketdb::kNoDate; }
    // Takes whatever symbol it is given without a lookup and reports success, so switching a
    // TapeView cannot fail for lack of data.
    [[nodiscard]] bool ShowTicker(std::string_view symbol, ChartPeriod) override {
        symbol_ = symbol;
        return true;
    }
    [[nodiscard]] bool Reload(ChartPeriod) override { return true; }
    bool GoToDate(BusinessDay) override { return false; }
    void ShowLastBar() override {}
    void StepCursor(int) override {}
    [[nodiscard]] std::vector<IndId> ShownIndicators() const override { return {}; }
    void RefreshLayout() override {}
    void Redraw() override {}
    bool SetPeriod(ChartPeriod) override { return false; }
    void ToggleZoom() override { ++zooms; }
    void CopyToClipboard() override {}

    // The proof that a command reached the view: Zoom adds one, and nothing else in this class
    // touches it.
    int zooms = 0;

private:
    std::string symbol_;
};

// The smallest chart window the frame can work with. It answers each question from its view's
// symbol and keeps an indicator library, explore state and tag state of its own, because the frame
// asks for these by reference on any kind of chart.
class TapeChart : public ChartWindow {
public:
    // The new view is given this window as its parent, so Qt deletes it with the window and the
    // raw pointer needs no cleanup. As focus proxy, the view receives the keyboard when the window
    // is given the focus.
    explicit TapeChart(const std::string& symbol) : view_(new TapeView(symbol, this)) { setFocusProxy(view_); }

    [[nodiscard]] ChartView& View() override { return *view_; }
    // Nothing is left to read here: the symbol was already handed over in the constructor.
    [[nodiscard]] bool Open(std::string_view) override { return true; }
    [[nodiscard]] std::string ChartName() const override { return view_->Symbol(); }
    [[nodiscard]] std::optional<TickerNames> MainTicker() const override {
        return TickerNames{.symbol = view_->Symbol(), .code = {}};
    }
    [[nodiscard]] indicators::IndicatorLibrary& Library() override { return library_; }
    [[nodiscard]] ExploreState& Explore() override { return explore_; }
    [[nodiscard]] TagState& Tags() override { return tags_; }
    [[nodiscard]] bool ShowsOverlayPanes() const override { return false; }
    [[nodiscard]] bool MoveOverlay(const std::string&) override { return false; }

private:
    TapeView* view_;
    indicators::IndicatorLibrary library_;
    ExploreState explore_;
    TagState tags_;
};

TEST_F(FrameTest, AnotherKindOfChartTakesTheChartCommandsButNoneOfAHistoricalOne) {
    ChartFactory factory = ProgramChartFactory();
    // Takes the program's own factory and puts TapeChart in the place of the realtime kind. The
    // historical kind stays registered, which the second half of the test needs.
    factory.Register(ChartType::Realtime, [](ChartProgram&, const std::string& symbol) {
        return std::unique_ptr<ChartWindow>(std::make_unique<TapeChart>(symbol));
    });
    frame = std::make_unique<CMainFrame>(program, messages, std::move(factory));
    frame->resize(1000, 700);
    frame->show();
    frame->RequestCharts("ORCX", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    ASSERT_EQ(Chart()->View().Kind(), ChartType::Realtime);
    EXPECT_EQ(Historical(), nullptr);
    // These commands need a historical chart. They must be off here although a chart with data is
    // active, so having data is not enough to turn them on.
    const std::vector<QString> historicalOnly{"&Log Scale", "&Overlay...",        "Switch &Main and Overlay",
                                              "Sp&lit...",  "Scan Left",          "Scan Right",
                                              "&ER Rules",  "Print Expert Rules", "&Fundamentals"};
    for (const QString& text : historicalOnly)
        EXPECT_FALSE(FrameAction(*frame, text)->isEnabled()) << text.toStdString();
    for (const char* text : {"&Zoom", "&Copy", "&Refresh Data"}) EXPECT_TRUE(FrameAction(*frame, text)->isEnabled());
    // A disabled action does nothing when triggered. Zoom, which belongs to charts of any kind,
    // does reach the view and brings its counter to 1.
    FrameAction(*frame, "&Log Scale")->trigger();
    FrameAction(*frame, "&Zoom")->trigger();
    // The cast holds because the factory above makes a TapeChart for the realtime kind, and the
    // kind of the active chart has been asserted.
    EXPECT_EQ(static_cast<TapeView&>(Chart()->View()).zooms, 1);
    EXPECT_EQ(frame->findChild<CCtrlPanel*>()->Plot(), nullptr) << "the panel shows historical charts only";

    // A chart is known by its kind as well: a historical chart of the ticker opens beside it, and offers its
    // commands again.
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Historical() != nullptr; }));
    // Both charts show ORCX, and yet the second request opened a new window: the open TapeChart
    // does not count as the chart of that ticker, because its kind differs.
    EXPECT_EQ(frame->GetChartCount(), 2);
    EXPECT_TRUE(FrameAction(*frame, "&Log Scale")->isEnabled());
    EXPECT_TRUE(FrameAction(*frame, "&Overlay...")->isEnabled());
    EXPECT_EQ(frame->findChild<CCtrlPanel*>()->Plot(), &Historical()->Plot());
}

TEST_F(FrameTest, TagIsOffUntilATagListExistsAndThenTagsTheChart) {
    program.Settings().confirmTag = false;
    // The setting names a list whose file does not exist yet. Tag must look at the file, not at
    // the setting alone.
    program.Settings().tagList = "PICKS";
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    QAction* tag = FrameAction(*frame, "&Tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_FALSE(tag->isEnabled()) << "the tag list's file is missing";

    ASSERT_EQ(CreateUserList("PICKS"), NewListOutcome::Created);
    // The list now exists, and a message from a peer is what makes the frame look again. The
    // action turning on is the sign that the message was taken.
    PostFromPeer(platform::QORMSG_LISTCHANGED, "PICKS");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tag->isEnabled(); }));
    tag->trigger();
    EXPECT_EQ(ReadTagState("ORCX", "PICKS"), (TagState{.allowed = true, .tagged = true}));
    // Tag and Untag exclude each other for the list: once the ticker is on it, the first goes off
    // and the second comes on.
    EXPECT_FALSE(tag->isEnabled());
    EXPECT_TRUE(FrameAction(*frame, "&Untag")->isEnabled());
}

// Returns a reference, so the frame must hold an explore tree; the tests here call it on frames
// that do.
CHeirList& Tree(CMainFrame& frame) {
    return *frame.findChild<CHeirList*>();
}

// A chart of A in the explore list L, which holds A, B and the given links.
class ExploreTest : public FrameTest {
protected:
    // Sets up the tickers, the list and the charts, and returns once all three effects are there:
    // the number of charts, the explore list taken from the peer's message, and an active chart.
    // The count in charts must match the symbols, for example "A;B" with 2, or the wait runs out.
    void Open(const std::vector<test::ListLink>& links, const std::string& symbols = "A", int charts = 1) {
        for (const char* symbol : {"A", "B", "C"}) market.Stock(symbol, Day(3, 9, 2001), std::vector<double>(5, 10.0));
        market.Stock("Z", Day(3, 9, 1990), std::vector<double>(5, 10.0));  // shares no date with the others
        std::vector<test::ListLink> all = {{"L", "A"}, {"L", "B"}};
        // The given links come after A and B, so rows in the tree can be told in advance. With {L,
        // G} and {G, C} the rows are L, A, B, G, C, which makes G row 3.
        all.insert(all.end(), links.begin(), links.end());
        market.List("L", all);
        PostFromPeer(platform::QORMSG_EXPLORELIST, "L");
        frame->RequestCharts(symbols, true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return frame->GetChartCount() == charts && program.Settings().exploreList == "L" && Chart() != nullptr;
        }));
    }

    // Reads the tree's current row without waiting, so the tree has to follow the active chart at
    // once.
    [[nodiscard]] QString TreeShows() { return Tree(*frame).currentItem()->text(); }
    void DownOnOverlay(const char* child, const char* overlay, std::size_t path);
};

TEST_F(ExploreTest, TheTreeFollowsTheActiveChart) {
    Open({}, "A;B", 2);
    // The charts open in the order of the request, and the one opened last, B, is the active one.
    ASSERT_EQ(TreeShows(), "B");
    CGraphonMDIWnd* a = nullptr;
    for (auto* chart : frame->findChildren<CGraphonMDIWnd*>())
        if (chart->Document().Symbol() == "A") a = chart;
    ASSERT_NE(a, nullptr);
    // Each chart sits in a sub-window of the area, which is its parent widget. Activating that
    // sub-window is what a click on it would do.
    frame->findChild<QMdiArea*>()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    EXPECT_EQ(TreeShows(), "A");
}

TEST_F(ExploreTest, OnlyTheExploreListsOwnChangeReloadsTheTree) {
    Open({{"L", "G", false}, {"G", "C"}}, "C");
    ASSERT_EQ(Tree(*frame).count(), 5) << "L, A, B, G and C below it";
    // Closing G hides C below it, so the tree goes from five rows to four. This closed state is
    // the marker for the rest of the test: a reload would open G again and show five.
    emit Tree(*frame).itemDoubleClicked(Tree(*frame).item(3));  // the user closes G
    ASSERT_EQ(Tree(*frame).count(), 4);
    ASSERT_EQ(CreateUserList("OTHER"), NewListOutcome::Created);
    ASSERT_EQ(CreateUserList("PICKS"), NewListOutcome::Created);
    program.Settings().tagList = "PICKS";
    // The change of OTHER is posted before that of PICKS. When the Tag action turns on, the later
    // message has been handled, so the earlier one has had its turn too, and a count of four then
    // shows that neither reloaded the tree.
    PostFromPeer(platform::QORMSG_LISTCHANGED, "OTHER");
    PostFromPeer(platform::QORMSG_LISTCHANGED, "PICKS");
    QAction* tag = FrameAction(*frame, "&Tag");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tag->isEnabled(); })) << "the tag list's change is taken";
    EXPECT_EQ(Tree(*frame).count(), 4) << "G stays closed";
    PostFromPeer(platform::QORMSG_LISTCHANGED, "L");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Tree(*frame).count() == 5; })) << "reloaded, showing C again";
}

TEST_F(ExploreTest, LeftAndRightInTheTreeMoveTheChartsCursor) {
    Open({});
    // The cursor starts on the chart's last bar, so there is room to the left. The keys go to the
    // tree, and the chart behind it has to move.
    const BusinessDay last = Chart()->View().CursorDate();
    QTest::keyClick(&Tree(*frame), Qt::Key_Left);
    EXPECT_EQ(Chart()->View().CursorDate(), last - 1);
    QTest::keyClick(&Tree(*frame), Qt::Key_Right);
    EXPECT_EQ(Chart()->View().CursorDate(), last);
}

TEST_F(ExploreTest, ChoosingAListThatHoldsTheTickerKeepsItAndFindsItsNeighbours) {
    // M holds the same two tickers as L in the other order, B before A. The chart of A stays, but
    // its left neighbour is now B by the new list.
    market.List("M", {{"M", "B"}, {"M", "A"}});
    Open({});
    QComboBox* lists = nullptr;
    for (auto* box : frame->findChildren<QComboBox*>())
        if (box->toolTip() == "Explore list") lists = box;
    ASSERT_NE(lists, nullptr);
    emit lists->textActivated("M");
    EXPECT_EQ(Historical()->Document().Symbol(), "A");
    // The path starts anew with the ticker on screen when another list is chosen.
    EXPECT_EQ(Chart()->Explore().History(), std::vector<std::string>{"A"});
    EXPECT_EQ(Chart()->Explore().Neighbour(ExploreDirection::Left), "B");
    EXPECT_TRUE(FrameAction(*frame, "&Left")->isEnabled());

    emit lists->textActivated("GONE");  // offered once, its file since removed
    EXPECT_EQ(Historical()->Document().Symbol(), "A");
    // Without a list there are no neighbours, so both directions go off, while the chart keeps its
    // ticker.
    EXPECT_FALSE(FrameAction(*frame, "&Left")->isEnabled());
    EXPECT_FALSE(FrameAction(*frame, "&Right")->isEnabled());
}

// With the overlay's own panes up, Down moves the overlay, B, to A's child; a child that cannot be overlaid leaves
// overlay and path as they were.
void ExploreTest::DownOnOverlay(const char* child, const char* overlay, std::size_t path) {
    // The child link under A is what Down follows. The chart is of A throughout; only the overlay
    // may move.
    Open({{"A", child}});
    OverlaySettings look = Historical()->Document().Chart().OverlayLook(program.Settings().overlay);
    look.ticker = "B";
    look.scales = OverlayScales::Separate;
    Historical()->Plot().ApplyOverlay(look);
    Historical()->Plot().SwitchShownPanes();
    // Down acts on whichever panes are up. Without this the command would move the main ticker,
    // and the checks below would test something else.
    ASSERT_TRUE(Historical()->Document().Chart().OverlayPanesUp());
    QAction* down = FrameAction(*frame, "&Down");
    ASSERT_TRUE(down->isEnabled());
    QTimer answer;  // the user reads why the ticker cannot be overlaid
    // A repeating timer, not a single shot, since a box comes only when the child cannot be
    // overlaid. It looks every 10 milliseconds and closes a box if there is one; without one it
    // does nothing.
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    answer.start(10);
    down->trigger();
    EXPECT_EQ(Historical()->Document().Symbol(), "A");
    EXPECT_EQ(Historical()->Document().OverlaySymbol(), overlay);
    // The path counts the tickers visited: 2 when the overlay moved on to the child, 1 when the
    // step was refused and only the starting entry is left.
    EXPECT_EQ(Chart()->Explore().History().size(), path);
}

TEST_F(ExploreTest, DownOnTheOverlaysOwnPanesMovesTheOverlay) {
    // C has bars on the same dates as A, so the overlay moves from B to C and the path grows to
    // two.
    DownOnOverlay("C", "C", 2);
}

TEST_F(ExploreTest, DownToATickerThatCannotBeOverlaidChangesNothing) {
    // The bars of Z lie in 1990 and share no date with those of A, so it cannot be overlaid: B
    // stays and the path keeps its one entry.
    DownOnOverlay("Z", "B", 1);
}

TEST_F(FrameTest, TheChartMenusGreyWhileTheActiveChartHasNoData) {
    // A title that no menu has must be reported here. Returning false alone would satisfy the
    // checks that expect a menu to be off, and a renamed menu would go unnoticed.
    const auto enabled = [&](const QString& title) {
        for (auto* menu : frame->findChildren<QMenu*>())
            if (menu->title() == title) return menu->isEnabled();
        ADD_FAILURE() << title.toStdString();
        return false;
    };
    const std::array<QString, 4> chartMenus{"&View", "&Draw", "&Explore", "Tag&List"};
    // The first of three states, no chart at all. Next comes a chart without prices and then one
    // with data, and only the last turns these menus on.
    for (const QString& title : chartMenus) EXPECT_FALSE(enabled(title)) << title.toStdString();
    for (const char* title : {"&File", "&Settings", "&Window"}) EXPECT_TRUE(enabled(title)) << title;

    market.Group("BARX", marketdb::ClassType::Group, Day(3, 9, 2001));  // no prices
    // BARX opens a window although it has no bars, so an active chart alone must not turn the
    // menus on.
    frame->RequestCharts("BARX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    for (const QString& title : chartMenus) EXPECT_FALSE(enabled(title)) << title.toStdString();
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2 && Chart()->View().HasData(); }));
    for (const QString& title : chartMenus) EXPECT_TRUE(enabled(title)) << title.toStdString();
}

TEST_F(FrameTest, ATagThatCannotBeWrittenSaysSo) {
    OpenWithTagList(false);
    QAction* tag = FrameAction(*frame, "&Tag");
    ASSERT_TRUE(tag->isEnabled());
    // The file is spoiled after the action was found enabled, so the command starts as usual and
    // fails when it comes to write the list.
    test::WriteFile(home / "PICKS.lis", "damaged");
    QString told;
    // The box is read and closed from the timer; trigger returns only after that, so the text is
    // there when it is checked.
    QTimer::singleShot(0, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    tag->trigger();
    EXPECT_TRUE(told.contains("PICKS")) << told.toStdString();
}

TEST_F(FrameTest, ADockThatShowsRefitsTheCharts) {
    auto* area = frame->findChild<QMdiArea*>();
    auto* dock = frame->findChild<QDockWidget*>();
    ASSERT_NE(dock, nullptr);
    dock->hide();
    // Reads the first sub-window, so it may be called only once a chart exists.
    const auto fits = [area] { return area->viewport()->rect().contains(area->subWindowList().front()->geometry()); };
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr && area->subWindowList().front()->isVisible(); }));
    // The window must be refitted with automatic arranging on as well as off. The dock is hidden
    // again at the end of a round, so both start from the same width.
    for (const bool arranged : {true, false}) {
        SCOPED_TRACE(arranged);
        program.Settings().autoArrange = arranged;
        const int wide = area->viewport()->width();
        // The window first fills the whole area, so it is sure to stick out once the dock takes
        // some of the width.
        area->subWindowList().front()->setGeometry(area->viewport()->rect());
        dock->show();
        // Waits for the area to become narrower before it asks whether the window fits. Asked
        // earlier, the answer would still be yes for the old width.
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->viewport()->width() < wide; }));
        EXPECT_TRUE(QTest::qWaitFor(fits));
        dock->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->viewport()->width() == wide; }));
    }
}

// Notes each time a widget is hidden or shown.
class Visibility : public QObject {
public:
    // Watches the widget by filtering its events, and Qt drops the filter when this object is
    // destroyed.
    explicit Visibility(QWidget& widget) { widget.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) changes += 'h';
        if (event->type() == QEvent::Show) changes += 's';
        // False lets the event go on to the widget, so watching does not change how it shows or
        // hides.
        return false;
    }

    // One letter for each change, in order: "hs" is hidden once and then shown once.
    std::string changes;
};

TEST_F(FrameTest, TheToolboxKeepsOutOfTheWayOfAPrintLoopAndComesBack) {
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", home.Outside().string());
    market.Stock("ORCY", Day(3, 9, 2001), std::vector<double>(20, 12.0));
    frame->RequestCharts("ORCX;ORCY", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2; }));
    platform::IniFile settings(home / "plotwise.ini");
    // Written to the settings file while the frame is running. With this value Quick Print prints
    // both charts, as the two files counted below show.
    ASSERT_TRUE(settings.Set("GRAPHONS", "PRINTSOURCE", "1"));
    QAction* toolbox = FrameAction(*frame, "&Show Toolbox");
    QAction* quickPrint = FrameAction(*frame, "&Quick Print");
    ASSERT_NE(toolbox, nullptr);
    ASSERT_NE(quickPrint, nullptr);
    toolbox->trigger();
    QWidget* box = frame->findChild<CToolbox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    // Starts watching after the toolbox was opened, so that first showing is not in the record.
    const Visibility seen(*box);
    quickPrint->trigger();
    // Two charts are printed, so hiding the toolbox for each one would give "hshs".
    EXPECT_EQ(seen.changes, "hs");  // once for the loop, not once a chart
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Outside()), {}), 2);

    toolbox->trigger();  // closed, it stays closed
    quickPrint->trigger();
    // The print loop brings the toolbox back only if it was open before. It was closed just above,
    // so none may be visible afterwards.
    for (const CToolbox* closed : frame->findChildren<CToolbox*>()) EXPECT_FALSE(closed->isVisible());
}

TEST_F(FrameTest, TheToolbarHoldsEveryButtonInItsPlaceEachWithAPictureAndTips) {
    const auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("toolbar"));
    ASSERT_NE(toolbar, nullptr);
    std::vector<std::string> seen;
    for (QAction* action : toolbar->actions()) {
        // The order of these questions matters. Separators carry no tips or pictures and go first,
        // then the action that holds the list boxes; whatever is left must be a real button with
        // an icon and a status tip.
        if (action->isSeparator()) {
            seen.emplace_back("|");
        } else if (qobject_cast<QWidgetAction*>(action) != nullptr) {
            seen.emplace_back("[lists]");
        } else {
            seen.push_back(action->toolTip().toStdString());
            EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
            EXPECT_FALSE(action->statusTip().isEmpty()) << action->toolTip().toStdString();
        }
    }
    // The whole bar is compared as one sequence, so a missing, extra or moved button fails as well
    // as a changed tip. A new button has to be added here at its place.
    const std::vector<std::string> expected{"Chart Ticker",
                                            "Market Chart",
                                            "Quick Print",
                                            "|",
                                            "Daily/Weekly",
                                            "High-Low Bars",
                                            "Candlesticks",
                                            "Close Only",
                                            "Wider Bars",
                                            "Narrower Bars",
                                            "|",
                                            "Drawing tools",
                                            "|",
                                            "ER Rules",
                                            "Notes",
                                            "Fundamentals",
                                            "|",
                                            "Explore Right",
                                            "Explore Left",
                                            "Explore Up",
                                            "Explore Down",
                                            "|",
                                            "[lists]",
                                            "|",
                                            "Tag",
                                            "Quick Launch Menu"};
    EXPECT_EQ(seen, expected);
}

TEST_F(FrameTest, TheToolboxOpensNextRunWhereItStoodWhenTheProgramEnded) {
    frame->RequestCharts("ORCX", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    QAction* toolbox = FrameAction(*frame, "&Show Toolbox");
    ASSERT_NE(toolbox, nullptr);
    toolbox->trigger();
    auto* box = frame->findChild<CToolbox*>();
    ASSERT_NE(box, nullptr);
    box->move(140, 90);
    // The frame geometry is read before closing, because the window is what gets saved and it is
    // gone afterwards.
    const QRect stood = box->frameGeometry();
    frame->close();
    const platform::IniFile settings(home / "plotwise.ini");
    // The order is left, right, top, bottom. Right and bottom are computed as position plus size,
    // since QRect::right() is one less than that: a frame 200 wide at 140 is stored as 140,340.
    EXPECT_EQ(settings.Get("GRAPHONS", "TOOLBOXPOS"),
              fmt::format("{},{},{},{}", stood.left(), stood.left() + stood.width(), stood.top(),
                          stood.top() + stood.height()));

    // A second frame over the same program stands in for the next run. The toolbox must come from
    // the new frame, so the pointer is looked up again below.
    frame = std::make_unique<CMainFrame>(program, messages);
    frame->show();
    frame->RequestCharts("ORCX", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    FrameAction(*frame, "&Show Toolbox")->trigger();
    box = frame->findChild<CToolbox*>();
    ASSERT_NE(box, nullptr);
    // Only the corner is compared, because the place is what has to be kept.
    EXPECT_EQ(box->frameGeometry().topLeft(), stood.topLeft());
}

TEST(NotesWindow, EscapeClosesItAndAltDDiscardsTheUnsavedChanges) {
    test::TestHome home;
    const platform::Path file = home / "ORCX.txt";
    ASSERT_TRUE(platform::ReplaceFile(file, "kept"));
    // Opens the notes and makes sure their window is active before any key is sent. The handle
    // turns null when the window is deleted, which is how the test sees that it closed.
    const auto openNotes = [&] {
        shared::NotepadHandle editor = shared::StartNotepad(file);
        EXPECT_TRUE(editor);
        if (editor) {
            editor->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        }
        return editor;
    };
    shared::NotepadHandle unchanged = openNotes();
    ASSERT_TRUE(unchanged);
    // Nothing was typed, so Escape closes the window without a question; a box here would keep
    // keyClick from returning.
    QTest::keyClick(&unchanged->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unchanged.isNull(); }));

    shared::NotepadHandle changed = openNotes();
    ASSERT_TRUE(changed);
    changed->Editor().insertPlainText("thrown away ");
    bool asked = false;
    // Escape with unsaved text asks a question and does not return until it is answered, so the
    // answer is queued first.
    QTimer::singleShot(0, [&] {
        auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        asked = question != nullptr;
        if (!asked) return;
        // The button that Alt+D presses.
        for (QAbstractButton* button : question->findChildren<QAbstractButton*>()) {
            // The button is found by its shortcut and not by its label. Clicking it ends the
            // question, and the return leaves the timer's function so that the fallback below does
            // not run.
            if (button->shortcut() == QKeySequence(Qt::ALT | Qt::Key_D)) return button->click();
        }
        // Reached when no button has Alt+D. Cancel ends the question so that the test can go on;
        // the notes then stay open and the check on the handle fails.
        question->done(QMessageBox::Cancel);
    });
    QTest::keyClick(&changed->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return changed.isNull(); }));
    // The typed text must not reach the disk: the file still reads as it did before the window
    // opened.
    EXPECT_EQ(platform::ReadWholeFile(file), "kept");
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

TEST(ShipSettings, ANewHomeChartsMacdAndVolumeAndAnOldOneKeepsItsFile) {
    test::TestHome home;
    // With no settings file in the home, the call writes the shipped one. The second call below
    // finds a file and must leave it alone while still reporting success.
    ASSERT_TRUE(ShipSettings());
    const platform::IniFile file(platform::InHome(kSettingsFile));
    EXPECT_EQ(file.GetString("GRAPHONS", "INDICATORS"), "18,19");
    ASSERT_TRUE(platform::ReplaceFile(platform::InHome(kSettingsFile), "[GRAPHONS]\nINDICATORS=3,\n"));
    ASSERT_TRUE(ShipSettings());
    EXPECT_EQ(platform::IniFile(platform::InHome(kSettingsFile)).GetString("GRAPHONS", "INDICATORS"), "3,");
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

// Another program hands the chart program a record, as a controller would.
void SendFromPeer(const ChartCopyData& data) {
    // The child exits with 0 when the record was delivered and with 1 when it was not, so a failed
    // delivery is noticed here. Unlike PostFromPeer, this is addressed to one program by its name.
    test::ChildProcess peer(
        [&] { return platform::SendToProgram(kProgramName, platform::CopyData{WriteChartCopyData(data)}) ? 0 : 1; });
    ASSERT_EQ(peer.Wait(), 0);
}

// Runs `act` on the modal dialog that the next command opens.
void WhenModal(std::function<void(QDialog&)> act) {
    // Call this before the command that opens the dialog: the command blocks, and the timer fires
    // inside the dialog's event loop. The action has to close the dialog, or the command does not
    // come back. Each call serves one dialog.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

TEST_F(FrameTest, MarketIndicesAreKeptInTheSuiteProfileAndMarketChartOpensThem) {
    market.Stock("ORCY", Day(3, 9, 2001), std::vector<double>(20, 12.0));
    std::vector<std::string> told;
    frame->SetWarningSink([&told](const std::string& text) { told.push_back(text); });
    WhenModal([](QDialog& dialog) {
        // One field holds the whole list, separated by semicolons. It is stored as typed, and
        // Market Chart later splits it into two charts.
        dialog.findChild<QLineEdit*>()->setText("ORCX;ORCY");
        dialog.accept();
    });
    FrameAction(*frame, "&Market Indices...")->trigger();
    EXPECT_EQ(platform::SuiteProfile().GetString("WINRUV32", "MARKET"), "ORCX;ORCY");

    FrameAction(*frame, "&Market Chart")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2; }));
    EXPECT_TRUE(told.empty());
}

TEST_F(FrameTest, TickersHandedInOpenWindowsOfTheirOwnAndCloseNothing) {
    market.Stock("ORCY", Day(3, 9, 2001), std::vector<double>(20, 12.0));
    market.Stock("ORCZ", Day(3, 9, 2001), std::vector<double>(20, 14.0));
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    // A QPointer turns null when its chart is deleted, so the last check can tell a chart still
    // open from one that was closed and replaced.
    const QPointer<ChartWindow> first = Chart();

    // Another program copies a list; the ticker already charted comes forward.
    auto* copied = new QMimeData;
    // The clipboard format's name marks the data as a list of tickers. ORCX, already charted,
    // stands second and is the one that ends up in front.
    copied->setData(QString::fromUtf8(kTickerFormats[0].first.data()), "orcy;ORCX");
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(copied);
    // Two charts, not three: ORCY gets a window, and ORCX is brought forward in the one it has.
    // Comparing with the first pointer shows that it is the same window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2 && Chart() == first; }));
    const QMimeData* left = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(left == nullptr || !left->hasFormat(QString::fromUtf8(kTickerFormats[0].first.data())))
        << "taken, so that it is not charted twice";

    // A controller asks for a chart.
    SendFromPeer({.command = kChartTickerCommand, .ticker = "ORCZ"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 3; }));
    EXPECT_EQ(Chart()->ChartName(), "ORCZ");
    EXPECT_FALSE(first.isNull());
}

TEST_F(FrameTest, AnOverlayRequestDrawsOverTheActiveChartOrChartsTheTickerWithoutOne) {
    market.Stock("ORCY", Day(3, 9, 2001), std::vector<double>(20, 12.0));
    // No chart is open yet, so the request for an overlay has nothing to draw on and becomes a
    // plain chart of ORCY, without an overlay.
    SendFromPeer({.command = kOverlayTickerCommand, .ticker = "orcy"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    EXPECT_EQ(Chart()->ChartName(), "ORCY");
    EXPECT_TRUE(Historical()->OverlaySymbol().empty());

    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2 && Chart()->ChartName() == "ORCX"; }));
    // Now ORCX is active, and the same command lays ORCY over it. The number of charts stays at
    // two, although a chart of ORCY is open as well.
    SendFromPeer({.command = kOverlayTickerCommand, .ticker = "ORCY"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Historical()->OverlaySymbol() == "ORCY"; }));
    EXPECT_EQ(program.Settings().overlay.ticker, "ORCY") << "and new charts show it too";
    EXPECT_EQ(frame->GetChartCount(), 2);
}

TEST_F(FrameTest, DataChangedBringsTheChartsOfTheNamedTickersForward) {
    market.Stock("ORCY", Day(3, 9, 2001), std::vector<double>(20, 12.0));
    frame->RequestCharts("ORCX;ORCY", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2 && Chart()->ChartName() == "ORCY"; }));
    // NOSUCH has no chart and is passed over, and orcx matches in spite of its lower case. ORCY
    // was in front before, so the change of the active chart comes from this message.
    PostFromPeer(platform::QORMSG_DATACHANGED, "NOSUCH;orcx");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Chart()->ChartName() == "ORCX"; }));
    EXPECT_EQ(frame->GetChartCount(), 2);
}

TEST_F(FrameTest, AListOpensWithoutAnnouncingItsTickersAndTheUsersChoiceIsAnnounced) {
    market.Stock("ORCY", Day(3, 9, 2001), std::vector<double>(20, 12.0));
    std::vector<std::string> announced;
    // The receiver also gets what this program posts itself. IsMessageMine picks those out, so the
    // list holds the announcements made here and nothing from a peer.
    QObject::connect(&messages, &shared::MessageReceiver::QORMessageReceived, frame.get(),
                     [&announced](const platform::QORMessage& message) {
                         if (message.kind == platform::QORMSG_SHOWTICKER && platform::IsMessageMine(message))
                             announced.push_back(message.text);
                     });
    frame->RequestCharts("ORCX;ORCY", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2 && Chart()->ChartName() == "ORCY"; }));
    auto* area = frame->findChild<QMdiArea*>();
    // Activating a window by hand is the user's choice and must be announced, while opening the
    // two charts above must not be.
    for (QMdiSubWindow* window : area->subWindowList())
        if (window->widget() == frame->FindChart("ORCX")) area->setActiveSubWindow(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !announced.empty(); }));
    // Gives late messages time to arrive. Without this pause a second announcement could come
    // after the comparison and be missed.
    QTest::qWait(100);
    EXPECT_EQ(announced, std::vector<std::string>{"ORCX"});
}

TEST_F(ExploreTest, ClosingChartsPutsTheDrawingToolsAwayAndTheLastReloadsTheExploreList) {
    Open({{"L", "G", false}, {"G", "C"}}, "A;B", 2);
    // The count after loading is kept to recognise a reload later. Double-clicking G changes it,
    // so the loaded and the changed state can be told apart by number alone.
    const int loaded = Tree(*frame).count();
    emit Tree(*frame).itemDoubleClicked(Tree(*frame).item(3));  // the user opens or closes G
    const int changed = Tree(*frame).count();
    ASSERT_NE(changed, loaded);
    QAction* toolbox = FrameAction(*frame, "&Show Toolbox");
    QAction* trendlines = FrameAction(*frame, "&Trendlines");
    toolbox->trigger();
    trendlines->trigger();
    ASSERT_TRUE(toolbox->isChecked() && trendlines->isChecked());

    // The active chart goes: its toolbox with it, while the tool stays for the other chart.
    frame->findChild<QMdiArea*>()->activeSubWindow()->close();
    // With one chart left, the toolbox of the closed chart is gone, but the chosen tool and the
    // state of the tree stay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toolbox->isChecked(); }));
    EXPECT_TRUE(trendlines->isChecked());
    EXPECT_EQ(Tree(*frame).count(), changed);

    toolbox->trigger();
    FrameAction(*frame, "C&lose All")->trigger();
    // Once the last chart is closed, the list is loaded again, so the count goes back to its first
    // value and the user's change to G is lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 0 && Tree(*frame).count() == loaded; }));
    EXPECT_FALSE(toolbox->isChecked());
    EXPECT_FALSE(trendlines->isChecked());
    // With no chart left, the program falls back to the selection tool, and the Trendlines item
    // loses its check mark with it.
    const auto* tool = dynamic_cast<const SelectionTool*>(program.CurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Kind(), ToolKind::Selection);
}

TEST_F(FrameTest, ChartTickerWithoutAChartOpensANewOneAndKeepsTheOpenMode) {
    program.Settings().openMode = static_cast<int>(OpenAs::ReplaceCurrent);
    program.Settings().chartType = ChartType::Historical;
    // Empty until the button is found. The comparison with false further down then fails if the
    // dialog has no such button, which a plain bool would hide.
    std::optional<bool> replaceOffered;
    bool replaceChecked = false;
    WhenModal([&](QDialog& dialog) {
        for (auto* button : dialog.findChildren<QRadioButton*>())
            if (button->text() == "&Replace Current") {
                replaceOffered = button->isEnabled();
                replaceChecked = button->isChecked();
            }
        dialog.findChild<QComboBox*>()->setEditText("orcx");
        dialog.accept();
    });
    FrameAction(*frame, "Chart &Ticker...")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    // With no chart there is nothing to replace, so the choice is switched off. It stays checked,
    // though, and the stored mode is kept for the next time, even though this chart opened in a
    // new window.
    EXPECT_EQ(replaceOffered, false);
    EXPECT_TRUE(replaceChecked);
    EXPECT_EQ(program.Settings().openMode, static_cast<int>(OpenAs::ReplaceCurrent));
}

TEST_F(FrameTest, NarrowerAndWiderBarsAreAlwaysOfferedAndStopAtTheirLimits) {
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart() != nullptr; }));
    // Starts one step short of each limit. The first press reaches the limit, the second must
    // leave it there, and the action stays enabled for both.
    for (const auto& [text, start, limit] : {std::tuple{"Wider Bars", kMaxSpacing - 1, kMaxSpacing},
                                             std::tuple{"Narrower Bars", kMinSpacing + 1, kMinSpacing}}) {
        SCOPED_TRACE(text);
        QAction* action = FrameAction(*frame, text);
        program.Settings().spacing = start;
        for (int press = 0; press < 2; ++press) {
            ASSERT_TRUE(action->isEnabled());
            action->trigger();
            EXPECT_EQ(program.Settings().spacing, limit);
        }
    }
}

TEST_F(FrameTest, TheAutoArrangeItemNamesTheArrangementChosenLast) {
    // The pointer is kept because the item's text changes with the arrangement, so a later search
    // for the old text would find nothing.
    QAction* autoArrange = FrameAction(*frame, "A&uto Arrange");
    ASSERT_NE(autoArrange, nullptr);
    program.Settings().autoArrange = false;
    autoArrange->trigger();
    FrameAction(*frame, "Tile &Vertically")->trigger();
    // The item's name follows the arrangement chosen last, and choosing one does not switch
    // automatic arranging off.
    EXPECT_EQ(autoArrange->text(), "A&uto Arrange - Tile Vert.");
    FrameAction(*frame, "&Cascade")->trigger();
    EXPECT_EQ(autoArrange->text(), "A&uto Arrange - Cascade");
    EXPECT_TRUE(autoArrange->isChecked());
}

TEST_F(FrameTest, TheLimitBoxCarriesTheProgramsTitleAndCtrlKeypadEnterOpensTheConstants) {
    std::string symbols;
    // Makes thirteen tickers, A to M, and joins them as A;B;C and so on. That has to be more than
    // kMaxCharts, or the box about the limit would not come.
    for (char letter = 'A'; letter <= 'M'; ++letter) {
        market.Stock(std::string(1, letter), Day(3, 9, 2001), std::vector<double>(5, 10.0));
        symbols += std::string(symbols.empty() ? "" : ";") + letter;
    }
    QString caption;
    WhenModal([&caption](QDialog& box) {
        caption = box.windowTitle();
        box.accept();
    });
    frame->RequestCharts(symbols, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caption.isEmpty(); }));
    EXPECT_EQ(caption, "QOR Chart");
    EXPECT_EQ(frame->GetChartCount(), kMaxCharts);

    // Both Enter keys must open the constants, the keypad's and the main one. The second modifier
    // is wrapped so that the two pairs have the same type, as the braced list requires.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
                                         std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        // The limit box took the focus, so the frame is made active again before a key is sent.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        bool constants = false;
        QTimer::singleShot(0, [&constants] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Notes whether the dialog is the one for the constants and rejects it in either
                // case, so that keyClick can return.
                constants = qobject_cast<CIndConstDlg*>(dialog) != nullptr;
                dialog->reject();
            }
        });
        QTest::keyClick(&Chart()->View().Widget(), key, modifiers);
        EXPECT_TRUE(constants) << key;
    }
    for (QAction* action : frame->findChildren<QAction*>())
        if (action->text() == "Toolbar") ADD_FAILURE() << "the View menu's item reads &Toolbar";
}

TEST(ProgramPath, EachStartWritesTheRunningProgramIntoTheSuiteProfile) {
    test::TestHome home;
    ASSERT_TRUE(RecordProgramPath());
    const std::filesystem::path path = platform::SuiteProfile().GetString("GRAPHON", "PATHNAME");
    EXPECT_TRUE(path.is_absolute()) << path;
    // On Linux /proc/self/exe leads to the running binary. The test compares the files themselves
    // and not the spelling of their paths, so a link on the way does no harm.
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe")) << path;
}

TEST(ChartColours, AShortListSetsTheItemsItNamesAndLeavesTheOthers) {
    test::TestHome home;
    using platform::ColorItem;
    // The colours belong to the process, not to the home, so both old values are kept and put back
    // at the end for the tests that follow.
    const int background = platform::GetQORSysColorIndex(ColorItem::Background);
    const int trendlines = platform::GetQORSysColorIndex(ColorItem::Trendlines);
    platform::SetQORSysColor(ColorItem::Trendlines, 12);
    // The list holds a single entry, which goes to the first item, the background. The trendlines
    // have no entry and must keep the 12 set just above.
    ASSERT_TRUE(platform::ReplaceFile(platform::InHome(kSettingsFile), "[GRAPHONS]\nCOLORS=9,\n"));
    ChartProgram program;
    program.Load();
    EXPECT_EQ(platform::GetQORSysColorIndex(ColorItem::Background), 9);
    EXPECT_EQ(platform::GetQORSysColorIndex(ColorItem::Trendlines), 12);
    platform::SetQORSysColor(ColorItem::Background, background);
    platform::SetQORSysColor(ColorItem::Trendlines, trendlines);
}

// A quote server on loopback that the program's quote service is set up for.
class RealtimeFrameTest : public FrameTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the program and the frame configured below are made
        // there.
        FrameTest::SetUp();
        // Port 0 lets the system pick a free port. The quote service is then told the real number,
        // which the server knows once it listens.
        StartServer(0);
        program.Quotes().SetSetup({"127.0.0.1", server->Port(), 2});
        program.Settings().realtimeTimeOut = 5;
        frame->SetWarningSink([this](const std::string& text) { warnings.push_back(text); });
    }

    void StartServer(int port) {
        // Builds a new server under the name "tape", which the status bar shows. It starts without
        // ticks, so a test that restarts it has to publish again. To take over a port, the old
        // server must be gone first; the tests reset it before calling this.
        server = std::make_unique<quotes::server::QuoteServer>("tape", false);
        ASSERT_TRUE(server->Listen("127.0.0.1", port));
        server->AddSymbol("ORCL", {.description = "Oracle Corp."});
    }

    // Gives a tick a number of minutes after 10:00 on 29 December 2026. Minutes may go past 59,
    // since they are added as seconds of the day: At(40, 33) is 10:40 and At(400, 20) is 16:40.
    static quotes::Tick At(int minutes, double price) {
        return {.day = marketdb::dmy_to_j(29, 12, 2026),
                .seconds = marketdb::hms_to_t(10, 0, 0) + 60 * minutes,
                .price = price,
                .volume = 100};
    }

    // Null when no chart is active or the active one is historical, so waiting for it also proves
    // the kind.
    [[nodiscard]] RealtimeChartWindow* Realtime() const { return dynamic_cast<RealtimeChartWindow*>(Chart()); }

    std::unique_ptr<quotes::server::QuoteServer> server;
    std::vector<std::string> warnings;
};

TEST_F(RealtimeFrameTest, ChartTickerOpensARealtimeChartThatFollowsTheFeed) {
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30 + i * 0.1)));
    // Starts from Historical so that the later check for Realtime proves that the dialog's choice
    // was stored.
    program.Settings().chartType = ChartType::Historical;
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QRadioButton* realtime = nullptr;
        for (auto* button : dialog->findChildren<QRadioButton*>())
            if (button->text() == "Real-&time") realtime = button;
        ASSERT_NE(realtime, nullptr);
        ASSERT_TRUE(realtime->isEnabled());
        realtime->click();
        // The symbol is typed in lower case key by key, and Return goes to whatever then has the
        // focus, as when a user fills in the dialog.
        QTest::keyClicks(dialog->findChild<QComboBox*>(), "orcl");
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    FrameAction(*frame, "Chart &Ticker...")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr; }, 10000));
    EXPECT_EQ(program.Settings().chartType, ChartType::Realtime);
    EXPECT_EQ(Chart()->ChartName(), "ORCL");
    EXPECT_TRUE(Chart()->View().HasData());
    // The search ignores case but not the kind: the same ticker as a historical chart is not
    // found.
    EXPECT_EQ(frame->FindChart("orcl", ChartType::Realtime), Chart());
    EXPECT_EQ(frame->FindChart("ORCL", ChartType::Historical), nullptr);

    // The status bar names the server and the connection; the command disconnects.
    const auto paneTexts = [&] {
        std::vector<QString> texts;
        for (auto* label : frame->statusBar()->findChildren<QLabel*>()) texts.push_back(label->text());
        return texts;
    };
    EXPECT_TRUE(std::ranges::count(paneTexts(), QString("Connected")));
    EXPECT_TRUE(std::ranges::count(paneTexts(), QString("tape")));
    // Counted before the next tick. The last one was at 10:29, so a tick at 10:40 falls past the
    // newest bar and has to start another.
    const int bars = Realtime()->Plot().Ticker()->BarCount();
    ASSERT_TRUE(server->Publish("ORCL", At(40, 33)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime()->Plot().Ticker()->BarCount() > bars; }, 10000));

    QAction* connection = FrameAction(*frame, "Dis&connect");
    ASSERT_NE(connection, nullptr);
    connection->trigger();
    EXPECT_TRUE(std::ranges::count(paneTexts(), QString("Disconnected")));
    // The same action object now offers the opposite command, which is why the test keeps its
    // pointer.
    EXPECT_EQ(connection->text(), "&Connect");
    EXPECT_TRUE(Chart()->View().HasData()) << "the bars stay while disconnected";
    connection->trigger();
    EXPECT_EQ(connection->text(), "Dis&connect");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RealtimeFrameTest, AnUnknownSymbolSaysSoOnceAndLeavesNoChart) {
    tickvane::test::MessageBoxes boxes;
    frame->RequestCharts("ZZZ", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.empty(); }, 10000));
    // The first box ended the wait; this pause gives a second one time to appear, since the
    // message must come exactly once.
    QTest::qWait(300);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"ZZZ - No data or invalid ticker name"});
    // The stream part runs only when the check fails, and then there is at least one warning for
    // front() to return.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(frame->GetChartCount(), 0);
}

TEST_F(RealtimeFrameTest, ALostServerAsksToRetryUntilNoAndYesAfterARestartResumes) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30)));
    frame->RequestCharts("ORCL", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    const int port = server->Port();

    // The server dies: the user is asked; a retry while it is down asks again, and No gives up.
    std::vector<bool> answers{true, false};
    int asked = 0;
    // Each question uses up the next answer and counts itself. Both variables are captured by
    // reference, so the test can set a new round of answers later without a new sink.
    frame->SetRetrySink([&] { return answers[static_cast<std::size_t>(asked++)]; });
    server.reset();
    // Yes to the first question tries again, which fails while the server is down and asks once
    // more; No then ends it. The pause after this shows that no third question follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 2; }, 15000));
    QTest::qWait(200);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(program.Quotes().IsConnected());

    // Connecting again once the server is back: the chart takes the new ticks, each bar once.
    StartServer(port);
    // Twelve ticks from 10:00 to 10:11 make the five-minute bars 10:00, 10:05, 10:10 and 10:15, so
    // the wait for at least three bars can be met.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30)));
    FrameAction(*frame, "&Connect")->trigger();
    ASSERT_TRUE(program.Quotes().IsConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime()->Plot().Ticker()->BarCount() >= 3; }, 10000));
    const quotes::LiveTicker& ticker = *Realtime()->Plot().Ticker();
    // Bar 0 is the newest, so times must fall strictly with the index. A bar taken twice after the
    // reconnection would show up as two equal times.
    for (int i = 1; i < ticker.BarCount(); ++i) EXPECT_LT(ticker.GetBar(i)->time, ticker.GetBar(i - 1)->time);

    // Lost again, Yes with the server running connects at once.
    answers = {true};
    asked = 0;
    // The server is replaced before the event loop runs again, so by the time the question is
    // answered with Yes there is something to connect to: one question is enough.
    server.reset();
    StartServer(port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1 && program.Quotes().IsConnected(); }, 15000));
}

TEST_F(RealtimeFrameTest, QuickPrintAndPrintAllPrintTheRealtimeChartBesideTheOthers) {
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", home.Outside().string());
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30 + i * 0.1)));
    frame->RequestCharts("ORCX", true);
    frame->RequestCharts("ORCL", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    // Counts the files in the print directory anew on each call, so the difference between two
    // calls is what was printed in between.
    const auto files = [&] { return std::distance(std::filesystem::directory_iterator(home.Outside()), {}); };

    FrameAction(*frame, "&Quick Print")->trigger();
    // First a single chart is printed, the active one, and its file is named after the ticker. The
    // size check below tells a drawn page from an empty file.
    EXPECT_EQ(files(), 1);
    EXPECT_TRUE(std::filesystem::exists(home.Outside() / "ORCL.pdf"));
    EXPECT_GT(std::filesystem::file_size(home.Outside() / "ORCL.pdf"), 1000U);

    platform::IniFile settings(home / "plotwise.ini");
    ASSERT_TRUE(settings.Set("GRAPHONS", "PRINTSOURCE", "1"));
    FrameAction(*frame, "&Quick Print")->trigger();
    // One file from the first print plus two from this one. The second print of ORCL must get a
    // name of its own, since overwriting ORCL.pdf would leave two files.
    EXPECT_EQ(files(), 3) << "the historical chart and the realtime one once more";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RealtimeFrameTest, ScalingSetsTheButtonsOfNewChartsAndPropertiesThoseOfTheActiveOne) {
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30)));
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Default Intraday Intervals");
        // The first text field and the first number field belong to the button with index 1. The
        // number is in minutes and the setting in seconds, so 2 becomes 120.
        dialog->findChild<QLineEdit*>()->setText("2 min");
        dialog->findChild<QSpinBox*>()->setValue(2);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    FrameAction(*frame, "&Scaling...")->trigger();
    EXPECT_EQ(program.Settings().intervals[1], (IntervalButton{120, "2 min"}));

    // A new chart takes them.
    frame->RequestCharts("ORCL", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    EXPECT_EQ(Realtime()->Plot().Interval(1), (IntervalButton{120, "2 min"}));
    // The tick at 10:00 has a bar of its own, and a later tick goes into the bar that ends at or
    // after it. The 29 ticks from 10:01 to 10:29 fill 15 bars, which makes 16.
    EXPECT_EQ(Realtime()->Plot().Ticker()->BarCount(), 16);  // 10:00, then each two minutes to 10:30

    // With the realtime chart active, the properties' third page is its Scaling.
    QTimer::singleShot(0, [] {
        QWidget* sheet = QApplication::activeModalWidget();
        ASSERT_NE(sheet, nullptr);
        auto* tabs = sheet->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(2), "Scaling");
        tabs->setCurrentIndex(2);
        // Searching inside the third page keeps the test away from the fields of the other pages
        // in the same sheet.
        tabs->widget(2)->findChild<QSpinBox*>()->setValue(10);
        tabs->widget(2)->findChild<QLineEdit*>()->setText("10 min");
        QTest::keyClick(sheet, Qt::Key_Return);
    });
    FrameAction(*frame, "&Properties...")->trigger();
    // The change from the properties goes to this chart alone, 10 minutes as 600 seconds. The
    // default for new charts, checked last, is still the one set through the Scaling command.
    EXPECT_EQ(Realtime()->Plot().Interval(1), (IntervalButton{600, "10 min"}));
    EXPECT_EQ(Realtime()->Plot().Ticker()->BarCount(), 4);  // 10:00, 10:10, 10:20 and 10:30
    EXPECT_EQ(program.Settings().intervals[1], (IntervalButton{120, "2 min"}));
}

TEST_F(RealtimeFrameTest, TheControlPanelQuotesTheRealtimeCursorBarAndItsListsChangeThePanes) {
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30 + i * 0.5)));
    frame->RequestCharts("ORCL", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    auto* panel = frame->findChild<CCtrlPanel*>();
    // The panel serves one kind of chart at a time: with a realtime chart active, it has no
    // historical plot.
    ASSERT_EQ(panel->Realtime(), &Realtime()->Plot());
    EXPECT_EQ(panel->Plot(), nullptr);
    EXPECT_EQ(panel->Caption(), "ORCL");
    // The newest five-minute bar, 10:30, holds the ticks of 10:26 to 10:29: 44.50, up from 10:25's close of 42.50.
    EXPECT_EQ(panel->DateText(), "12/29/26 10:30:00");
    EXPECT_EQ(panel->QuoteFieldTexts()[0], "44.50");
    EXPECT_EQ(panel->QuoteFieldTexts()[1], "2.00");
    // The slider under the chart stands on the cursor's bar, the newest at its right end.
    auto* slider = Realtime()->findChild<CHSlider*>();
    ASSERT_NE(slider, nullptr);
    // Thirty ticks from 10:00 to 10:29 make seven five-minute bars, so the slider runs from 0 to
    // 6. It starts at 6, and one step left takes it to 5.
    const int bars = Realtime()->Plot().Ticker()->BarCount();
    EXPECT_EQ(slider->Maximum(), bars - 1);
    EXPECT_EQ(slider->Pos(), bars - 1);
    Realtime()->Plot().StepLeft();
    EXPECT_EQ(panel->DateText(), "12/29/26 10:25:00");
    EXPECT_EQ(slider->Pos(), bars - 2);

    // Ticking an indicator of the lower list gives the chart a pane of it; unticking takes it away.
    QListWidget& panes = panel->PaneList();
    ASSERT_GT(panes.count(), 0);
    QListWidgetItem* item = nullptr;
    // Takes the first indicator that is not shown yet. One already selected would give no change
    // when it is selected again.
    for (int row = 0; row < panes.count() && item == nullptr; ++row)
        if (!panes.item(row)->isSelected()) item = panes.item(row);
    ASSERT_NE(item, nullptr);
    // The row carries the indicator's number as its data, and the chart is asked about its pane by
    // the same id.
    const IndId id(item->data(Qt::UserRole).toInt());
    item->setSelected(true);
    EXPECT_TRUE(Realtime()->Plot().HasIndicatorPane(id));
    item->setSelected(false);
    EXPECT_FALSE(Realtime()->Plot().HasIndicatorPane(id));
}

TEST_F(RealtimeFrameTest, ERRulesShowWhatFiredOnARatedTickersCursorBar) {
    // Rules 1 to 16, each a line of its own.
    std::string rules;
    // Writes a section for each rule number with a text that repeats the number, so the dialog's
    // text shows which rules it took.
    for (int rule = 1; rule <= 16; ++rule) rules += fmt::format("[{}]\r\nRule {} fired.\r\n", rule, rule);
    ASSERT_TRUE(platform::ReplaceFile(home / "rules.txt", rules));
    // A stock's field mask has the rated bit; this one's does not.
    server->AddSymbol("PLAIN", {.description = "Not rated", .attributes = 0x0F});
    // A long climb, then a fall.
    for (int i = 0; i < 400; ++i) {
        // Climbs from 20 to 49.9 over 300 minutes and falls from 50 to 20.3 over the next 100.
        // Both symbols get the same prices, so only their attributes can explain why one is rated
        // and the other is not.
        const double price = i < 300 ? 20 + i * 0.1 : 50 - (i - 300) * 0.3;
        ASSERT_TRUE(server->Publish("ORCL", At(i, price)));
        ASSERT_TRUE(server->Publish("PLAIN", At(i, price)));
    }
    QAction* erRules = FrameAction(*frame, "&ER Rules");
    frame->RequestCharts("PLAIN", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    EXPECT_FALSE(Realtime()->Plot().CursorRating()) << "the ticker's attributes say it is not rated";
    EXPECT_FALSE(erRules->isEnabled());

    frame->RequestCharts("ORCL", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart()->ChartName() == "ORCL" && Chart()->View().HasData(); }, 10000));
    const auto rating = Realtime()->Plot().CursorRating();
    ASSERT_TRUE(rating);
    // There has to be at least one fired rule, because the first one is used below to build the
    // expected text.
    ASSERT_FALSE(rating->rules.empty());
    EXPECT_TRUE(erRules->isEnabled());
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<CErDlg*>(QApplication::activeModalWidget())) {
            shown = dialog->RulesText();
            dialog->reject();
        }
    });
    erRules->trigger();
    // The rule number comes from the chart's own rating, so the test checks that the dialog shows
    // the text belonging to that rule without fixing which rules fire.
    const QString first = QString("Rule %1 fired.").arg(rating->rules.front());
    EXPECT_TRUE(shown.contains(first)) << shown.toStdString();
}

TEST_F(RealtimeFrameTest, DrawingsOnARealtimeChartSurviveAnIntervalAndARestartAndStayOffTheHistoricalChart) {
    // The same symbol exists in the database and on the feed, which allows a historical and a
    // realtime chart of one ticker at the end.
    server->AddSymbol("ORCX", {.description = "Oracle X"});
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(server->Publish("ORCX", At(i, 30 + (i % 10) * 0.2)));
    frame->RequestCharts("ORCX", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    // Asks for the plot on each use, since the chart is closed and opened again below and a stored
    // reference would outlive its plot.
    const auto plot = [&]() -> RealtimePlot& { return Realtime()->Plot(); };
    const auto painted = [&] {
        (void)plot().grab();
        // The placed drawings are counted after a paint, because the grab just before is what puts
        // them on the bars now shown.
        return plot().PlacedDrawings().size();
    };
    (void)plot().grab();
    const Rect data = plot().DrawingLimit(kPricePaneId);
    ASSERT_FALSE(data.IsEmpty());
    // The line runs from the left quarter of the price pane to near its upper right corner. Both
    // ends lie inside the limit, which is read after the first grab has laid the pane out.
    const QPoint from(data.left + data.Width() / 4, data.top + data.Height() / 2);
    const QPoint to(data.right - 20, data.top + 20);

    FrameAction(*frame, "&Trendlines")->trigger();
    QTest::mousePress(&plot(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&plot(), to);
    QTest::mouseRelease(&plot(), Qt::LeftButton, {}, to);
    FrameAction(*frame, "Te&xt")->trigger();
    QTest::mouseClick(&plot(), Qt::LeftButton, {}, QPoint(from.x(), data.bottom - 30));
    // The click sets where the text stands, the keys go to the plot itself, and Return finishes
    // the entry.
    QTest::keyClicks(&plot(), "Top");
    QTest::keyClick(&plot(), Qt::Key_Return);
    FrameAction(*frame, "Te&xt")->trigger();  // back to the selection tool

    // Points into the open chart's drawings and is used only until that chart closes; the reopened
    // chart is asked again.
    drawings::TickerAttributes* stored = plot().Drawings();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Count(), 2U);
    EXPECT_EQ(stored->All()[0]->Kind(), drawings::AttributeKind::RTTrendLine);
    EXPECT_EQ(stored->All()[1]->Kind(), drawings::AttributeKind::RTText);
    EXPECT_EQ(stored->All()[1]->GetText(), "Top");
    EXPECT_NE(stored->All()[0]->Time(0), 0) << "a realtime point keeps its bar's time";
    EXPECT_EQ(stored->FilePath().extension(), ".rta");
    // The file is there while the chart is still open, so drawings are saved as they are made and
    // not just on closing.
    EXPECT_TRUE(std::filesystem::exists(stored->FilePath()));
    EXPECT_EQ(painted(), 2U);

    // Other bars, the same drawings: each falls on the bar that now holds its moment.
    plot().SetInterval(2);
    EXPECT_EQ(painted(), 2U);
    // Back at the first interval, both drawings must still find their bars. They keep moments and
    // not bar numbers, so a change of interval loses nothing.
    plot().SetInterval(0);
    EXPECT_EQ(painted(), 2U);

    // Closed and opened again, the chart reads them back.
    frame->findChild<QMdiArea*>()->activeSubWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 0; }));
    frame->RequestCharts("ORCX", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    ASSERT_NE(plot().Drawings(), nullptr);
    EXPECT_EQ(plot().Drawings()->Count(), 2U);
    EXPECT_EQ(painted(), 2U);

    // The historical chart of the ticker keeps a set of its own.
    frame->RequestCharts("ORCX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Historical() != nullptr; }));
    drawings::TickerAttributes* historical = Historical()->Plot().Drawings();
    // No set at all and an empty one both mean that the realtime drawings did not come over.
    EXPECT_TRUE(historical == nullptr || historical->Count() == 0);
}

TEST_F(RealtimeFrameTest, TagOnARealtimeChartTagsItsSymbolAndTellsTheOtherPrograms) {
    program.Settings().confirmTag = false;
    program.Settings().tagList = "PICKS";
    // The list exists before the chart opens, so here Tag comes on without a message about the
    // list.
    ASSERT_EQ(CreateUserList("PICKS"), NewListOutcome::Created);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30)));
    std::vector<std::string> changed;
    // Collects the names of changed lists that this program announces itself, which is how the
    // other programs learn of the tag.
    QObject::connect(&messages, &shared::MessageReceiver::QORMessageReceived, frame.get(),
                     [&changed](const platform::QORMessage& message) {
                         if (message.kind == platform::QORMSG_LISTCHANGED && platform::IsMessageMine(message))
                             changed.push_back(message.text);
                     });
    frame->RequestCharts("ORCL", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    QAction* tag = FrameAction(*frame, "&Tag");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tag->isEnabled(); }));
    tag->trigger();
    EXPECT_EQ(ReadTagState("ORCL", "PICKS"), (TagState{.allowed = true, .tagged = true}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.empty(); }));
    EXPECT_EQ(changed.front(), "PICKS");
}

TEST_F(RealtimeFrameTest, ARealtimeListOnTheClipboardChartsItsTickersLive) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30)));
    auto* copied = new QMimeData;
    // Another entry of the format table than in the test of handed-in tickers. The format alone
    // says that the tickers are to be charted live, and the text is again a plain symbol.
    copied->setData(QString::fromUtf8(kTickerFormats[3].first.data()), "orcl");
    QApplication::clipboard()->setMimeData(copied);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    EXPECT_EQ(Chart()->ChartName(), "ORCL");
    EXPECT_EQ(frame->GetChartCount(), 1);
}

TEST_F(RealtimeFrameTest, RefreshDataConnectsAServiceThatWentDownAndClosesTheChartWhenItCannot) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30)));
    frame->RequestCharts("ORCL", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    const int port = server->Port();
    // Answers No when the connection is lost, so the service stays down until Refresh Data is
    // used.
    frame->SetRetrySink([] { return false; });
    QAction* refresh = FrameAction(*frame, "&Refresh Data");
    ASSERT_NE(refresh, nullptr);

    // Down, then back: Refresh Data connects again and the chart takes its bars anew.
    server.reset();
    // The loss has to be noticed before the server comes back; otherwise the command would find a
    // service that still counts as connected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.Quotes().IsConnected(); }, 10000));
    StartServer(port);
    // The last of these ticks is at 31, where the first server's were all at 30. A newest close of
    // 31 therefore proves that the bars came from the new server and were not left over.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, i < 11 ? 30 : 31)));
    refresh->trigger();
    EXPECT_TRUE(program.Quotes().IsConnected());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Realtime() != nullptr && Realtime()->Plot().Ticker()->GetNewestBar()->close == 31; }, 10000));

    // Down for good: the user is told, and the chart closes.
    server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.Quotes().IsConnected(); }, 10000));
    tickvane::test::MessageBoxes boxes;
    refresh->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 0; }, 10000));
    // The user is told once, and the chart closes because it can no longer be supplied.
    EXPECT_EQ(boxes.texts, std::vector<std::string>{kUnableToConnect});
}

TEST_F(RealtimeFrameTest, AChangeOfTheDatabaseLeavesRealtimeChartsAlone) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(server->Publish("ORCL", At(i, 30)));
    frame->RequestCharts("ORCL", true, ChartType::Realtime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Realtime() != nullptr && Chart()->View().HasData(); }, 10000));
    // Lets what follows from opening the chart settle, so that none of it is counted below.
    QTest::qWait(200);
    // Each history the service sends again notifies the chart; without new ticks nothing else does.
    int notified = 0;
    QObject::connect(Realtime()->Plot().Ticker(), &quotes::LiveTicker::barsChanged, [&] { ++notified; });
    // Both ways in which a changed database is announced, the frame's own reload and a peer's
    // message.
    frame->ReloadAllCharts();
    PostFromPeer(platform::QORMSG_DATACHANGED, "");
    // That something does not happen can be seen only by giving it time to happen.
    QTest::qWait(500);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(Chart()->View().HasData());
}

TEST(ConnectionState, NamesEachStatus) {
    // Statuses 0 to 6 are the named ones. The values on either side of them, -1 and 7, read as
    // Disconnected, so an unknown status gives a text and not an error.
    const std::vector<std::pair<int, std::string_view>> cases{
        {0, "Disconnected"}, {1, "Disconnecting"}, {2, "Disconnecting"}, {3, "Connecting"},   {4, "Connecting"},
        {5, "Connecting"},   {6, "Connected"},     {7, "Disconnected"},  {-1, "Disconnected"}};
    for (const auto& [status, text] : cases) EXPECT_EQ(ConnectionStateText(status), text) << status;
}

}  // namespace
}  // namespace tickvane::chart
