/*
 * Builds a button box as a child of the dialog and connects its accepted and rejected signals to
 * that dialog; the two overloads differ in what OK runs.
 */
#include "shared/controls/dialog_buttons.h"

#include <QDialog>

namespace tickvane::shared {

QDialogButtonBox* OkCancelButtons(QDialog& dialog, QDialogButtonBox::StandardButtons more) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | more, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* OkCancelButtons(QDialog& dialog, std::function<void()> onOk, QDialogButtonBox::StandardButtons more) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | more, &dialog);
    // The dialog is the context object, so the connection ends with it. OK closes nothing unless
    // onOk itself accepts the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, std::move(onOk));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace tickvane::shared
