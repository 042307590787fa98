/*
 * Builds the options manager's main window and carries out its commands. The ticker list leads:
 * moving its caret loads that ticker's options into the other pane. Changes of selection, active
 * pane or busy state go through UpdateCommands, which enables or disables the shared actions. An
 * editing command typically opens a dialog, passes the answer to the options engine and reloads a
 * pane. Rollover and import also mark the window busy, which puts off closing until FinishTask
 * runs.
 */
#include "options/app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include "marketdb/calendar/days.h"
#include "marketdb/options/option_data_path.h"
#include "options/app/option_dialogs.h"
#include "options/app/option_list_box.h"
#include "options/engine/option_commands.h"
#include "options/engine/program_settings.h"
#include "options/engine/symbol_import.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/controls/cver_about.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/controls/pane_caption.h"
#include "shared/controls/ticker_list_box.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/program_requests.h"

namespace tickvane::options {
namespace {

using shared::ToQString;

constexpr std::string_view kPurgeTitle = "Purging Expired Options";
constexpr std::string_view kMainProgram = "winruv32";
constexpr int kTickerPaneLetters = 20;
constexpr std::chrono::seconds kClockInterval{1};
constexpr char kNoTickerChosen[] = "Choose a ticker to see its options.";
// The %1 is replaced by the ticker under the caret when the empty text is set.
constexpr char kNoSeries[] =
    "%1 has no option series yet.\n\nDownload Active Options (File menu) fetches the series of every ticker that "
    "has options.";

// Makes an action that `parent` owns, with the tip used for both status bar and tooltip. It does
// nothing when triggered until it is connected.
QAction* Command(QObject* parent, const QString& text, const QString& tip) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    return action;
}

}  // namespace

