/*
 * Passes dates between callers and the DateMask that the base class owns; the order and separator
 * are fixed when the control is built.
 */
#include "shared/controls/fmt_date_edit.h"

#include "platform/profile.h"

namespace tickvane::shared {

CFmtDateEdit::CFmtDateEdit(QWidget* parent)
    : CFmtDateEdit(platform::GetDateFormat().order, platform::GetDateFormat().separator, parent) {}

CFmtDateEdit::CFmtDateEdit(std::string_view order, char separator, QWidget* parent)
    : CQORFmtEdit(std::make_unique<DateMask>(order, separator), parent) {}

void CFmtDateEdit::SetDate(marketdb::BusinessDay day) {
    Mask().SetDate(day);
    // The mask must hold the date before its text is shown.
    ShowModel(0);
}

marketdb::BusinessDay CFmtDateEdit::GetDate() {
    return Mask().GetDate();
}

}  // namespace tickvane::shared
