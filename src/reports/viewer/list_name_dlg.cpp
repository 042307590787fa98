/*
 * Asks for a list name and closes with OK only when the name passes the check and, if a list of
 * that name exists, the user agrees to replace it. A refusal leaves the dialog open with the focus
 * back in the field. The dialog itself neither deletes nor writes a list.
 */
#include "reports/viewer/list_name_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>

#include "marketdb/lists/list_name.h"
#include "reports/viewer/engine/report_tickers.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

constexpr int kWidthInLetters = 44;

constexpr const char* kListExists =
    "The list, %1, already exists.  Do you want to delete this list to build another list?\n         ";

}  // namespace

CListNameDlg::CListNameDlg(QWidget* parent) : QDialog(parent), name_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("List Name"));
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('X')) * kWidthInLetters);
    name_->setText(shared::ToQString(kDefaultListName));
    name_->setMaxLength(static_cast<int>(marketdb::kLongestListName));
    // With the default name selected, the first key typed replaces it.
    name_->selectAll();
    auto* buttons = shared::OkCancelButtons(*this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("List Name:"), name_);
    layout->addRow(buttons);
}

// Trims both ends, so accept() checks the same text that a caller reads afterwards.
std::string CListNameDlg::Name() const {
    return shared::ToStdString(name_->text().trimmed());
}

void CListNameDlg::accept() {
    const std::string name = Name();
    const QString title = QApplication::applicationDisplayName();
    switch (marketdb::CheckListName(name)) {
        case marketdb::ListNameCheck::TooLong:
            QMessageBox::warning(this, title, QStringLiteral("A list name has at most 8 characters."));
            name_->setFocus();
            return;
        case marketdb::ListNameCheck::Unusable:
            QMessageBox::warning(this, title, QStringLiteral("Please enter a list name of letters and digits."));
            name_->setFocus();
            return;
        case marketdb::ListNameCheck::Usable:
            break;
    }
    // Asked only after the name has passed the check, so no unusable name is looked up. Any answer
    // but OK keeps the dialog open.
    if (marketdb::ListExists(name) &&
        QMessageBox::question(this, title, shared::ToQString(kListExists).arg(shared::ToQString(name)),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        name_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace tickvane::reports::viewer