CMainFrame::CMainFrame(shared::MessageReceiver& messages, QWidget* parent)
    : QMainWindow(parent), tickers_(new shared::CTickerListBox), options_(new COptionListBox) {
    // The actions must exist before ReloadTickers below, because that ends in UpdateCommands,
    // which dereferences pointers that are null until CreateActions has run.
    CreatePanes();
    CreateActions();
    CreateStatusBar();
    connect(&messages, &shared::MessageReceiver::QORMessageReceived, this, [this](const platform::QORMessage& message) {
        // Without this test, a change notice sent by this same program would reload the list here
        // too.
        if (platform::IsMessageMine(message)) return;
        if (message.kind == platform::QORMSG_DATACHANGED || message.kind == platform::QORMSG_RELOADTICKERS)
            ReloadTickers();
    });
    ReloadTickers();
    tickers_->setFocus();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreatePanes() {
    tickerPane_ = new shared::CaptionedPane(shared::CaptionStyle::CornerTab, QStringLiteral("Tickers"), tickers_);
    optionPane_ = new shared::CaptionedPane(shared::CaptionStyle::CornerTab, QStringLiteral("Options"), options_);
    tickers_->SetEmptyText(QStringLiteral(
        "No ticker has options yet.\n\nSet the option data path to the directory of the option symbol files, then "
        "import them (File menu)."));
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(tickerPane_);
    splitter_->addWidget(optionPane_);
    // Extra width goes to the option pane when the window grows, and neither pane can be dragged
    // down to nothing.
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    setCentralWidget(splitter_);

    connect(tickerPane_, &shared::CaptionedPane::Activated, this, [this] { ActivateTickerPane(true); });
    connect(optionPane_, &shared::CaptionedPane::Activated, this, [this] { ActivateTickerPane(false); });
    options_->SetEmptyText(QString::fromUtf8(kNoTickerChosen));
    // With no ticker under the caret the empty text asks for a choice; with XYZ there it begins
    // "XYZ has no option series yet."
    connect(tickers_, &shared::CTickerListBox::CaretTickerChanged, this, [this](const QString& ticker) {
        options_->LoadOptions(shared::ToStdString(ticker));
        options_->SetEmptyText(ticker.isEmpty() ? QString::fromUtf8(kNoTickerChosen)
                                                : QString::fromUtf8(kNoSeries).arg(ticker));
        UpdateCommands();
    });
    // The selection can change while the caret stays where it is, so the caret signal alone would
    // leave the commands out of date.
    connect(tickers_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CMainFrame::UpdateCommands);
    // Going by the action's enabled state gives a double click the same conditions as the menu
    // command.
    connect(options_, &shared::CColumnListBox::RowDoubleClicked, this, [this] {
        if (actions_.editOption->isEnabled()) EditOption();
    });
}

// The ticker pane is 20 letters wide, or half the window when that is less.
void CMainFrame::SizePanes() {
    const int letters = fontMetrics().horizontalAdvance(QLatin1Char('X')) * kTickerPaneLetters;
    // With an X 10 pixels wide, 20 letters make 200: a splitter of 1000 is divided 200 and 800,
    // one of 300 is divided 150 and 150.
    const int ticker = std::min(splitter_->width() / 2, letters);
    splitter_->setSizes({ticker, splitter_->width() - ticker});
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window can be shown again after being hidden; only the first showing sets the sizes, so a
    // divider the user has moved stays put.
    if (panesSized_) return;
    panesSized_ = true;
    // Once the window manager has given the window its size.
    QTimer::singleShot(0, this, &CMainFrame::SizePanes);
}

// Puts the focus in the other pane, which makes that pane the active one.
void CMainFrame::SwitchPane() {
    // The ancestor test also counts focus on some other child of the ticker pane. Focus outside
    // that pane, or nowhere, goes to the ticker list.
    if (tickers_->hasFocus() || tickerPane_->isAncestorOf(focusWidget()))
        options_->setFocus(Qt::OtherFocusReason);
    else
        tickers_->setFocus(Qt::OtherFocusReason);
}

// The order matters: the menus create the actions, the toolbar reuses two of them, and
// ConnectActions connects those of both menus.
void CMainFrame::CreateActions() {
    CreateFileMenu();
    CreateOptionsMenu();
    CreateToolBar();
    ConnectActions();
}

void CMainFrame::CreateFileMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    actions_.importSymbols =
        Command(this, QStringLiteral("&Import Scrivex Symbols"),
                QStringLiteral("Takes the option bases of the tickers from the symbol files of the option data path"));
    actions_.setOptionPath =
        Command(this, QStringLiteral("Set Option &Data Path..."), QStringLiteral("Set the option data path"));
    actions_.downloadOptions = Command(this, QStringLiteral("Download &Active Options"),
                                       QStringLiteral("Start communications application to download option lists"));
    actions_.downloadOptions->setIcon(shared::ProgramIcon("fetchline"));
    actions_.quickLaunch =
        Command(this, QStringLiteral("&Quick Launch Menu"), QStringLiteral("Start or show the QOR Quick Launch Menu"));
    actions_.quickLaunch->setIcon(shared::ProgramIcon("winruv32"));
    actions_.exit = Command(this, QStringLiteral("E&xit"), QStringLiteral("Closes the options manager"));
    actions_.exit->setShortcut(QKeySequence::Quit);
    file->addAction(actions_.importSymbols);
    file->addAction(actions_.setOptionPath);
    file->addSeparator();
    file->addAction(actions_.downloadOptions);
    file->addAction(actions_.quickLaunch);
    file->addSeparator();
    file->addAction(actions_.exit);
}

void CMainFrame::CreateOptionsMenu() {
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    actions_.editOption = Command(this, QStringLiteral("&Edit Option..."),
                                  QStringLiteral("Changes the kind, expiry, strike or active mark of the option"));
    actions_.editOption->setShortcut(Qt::Key_F2);
    actions_.deleteOptions =
        Command(this, QStringLiteral("&Delete Options..."),
                QStringLiteral("Deletes the selected options, or all options of the selected tickers"));
    actions_.deleteOptions->setShortcut(QKeySequence::Delete);
    actions_.editUnderlying = Command(this, QStringLiteral("Edit &Underlying Symbols..."),
                                      QStringLiteral("Edits the option bases of the selected ticker"));
    actions_.rollover =
        Command(this, QStringLiteral("&Rollover Options..."), QStringLiteral("Deletes the expired options"));
    options->addAction(actions_.editOption);
    options->addAction(actions_.deleteOptions);
    options->addSeparator();
    options->addAction(actions_.editUnderlying);
    options->addAction(actions_.rollover);
    // Only two panes: the next one and the previous one are the other one.
    actions_.nextPane = new QAction(QStringLiteral("Next Pane"), this);
    actions_.nextPane->setShortcut(Qt::Key_F6);
    actions_.previousPane = new QAction(QStringLiteral("Previous Pane"), this);
    actions_.previousPane->setShortcut(Qt::SHIFT | Qt::Key_F6);
    // These two are in no menu or toolbar, and Qt heeds an action's shortcut only once the action
    // belongs to a widget, so the window itself takes them.
    addActions({actions_.nextPane, actions_.previousPane});
    for (QAction* action : {actions_.nextPane, actions_.previousPane})
        connect(action, &QAction::triggered, this, &CMainFrame::SwitchPane);
    // Window context lets the keys work whichever pane has the focus.
    for (QAction* action : {actions_.editOption, actions_.deleteOptions, actions_.nextPane, actions_.previousPane})
        action->setShortcutContext(Qt::WindowShortcut);
}

