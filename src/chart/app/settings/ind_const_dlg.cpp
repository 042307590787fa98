/*
 * Lists the charted indicators of a library and edits the constants of the current one, with its
 * line colours in a further dialog. LoadSelected() fills the editor from the indicator of the
 * current row, and KeepConstants() carries edits back to it on a change of row or on OK. Edits go
 * straight into the library's indicators, while the preferences are saved when the dialog closes,
 * if changed_ is set. shownRow_ names the row whose constants the editor holds, and the list must
 * stand on that row whenever constants are written back.
 */
#include "chart/app/settings/ind_const_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "chart/app/settings/color_dlg.h"
#include "chart/app/settings/constants_editor.h"
#include "chart/app/settings/palette_editor.h"
#include "platform/errors.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

constexpr std::string_view kCaption = "Indicator Constants";

}  // namespace

CIndConstDlg::CIndConstDlg(QWidget* parent, indicators::IndicatorLibrary& library, indicators::IndId id)
    : QDialog(parent),
      library_(library),
      firstId_(id),
      list_(new QListWidget(this)),
      editor_(new ConstantsEditor(this)) {
    setWindowTitle(QStringLiteral("Change Indicator Constants"));
    shared::FitCaption(*this);
    using indicators::Selection;
    for (indicators::IndId each = library_.GetFirstIndID(Selection::Charting); each != indicators::kNoIndicator;
         each = library_.GetNextIndID(Selection::Charting, each)) {
        if (!library_.isSelectable(each) || !library_.isSelected(each, Selection::Charting)) continue;
        const std::string_view name = library_.IndicatorName(each);
        auto* item = new QListWidgetItem(shared::ToQString(name), list_);
        // Rows and ids drift apart once an indicator is skipped above: with ids 0, 1, 2 and 1
        // skipped, row 1 holds id 2. The id therefore travels with the item.
        item->setData(Qt::UserRole, each.Value());
        if (each == id) list_->setCurrentItem(item);
    }
    // The first row is a default for a negative id only. A given id that is not listed leaves no
    // current row, and exec() then ends without showing the dialog.
    if (list_->currentRow() < 0 && list_->count() > 0 && id.Value() < 0) list_->setCurrentRow(0);
    auto* indicatorsLabel = new QLabel(QStringLiteral("&Indicators"), this);
    indicatorsLabel->setBuddy(list_);
    auto* left = new QVBoxLayout;
    left->addWidget(indicatorsLabel);
    left->addWidget(list_);
    auto* buttons = shared::OkCancelButtons(*this);
    // Beside the constants it edits with, not between OK and Cancel.
    auto* colors = new QPushButton(QStringLiteral("&Colors..."), this);
    colors->setAutoDefault(false);
    connect(colors, &QPushButton::clicked, this, &CIndConstDlg::EditColors);
    auto* row = new QHBoxLayout;
    row->addLayout(left, 1);
    row->addWidget(editor_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(colors);
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);
    // Connected after the list is filled, so that choosing the first row above does not run
    // IndicatorChanged() before anything is loaded.
    connect(list_, &QListWidget::currentRowChanged, this, &CIndConstDlg::IndicatorChanged);
    LoadSelected();
}

int CIndConstDlg::exec() {
    if (firstId_.Value() >= library_.Count()) return Rejected;
    if (list_->currentRow() < 0) {
        (void)platform::StringMessageBox(kCaption, "No indicator is charted.", platform::BoxStyle::Information);
        return Rejected;
    }
    return QDialog::exec();
}

indicators::Indicator* CIndConstDlg::Selected() {
    const QListWidgetItem* item = list_->currentItem();
    return item == nullptr ? nullptr : library_[indicators::IndId(item->data(Qt::UserRole).toInt())];
}

void CIndConstDlg::LoadSelected() {
    shownRow_ = list_->currentRow();
    const indicators::Indicator* indicator = Selected();
    if (indicator == nullptr) {
        editor_->Load({}, 0);
        return;
    }
    editor_->Load(indicator->GetConstants(), indicator->GetNumConstants());
    // From here the flag tells only of edits to this indicator.
    editor_->ClearChanged();
}

void CIndConstDlg::KeepConstants() {
    // changed_ stays set once any indicator was edited, whereas the editor's flag is cleared for
    // each one.
    changed_ = changed_ || editor_->Changed();
    if (!editor_->Changed()) return;
    if (indicators::Indicator* indicator = Selected()) indicator->SetConstants(editor_->Constants());
    editor_->ClearChanged();
}

void CIndConstDlg::IndicatorChanged(int row) {
    if (row == shownRow_) return;
    // A value that the editor refuses holds the user on the old row; nothing has been written at
    // this point.
    if (!editor_->Save()) {
        const QSignalBlocker blocker(list_);
        list_->setCurrentRow(shownRow_);
        return;
    }
    {
        // The constants belong to the indicator shown until now.
        const QSignalBlocker blocker(list_);
        // KeepConstants() writes to the indicator of the current row, which is already the new
        // one, so the list steps back first. Going from row 2 to 5, it moves 5, 2, 5. Unblocked,
        // the last step would enter this method again while shownRow_ is still 2.
        list_->setCurrentRow(shownRow_);
        KeepConstants();
        list_->setCurrentRow(row);
    }
    library_.CopyIndicatorsToPrefs();
    LoadSelected();
}

void CIndConstDlg::EditColors() {
    indicators::Indicator* indicator = Selected();
    if (indicator == nullptr) return;
    LineColors lines = BuildLineColorEntries(*indicator);
    CColorDlg dialog(this, lines.entries, kFirstIndicatorItem);
    dialog.Editor().SetListed(lines.count);
    if (dialog.exec() != Accepted) return;
    const auto& entries = dialog.Entries();
    // Reads entries 0 to 2 however many are listed, so the entries must number at least three.
    indicator->SetColors(entries[0].current, entries[1].current, entries[2].current);
    changed_ = true;
}

void CIndConstDlg::accept() {
    // A refused value keeps the dialog open.
    if (!editor_->Save()) return;
    KeepConstants();
    if (changed_) {
        library_.CopyIndicatorsToPrefs();
        if (!library_.SaveTkrPrefs())
            (void)platform::StringMessageBox(kCaption, "The indicator constants could not be stored.",
                                             platform::BoxStyle::Warning);
    }
    QDialog::accept();
}

void CIndConstDlg::reject() {
    // What was kept before (another indicator's constants, colours) is stored; the shown value is dropped.
    if (changed_) {
        // EditColors() does not copy to the preferences itself, so colours chosen since the last
        // change of row would be missing from them without this.
        library_.CopyIndicatorsToPrefs();
        (void)library_.SaveTkrPrefs();
    }
    QDialog::reject();
}

}  // namespace tickvane::chart
