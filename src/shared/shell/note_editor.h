#pragma once

#include <QMainWindow>
#include <QPointer>

#include "platform/home.h"
#include "shared/shell/note_text.h"

class QPlainTextEdit;

namespace tickvane::shared {

// A plain text editor window on one file, such as a ticker's notes. Closing it, with Escape too, asks whether to save
// unsaved changes. The file is written back in the encoding it was read in (see note_text.h).
class NoteEditor : public QMainWindow {
    Q_OBJECT

public:
    explicit NoteEditor(platform::Path file, QWidget* parent = nullptr);

    // Shows `note` as the unmodified contents of the file.
    void Load(const DecodedNote& note);

    [[nodiscard]] const platform::Path& File() const { return file_; }
    [[nodiscard]] bool IsModified() const;

    // Writes the text to the file; false, with the file as it was, if that failed.
    [[nodiscard]] bool Save();

    [[nodiscard]] QPlainTextEdit& Editor() { return *editor_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    platform::Path file_;
    QPlainTextEdit* editor_;
    NoteEncoding encoding_ = NoteEncoding::Utf8;
};

using NotepadHandle = QPointer<NoteEditor>;

// Opens `file` for editing in a window of its own, beside this program's. A missing file starts empty and is made
// by the first save. Nothing if the file exists but cannot be read.
[[nodiscard]] NotepadHandle StartNotepad(const platform::Path& file);

// Closes the editor if it is still open, saving unsaved changes first. If they cannot be saved the editor stays
// open and the result is false: notes are never thrown away.
[[nodiscard]] bool KillNotepad(NotepadHandle& editor);

}  // namespace tickvane::shared
