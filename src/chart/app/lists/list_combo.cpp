/*
 * Refills the box with its signals blocked, so reloading the names just before the popup opens
 * does not look like a choice.
 */
#include "chart/app/lists/list_combo.h"

#include "chart/app/lists/tag_list_dialogs.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

void ListCombo::Show(const std::string& name) {
    const QSignalBlocker quiet(this);
    FillListCombo(*this, name);
}

void ListCombo::showPopup() {
    Show(shared::ToStdString(currentText()));
    QComboBox::showPopup();
}

}  // namespace tickvane::chart
