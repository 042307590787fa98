/*
 * Drives the real main frame through its commands, dialogs, keys and messages in a temporary home,
 * then compares the two panes with the stored options. A modal dialog holds up the command that
 * opens it, so a test sets up OnNextDialog first, triggers the command, and checks the result
 * afterwards. Import fills the ticker pane from symbol files, while StoreOptions writes to the
 * store without telling the frame, so ShowOptionsOf loads the option pane again. The delete
 * command works on whichever pane is active, which is why tests choose the pane before they
 * trigger it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/options/option_bases.h"
#include "marketdb/options/option_codes.h"
#include "marketdb/options/option_data_path.h"
#include "marketdb/options/option_series.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "options/app/main_frame.h"
#include "options/app/option_dialogs.h"
#include "options/app/option_list_box.h"
#include "options/engine/program_settings.h"
#include "platform/bytes.h"
#include "platform/messages.h"
#include "platform/programs.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/controls/ticker_list_box.h"
#include "shared/shell/message_receiver.h"
#include "support/market/market_builder.h"
#include "support/options/option_fixtures.h"
#include "support/test_home.h"
#include "support/widgets/message_boxes.h"

namespace tickvane::options {
namespace {

using marketdb::BusinessDay;
using marketdb::Get3rdFridayDate;
using marketdb::OptionSeries;
using marketdb::OptionSeriesMode;
using ::testing::ElementsAre;

// Runs `handle` on the next modal dialog once it shows.
void OnNextDialog(std::function<void(QWidget&)> handle) {
    // The timer keeps firing inside the dialog's own event loop, which is how the handler runs
    // while the command waits. It stops before the handler starts, so a second dialog opened
    // meanwhile is not handled too, and it is deleted later because it is still emitting its
    // signal. Call this only when a dialog will follow; otherwise the poll goes on and takes the
    // next one that shows.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, handle = std::move(handle)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        poll->stop();
        poll->deleteLater();
        handle(*dialog);
    });
    poll->start();
}

// The titles of the progress dialogs that show meanwhile.
class ShownProgress : public QObject {
public:
    // Installed on the application, the filter sees events for objects the test has no pointer to.
    // Titles are collected from here on, so create it just before the step to be watched.
    ShownProgress() { qApp->installEventFilter(this); }
    ~ShownProgress() override { qApp->removeEventFilter(this); }
    ShownProgress(const ShownProgress&) = delete;
    ShownProgress& operator=(const ShownProgress&) = delete;
    std::vector<std::string> titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<shared::CGaugeProgressDlg*>(watched))
                titles.push_back(dialog->windowTitle().toStdString());
        // False passes the event on, so watching does not change how the dialogs behave.
        return false;
    }
};

class Strikeboard : public ::testing::Test {
protected:
    Strikeboard() {
        // Month 1 of year 26: the third Friday of January 2026 is the 16th.
        const BusinessDay first = Get3rdFridayDate(1, 26);
        test::MarketBuilder().Stock("IBM", first, {10, 11}).Stock("T", first, {20, 21}).Stock("ORCL", first, {5});
        std::filesystem::create_directories(home / "OPT");
        EXPECT_TRUE(marketdb::SetOptionDataPath(home / "OPT"));
    }

    // Writes four files, of which IBM's and T's lead to listed tickers; ORCL stays off the list in
    // spite of its two files. T comes with two bases, T and TP, so options on TP belong to T.
    void Import() {
        test::WriteFile(home / "OPT/ibm.sym", test::SymbolFile(0, "IBM", "IBM"));
        test::WriteFile(home / "OPT/t.sym", test::SymbolFile(3, "T", "", "T", "TP"));
        test::WriteFile(home / "OPT/orcl.sym", test::SymbolFile(2, "ORCL", "ORC"));
        test::WriteFile(home / "OPT/short.sym", test::SymbolFile(0, "ORCL", "ORC", {}, {}, 300));
        frame->Commands().importSymbols->trigger();
    }

    std::vector<std::string> ListedTickers() {
        std::vector<std::string> symbols;
        for (int row = 0; row < frame->Tickers().TickerCount(); ++row)
            symbols.push_back(frame->Tickers().TickerAt(row).symbol);
        return symbols;
    }

    // Turns the numbers from 0 to kOptionColumns - 1 into OptionColumn values, so the result
    // follows the order of that enum, which must have no gaps.
    std::vector<std::string> Row(int row) {
        std::vector<std::string> cells;
        for (int column = 0; column < kOptionColumns; ++column)
            cells.push_back(OptionCellText(frame->Options().OptionAt(row), static_cast<OptionColumn>(column)));
        return cells;
    }

    // A failed ASSERT_TRUE ends this helper but not the test that called it, which then goes on
    // with whatever the pane showed before.
    void ShowOptionsOf(const std::string& ticker) {
        // The options were stored after the pane showed them.
        ASSERT_TRUE(frame->Tickers().FindTicker(QString::fromStdString(ticker), true));
        frame->Options().LoadOptions(ticker);
    }

    void SelectAllOptions() {
        frame->Options().selectAll();
        // Selecting the rows does not by itself settle where a delete goes; this makes the option
        // pane the active one.
        frame->ActivateTickerPane(false);
    }

    // Opens the master list afresh, so the answer comes from the stored flag and not from what the
    // frame shows. The ticker has to be in the list, as the result of the search is used directly.
    static bool HasOptions(std::string_view ticker) {
        return marketdb::MasterList(marketdb::OpenMode::Read).FindTicker(ticker)->options;
    }

    test::TestHome home;
    shared::MessageReceiver messages;
    // Both members are built before the constructor's body runs, so the frame starts while the
    // stocks and the option path are not yet there. It is declared after messages, which it is
    // given and must not outlive.
    std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>(messages);
};

TEST_F(Strikeboard, TheFirstStartAsksForTheOptionDataPathOnce) {
    // The fixture has already set a path, and with the key in place this would not be a first
    // start.
    ASSERT_TRUE(platform::SuiteProfile().Edit([](platform::IniText& text) { text.DeleteKey("PATHS", "Scrivex"); }));
    std::filesystem::create_directories(home / "SCRIVEX");
    bool asked = false;
    OnNextDialog([&](QWidget& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        asked = true;
        files.setDirectory(QString::fromStdString((home / "SCRIVEX").string()));
        files.selectFile(QString::fromStdString((home / "SCRIVEX").string()));
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog&>(files).accept();
    });
    frame->AskForOptionPathOnce();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }));
    // The choice is stored once the dialog has returned, which a loaded machine may take a while to reach.
    EXPECT_TRUE(QTest::qWaitFor([] { return marketdb::OptionDataPathSetting() == "SCRIVEX/"; }));
    // The chosen directory lies in the home, so it is stored relative to it and with a closing
    // slash.
    EXPECT_EQ(marketdb::OptionDataPathSetting(), "SCRIVEX/");
    EXPECT_TRUE(OptionPathAsked());

    // A new frame in the same home stands for the next start. That the question was asked is
    // remembered outside the frame, so no dialog may show; the wait gives a late one time to
    // appear.
    CMainFrame second(messages);
    second.AskForOptionPathOnce();
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Strikeboard, ImportingSymbolFilesListsTheirTickers) {
    Import();
    EXPECT_THAT(ListedTickers(), ElementsAre("IBM", "T"));
    EXPECT_THAT(marketdb::GetBasesByUnderlying("IBM"), ElementsAre("IBM"));
    EXPECT_THAT(marketdb::GetBasesByUnderlying("T"), ElementsAre("T", "TP"));
    EXPECT_EQ(frame->BusyWith(), CMainFrame::Busy::No);

    tickvane::test::MessageBoxes boxes;
    const ShownProgress shown;
    std::filesystem::remove_all(home / "OPT");
    // The directory is made again empty, so what is missing is the files and not the path.
    std::filesystem::create_directories(home / "OPT");
    frame->Commands().importSymbols->trigger();
    EXPECT_THAT(boxes.texts, ElementsAre("There were no option files (.SYM) to import from the scrivex directory."));
    EXPECT_TRUE(shown.titles.empty()) << "nothing to import shows no progress";
}

TEST_F(Strikeboard, TheOptionPaneSaysWhatToDoWhileItIsEmpty) {
    Import();
    ASSERT_TRUE(frame->Tickers().FindTicker(QStringLiteral("IBM"), true));
    EXPECT_TRUE(frame->Options().EmptyText().startsWith("IBM has no option series yet."))
        << frame->Options().EmptyText().toStdString();
    frame->Tickers().clearSelection();
    EXPECT_EQ(frame->Options().EmptyText(), "Choose a ticker to see its options.");
}

TEST_F(Strikeboard, EditingAnOptionShowsItSelectedInItsNewPlace) {
    Import();
    test::StoreOptions({test::Option("IBM", 'C', 'J', "26"), test::Option("IBM", 'A', 'J', "26")});
    ShowOptionsOf("IBM");
    ASSERT_TRUE(frame->Options().SelectOption("IBMCJ26", true));
    frame->ActivateTickerPane(false);
    ASSERT_TRUE(frame->Commands().editOption->isEnabled());
    OnNextDialog([](QWidget& dialog) {
        dialog.findChildren<QRadioButton*>().at(1)->setChecked(true);  // Put
        auto edits = dialog.findChildren<QLineEdit*>();
        QLineEdit* strike = edits.at(2);
        strike->setText("7.5");
        // setText() does not emit textEdited, which Qt keeps for typing by the user, so the test
        // sends the signal itself.
        emit strike->textEdited("7.5");
        edits.at(1)->setText("2027");
        static_cast<QDialog&>(dialog).accept();
    });
    frame->Commands().editOption->trigger();
    ASSERT_EQ(frame->Options().OptionCount(), 2);
    const auto selected = frame->Options().SelectedOptions();
    ASSERT_EQ(selected.size(), 1U);
    // C is the third call letter, so March. Put letters start at M for January, which makes a
    // March put O; the strike 7.5 has the letter U, and 2027 shortens to 27. The third Friday of
    // March 2027 is the 19th.
    EXPECT_EQ(selected.front()->SymbolWithYear(), "IBMOU27");
    const int row = frame->Options().CurrentRow();
    EXPECT_THAT(Row(row), ElementsAre("IBMOU", "Mar", "27", "Put", "7.5", "03/19/27"));
    // The edited option replaces the old one: IBMCJ26 is gone and the store still holds two.
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMAJ26", "IBMOU27"));
}

TEST_F(Strikeboard, DeletingTheSelectedOptions) {
    Import();
    test::StoreOptions({test::Option("IBM", 'A', 'F', "5"), test::Option("T", 'A', 'F', "5"),
                        test::Option("IBM", 'A', 'F', "99"), test::Option("IBM", 'B', 'F', "26")});
    ShowOptionsOf("IBM");
    OnNextDialog([](QWidget& dialog) {
        // The text in the dialog decides what is deleted, not the selection: TAF5 belongs to
        // another ticker than the one shown and goes as well.
        dialog.findChild<QPlainTextEdit*>()->setPlainText("IBMAF5;TAF5;IBMAF99");
        static_cast<QDialog&>(dialog).accept();
    });
    frame->ActivateTickerPane(false);
    frame->Commands().deleteOptions->trigger();
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMBF26"));
    EXPECT_EQ(frame->Options().OptionCount(), 1);
}

TEST_F(Strikeboard, ADeleteTakesAHundredOptionsAndSaysWhereItStopped) {
    Import();
    std::vector<OptionDesc> options;
    // i = 0 gives month 1 with strike letter A, i = 59 month 12 with E, i = 60 month 1 of the
    // other kind with F, and i = 100 month 5 with I. The year stays 26, since i / 120 is 0
    // throughout.
    for (int i = 0; i < 101; ++i)
        options.push_back(test::Option("IBM", marketdb::MonthCode(i % 12 + 1, i < 60), "ABCDEFGHIJ"[i / 12 % 10],
                                       std::to_string(26 + i / 120)));
    // 101 different symbols: month and kind by i, strike letter by i / 12.
    options.back() = test::Option("IBM", 'L', 'S', "27");
    test::StoreOptions(options);
    ShowOptionsOf("IBM");
    ASSERT_EQ(frame->Options().OptionCount(), 101);
    SelectAllOptions();
    // Index 99 is the last name that still fits, and the message has to name it as the place where
    // the delete stopped.
    const std::string hundredth = frame->Options().SelectedNames(true).at(99);
    tickvane::test::MessageBoxes boxes;
    QString offered;
    OnNextDialog([&](QWidget& dialog) {
        if (qobject_cast<QMessageBox*>(&dialog) != nullptr) return;
        offered = dialog.findChild<QPlainTextEdit*>()->toPlainText();
        static_cast<QDialog&>(dialog).accept();
    });
    frame->Commands().deleteOptions->trigger();
    ASSERT_EQ(boxes.texts.size(), 1U);
    EXPECT_NE(boxes.texts.front().find("maximum of 100 highlighted options.  The options after " + hundredth),
              std::string::npos)
        << boxes.texts.front();
    // A hundred names have 99 semicolons between them, and 101 - 100 leaves one option in the
    // store.
    EXPECT_EQ(offered.count(';'), 99);
    EXPECT_EQ(test::StoredOptions().size(), 1U);
}

TEST_F(Strikeboard, RolloverDeletesTheExpiredAndStartsTheDownload) {
    const platform::Path programs = platform::GetProgramDirectory();
    platform::SetProgramDirectory(programs / "stand-ins");
    const test::ScopedEnvironment now("TICKVANE_NOW", "2026-02-20T10:00");  // the third Friday of February
    Import();
    test::StoreOptions({test::Option("IBM", 'A', 'F', "26"), test::Option("IBM", 'A', 'G', "26"),
                        test::Option("IBM", 'M', 'H', "26"), test::Option("IBM", 'B', 'F', "26"),
                        test::Option("IBM", 'C', 'F', "26")});
    ShowOptionsOf("IBM");
    OnNextDialog([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    frame->Commands().rollover->trigger();
    // The three January options, calls A and put M, expired on 16 January. The February call
    // expires on this very day and is kept, as is the March one.
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMBF26", "IBMCF26"));
    EXPECT_EQ(frame->Options().OptionCount(), 2);
    // The download runs as a separate process, so its file may appear well after the command has
    // returned. The line holds the arguments it was started with.
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::ReadFile(home / "fetchline-started.txt") == "/o\n"; }, 10000))
        << test::ReadFile(home / "fetchline-started.txt");
    platform::SetProgramDirectory(programs);
}

TEST_F(Strikeboard, F6AndShiftF6MoveBetweenThePanes) {
    Import();
    frame->resize(1000, 600);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    // Keyboard focus settles only in an active window; without this wait focusWidget() could be
    // null and the key would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->Tickers().setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(frame->TickerPaneActive());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(frame->Options().hasFocus());
    EXPECT_FALSE(frame->TickerPaneActive()) << "Delete now acts on the options";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(frame->Tickers().hasFocus());
    EXPECT_TRUE(frame->TickerPaneActive());
    // With two panes, going back from the first one wraps round to the options.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(frame->Options().hasFocus());
}

TEST_F(Strikeboard, TheTickerPaneIsTwentyLettersWideOrHalfTheWindow) {
    Import();
    frame->resize(1000, 600);
    frame->show();
    const int letters = 20 * frame->fontMetrics().horizontalAdvance(QLatin1Char('X'));
    QWidget* tickerPane = frame->Tickers().parentWidget();
    // The layout settles after show(), so the width is polled, with two pixels of tolerance. In a
    // window of 1000 pixels the other limit, half the window, would be 500.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(tickerPane->width() - letters) <= 2; }))
        << tickerPane->width() << " for " << letters;
}

TEST_F(Strikeboard, ARolloverShowsItsProgressOnlyOverOptions) {
    Import();
    frame->show();
    const auto rollOver = [&] {
        OnNextDialog([](QWidget& dialog) {
            dialog.findChildren<QCheckBox*>().at(1)->setChecked(false);  // no download
            static_cast<QDialog&>(dialog).accept();
        });
        frame->Commands().rollover->trigger();
    };
    const ShownProgress shown;
    rollOver();
    EXPECT_TRUE(shown.titles.empty()) << "an empty store has nothing to purge";
    // An option of year 5 counts as expired without a fixed clock, so this rollover has something
    // to purge.
    test::StoreOptions({test::Option("IBM", 'A', 'F', "5")});
    rollOver();
    EXPECT_THAT(shown.titles, ElementsAre("Purging Expired Options"));
    EXPECT_TRUE(test::StoredOptions().empty());
}

TEST_F(Strikeboard, ClosingDuringARolloverClosesAfterIt) {
    Import();
    test::StoreOptions({test::Option("IBM", 'A', 'F', "5")});
    frame->show();
    OnNextDialog([&](QWidget& dialog) {
        // Without the download, the rollover ends with the purge and starts no other program.
        dialog.findChildren<QCheckBox*>().at(1)->setChecked(false);  // no download
        // The close arrives while the purge runs, at its first look at the events.
        QTimer::singleShot(0, frame.get(), [&] {
            EXPECT_EQ(frame->BusyWith(), CMainFrame::Busy::Rollover);
            frame->close();
            // A close during the rollover is put off, not refused: the frame stays visible here
            // and disappears once the purge has emptied the store.
            EXPECT_TRUE(frame->isVisible());
        });
        static_cast<QDialog&>(dialog).accept();
    });
    frame->Commands().rollover->trigger();
    EXPECT_TRUE(test::StoredOptions().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }));
}

TEST_F(Strikeboard, DeletingATickersOptionsInTheTickerPane) {
    Import();
    test::StoreOptions({test::Option("IBM", 'A', 'F', "26"), test::Option("TP", 'A', 'F', "26")});
    ASSERT_TRUE(HasOptions("IBM"));
    ASSERT_TRUE(frame->Tickers().FindTicker("IBM", true));
    // With the ticker pane active, the same delete command removes all options of the selected
    // ticker. IBM then loses its mark and its row, while T keeps the option on its base TP.
    frame->ActivateTickerPane(true);
    OnNextDialog([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    frame->Commands().deleteOptions->trigger();
    EXPECT_THAT(ListedTickers(), ElementsAre("T"));
    EXPECT_THAT(test::StoredOptions(), ElementsAre("TPAF26"));
    EXPECT_FALSE(HasOptions("IBM"));
}

TEST_F(Strikeboard, ADataChangedMessageReloadsTheTickers) {
    test::WriteFile(home / "OPT/ibm.sym", test::SymbolFile(0, "IBM", "IBM"));
    ASSERT_TRUE(ListedTickers().empty());
    {
        // Another program marks IBM, as an import by this one would.
        auto ticker = marketdb::GetTicker("IBM", marketdb::OpenMode::ReadWrite);
        // The ticker is open for writing inside this block only, so it is closed again before the
        // frame is told to read.
        ticker->SetOptions(true);
        ticker->SetChanged();
    }
    // A changed list does not reload the tickers; the next message, about changed data, does.
    emit messages.QORMessageReceived({.kind = platform::QORMSG_LISTCHANGED, .text = {}, .sender = 1});
    EXPECT_TRUE(ListedTickers().empty());
    emit messages.QORMessageReceived({.kind = platform::QORMSG_DATACHANGED, .text = {}, .sender = 1});
    EXPECT_THAT(ListedTickers(), ElementsAre("IBM"));
}

TEST(StrikeboardClock, AmAndPmOnEitherClock) {
    // The suffix stays on a 24-hour clock as well, and the given separator replaces the colon.
    EXPECT_EQ(ClockText(14, 5, {.twentyFourHours = true, .separator = ".", .am = "AM", .pm = "PM"}), "14.05 PM");
    EXPECT_EQ(ClockText(14, 5, {}), "02:05 PM");
    // On the 12-hour clock hour 0 shows as 12 AM and hour 12 stays 12 but turns to PM; later hours
    // lose 12, so 14 becomes 02.
    EXPECT_EQ(ClockText(0, 30, {}), "12:30 AM");
    EXPECT_EQ(ClockText(12, 0, {}), "12:00 PM");
}

}  // namespace
}  // namespace tickvane::options
