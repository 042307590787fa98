/*
 * Feeds keys, clicks and clipboard text to a mask model and shows what the model makes of them.
 * The key and paste handlers give the model the current selection, then write its text and caret
 * back through ShowModel, so the model holds the text and the line edit mirrors it. Text set by
 * other means comes back through textChanged into AdoptText. With a null model a derived class
 * must override the four On handlers, since they use the model without testing it.
 */
#include "shared/controls/fmt_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <array>

#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

struct KeyBinding {
    int key;
    EditKey editKey;
};

constexpr std::array kEditKeys = {
    KeyBinding{Qt::Key_Backspace, EditKey::Backspace},
    KeyBinding{Qt::Key_Delete, EditKey::Delete},
    KeyBinding{Qt::Key_Left, EditKey::Left},
    KeyBinding{Qt::Key_Right, EditKey::Right},
    KeyBinding{Qt::Key_Up, EditKey::Up},
    KeyBinding{Qt::Key_Down, EditKey::Down},
};

// Shift with an arrow selects, as in any line edit.
std::optional<EditKey> ToEditKey(const QKeyEvent& event) {
    for (const KeyBinding& binding : kEditKeys) {
        if (binding.key != event.key()) continue;
        // Shift matters for the arrows alone: Shift with Backspace or Delete still goes to the
        // mask.
        const bool arrow = binding.editKey != EditKey::Backspace && binding.editKey != EditKey::Delete;
        if (arrow && (event.modifiers() & Qt::ShiftModifier)) return std::nullopt;
        return binding.editKey;
    }
    return std::nullopt;
}

// A printable character typed without Control or Alt.
std::optional<char> TypedCharacter(const QKeyEvent& event) {
    // Shortcuts such as Ctrl+A must reach the line edit and not be typed into the mask.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    const QString text = event.text();
    // Keys without text, such as Home, give an empty string and are left out here. The range is
    // printable ASCII, so the cast to char loses nothing.
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() > 0x7e) return std::nullopt;
    return static_cast<char>(text[0].unicode());
}

}  // namespace

CQORFmtEdit::CQORFmtEdit(QWidget* parent) : CQORFmtEdit(std::make_unique<MaskModel>("", '\0'), parent) {}

CQORFmtEdit::CQORFmtEdit(std::unique_ptr<MaskModel> model, QWidget* parent)
    : QLineEdit(parent), model_(std::move(model)) {
    // Dropped text and input method text would enter the line edit without passing keyPressEvent,
    // so both ways are closed.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    if (!model_) return;
    setText(ToQString(model_->Text()));
    connect(this, &QLineEdit::textChanged, this, &CQORFmtEdit::AdoptText);
}

void CQORFmtEdit::AdoptText(const QString& text) {
    const std::string adopted = shared::ToStdString(text);
    // ShowModel's own setText also lands here; the texts are then equal, and the model must not
    // adopt and tidy what it has just produced.
    if (adopted == model_->Text()) return;
    model_->Adopt(adopted);
    // Shows the tidied text; that second change finds the model in line and ends here.
    if (model_->Text() != adopted) setText(ToQString(model_->Text()));
}

CQORFmtEdit::~CQORFmtEdit() = default;

Selection CQORFmtEdit::CurrentSelection() const {
    // The end is exclusive: two characters selected from position 3 give {3, 5}. Without a
    // selection selectionStart() is -1, so the caret stands for both ends.
    if (hasSelectedText()) return {selectionStart(), selectionStart() + static_cast<int>(selectedText().size())};
    return {cursorPosition(), cursorPosition()};
}

void CQORFmtEdit::ShowModel(int caret) {
    setText(ToQString(model_->Text()));
    // Must follow setText, which moves the cursor to the end of the text.
    setCursorPosition(caret);
}

void CQORFmtEdit::Refuse() {
    QApplication::beep();
    emit Refused();
}

