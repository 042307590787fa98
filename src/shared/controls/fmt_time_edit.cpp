/*
 * Passes times between callers and the TimeMask that the base class owns, with a separator fixed
 * when the control is built.
 */
#include "shared/controls/fmt_time_edit.h"

#include "shared/controls/intl_settings.h"

namespace tickvane::shared {

CFmtTimeEdit::CFmtTimeEdit(QWidget* parent) : CFmtTimeEdit(IntlTimeSeparator(), parent) {}

CFmtTimeEdit::CFmtTimeEdit(char separator, QWidget* parent)
    : CQORFmtEdit(std::make_unique<TimeMask>(separator), parent) {}

void CFmtTimeEdit::SetTime(marketdb::TimeOfDay time) {
    Mask().SetTime(time);
    // Copies the mask's new text into the line edit.
    ShowModel(0);
}

marketdb::TimeOfDay CFmtTimeEdit::GetTime() {
    return Mask().GetTime();
}

}  // namespace tickvane::shared
