/*
 * Shows the log in a read-only text view and keeps it up to date. A log message starts a short
 * timer, the timer calls Refresh, and Refresh asks the reader what changed and alters the view
 * only by that. The reader holds the unfiltered log and the view only the lines that pass the
 * filter, so a new filter is applied to the reader's copy without reading the file. Printing and
 * saving filter that same copy, while erasing uses it unfiltered.
 */
#include "companions/message_viewer/message_viewer_window.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include "companions/message_viewer/log_filter.h"
#include "companions/message_viewer/log_jobs.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_icons.h"

namespace tickvane::companions {
namespace {

constexpr int kColumns = 100;
constexpr int kRows = 30;

// Programs that write many lines at once send as many messages; those that come within this time are read once.
constexpr std::chrono::milliseconds kFollowDelay{100};

constexpr std::string_view kEmptyLog =
    "The system message log is empty.\nThe programs of the suite write here what they did and what went wrong; new "
    "lines show as they are written.";
constexpr std::string_view kUnreadableLog = "The system message log cannot be read.";
constexpr int kFilterColumns = 30;

using shared::ToQString;

}  // namespace

MessageViewerWindow::MessageViewerWindow(shared::MessageReceiver& messages, QWidget* parent)
    : QMainWindow(parent),
      view_(new QPlainTextEdit(this)),
      followUp_(new QTimer(this)),
      reader_(platform::GetLogPath()) {
    followUp_->setSingleShot(true);
    followUp_->setInterval(kFollowDelay);
    connect(followUp_, &QTimer::timeout, this, &MessageViewerWindow::Refresh);
    view_->setReadOnly(true);
    // Each log line stays on one row, and longer ones scroll sideways.
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(view_);
    // Makes the filter field, so it comes before the first Refresh, which asks for the filter.
    CreateActions();
    // Measured after the font is set, so that the window has room for about 100 columns and 30
    // rows of that font.
    const QFontMetrics metrics(view_->font());
    resize(metrics.averageCharWidth() * kColumns, metrics.height() * kRows);
    connect(&messages, &shared::MessageReceiver::QORMessageReceived, this, [this](const platform::QORMessage& message) {
        // A running timer is not restarted, or a steady stream of messages would put the reading
        // off forever. Messages at 0, 30 and 90 ms lead to one read at about 100 ms.
        if (message.kind == platform::QORMSG_LOGCHANGED && !followUp_->isActive()) followUp_->start();
    });
    // The copy is still empty, so this reads the whole log.
    Refresh();
}

void MessageViewerWindow::CreateActions() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* print =
        file->addAction(shared::ProgramIcon("print"), QStringLiteral("&Print..."), this, &MessageViewerWindow::Print);
    print->setShortcut(QKeySequence::Print);
    print->setStatusTip(QStringLiteral("Prints the system messages"));
    QAction* setup = file->addAction(QStringLiteral("Page Set&up..."), this, [this] { shared::ShowPageSetup(this); });
    setup->setStatusTip(QStringLiteral("Chooses the paper, orientation and margins"));
    QAction* save = file->addAction(QStringLiteral("Save &As..."), this, &MessageViewerWindow::SaveAs);
    save->setShortcut(QKeySequence::Save);
    save->setStatusTip(QStringLiteral("Saves the messages shown to a text file"));
    QAction* erase =
        file->addAction(shared::ProgramIcon("erase"), QStringLiteral("&Erase..."), this, &MessageViewerWindow::Erase);
    erase->setStatusTip(QStringLiteral("Erases the system messages"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setShortcut(QKeySequence::Quit);
    exit->setStatusTip(QStringLiteral("Closes the viewer"));
    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* refresh = viewMenu->addAction(shared::ProgramIcon("refresh"), QStringLiteral("&Refresh"), this,
                                           &MessageViewerWindow::Refresh);
    refresh->setShortcut(QKeySequence::Refresh);
    refresh->setStatusTip(QStringLiteral("Reads the system messages again"));
    QAction* find = viewMenu->addAction(QStringLiteral("&Filter"));
    find->setShortcut(QKeySequence::Find);
    find->setStatusTip(QStringLiteral("Shows only the messages that hold a text"));
    auto* toolbar = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    // The toolbar shares the menu's actions, so text, icon and shortcut are set in one place.
    toolbar->addAction(print);
    toolbar->addAction(erase);
    toolbar->addSeparator();
    toolbar->addAction(refresh);
    toolbar->addSeparator();
    AddFilter(*toolbar, *find);
    addToolBar(toolbar);
}

void MessageViewerWindow::AddFilter(QToolBar& toolbar, QAction& find) {
    // The toolbar owns the field, and the window keeps only a plain pointer to it.
    filter_ = new QLineEdit(&toolbar);
    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setClearButtonEnabled(true);
    filter_->setPlaceholderText(QStringLiteral("any text"));
    filter_->setToolTip(QStringLiteral("Shows only the messages that hold this text; Escape shows them all"));
    filter_->setStatusTip(filter_->toolTip());
    filter_->setMaximumWidth(filter_->fontMetrics().averageCharWidth() * kFilterColumns);
    auto* label = new QLabel(QStringLiteral("Show messages &with:"), &toolbar);
    // The buddy makes the label's mnemonic, Alt+W, move the focus to the field.
    label->setBuddy(filter_);
    label->setContentsMargins(label->fontMetrics().averageCharWidth(), 0, label->fontMetrics().averageCharWidth(), 0);
    toolbar.addWidget(label);
    toolbar.addWidget(filter_);
    // Typing, the clear button, Escape and SetFilter all change the text, so this one connection
    // covers every way to filter.
    connect(filter_, &QLineEdit::textChanged, this, &MessageViewerWindow::ShowAll);
    connect(&find, &QAction::triggered, filter_, [this] {
        filter_->setFocus();
        // Selects the old filter, so that typing replaces it.
        filter_->selectAll();
    });
    auto* showAll = new QShortcut(QKeySequence(Qt::Key_Escape), filter_, filter_, &QLineEdit::clear);
    // Limits Escape to the time the field itself has the focus; elsewhere in the window the key is
    // left alone.
    showAll->setContext(Qt::WidgetShortcut);
}

void MessageViewerWindow::SetFilter(const QString& words) {
    // The view follows through textChanged, which is not emitted when the text is the same as
    // before.
    filter_->setText(words);
}

std::string MessageViewerWindow::Filter() const {
    // The field is null until AddFilter has run, which counts as no filter.
    return filter_ != nullptr ? shared::ToStdString(filter_->text()) : std::string();
}

std::string MessageViewerWindow::Shown(std::string_view text) const {
    return LinesHolding(text, Filter());
}

QString MessageViewerWindow::EmptyText() const {
    // The view can be empty because the log is or because no line passes the filter, and the two
    // need different words.
    if (Filter().empty()) return ToQString(kEmptyLog);
    return QStringLiteral("No message holds \"%1\".").arg(filter_->text());
}

// Shows the log as last read, through the filter, at its end.
void MessageViewerWindow::ShowAll() {
    // A placeholder shows only while the view holds no text, so it can be set whatever the
    // outcome.
    view_->setPlaceholderText(EmptyText());
    view_->setPlainText(ToQString(Shown(reader_.Text())));
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->maximum());
}

void MessageViewerWindow::Refresh() {
    // This read covers the messages that have already come, so a pending one is not needed, as
    // when the user refreshes by hand.
    followUp_->stop();
    const std::optional<LogChange> change = reader_.Look();
    if (!change) {
        ShowUnreadable();
        return;
    }
    view_->setPlaceholderText(EmptyText());
    // Takes away the notice of an earlier failed read, which has no time limit and would otherwise
    // stay.
    statusBar()->clearMessage();
    QScrollBar* scroll = view_->verticalScrollBar();
    // Has to be taken before the text changes, because added lines raise the maximum and the view
    // would no longer seem to be at its end.
    const bool atEnd = scroll->value() == scroll->maximum();
    if (change->kind == LogChange::Kind::Append) {
        // Inserts through a cursor of its own, which leaves the view's cursor where the user put
        // it and spares setting the whole text again. Read-only stops the user's edits, not these.
        QTextCursor cursor(view_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ToQString(Shown(change->text)));
    } else if (change->kind == LogChange::Kind::Replace) {
        view_->setPlainText(ToQString(Shown(change->text)));
    }
    // Someone reading further up is not pulled down by new lines. A replaced log has no old place
    // to keep, so it shows from its end.
    if (atEnd || change->kind == LogChange::Kind::Replace) scroll->setValue(scroll->maximum());
}

// What was read before stays shown; an empty view says why it is empty.
void MessageViewerWindow::ShowUnreadable() {
    view_->setPlaceholderText(ToQString(kUnreadableLog));
    statusBar()->showMessage(ToQString(kUnreadableLog));
}

QString MessageViewerWindow::ShownText() const {
    return view_->toPlainText();
}

void MessageViewerWindow::Print() {
    // Takes the text from the last look through the filter, without reading the log again, so the
    // pages match what is shown.
    const auto pages = MakeTextPages(std::string(kLogTitle), Shown(reader_.Text()));
    (void)shared::PrintWithDialog(this, kLogTitle, *pages);
}

void MessageViewerWindow::SaveAs() {
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Messages As"), QStringLiteral("sysmsg.txt"),
                                     QStringLiteral("Text Files (*.txt *.log);;All Files (*)"));
    // An empty name means that the dialog was cancelled.
    if (file.isEmpty()) return;
    if (!platform::ReplaceFile(platform::Path(shared::ToStdString(file)), Shown(reader_.Text()))) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The messages could not be saved in %1.").arg(file));
    }
}

void MessageViewerWindow::Erase() {
    if (QMessageBox::question(this, windowTitle(), QStringLiteral("Erase all system messages?")) != QMessageBox::Yes) {
        return;
    }
    // Messages wait while the question shows, so the text shown is what was seen when the answer came.
    if (!EraseLogStart(reader_.Text())) {
        // A log that changed in the meantime is no failure: EraseLogStart then keeps it and
        // returns true, and no warning appears.
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The system messages could not be erased."));
    }
    // Runs after a failure too, and shows the outcome without waiting for the log message. When
    // that message comes, its look finds nothing new unless more was written.
    Refresh();
}

}  // namespace tickvane::companions