void CMainFrame::CreateToolBar() {
    auto* toolbar = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    // The same action objects as in the File menu, so their enabled state follows in both places.
    toolbar->addAction(actions_.downloadOptions);
    toolbar->addAction(actions_.quickLaunch);
    toolbar->addSeparator();
    // Kept out of actions_, so UpdateCommands does not touch it and it stays enabled during a long
    // command.
    QAction* about = Command(this, QStringLiteral("About"), QStringLiteral("Shows the program's version"));
    about->setIcon(shared::ProgramIcon("strikeboard"));
    connect(about, &QAction::triggered, this, [this] { shared::CVerAbout(this).exec(); });
    toolbar->addAction(about);
    addToolBar(toolbar);
}

void CMainFrame::ConnectActions() {
    connect(actions_.importSymbols, &QAction::triggered, this, &CMainFrame::ImportSymbols);
    connect(actions_.setOptionPath, &QAction::triggered, this, &CMainFrame::SetOptionPath);
    connect(actions_.downloadOptions, &QAction::triggered, this, &CMainFrame::DownloadOptions);
    connect(actions_.quickLaunch, &QAction::triggered, this, [this] {
        if (!shared::StartOrActivate(kMainProgram)) shared::ReportNotStarted(*this, kMainProgram);
    });
    // Exit goes through close, and so through closeEvent, which can put it off while a task runs.
    connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
    connect(actions_.editOption, &QAction::triggered, this, &CMainFrame::EditOption);
    connect(actions_.deleteOptions, &QAction::triggered, this, &CMainFrame::DeleteOptions);
    connect(actions_.editUnderlying, &QAction::triggered, this, &CMainFrame::EditUnderlying);
    connect(actions_.rollover, &QAction::triggered, this, &CMainFrame::Rollover);
    // This listens to the selection model the list has now; if the list were given another one,
    // the commands would no longer follow its selection.
    connect(options_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CMainFrame::UpdateCommands);
}

void CMainFrame::CreateStatusBar() {
    clock_ = new QLabel(this);
    clock_->setAlignment(Qt::AlignCenter);
    // Room for a sample time plus two letters, so the label need not change width as the time
    // does.
    clock_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("12:00 AM")) +
                            2 * fontMetrics().horizontalAdvance(QLatin1Char('X')));
    statusBar()->addPermanentWidget(clock_);
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(kClockInterval);
    connect(clockTimer_, &QTimer::timeout, this, &CMainFrame::UpdateClock);
    clockTimer_->start();
    // The first tick comes a second after the start, so the clock is filled once by hand.
    UpdateClock();
}

void CMainFrame::UpdateClock() {
    const auto now = platform::Now();
    // Taking away the start of the day leaves the time since midnight: 14:05:30 gives hours 14 and
    // minutes 5. ClockText turns these into text by the time format, which is asked for again at
    // each tick.
    const std::chrono::hh_mm_ss time(now - std::chrono::floor<std::chrono::days>(now));
    clock_->setText(ToQString(options::ClockText(static_cast<int>(time.hours().count()),
                                                 static_cast<int>(time.minutes().count()), ReadIntlTime())));
}

QString CMainFrame::ClockText() const {
    return clock_->text();
}

void CMainFrame::ActivateTickerPane(bool tickers) {
    tickerPaneActive_ = tickers;
    // What Delete Options needs depends on the active pane, so its state is worked out again.
    UpdateCommands();
}

