/*
 * Builds the controls that the options dialogs share, keeps their specification boxes filled and
 * reports how a run ended. Widgets get the caller's parent, which then owns them, while the
 * layouts only place them. The box functions rely on "{new}" being entry 0. A RunOutcome has to
 * exist before the run starts, because it compares the log's length then with the length when it
 * reports.
 */
#include "transfer/app/option_controls.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <algorithm>
#include <functional>

#include "platform/file.h"
#include "platform/log.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"
#include "transfer/app/buddy_label.h"
#include "transfer/engine/spec_names.h"

namespace tickvane::transfer {

using shared::ToQString;
using shared::ToStdString;
namespace {

constexpr std::string_view kNewSpec = "{new}";

// The group's ids are the caption indexes, so callers can map a checked id straight to a choice.
// At least one caption is needed, since the first button is checked without a test.
QButtonGroup* Radios(QWidget* parent, const QStringList& captions,
                     const std::function<void(QRadioButton*, int)>& place) {
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], parent);
        group->addButton(button, i);
        place(button, i);
    }
    group->button(0)->setChecked(true);
    return group;
}

}  // namespace

QButtonGroup* RadioRow(QWidget* parent, QBoxLayout* layout, const QStringList& captions) {
    return Radios(parent, captions, [layout](QRadioButton* button, int) { layout->addWidget(button); });
}

QButtonGroup* RadioGrid(QWidget* parent, QGridLayout* grid, const QStringList& captions, int columns) {
    // With 2 columns, button 3 lands in row 3 / 2 = 1, column 3 % 2 = 1. `columns` must be above
    // 0.
    return Radios(parent, captions,
                  [grid, columns](QRadioButton* button, int i) { grid->addWidget(button, i / columns, i % columns); });
}

// No group ties the two together: Qt makes ungrouped radio buttons of one parent exclude each
// other. Another ungrouped radio button in the same parent would join them.
QRadioButton* AddIgnoreCreate(QWidget* parent, QBoxLayout* layout) {
    auto* ignore = new QRadioButton(QStringLiteral("&Ignore"), parent);
    auto* create = new QRadioButton(QStringLiteral("&Create"), parent);
    create->setObjectName("create");
    ignore->setChecked(true);
    layout->addWidget(ignore);
    layout->addWidget(create);
    return create;
}

SpecChooser AddSpecChooser(QWidget* parent, QFormLayout* form) {
    auto* row = new QHBoxLayout;
    auto* box = new QComboBox(parent);
    box->setObjectName("specification");
    box->setMinimumContentsLength(12);
    auto* edit = new QPushButton(QStringLiteral("E&dit..."), parent);
    row->addWidget(box, 1);
    row->addWidget(edit);
    form->addRow(BuddyLabel(QStringLiteral("Specificatio&n:"), box), row);
    // activated comes from the person's choice and not from setCurrentIndex, so filling the box
    // does not open the editor.
    QObject::connect(box, &QComboBox::activated, edit, [edit](int index) {
        if (index == 0) edit->click();
    });
    return {box, edit};
}

void FillSpecBox(QComboBox* box, std::string_view extension) {
    // Read before clear(), which empties the box and would lose the entry to restore.
    const QString current = box->currentText();
    box->clear();
    box->addItem(ToQString(kNewSpec));
    for (const std::string& name : ListSpecs(extension)) box->addItem(ToQString(name));
    const int found = box->findText(current);
    // findText gives -1 for a name that is gone, and max(-1, 0) = 0 then picks "{new}".
    box->setCurrentIndex(std::max(found, 0));
}

void SelectSpec(QComboBox* box, const std::string& name) {
    // A name that the list lacks gives -1, which leaves nothing chosen.
    box->setCurrentIndex(box->findText(ToQString(name)));
}

QComboBox* MakeSpecNameBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setPlaceholderText(QStringLiteral("a saved one, or a new name of up to 8 characters"));
    return box;
}

// The line edit counts as modified from the first key typed until a name is set in it; choosing from the list
// sets one, so only typing is taken.
std::optional<TakenSpecName> TakeTypedSpecName(QComboBox& box, std::string_view extension) {
    QLineEdit* typing = box.lineEdit();
    if (typing == nullptr || !typing->isModified()) return std::nullopt;
    // Reset before the name is checked, so a refused text is not looked at again until the person
    // types more.
    typing->setModified(false);
    const SpecNameCheck checked = CheckSpecName(ToStdString(box.currentText().trimmed()), extension);
    if (!checked.name || *checked.name == kNewSpec) return std::nullopt;
    const QString name = ToQString(*checked.name);
    // Looked up before the name is added, because afterwards it would be found in either case.
    const bool saved = box.findText(name) >= 0;
    if (!saved) box.addItem(name);
    box.setCurrentIndex(box.findText(name));
    return TakenSpecName{*checked.name, saved};
}

namespace {

// A log that does not exist yet counts as length 0, so a run that starts one still shows as a
// change.
std::int64_t LogLength() {
    const auto log = platform::QOR_GetFileAttr(platform::GetLogPath());
    return log ? log->size : 0;
}

}  // namespace

RunOutcome::RunOutcome(QWidget* parent, QString title)
    : parent_(parent), title_(std::move(title)), logBefore_(LogLength()) {}

void RunOutcome::Report(bool done, bool canceled) const {
    const QString run = title_.toLower();
    // Tested before `done`, because a canceled run is not done either and would be reported as a
    // failure.
    if (canceled) {
        QMessageBox::information(
            parent_, title_,
            QStringLiteral("The ") + run +
                QStringLiteral(" was canceled.\nThe System Messages tell what it did before it stopped."));
        return;
    }
    if (!done) {
        QMessageBox::warning(
            parent_, title_,
            QStringLiteral("The ") + run +
                QStringLiteral(" did not complete as it should.\nCheck your System Messages for details."));
        return;
    }
    auto* frame = qobject_cast<QMainWindow*>(parent_);
    // Over a parent that is not a main window, success is silent.
    if (frame == nullptr) return;
    QString said = QStringLiteral("The ") + run + QStringLiteral(" is done.");
    // If the log held 1200 bytes before the run and holds 1200 now, the pointer to it is left out.
    if (LogLength() != logBefore_) said += QStringLiteral(" The System Messages tell what it did.");
    frame->statusBar()->showMessage(said);
}

}  // namespace tickvane::transfer
