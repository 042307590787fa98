#include "companions/message_viewer/message_viewer_window.h"

#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>

#include "companions/message_viewer/log_follower.h"
#include "companions/message_viewer/log_jobs.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_icons.h"

namespace tickvane::companions {
namespace {

constexpr int kColumns = 100;
constexpr int kRows = 30;

QString FromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

MessageViewerWindow::MessageViewerWindow(shared::MessageReceiver& messages, QWidget* parent)
    : QMainWindow(parent), view_(new QPlainTextEdit(this)) {
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_->setPlaceholderText(
        QStringLiteral("The system message log is empty.\nThe programs of the suite write here what they did and "
                       "what went wrong; new lines show as they are written."));
    setCentralWidget(view_);
    CreateActions();
    const QFontMetrics metrics(view_->font());
    resize(metrics.averageCharWidth() * kColumns, metrics.height() * kRows);
    connect(&messages, &shared::MessageReceiver::QORMessageReceived, this, [this](const platform::QORMessage& message) {
        if (message.kind == platform::QORMSG_LOGCHANGED) Refresh();
    });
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
    auto* toolbar = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    toolbar->addAction(print);
    toolbar->addAction(erase);
    toolbar->addSeparator();
    toolbar->addAction(refresh);
    addToolBar(toolbar);
}

void MessageViewerWindow::Refresh() {
    std::string now = ReadLog();
    const LogUpdate update = CompareLog(shown_, now);
    QScrollBar* scroll = view_->verticalScrollBar();
    const bool atEnd = scroll->value() == scroll->maximum();
    if (update.kind == LogUpdate::Kind::Append) {
        QTextCursor cursor(view_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(FromText(update.text));
    } else if (update.kind == LogUpdate::Kind::Replace) {
        view_->setPlainText(FromText(update.text));
    }
    shown_ = std::move(now);
    if (atEnd || update.kind == LogUpdate::Kind::Replace) scroll->setValue(scroll->maximum());
}

QString MessageViewerWindow::ShownText() const {
    return view_->toPlainText();
}

void MessageViewerWindow::Print() {
    const auto pages = MakeTextPages(std::string(kLogTitle), shown_);
    (void)shared::PrintWithDialog(this, kLogTitle, *pages);
}

void MessageViewerWindow::Erase() {
    if (QMessageBox::question(this, windowTitle(), QStringLiteral("Erase all system messages?")) != QMessageBox::Yes) {
        return;
    }
    if (!EraseLogStart(shown_.size())) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The system messages could not be erased."));
    }
    Refresh();
}

}  // namespace tickvane::companions