void CMainFrame::UpdateCommands() {
    const bool idle = busy_ == Busy::No;
    const bool oneTicker = !tickers_->SelectedTicker().empty();
    const auto selectedOptions = options_->SelectedOptions().size();
    actions_.editOption->setEnabled(idle && oneTicker && selectedOptions == 1);
    // With the ticker pane active, one or more selected tickers are enough. With the option pane
    // active, there must be a selected ticker and at least one selected option.
    actions_.deleteOptions->setEnabled(
        idle && (tickerPaneActive_ ? !tickers_->SelectedTickers().empty() : oneTicker && selectedOptions > 0));
    actions_.editUnderlying->setEnabled(idle && oneTicker);
    actions_.rollover->setEnabled(idle);
    actions_.importSymbols->setEnabled(idle);
    // These two are held back by a rollover only; an import leaves them enabled.
    actions_.setOptionPath->setEnabled(busy_ != Busy::Rollover);
    actions_.downloadOptions->setEnabled(busy_ != Busy::Rollover);
}

// The one place that changes busy_, so the commands cannot fall out of step with it.
void CMainFrame::SetBusy(Busy busy) {
    busy_ = busy;
    UpdateCommands();
}

// Ends a long command; a close asked for meanwhile happens now.
void CMainFrame::FinishTask() {
    // Busy has to be cleared before the close, or closeEvent would refuse it again. The zero timer
    // lets the command that called this return before the window closes.
    SetBusy(Busy::No);
    if (quitRequested_) {
        quitRequested_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A close during a task is refused but remembered, so the task can end properly and FinishTask
    // can close the window afterwards.
    if (busy_ != Busy::No) {
        quitRequested_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::ShowMessage(const std::string& text) {
    // Empty text shows no box, so a caller may pass on a message without testing it.
    if (!text.empty()) QMessageBox::warning(this, windowTitle(), ToQString(text));
}

void CMainFrame::ReloadTickers() {
    std::vector<shared::TickerItem> items;
    for (const marketdb::SymDesc& record : LoadOptionTickers()) items.push_back({record.ticker, record.description});
    tickers_->SetTickers(std::move(items));
    // Called directly and not left to the selection signals, because a model reset in Qt clears
    // the selection without sending selectionChanged.
    UpdateCommands();
}

void CMainFrame::ReloadOptions() {
    // Uses the caret ticker, as the caret handler in CreatePanes does, so both fill the pane for
    // the same ticker.
    options_->LoadOptions(tickers_->CaretTicker());
    UpdateCommands();
}

void CMainFrame::EditOption() {
    const auto selected = options_->SelectedOptions();
    // The count must be exactly one here, since front() is dereferenced just below.
    if (busy_ != Busy::No || tickers_->SelectedTicker().empty() || selected.size() != 1) return;
    EditOptionDlg dialog(this, *selected.front());
    // An accepted dialog is not enough: the stored option is dereferenced below, so it has to be
    // present.
    if (dialog.exec() != QDialog::Accepted || !dialog.Stored()) return;
    // The edit can change expiry or strike, and the symbol with them. The list is therefore
    // reloaded first, and the option is then found by the symbol it was stored under.
    ReloadOptions();
    options_->SelectOption(dialog.Stored()->SymbolWithYear(), true);
    options_->setFocus();
}

void CMainFrame::DeleteOptions() {
    if (busy_ != Busy::No) return;
    if (tickerPaneActive_)
        DeleteTickerOptions();
    else
        DeleteOptionSymbols();
}

void CMainFrame::DeleteOptionSymbols() {
    if (tickers_->SelectedTicker().empty()) return;
    const std::vector<std::string> names = options_->SelectedNames(true);
    // At most kMostSelected names are meant to reach the dialog; a message from CollectLimited is
    // shown before it opens.
    const LimitedSelection selection = CollectLimited(names, kMostSelected, SelectionKind::Options);
    if (!selection.message.empty()) QMessageBox::information(this, windowTitle(), ToQString(selection.message));
    DeleteListDlg dialog(this, QStringLiteral("Delete Option Symbols"), QStringLiteral("&Option symbols to delete:"),
                         ToQString(selection.text));
    if (dialog.exec() != QDialog::Accepted) return;
    // The text as it stands in the dialog is what gets deleted, not the selection it was filled
    // from. The options:: prefix is needed because the member of the same name hides the free
    // function.
    const DeleteResult result = options::DeleteOptionSymbols(dialog.Text());
    if (result.failure) ShowMessage(*result.failure);
    ReloadOptions();
}

void CMainFrame::DeleteTickerOptions() {
    const LimitedSelection selection =
        CollectLimited(tickers_->SelectedTickers(), kMostSelected, SelectionKind::Tickers);
    // With no ticker selected, the command ends without opening a dialog.
    if (selection.count == 0) return;
    if (!selection.message.empty()) QMessageBox::information(this, windowTitle(), ToQString(selection.message));
    DeleteListDlg dialog(this, QStringLiteral("Delete Ticker Options"),
                         QStringLiteral("Delete all options of these &tickers:"), ToQString(selection.text));
    if (dialog.exec() != QDialog::Accepted) return;
    const DeleteResult result = options::DeleteTickerOptions(dialog.Text());
    if (result.failure) ShowMessage(*result.failure);
    // The ticker list itself is read again here, whereas DeleteOptionSymbols reloads only the
    // caret ticker's options. This happens after a failure too.
    ReloadTickers();
}

void CMainFrame::EditUnderlying() {
    const std::string ticker = tickers_->SelectedTicker();
    if (busy_ != Busy::No || ticker.empty()) return;
    const UnderlyingBases bases = OpenUnderlyingBases(ticker);
    // Without bases there is nothing to edit, so the engine's message is shown in place of the
    // dialog.
    if (bases.bases.empty()) {
        ShowMessage(bases.message);
        return;
    }
    EditUnderlyingDlg dialog(this, ticker, bases.bases);
    (void)dialog.exec();
}

void CMainFrame::Rollover() {
    if (busy_ != Busy::No) return;
    RolloverDlg choice(this);
    if (choice.exec() != QDialog::Accepted) return;
    // Deleting and downloading are separate choices: either, both or neither may be ticked, and
    // deletion comes first.
    if (choice.DeleteExpired()) {
        shared::CGaugeProgressDlg progress(this, ToQString(kPurgeTitle));
        // Set before the work starts, so that a close or another command arriving meanwhile meets
        // the busy state.
        SetBusy(Busy::Rollover);
        const RolloverResult result = options::Rollover(marketdb::GetDosDate(), progress);
        progress.hide();
        // Cancelled or not, the pane shows what the store holds now.
        ReloadOptions();
        if (result.failure) ShowMessage(*result.failure);
    }
    // After a deletion the window is still busy here and the menu command disabled, but this
    // direct call does not go through the action.
    if (choice.ReloadOptions()) DownloadOptions();
    // Also reached when nothing was deleted; busy_ is then already No, and the call merely
    // refreshes the commands.
    FinishTask();
}

void CMainFrame::ImportSymbols() {
    if (busy_ != Busy::No) return;
    shared::CGaugeProgressDlg progress(this, ToQString(kImportTitle));
    SetBusy(Busy::Import);
    // Override cursors stack in Qt, so this needs exactly one restore. That comes before the
    // message box, which would otherwise show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportResult result = ImportSymbolFiles(progress);
    progress.hide();
    QApplication::restoreOverrideCursor();
    // A run that processed nothing leaves the list, its caret and its selection alone.
    if (result.processed > 0) ReloadTickers();
    if (!result.message.empty()) QMessageBox::information(this, windowTitle(), ToQString(result.message));
    // Coming after the message box, this lets a postponed close wait until the message has been
    // read.
    FinishTask();
}

void CMainFrame::SetOptionPath() {
    const auto chosen = ChooseOptionDataPath(this, ToQString(marketdb::OptionDataPath().string()));
    // A cancelled choice leaves the stored path as it was. A new path is only saved; importing
    // from it is a separate command.
    if (!chosen) return;
    if (!marketdb::SetOptionDataPath(*chosen))
        ShowMessage("The option data path could not be written to the suite profile.");
}

void CMainFrame::DownloadOptions() {
    (void)StartOptionDownload();
}

void CMainFrame::AskForOptionPathOnce() {
    if (OptionPathAsked()) return;
    // Marked before the question is put, so dismissing the dialog still counts as having been
    // asked. If the mark cannot be written, that is logged and the question still appears.
    if (!MarkOptionPathAsked()) platform::LogStringMessage("strikeboard could not write %s.", SettingsPath().string());
    // The zero timer opens the dialog from the event loop, after this call has returned to the
    // start-up code.
    QTimer::singleShot(0, this, &CMainFrame::SetOptionPath);
}

}  // namespace tickvane::options
