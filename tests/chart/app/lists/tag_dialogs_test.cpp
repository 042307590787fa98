/*
 * Checks that the dialogs which make and choose tag lists refuse a bad name with a message and
 * stay open. A refusal opens a modal box that holds up the call, so the reader of that box is
 * queued first and runs inside the box's own event loop. The text it kept is compared after the
 * call returns.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "chart/app/lists/tag_list_dialogs.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

// Once the next box opens, puts its text in `told` and closes it.
void ReadNextMessageBox(QString& told) {
    // If no message box is open when the timer fires, `told` stays empty and the comparison fails.
    // The string is held by reference, so it must outlive the timer.
    QTimer::singleShot(0, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
}

TEST(NewTagList, MakingTheListAgainSaysSoAndLeavesTheFileAlone) {
    test::TestHome home;
    CNewListDlg first(nullptr);
    first.findChild<QLineEdit*>()->setText("Picks");
    first.accept();
    EXPECT_EQ(first.result(), QDialog::Accepted);
    const std::string made = test::ReadFile(home / "Picks.lis");
    ASSERT_FALSE(made.empty());

    CNewListDlg again(nullptr);
    // The name differs from the first only in case and still counts as the same list.
    again.findChild<QLineEdit*>()->setText("PICKS");
    QString told;
    ReadNextMessageBox(told);
    again.accept();
    EXPECT_EQ(told, "List already exists.");
    EXPECT_NE(again.result(), QDialog::Accepted) << "the dialog stays open";
    EXPECT_EQ(test::ReadFile(home / "Picks.lis"), made);
}

// OK goes through the dialog's own check: a name longer than a list's is refused and the dialog stays open.
TEST(SetTagList, OkRefusesANameLongerThanAList) {
    test::TestHome home;
    CTagListDlg dialog(nullptr, "", false);
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    dialog.findChild<QComboBox*>()->setEditText("NINECHARS");
    QString told;
    ReadNextMessageBox(told);
    ok->click();
    EXPECT_EQ(told, "Enter no more than 8 characters.");
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.findChild<QComboBox*>()->setEditText("EIGHTCHR");
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.TagList(), "EIGHTCHR");
}

}  // namespace
}  // namespace tickvane::chart
