/*
 * Edits a fixed set of interval buttons through one shared group of fields below a tab bar. Load
 * copies a button's record into the fields and Store copies the fields back, with loaded_ naming
 * the button they belong to. Changing tabs stores the old button before the new one is loaded. An
 * owner must call Store before reading Buttons, or edits on the open tab are missing.
 */
#include "chart/app/settings/interval_tabs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;

IntervalTabs::IntervalTabs(const IntervalButtons& buttons, int current, QWidget* parent)
    : QWidget(parent),
      buttons_(buttons),
      tabs_(new QTabBar(this)),
      value_(new QSpinBox(this)),
      units_(new QComboBox(this)),
      caption_(new QLineEdit(this)) {
    tabs_->setExpanding(false);
    for (const IntervalButton& button : buttons_) tabs_->addTab(ToQString(button.label));
    value_->setRange(kMinIntervalValue, kMaxIntervalValue);
    value_->setValue(kMinIntervalValue);
    value_->setAlignment(Qt::AlignRight);
    // In the order of IntervalUnits.
    units_->addItems({QStringLiteral("Hours"), QStringLiteral("Minutes")});
    caption_->setMaxLength(kMaxIntervalCaption);

    // The length and its units keep their own width; the caption takes a button's longest label.
    caption_->setMinimumWidth(caption_->fontMetrics().averageCharWidth() * (kMaxIntervalCaption + 2));
    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fields->addRow(QStringLiteral("&Interval:"), value_);
    fields->addRow(QStringLiteral("&Units:"), units_);
    fields->addRow(QStringLiteral("&Caption:"), caption_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    layout->addLayout(fields);
    layout->addStretch();

    // The tab is set and loaded before the signals are connected, so building the widget neither
    // stores half-filled fields nor emits changed. A `current` out of range goes to the nearest
    // tab.
    tabs_->setCurrentIndex(std::clamp(current, 0, kIntervalButtons - 1));
    Load(tabs_->currentIndex());
    connect(tabs_, &QTabBar::currentChanged, this, &IntervalTabs::SelectionChanged);
    connect(value_, &QSpinBox::valueChanged, this, &IntervalTabs::changed);
    connect(units_, &QComboBox::currentIndexChanged, this, &IntervalTabs::changed);
    // textEdited reports only the user's typing, so setText in Load stays silent without a signal
    // blocker; the spin box and the combo box need one.
    connect(caption_, &QLineEdit::textEdited, this, &IntervalTabs::changed);
}

int IntervalTabs::Selected() const {
    return tabs_->currentIndex();
}

void IntervalTabs::Load(int index) {
    loaded_ = index;
    if (index < 0) return;
    const IntervalButton& button = buttons_[static_cast<std::size_t>(index)];
    // When the seconds make no entry, entry_ stays as it was and the fields show that last entry.
    if (const auto entry = EntryOfSeconds(button.seconds)) entry_ = *entry;
    const QSignalBlocker blockValue(value_);
    const QSignalBlocker blockUnits(units_);
    caption_->setText(tabs_->tabText(index));
    value_->setValue(entry_.value);
    units_->setCurrentIndex(static_cast<int>(entry_.units));
}

// Uses loaded_, not the current tab: when called from SelectionChanged the bar has already moved
// on. The length is checked before anything is written, so a refusal leaves the record, the tab
// text and entry_ alone. With no button loaded there is nothing to store, which counts as success.
bool IntervalTabs::Store() {
    if (loaded_ < 0) return true;
    const IntervalEntry entry{static_cast<IntervalUnits>(units_->currentIndex()), value_->value()};
    const auto seconds = SecondsOfEntry(entry);
    if (!seconds) return false;
    entry_ = entry;
    IntervalButton& button = buttons_[static_cast<std::size_t>(loaded_)];
    button.label = shared::ToStdString(caption_->text().left(kMaxIntervalCaption));
    button.seconds = *seconds;
    tabs_->setTabText(loaded_, ToQString(button.label));
    return true;
}

// Replaces the records without calling Store first, so pending edits in the fields are dropped.
// The tab selection stays.
void IntervalTabs::SetButtons(const IntervalButtons& buttons) {
    buttons_ = buttons;
    for (int i = 0; i < kIntervalButtons; ++i)
        tabs_->setTabText(i, ToQString(buttons_[static_cast<std::size_t>(i)].label));
    Load(tabs_->currentIndex());
}

void IntervalTabs::SelectionChanged(int index) {
    // The tab left keeps its fields; the spin box holds no length that Store refuses.
    (void)Store();
    Load(index);
}

}  // namespace tickvane::chart
