#include "fundamentals/app/scan_file_dlgs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

// When no ticker of the scan file is known and none can be added, the box says so with OK and Help; Help shows the
// program's help page over it, and the box stays until OK.
TEST(MissingTickers, HelpOfTheUnableToProceedBoxShowsTheHelpPage) {
    test::TestHome home;
    QString boxTitle;
    bool helpClicked = false;
    bool helpShown = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (dialog->windowTitle().endsWith(QStringLiteral("Help"))) {
            helpShown = true;
            dialog->reject();
            return;
        }
        boxTitle = dialog->windowTitle();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* help = buttons == nullptr ? nullptr : buttons->button(QDialogButtonBox::Help);
        if (help != nullptr && !helpClicked) {
            helpClicked = true;
            // Clicked from an event of its own: the help page's loop must run while this timer is idle.
            QTimer::singleShot(0, help, &QPushButton::click);
        } else if (!helpClicked || helpShown) {
            dialog->accept();
        }
    });
    driver.start(20);
    ScanFileDialogs dialogs(nullptr);
    const auto answer = dialogs.AskMissingTickers({MissingTickersCase::AllMissingNoExchange, 3, 3});
    EXPECT_EQ(answer, MissingTickersAnswer::Cancel);
    EXPECT_EQ(boxTitle, QStringLiteral("Tickers not found in Scan File"));
    EXPECT_TRUE(helpClicked) << "the box has a Help button";
    EXPECT_TRUE(helpShown);
}

}  // namespace
}  // namespace tickvane::fundamentals
