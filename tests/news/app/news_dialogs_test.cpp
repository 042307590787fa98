/*
 * Calls accept() on two dialogs with input they must refuse, and checks that they stay unaccepted
 * and tell the user why. The message boxes come up while accept() is still running, so whatever
 * records or answers them is set up before the call.
 */
#include "news/app/news_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "shared/controls/fmt_date_edit.h"
#include "support/test_home.h"
#include "support/widgets/message_boxes.h"

namespace tickvane::news {
namespace {

TEST(PurgeDialogTest, AnEmptyDateIsRefusedAndTheDialogStays) {
    const test::TestHome home;
    PurgeDialog dialog(nullptr, marketdb::BusinessDay{11000});
    auto* date = dialog.findChild<shared::CFmtDateEdit*>();
    ASSERT_NE(date, nullptr);
    date->SetDate(marketdb::kNoDate);
    const test::MessageBoxes boxes;
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Please enter the date before which headlines are purged."});

    // The same dialog is used again, which shows that a refusal leaves it able to accept a date
    // entered afterwards.
    date->SetDate(marketdb::BusinessDay{11000});
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Day(), marketdb::BusinessDay{11000});
}

// A directory that cannot be made is told once, in the dialog's own words, and the dialog stays for another.
TEST(NewsPathDialogTest, ADirectoryThatCannotBeMadeIsToldOnce) {
    const test::TestHome home;
    int libraryBoxes = 0;
    platform::SetMessageBoxHook([&](platform::BoxStyle, std::string_view, std::string_view) {
        ++libraryBoxes;
        return platform::Answer::Ok;
    });
    // With automatic library errors switched on, a box raised by the platform library would reach
    // the hook and be counted; the zero below shows that none was.
    const bool earlier = platform::QOR_SetAutoLibErrors(true);
    NewsPathDialog dialog(nullptr);
    dialog.findChild<QLineEdit*>()->setText("/proc/nowhere/news");
    std::vector<std::string> told;
    // Runs from a timer inside the box's own event loop. It queues itself again before clicking
    // Yes, because the click lets accept() go on to the next box, which blocks in turn. A box
    // without a Yes button is closed and ends the chain.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        told.push_back(box->text().toStdString());
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            QTimer::singleShot(0, answer);  // then the box that follows
            yes->click();
        } else {
            box->close();
        }
    };
    QTimer::singleShot(0, answer);
    dialog.accept();
    (void)platform::QOR_SetAutoLibErrors(earlier);
    platform::SetMessageBoxHook({});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(libraryBoxes, 0);
    ASSERT_EQ(told.size(), 2U);
    EXPECT_EQ(told[1], "Unable To Make News Data Path\n/proc/nowhere/news");
}

}  // namespace
}  // namespace tickvane::news
