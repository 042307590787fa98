/*
 * Edits a private copy of an indicator's constants, one at a time. Load fills the list and the
 * fields, and from then on `selected_` names the constant that the value field belongs to. The
 * typed or stepped value reaches `constants_` only through Save, which SelectionChanged calls
 * before it moves to another row. An owner must therefore call Save itself before reading
 * Constants(), or the last edit is missing.
 */
#include "chart/app/settings/constants_editor.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/app/settings/scrolled_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

// Both bounds are allowed: with a range of 1 to 50, 50 is stored and 51 is refused. A missing or
// refused value leaves the constant as it was. `changed` is never cleared here, so one flag can
// gather the changes of several constants.
ConstantCheck StoreConstant(indicators::IndConstant& constant, std::optional<int> value, bool& changed) {
    if (!value || *value < constant.low || *value > constant.high) return ConstantCheck::OutOfRange;
    if (*value != constant.value) changed = true;
    constant.value = *value;
    return ConstantCheck::Stored;
}

ConstantsEditor::ConstantsEditor(QWidget* parent)
    : QWidget(parent),
      list_(new QListWidget(this)),
      low_(new QLabel(this)),
      high_(new QLabel(this)),
      default_(new QLabel(this)),
      value_(new CScrolledEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setToolTip(QStringLiteral("One more"));
    down_->setToolTip(QStringLiteral("One less"));
    for (QLabel* label : {low_, high_, default_}) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* constantsLabel = new QLabel(QStringLiteral("C&onstants"), this);
    constantsLabel->setBuddy(list_);
    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(1);
    valueRow->addWidget(value_);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    valueRow->addLayout(arrows);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Low:"), low_);
    fields->addRow(QStringLiteral("High:"), high_);
    fields->addRow(QStringLiteral("Default:"), default_);
    auto* valueLabel = new QLabel(QStringLiteral("&Value:"), this);
    valueLabel->setBuddy(value_);
    fields->addRow(valueLabel, valueRow);
    auto* left = new QVBoxLayout;
    left->addWidget(constantsLabel);
    left->addWidget(list_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(fields);
    connect(list_, &QListWidget::currentRowChanged, this, &ConstantsEditor::SelectionChanged);
    connect(value_, &CScrolledEdit::stepRequested, this, &ConstantsEditor::Step);
    // textEdited reports typing but not text set by the program, so loading a constant does not
    // count as a modification through this path.
    connect(value_, &QLineEdit::textEdited, this, &ConstantsEditor::modified);
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

// Leaves `changed_` as it is; an owner that wants a fresh start calls ClearChanged.
void ConstantsEditor::Load(const indicators::ConstantArray& constants, int count, int selected) {
    constants_ = constants;
    count_ = std::clamp(count, 0, indicators::kMaxConstants);
    // Clearing and filling the list moves its current row. Unblocked, that would run
    // SelectionChanged, and so Save, with the old `selected_` against the new constants. This is
    // also why ShowSelected is called by hand below.
    const QSignalBlocker blocker(list_);
    list_->clear();
    const bool any = count_ > 0;
    for (QWidget* field : std::initializer_list<QWidget*>{low_, high_, default_, value_, up_, down_})
        field->setEnabled(any);
    if (!any) {
        // The "No constants" line is an ordinary list row; -1 makes Save, Step and
        // SelectionChanged pass over it.
        selected_ = -1;
        list_->addItem(QStringLiteral("No constants"));
        for (QLabel* label : {low_, high_, default_}) label->clear();
        value_->clear();
        return;
    }
    for (int i = 0; i < count_; ++i) list_->addItem(shared::ToQString(constants_[static_cast<std::size_t>(i)].name));
    selected_ = std::clamp(selected, 0, count_ - 1);
    list_->setCurrentRow(selected_);
    ShowSelected();
}

void ConstantsEditor::ShowSelected() {
    const indicators::IndConstant& constant = constants_[static_cast<std::size_t>(selected_)];
    low_->setText(QString::number(constant.low));
    high_->setText(QString::number(constant.high));
    default_->setText(QString::number(constant.defaultValue));
    value_->SetRange(constant.low, constant.high);
    value_->SetValue(constant.value);
}

bool ConstantsEditor::Save() {
    // Having nothing to save counts as success, so callers can go on.
    if (selected_ < 0 || selected_ >= count_) return true;
    indicators::IndConstant& constant = constants_[static_cast<std::size_t>(selected_)];
    if (StoreConstant(constant, value_->Value(), changed_) == ConstantCheck::Stored) return true;
    QApplication::beep();
    QMessageBox::warning(this, window()->windowTitle(),
                         QStringLiteral("Value must be between %1 and %2").arg(constant.low).arg(constant.high));
    value_->setFocus();
    value_->selectAll();
    return false;
}

void ConstantsEditor::SelectionChanged(int row) {
    if (selected_ < 0 || row < 0 || row >= count_ || row == selected_) return;
    if (!Save()) {
        // The list has already moved to the new row when the signal comes. It is put back quietly,
        // so that the row and the refused value still belong together.
        const QSignalBlocker blocker(list_);
        list_->setCurrentRow(selected_);
        return;
    }
    // Moved on only after Save, which writes to the constant that `selected_` names.
    selected_ = row;
    ShowSelected();
}

void ConstantsEditor::Step(int direction) {
    if (selected_ < 0) return;
    // Text without a usable value counts as the low end. With wrapping and a range of 1 to 20, a
    // step up from 20 gives 1 and a step down from 1 gives 20.
    const int value = value_->Value().value_or(value_->Low());
    if (wraps_ && direction > 0 && value >= value_->High())
        value_->SetValue(value_->Low());
    else if (wraps_ && direction < 0 && value <= value_->Low())
        value_->SetValue(value_->High());
    else if (direction > 0)
        value_->StepUp();
    else
        value_->StepDown();
    // The new value is still only in the field, so the flag is set here without comparing; Save
    // stores the value later.
    changed_ = true;
    emit modified();
}

}  // namespace tickvane::chart
