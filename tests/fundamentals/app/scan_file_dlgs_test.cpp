#include "fundamentals/app/scan_file_dlgs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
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

// The count line names the tickers that are missing ("1 out of 5 ... were found in your Scan File"): the note under
// it says that those are not in the master list, never that the others are.
TEST(MissingTickers, TheNoteSpeaksOfTheTickersCounted) {
    test::TestHome home;
    for (const MissingTickersCase kind : {MissingTickersCase::SomeMissing, MissingTickersCase::SomeMissingNoExchange,
                                          MissingTickersCase::SomeMissingCanAdd}) {
        QString text;
        QTimer::singleShot(0, [&text] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (const auto* label : dialog->findChildren<QLabel*>()) text += label->text() + QLatin1Char('\n');
            dialog->reject();
        });
        ScanFileDialogs dialogs(nullptr);
        EXPECT_EQ(dialogs.AskMissingTickers({kind, 1, 5}), MissingTickersAnswer::Cancel);
        EXPECT_TRUE(text.startsWith(QStringLiteral("1 out of 5 ticker(s) were found in your Scan File\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("They are not in your Master Ticker List"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("others are not"))) << text.toStdString();
    }
}

}  // namespace
}  // namespace tickvane::fundamentals
