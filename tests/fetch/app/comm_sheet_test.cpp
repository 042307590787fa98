/*
 * Drives a CCommSheet through Qt's event loop, over a home that the fixture fills with the stock
 * AAA and three days of feed prices. The switches handed to the sheet decide whether a run starts,
 * and it starts only after show(), so the tests show the sheet first and then wait on its outcome.
 * What a run or a setting did is read back from the widgets, the stored bars or the settings file.
 * Where message boxes can come up, a zero-interval timer answers them, since they block the code
 * that opened them.
 */
#include "fetch/app/comm_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/options/option_bases.h"
#include "marketdb/tickers/ticker.h"
#include "platform/ini_file.h"
#include "service/settings/service_settings.h"
#include "support/update/fetch_home.h"

namespace tickvane::fetch {
namespace {

using test::FetchHome;
using testing::HasSubstr;

// The text is compared with its mnemonic, so the save button is found as "Sa&ve Setup" and not as
// "Save Setup". Null when no button matches.
QPushButton* Button(QWidget& sheet, const QString& text) {
    for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

class SheetTest : public testing::Test {
protected:
    SheetTest() {
        // These closes stop before 10 January, so the feed rows below are what a run has to bring
        // in.
        fetch.market.Stock("AAA", FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
        fetch.WritePrices("AAA",
                          "2024-01-10,10,11,9,10.5,1000,,\n2024-01-11,10,11,9,11,1000,,\n"
                          "2024-01-12,10,11,9,11.5,1000,,\n");
    }
    FetchHome fetch;
};

TEST_F(SheetTest, SlashCRunsOnceTheWindowShowsAndLeavesItOpen) {
    CCommSheet sheet({.switches = ParseSwitches({"/c"})});
    EXPECT_FALSE(sheet.LastOutcome());  // nothing runs before the window shows
    sheet.show();
    // An outcome alone is not enough, as the button states checked below belong to an idle sheet.
    // The wait gives up after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.LastOutcome().has_value() && !sheet.IsBusy(); }, 20000));
    EXPECT_TRUE(sheet.LastOutcome()->succeeded) << sheet.LastOutcome()->failure;
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), 2);  // the connection log
    // The close of the feed's last row: the run reached the stored bars and did not just report
    // success.
    EXPECT_EQ(fetch.Bars("AAA", FetchHome::Day(12), FetchHome::Day(12)).front().close, 11.5F);
    EXPECT_FALSE(Button(sheet, "Cancel Comm")->isEnabled());
    EXPECT_TRUE(Button(sheet, "Start Update")->isEnabled());
}

TEST_F(SheetTest, AFirstStartOpensSetupOptionsAndStartsNothing) {
    CCommSheet sheet({.switches = {}, .firstRun = true});
    sheet.show();
    // Gives a run set off by showing the window the time to start.
    QTest::qWait(200);
    EXPECT_FALSE(sheet.LastOutcome());
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), 1);
}

TEST_F(SheetTest, SaveSetupKeepsTheOptionsAndSaysSo) {
    CCommSheet sheet({.switches = {}});
    sheet.show();
    auto* printReports = [&]() -> QCheckBox* {
        for (QCheckBox* box : sheet.findChildren<QCheckBox*>()) {
            if (box->text().remove('&') == "Print Reports") return box;
        }
        return nullptr;
    }();
    ASSERT_NE(printReports, nullptr);
    // Flipped, not set to a fixed value, so that the saved state differs from the one the sheet
    // opened with and a save that did nothing is noticed.
    printReports->setChecked(!printReports->isChecked());
    const bool checked = printReports->isChecked();
    Button(sheet, "Sa&ve Setup")->click();
    EXPECT_THAT(sheet.statusBar()->currentMessage().toStdString(), HasSubstr("Setup saved"));
    CCommSheet again({.switches = {}});
    for (QCheckBox* box : again.findChildren<QCheckBox*>()) {
        if (box->text().remove('&') == "Print Reports") {
            EXPECT_EQ(box->isChecked(), checked);
        }
    }
}

