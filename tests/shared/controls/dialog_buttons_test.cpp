#include "shared/controls/dialog_buttons.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tickvane::shared {
namespace {

// A dialog that, like most of ours, checks its fields in accept() before it closes.
class CheckingDialog : public QDialog {
public:
    bool valid = false;
    int checks = 0;

    void accept() override {
        ++checks;
        if (valid) QDialog::accept();
    }
};

TEST(OkCancelButtons, OkGoesThroughTheDialogsOwnAcceptAndCancelRejects) {
    CheckingDialog dialog;
    QDialogButtonBox* buttons = OkCancelButtons(dialog);
    EXPECT_EQ(buttons->parent(), &dialog);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    dialog.open();
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.checks, 1);
    EXPECT_TRUE(dialog.isVisible()) << "a refused value keeps the dialog open";
    dialog.valid = true;
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    dialog.open();
    buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.checks, 2);
}

TEST(OkCancelButtons, MoreButtonsStandBeside) {
    QDialog dialog;
    QDialogButtonBox* buttons = OkCancelButtons(dialog, QDialogButtonBox::Apply | QDialogButtonBox::Help);
    EXPECT_EQ(buttons->standardButtons(),
              QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply | QDialogButtonBox::Help);
}

}  // namespace
}  // namespace tickvane::shared
