/*
 * Two dialogs around the home's user lists: one creates a list, the other chooses the tag list and
 * can open the first. Creating takes effect as soon as the inner dialog is accepted, while the
 * choice of tag list is only held for the caller to read through TagList. Both check their input
 * in accept and stay open with a warning when it is refused.
 */
#include "chart/app/lists/tag_list_dialogs.h"

#include <QApplication>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/tag_list.h"
#include "marketdb/lists/user_list.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;
namespace {

constexpr int kComboTextLimit = 17;

}  // namespace

void FillListCombo(QComboBox& box, const std::string& selected) {
    box.clear();
    box.addItem(QString());
    for (const std::string& name : marketdb::AllListNames()) box.addItem(ToQString(name));
    // The match ignores case, so "tags" finds "TAGS". A name that is not found gives -1, which max
    // turns into 0, the empty entry added first.
    box.setCurrentIndex(std::max(box.findText(ToQString(selected), Qt::MatchFixedString), 0));
}

CNewListDlg::CNewListDlg(QWidget* parent) : QDialog(parent), name_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("New Tag List"));
    shared::FitCaption(*this);
    name_->setMaxLength(kMaxNewListName);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), name_);
    auto* buttons = shared::OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    name_->setFocus();
}

void CNewListDlg::accept() {
    // The list is created before the dialog closes, so a refusal can keep it open with the name
    // selected for retyping.
    const NewListOutcome outcome = CreateUserList(shared::ToStdString(name_->text().trimmed()));
    if (outcome != NewListOutcome::Created) {
        QApplication::beep();
        QMessageBox::warning(this, QApplication::applicationDisplayName(), ToQString(NewListMessage(outcome)));
        name_->setFocus();
        name_->selectAll();
        return;
    }
    // Puts back the trimmed text, so the field holds the name that was created.
    name_->setText(name_->text().trimmed());
    QDialog::accept();
}

CTagListDlg::CTagListDlg(QWidget* parent, const std::string& tagList, bool confirmTag)
    : QDialog(parent), names_(new QComboBox(this)), confirm_(new QCheckBox(QStringLiteral("&Confirm Tag List"), this)) {
    setWindowTitle(QStringLiteral("Set Tag List"));
    shared::FitCaption(*this);
    // Must come first: the box has no completer and no line edit until it is editable, and both
    // are used below.
    names_->setEditable(true);
    // Inline completion takes the first Enter for itself while the name is selected, as it is when the dialog
    // opens; a popup leaves Enter to OK.
    names_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Typing is allowed past the length of a list name; accept makes the stricter check.
    names_->lineEdit()->setMaxLength(kComboTextLimit);
    names_->setMinimumContentsLength(kComboTextLimit);
    FillListCombo(*names_, tagList);
    confirm_->setChecked(confirmTag);
    auto* current = new QLabel(tagList.empty() ? QStringLiteral("(none)") : ToQString(tagList), this);
    auto* newList = new QPushButton(QStringLiteral("&New..."), this);
    // A push button in a dialog is otherwise auto-default, and Enter could open the New dialog
    // instead of confirming.
    newList->setAutoDefault(false);
    connect(newList, &QPushButton::clicked, this, &CTagListDlg::NewList);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Current Tag List:"), current);
    auto* row = new QHBoxLayout;
    row->addWidget(names_, 1);
    row->addWidget(newList);
    auto* label = new QLabel(QStringLiteral("&Tag List:"), this);
    label->setBuddy(names_);
    form->addRow(label, row);
    form->addRow(QString(), confirm_);
    auto* buttons = shared::OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    names_->setFocus();
}

void CTagListDlg::accept() {
    // A list name is at most 8 characters.
    if (names_->currentText().trimmed().size() > kMaxListName) {
        QApplication::beep();
        QMessageBox::warning(this, QApplication::applicationDisplayName(),
                             QStringLiteral("Enter no more than %1 characters.").arg(kMaxListName));
        names_->setFocus();
        return;
    }
    QDialog::accept();
}

std::string CTagListDlg::TagList() const {
    // Empty when the empty entry is chosen or only blanks are typed, the same value that the
    // constructor shows as "(none)".
    return shared::ToStdString(names_->currentText().trimmed());
}

void CTagListDlg::NewList() {
    CNewListDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The new list already exists and stays even if this dialog is then cancelled. Its name is
    // appended and selected without reading the lists again, which keeps the other entries as they
    // are.
    names_->addItem(dialog.Name());
    names_->setCurrentIndex(names_->count() - 1);
}

}  // namespace tickvane::chart
