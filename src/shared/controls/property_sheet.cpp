#include "shared/controls/property_sheet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "shared/controls/dialog_buttons.h"

namespace tickvane::shared {

namespace {

// Marks `page` modified when the person edits one of its fields. Only signals of the person's own edits are taken,
// so that a page filling its fields from the stored values does not count as a change.
void WatchEdits(PropertyPage& page) {
    const auto modified = [&page] { page.SetModified(); };
    for (QLineEdit* edit : page.findChildren<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textEdited, &page, modified);
    for (QComboBox* box : page.findChildren<QComboBox*>())
        QObject::connect(box, &QComboBox::activated, &page, modified);
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) QObject::connect(button, &QAbstractButton::clicked, &page, modified);
    }
}

}  // namespace

PropertyPage::PropertyPage(QString title, QWidget* parent) : QWidget(parent), title_(std::move(title)) {}

void PropertyPage::SetModified(bool modified) {
    if (modified_ == modified) return;
    modified_ = modified;
    emit Modified(modified);
}

PropertySheet::PropertySheet(const QString& title, QWidget* parent) : QDialog(parent), tabs_(new QTabWidget(this)) {
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* buttons = shared::OkCancelButtons(*this, QDialogButtonBox::Apply);
    apply_ = buttons->button(QDialogButtonBox::Apply);
    apply_->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, [this] { (void)ApplyAll(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void PropertySheet::AddPage(PropertyPage* page) {
    pages_.push_back(page);
    tabs_->addTab(page, page->Title());
    connect(page, &PropertyPage::Modified, this, &PropertySheet::UpdateApply);
    WatchEdits(*page);
}

PropertyPage* PropertySheet::CurrentPage() const {
    return static_cast<PropertyPage*>(tabs_->currentWidget());
}

void PropertySheet::SetCurrentPage(int index) {
    tabs_->setCurrentIndex(index);
}

bool PropertySheet::ApplyAll() {
    for (PropertyPage* page : pages_) {
        if (!page->Apply()) {
            tabs_->setCurrentWidget(page);
            return false;
        }
        page->SetModified(false);
    }
    return true;
}

void PropertySheet::accept() {
    if (ApplyAll()) QDialog::accept();
}

void PropertySheet::reject() {
    for (PropertyPage* page : pages_) page->Cancel();
    QDialog::reject();
}

void PropertySheet::UpdateApply() {
    apply_->setEnabled(std::ranges::any_of(pages_, [](const PropertyPage* page) { return page->IsModified(); }));
}

}  // namespace tickvane::shared
