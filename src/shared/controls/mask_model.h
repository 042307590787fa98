#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickvane::shared {

// A selection as a line edit reports it: `end` is the position after the last selected character, so an empty
// selection has start == end at the caret.
struct Selection {
    int start = 0;
    int end = 0;
};

// The keys that a masked edit handles itself; every other key is the line edit's.
enum class EditKey { Backspace, Delete, Left, Right, Up, Down };

// What became of a key. The text may have changed; the caret goes to `caret`.
struct KeyOutcome {
    bool refused = false;  // the control beeps
    int caret = 0;
};

// The text of an edit that keeps a fixed mask: the user types over the positions of the mask, separators are
// skipped, and keys that do not fit a position are refused. No window is involved, so the rules can be tested alone.
class MaskModel {
public:
    MaskModel(std::string mask, char separator);
    virtual ~MaskModel() = default;
    MaskModel(const MaskModel&) = delete;
    MaskModel& operator=(const MaskModel&) = delete;

    [[nodiscard]] const std::string& Text() const { return text_; }
    [[nodiscard]] const std::string& Mask() const { return mask_; }
    [[nodiscard]] char Separator() const { return separator_; }

    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    [[nodiscard]] bool IsReadOnly() const { return readOnly_; }

    // A typed character. A blank completes the entry.
    [[nodiscard]] virtual KeyOutcome TypeCharacter(char key, Selection selection);

    // Nothing if the key is left to the line edit.
    [[nodiscard]] virtual std::optional<KeyOutcome> PressKey(EditKey key, Selection selection);

    // Text from the clipboard, typed in one go. Refused as a whole, with the text unchanged, if one of its
    // characters is.
    [[nodiscard]] virtual KeyOutcome Paste(std::string_view pasted, Selection selection);

    // Where the caret goes after a click put it at `position`: never on a separator.
    [[nodiscard]] int CaretAfterClick(int position) const;

    // Takes a text that was put into the control from outside its keys, tidied as on leaving the control. An empty
    // text shows the mask.
    virtual void Adopt(std::string_view text);

    // Tidies the text when the control loses the focus.
    virtual void Validate() {}

    // Said by a blank; true if the entry counts as complete.
    virtual bool CompleteEntry() { return false; }

    [[nodiscard]] virtual bool IsValidChar(char /*key*/, int /*position*/) { return true; }

    [[nodiscard]] int MoveNext(int position) const;
    [[nodiscard]] int MovePrev(int position) const;

    // Blanks every position from `first` through `last`, both included, that is not a separator.
    void ClearRange(int first, int last);

protected:
    void SetText(std::string text) { text_ = std::move(text); }
    void ShowMask() { text_ = mask_; }
    void Put(int position, char c);
    [[nodiscard]] char At(int position) const;
    [[nodiscard]] int Length() const { return static_cast<int>(text_.size()); }

private:
    std::string mask_;
    char separator_;
    std::string text_;
    bool readOnly_ = false;
};

}  // namespace tickvane::shared
