/*
 * A small editor window for one text file, with functions to open and close it from other code.
 * Load fills the document and remembers its encoding, Save writes it back, and the document's
 * modified flag decides whether closing asks a question. The window deletes itself once closed, so
 * callers hold it through a NotepadHandle, which turns null when that happens.
 */
#include "shared/shell/note_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/file.h"
#include "platform/replacement_file.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 30;

}  // namespace

NoteEditor::NoteEditor(platform::Path file, QWidget* parent)
    : QMainWindow(parent), file_(std::move(file)), editor_(new QPlainTextEdit(this)) {
    // An editor must therefore be made with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt replaces "[*]" with its mark for unsaved changes while the window is flagged as modified.
    setWindowTitle(ToQString(file_.filename().string()) + QStringLiteral("[*]"));
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(editor_);
    connect(editor_->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* save = menu->addAction(QStringLiteral("&Save"), this, [this] {
        if (!Save()) QMessageBox::warning(this, windowTitle(), QStringLiteral("The notes could not be saved."));
    });
    save->setShortcut(QKeySequence::Save);
    QAction* close = menu->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    close->setShortcuts(QKeySequence::keyBindings(QKeySequence::Close));
    const QFontMetrics metrics(editor_->font());
    resize(metrics.averageCharWidth() * kColumns, metrics.height() * kRows);
}

bool NoteEditor::IsModified() const {
    return editor_->document()->isModified();
}

void NoteEditor::Load(const DecodedNote& note) {
    editor_->setPlainText(note.text);
    // Must follow the filling of the text, so that closing an untouched note asks nothing.
    editor_->document()->setModified(false);
    // Filling the document may mark the window as changed, and clearing the flag need not say so back.
    setWindowModified(false);
    encoding_ = note.encoding;
}

bool NoteEditor::Save() {
    // EncodeNote may switch this copy to UTF-8, as when a euro sign was typed into a Latin-1 note.
    // The member follows only after the file is written, so a failed save leaves it matching the
    // file.
    NoteEncoding encoding = encoding_;
    const std::string bytes = EncodeNote(editor_->toPlainText(), encoding);
    if (!platform::ReplaceFile(file_, bytes)) return false;
    encoding_ = encoding;
    // Also clears the mark in the title, through the signal connected in the constructor.
    editor_->document()->setModified(false);
    return true;
}

void NoteEditor::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the window as the text box leaves it: a program whose plain keys are commands lets no key
    // that types be a shortcut while text has the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through closeEvent, so Escape asks about unsaved changes as well.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void NoteEditor::closeEvent(QCloseEvent* event) {
    if (IsModified()) {
        QMessageBox question(QMessageBox::Question, windowTitle(), QStringLiteral("Save the changes to the notes?"),
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        question.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
        question.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
        question.setDefaultButton(QMessageBox::Save);
        const auto answer = static_cast<QMessageBox::StandardButton>(question.exec());
        // Save runs only if that was the answer. If it fails the window stays open with the text
        // in it, as it does on Cancel.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !Save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

NotepadHandle StartNotepad(const platform::Path& file) {
    std::string text;
    // A missing file leaves the text empty, which decodes as UTF-8, so a new note is written in
    // that encoding.
    if (platform::QOR_Access(file)) {
        const std::optional<std::string> contents = platform::ReadWholeFile(file);
        // An empty editor on an unreadable file could overwrite its contents at the next save, so
        // none is opened.
        if (!contents) return {};
        text = *contents;
    }
    auto* editor = new NoteEditor(file);
    editor->Load(DecodeNote(text));
    editor->show();
    return editor;
}

bool KillNotepad(NotepadHandle& editor) {
    if (!editor) return true;
    // A successful save clears the modified flag, so the close below asks no question.
    if (editor->IsModified() && !editor->Save()) return false;
    editor->close();
    // Qt deletes a closed window only later, from the event loop; clearing makes the handle null
    // right away.
    editor.clear();
    return true;
}

}  // namespace tickvane::shared
