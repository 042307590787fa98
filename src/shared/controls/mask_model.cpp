/*
 * Types over a fixed-length text position by position, stepping across separators. Each key call
 * takes the selection and returns the caret to set, while the text changes in place. Derived masks
 * join in through IsValidChar, CompleteEntry and Validate.
 */
#include "shared/controls/mask_model.h"

#include <algorithm>

namespace tickvane::shared {

// text_ copies the member mask_, since the parameter has been moved from by then.
MaskModel::MaskModel(std::string mask, char separator) : mask_(std::move(mask)), separator_(separator), text_(mask_) {}

void MaskModel::Adopt(std::string_view text) {
    if (text.empty()) {
        ShowMask();
        return;
    }
    text_ = std::string(text);
    Validate();
}

KeyOutcome MaskModel::TypeCharacter(char key, Selection selection) {
    if (readOnly_) return {.caret = selection.start};
    if (key == ' ') {
        CompleteEntry();
        // CompleteEntry may have changed the text, so the caret is held within its present length.
        return {.caret = std::min(selection.start, Length())};
    }
    const int start = selection.start;
    // Past the last position nothing is typed and the caret stays, which Paste relies on to notice
    // text that is too long.
    if (start >= Length()) return {.caret = start};
    // A selection is blanked through the position after it, as a Delete over it would.
    if (selection.end != start) ClearRange(start, selection.end);
    if (!IsValidChar(key, start)) return {.refused = true, .caret = start};
    Put(start, key);
    return {.caret = MoveNext(start)};
}

std::optional<KeyOutcome> MaskModel::PressKey(EditKey key, Selection selection) {
    switch (key) {
        case EditKey::Backspace: {
            const int caret = MovePrev(selection.end);
            // At position 0 there is nothing before the caret to blank.
            if (caret == selection.end || readOnly_) return KeyOutcome{.caret = caret};
            ClearRange(caret, caret);
            return KeyOutcome{.caret = caret};
        }
        case EditKey::Left:
        case EditKey::Up:
            return KeyOutcome{.caret = MovePrev(selection.end)};
        case EditKey::Delete:
            // With no selection start equals end, and the inclusive range blanks the one position
            // at the caret.
            if (!readOnly_) ClearRange(selection.start, selection.end);
            return KeyOutcome{.caret = selection.start};
        case EditKey::Right:
        case EditKey::Down:
            return KeyOutcome{.caret = MoveNext(selection.start)};
    }
    return std::nullopt;
}

KeyOutcome MaskModel::Paste(std::string_view pasted, Selection selection) {
    if (readOnly_) return {.caret = selection.start};
    // TypeCharacter changes the text at once, so a refusal midway needs the old text back.
    const std::string before = text_;
    const int start = selection.start;
    KeyOutcome outcome{.caret = start};
    for (const char c : pasted) {
        if (c == separator_ || c == ' ' || c == '\n' || c == '\r') continue;
        outcome = TypeCharacter(c, selection);
        // A caret that did not move means the mask is full. With eight positions and separators at
        // 2 and 5, six digits fit; the seventh finds the caret at 8 and the whole paste is undone.
        if (outcome.refused || outcome.caret == selection.start) {
            text_ = before;
            return {.refused = true, .caret = start};
        }
        selection = {outcome.caret, outcome.caret};
    }
    return outcome;
}

int MaskModel::CaretAfterClick(int position) const {
    while (position > 0 && position < Length() && At(position) == separator_) --position;
    return position;
}

int MaskModel::MoveNext(int position) const {
    // With a separator at 2, position 1 leads to 3; MovePrev goes from 3 back to 1. The result may
    // equal Length(), the caret after the last character.
    int next = position + 1;
    while (next < Length() && At(next) == separator_) ++next;
    return std::min(next, Length());
}

int MaskModel::MovePrev(int position) const {
    int previous = position - 1;
    while (previous > 0 && At(previous) == separator_) --previous;
    return std::max(previous, 0);
}

void MaskModel::ClearRange(int first, int last) {
    for (int position = std::max(first, 0); position <= last && position < Length(); ++position) {
        if (At(position) != separator_) Put(position, ' ');
    }
}

void MaskModel::Put(int position, char c) {
    text_[static_cast<std::size_t>(position)] = c;
}

char MaskModel::At(int position) const {
    return position >= 0 && position < Length() ? text_[static_cast<std::size_t>(position)] : '\0';
}

}  // namespace tickvane::shared
