/*
 * Edits a number by handing the line edit's current text to a NumberModel and showing the text and
 * selection it returns. The text in the control is the only copy of the value, so the getters
 * parse it anew on each call.
 */
#include "shared/controls/fmt_number_edit.h"

#include <algorithm>
#include <cmath>

#include "shared/printing/qt_text.h"

namespace tickvane::shared {

// The base gets no mask model, so the handlers here must not call ShowModel or Model.
CFmtNumberEdit::CFmtNumberEdit(QWidget* parent) : CQORFmtEdit(nullptr, parent) {
    setAlignment(Qt::AlignRight);
}

void CFmtNumberEdit::SetValue(double value) {
    setText(ToQString(model_.Show(value)));
}

float CFmtNumberEdit::GetValue() const {
    return static_cast<float>(model_.Parse(shared::ToStdString(text())));
}

int CFmtNumberEdit::GetIntValue() const {
    return static_cast<int>(std::trunc(GetValue()));
}

std::int16_t CFmtNumberEdit::GetShortValue() const {
    // Clamps instead of wrapping: 40000 becomes 32767.
    return static_cast<std::int16_t>(std::clamp(GetIntValue(), INT16_MIN, INT16_MAX));
}

void CFmtNumberEdit::Show(const NumberModel::Edit& edit) {
    setText(ToQString(edit.text));
    // The end is exclusive and setSelection wants a length, so {2, 5} selects three characters
    // from position 2.
    if (edit.selection.end > edit.selection.start) {
        setSelection(edit.selection.start, edit.selection.end - edit.selection.start);
    } else {
        setCursorPosition(edit.selection.start);
    }
    if (edit.refused) Refuse();
}

void CFmtNumberEdit::OnCharacter(char key) {
    if (isReadOnly()) return;
    Show(model_.Type(shared::ToStdString(text()), CurrentSelection(), key));
}

bool CFmtNumberEdit::OnEditKey(EditKey key) {
    if (key != EditKey::Backspace) return false;
    if (!isReadOnly()) Show(model_.Type(shared::ToStdString(text()), CurrentSelection(), NumberModel::kBackspace));
    // True even when read-only, so that the line edit does not handle Backspace a second time.
    return true;
}

void CFmtNumberEdit::OnPaste(std::string_view text) {
    if (isReadOnly()) return;
    Show(model_.Paste(shared::ToStdString(this->text()), CurrentSelection(), text));
}

void CFmtNumberEdit::OnValidate() {
    const NumberModel::Validation validation = model_.Validate(shared::ToStdString(text()));
    if (validation.clamped) Refuse();
    setText(ToQString(validation.text));
}

}  // namespace tickvane::shared