TEST_F(SheetTest, SlashODownloadsTheOptionsAndEnds) {
    {
        marketdb::Ticker aaa("AAA", platform::OpenMode::ReadWrite);
        aaa.SetOptions(true);
        ASSERT_TRUE(aaa.Close());
    }
    ASSERT_EQ(marketdb::SetBaseByUnderlying("AAA", "AAA", "CB", 0), marketdb::BaseStatus::Stored);
    test::WriteFile(fetch.home / "feed/options/AAA.csv", "Symbol,Expiry,Strike\nAAAAJ,2024-01-19,150\n");
    CCommSheet sheet({.switches = ParseSwitches({"/o", "/c"})});
    sheet.show();
    // With "/o" the sheet closes itself, so the wait is for the window to go. The object lives on,
    // and its outcome can still be read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isVisible(); }, 20000));
    ASSERT_TRUE(sheet.LastOutcome());
    EXPECT_TRUE(sheet.LastOutcome()->succeeded) << sheet.LastOutcome()->failure;
    EXPECT_EQ(sheet.LastOutcome()->requests, 1);
}

// Closing the sheet during a run asks to cancel it; a yes ends the sheet once the run is over, a no leaves both.
TEST_F(SheetTest, ClosingDuringARunEndsTheSheetOnlyAfterTheRunAndOnlyWhenConfirmed) {
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "yes" : "no");
        CCommSheet sheet({.switches = ParseSwitches({"/c"})});
        bool closedDuringRun = false;
        bool closedBeforeTheEnd = false;
        QTimer driver;
        // Fires whenever the event loop is idle, also in the loop of an open message box, which is
        // how the box gets its answer.
        QObject::connect(&driver, &QTimer::timeout, &sheet, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(box->text() == "Are You Sure?" ? answer : QMessageBox::Yes)->click();
            } else if (sheet.IsBusy() && !closedDuringRun) {
                // Set before the close is queued, so that later ticks do not ask for a second one.
                closedDuringRun = true;
                // Outside this slot, so that the question it asks can be answered here.
                QTimer::singleShot(0, &sheet, [&sheet] { sheet.close(); });
            }
            // Sampled on every tick and never reset: one moment with the sheet hidden and the run
            // still going is enough to fail.
            closedBeforeTheEnd = closedBeforeTheEnd || (sheet.IsBusy() && !sheet.isVisible());
        });
        driver.start(0);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.LastOutcome().has_value() && !sheet.IsBusy(); }, 20000));
        // Leaves a confirmed close the time to take effect after the run is over.
        QTest::qWait(50);
        EXPECT_TRUE(closedDuringRun);
        EXPECT_FALSE(closedBeforeTheEnd);
        EXPECT_EQ(sheet.isVisible(), answer == QMessageBox::No);
        // After a yes the run may have been cut short, so success is required only after a no.
        if (answer == QMessageBox::No) {
            EXPECT_TRUE(sheet.LastOutcome()->succeeded) << sheet.LastOutcome()->failure;
        }
    }
}

// Choosing a network that needs a login keeps the choice at once and asks for the login only when the page is left.
TEST_F(SheetTest, ANetworkThatNeedsALoginIsAskedForItWhenThePageIsLeft) {
    CCommSheet sheet({.switches = {}});
    sheet.show();
    auto* tabs = sheet.findChild<QTabWidget*>();
    tabs->setCurrentIndex(1);
    QListWidget* networks = nullptr;
    for (QListWidget* list : sheet.findChildren<QListWidget*>()) {
        if (!list->findItems("Web address with login", Qt::MatchExactly).isEmpty()) networks = list;
    }
    ASSERT_TRUE(networks);
    QStringList asked;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, &sheet, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked << box->text();
            box->accept();
        }
    });
    // Must run before the page is left, or nothing would answer the box that leaving it opens.
    answerer.start(0);
    networks->setCurrentItem(networks->findItems("Web address with login", Qt::MatchExactly).front());
    QTest::qWait(100);
    EXPECT_TRUE(asked.isEmpty()) << asked.join("; ").toStdString();
    // Read from the file while the page is still open, which shows that the choice was stored
    // without waiting for the login.
    const platform::IniText settings(test::ReadFile(service::SettingsPath()));
    EXPECT_EQ(settings.Get("ZU32", "network"), "login");
    tabs->setCurrentIndex(0);
    QTest::qWait(100);
    EXPECT_EQ(asked, QStringList{"You must specify a network User ID."});
}

}  // namespace
}  // namespace tickvane::fetch