void CQORFmtEdit::OnCharacter(char key) {
    // The model cannot see the widget's read-only state, so it is passed on before each key.
    model_->SetReadOnly(isReadOnly());
    const KeyOutcome outcome = model_->TypeCharacter(key, CurrentSelection());
    ShowModel(outcome.caret);
    if (outcome.refused) Refuse();
}

bool CQORFmtEdit::OnEditKey(EditKey key) {
    model_->SetReadOnly(isReadOnly());
    const std::optional<KeyOutcome> outcome = model_->PressKey(key, CurrentSelection());
    if (!outcome) return false;
    ShowModel(outcome->caret);
    return true;
}

void CQORFmtEdit::OnPaste(std::string_view text) {
    model_->SetReadOnly(isReadOnly());
    const KeyOutcome outcome = model_->Paste(text, CurrentSelection());
    ShowModel(outcome.caret);
    if (outcome.refused) Refuse();
}

void CQORFmtEdit::OnValidate() {
    model_->Validate();
    // Read before ShowModel, whose setText would lose the position.
    const int caret = cursorPosition();
    ShowModel(caret);
}

void CQORFmtEdit::keyPressEvent(QKeyEvent* event) {
    // The order matters: the editing shortcuts come first, then the mask's keys, then printable
    // characters. What none of them takes, such as Tab or Shift with an arrow, falls to the line
    // edit.
    if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard(false);
    } else if (event->matches(QKeySequence::Cut)) {
        // The line edit's own cut would close the gap and shift the rest of the mask to the left.
        // Copying still works when read-only, as DeleteSelection makes that check itself.
        copy();
        DeleteSelection();
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // The mask keeps no history: an undo would bring back text that never passed its rules.
    } else if (const std::optional<EditKey> key = ToEditKey(*event); key && OnEditKey(*key)) {
    } else if (const std::optional<char> c = TypedCharacter(*event)) {
        OnCharacter(*c);
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void CQORFmtEdit::focusOutEvent(QFocusEvent* event) {
    OnValidate();
    QLineEdit::focusOutEvent(event);
}

void CQORFmtEdit::mousePressEvent(QMouseEvent* event) {
    // The press is swallowed so that caret and selection stay put for the paste that follows on
    // release.
    if (event->button() == Qt::MiddleButton) return;
    QLineEdit::mousePressEvent(event);
    if (model_ && !hasSelectedText()) setCursorPosition(model_->CaretAfterClick(cursorPosition()));
}

void CQORFmtEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        PasteFromClipboard(true);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CQORFmtEdit::contextMenuEvent(QContextMenuEvent* event) {
    // createStandardContextMenu hands the menu to the caller, who must delete it.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            action->setVisible(false);
        } else if (name == QLatin1String("edit-paste")) {
            // Drops the line edit's own paste, which would otherwise run as well and bypass the
            // mask.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { PasteFromClipboard(false); });
        } else if (name == QLatin1String("edit-cut")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] {
                copy();
                DeleteSelection();
            });
        } else if (name == QLatin1String("edit-delete")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { DeleteSelection(); });
        }
    }
    menu->exec(event->globalPos());
}

void CQORFmtEdit::PasteFromClipboard(bool selectionClipboard) {
    if (isReadOnly()) return;
    const QClipboard::Mode mode = selectionClipboard ? QClipboard::Selection : QClipboard::Clipboard;
    const std::string text = shared::ToStdString(QApplication::clipboard()->text(mode));
    // An empty clipboard, or one without text, does nothing and does not beep.
    if (!text.empty()) OnPaste(text);
}

void CQORFmtEdit::DeleteSelection() {
    // OnEditKey returns false when the control leaves Delete to the line edit, as the number edit
    // does; del() then removes the selection.
    if (hasSelectedText() && !isReadOnly() && !OnEditKey(EditKey::Delete)) del();
}

}  // namespace tickvane::shared
