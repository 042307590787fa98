/*
 * Runs the main window: three pages, a row of buttons, and the update and options runs that they
 * start. A run is a plain call on the window's own thread; the window stays alive because the
 * session polls SheetProgress, which handles waiting events. Handlers can therefore run in the
 * middle of a run, and busy_ keeps a second one from starting. Each run goes through BeginRun and
 * EndRun, and canceling or closing only asks it to stop, after which the run itself ends and
 * closes the window if that was wanted.
 */
#include "fetch/app/comm_sheet.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "fetch/app/connect_page.h"
#include "fetch/app/setup_page.h"
#include "fetch/app/timed_update_dialog.h"
#include "platform/file.h"
#include "platform/system.h"
#include "service/settings/service_settings.h"
#include "service/ui/terminal_view.h"
#include "shared/controls/cprocessing_dlg.h"
#include "shared/controls/cqor_gauge.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fetch {

using shared::ToQString;

namespace {

// The session may poll far more often than events need handling, so they are handled at most once
// in this time.
constexpr auto kPumpInterval = std::chrono::milliseconds(50);
// These must follow the order in which the constructor adds the tabs.
constexpr int kDataRetrievalPage = 0, kSetupPage = 1, kLogPage = 2;

}  // namespace

// The Processing box of the building and applying steps, and the sheet's Cancel for the session's polls.
class SheetProgress final : public platform::Progress {
public:
    explicit SheetProgress(QWidget& owner) : owner_(owner) {}

    // Set by OnCancelComm and handed to the session at its next poll.
    bool cancel = false;

    // Each step of a run that has a title shows its own box.
    void SetTitle(std::string_view title) override {
        CloseBox();
        box_ = new shared::CProcessingDlg(title, &owner_);
    }
    void SetLine(int line, std::string_view text) override {
        // The box has a single line of text, so the other lines are dropped.
        if (line == 1 && box_) box_->SetText(text);
    }
    void SetPosition(std::int64_t done, std::int64_t total) override {
        // A total of zero or less gives the gauge no range, so it is left as it was.
        if (!box_ || total <= 0) return;
        box_->Gauge().SetRange(static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
        box_->Gauge().SetPos(static_cast<std::int32_t>(std::min<std::int64_t>(done, INT32_MAX)));
    }
    bool Canceled() override {
        const auto now = std::chrono::steady_clock::now();
        if (now - pumped_ >= kPumpInterval) {
            // Noted before the events are handled, so that a poll from inside one of their
            // handlers does not start another round at once.
            pumped_ = now;
            QApplication::processEvents();
        }
        // Read after the events, so a cancel confirmed during this very poll is already reported.
        return cancel;
    }
    void ResetCancel() override { cancel = false; }
    bool Ask(std::string_view question, bool) override {
        QApplication::beep();
        return QMessageBox::question(&owner_, QString(), ToQString(question), QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    void Message(std::string_view text) override { QMessageBox::information(&owner_, QString(), ToQString(text)); }

    // The box refuses to be closed by the person, so it is deleted.
    void CloseBox() { delete box_.data(); }

private:
    QWidget& owner_;
    // Turns null when the box is deleted, by CloseBox or together with its parent, so closing
    // twice does no harm.
    QPointer<shared::CProcessingDlg> box_;
    std::chrono::steady_clock::time_point pumped_{};
};

CCommSheet::CCommSheet(SheetStart start, Clock clock) : start_(start), clock_(std::move(clock)) {
    // A settings file that is missing or cannot be read counts as empty text.
    const platform::IniText settings(platform::ReadWholeFile(service::SettingsPath()).value_or(""));
    options_ = LoadUpdateOptions(settings, start_.switches);
    auto* central = new QWidget;
    tabs_ = new QTabWidget;
    connectPage_ = new CConnectPage;
    setupPage_ = new CSetupPage;
    log_ = new service::ui::TerminalView(lines_);
    tabs_->addTab(connectPage_, QStringLiteral("Data Retrieval Options"));
    tabs_->addTab(setupPage_, QStringLiteral("Setup Options"));
    tabs_->addTab(log_, QStringLiteral("Connection Log"));
    connectPage_->Load(options_);
    setupPage_->Load();
    // Connected only after the pages are filled: adding the first tab already signals a change,
    // and the handler would then save an empty page over the options. Moving to the log saves both
    // pages.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // What a page shows comes from what the other one saved.
        if (index == kDataRetrievalPage) connectPage_->Load(options_);
        if (index != kSetupPage) (void)setupPage_->Save();
        if (index != kDataRetrievalPage) connectPage_->Save(options_);
        if (index == kSetupPage) setupPage_->Load();
    });
    connect(connectPage_, &CConnectPage::StartRequested, this, &CCommSheet::RunUpdateSession);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(tabs_, 1);
    BuildButtons(central);
    setCentralWidget(central);

    // Beside the prompts of the commands: the run clock and whether the line is up.
    clockPane_ = new QLabel(QStringLiteral("00:00:00"));
    clockPane_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clockPane_->setToolTip(QStringLiteral("How long the data service has been online in this run"));
    linePane_ = new QLabel(QStringLiteral("OFFLINE"));
    linePane_->setAlignment(Qt::AlignCenter);
    // Wide enough for either text, so the pane keeps its size when the line goes up or down.
    linePane_->setMinimumWidth(linePane_->fontMetrics().horizontalAdvance(QStringLiteral("OFFLINE")) * 2);
    statusBar()->addPermanentWidget(clockPane_);
    statusBar()->addPermanentWidget(linePane_);
    runClock_ = new QTimer(this);
    connect(runClock_, &QTimer::timeout, this, &CCommSheet::TickClock);

    // Made before the session, which is given a reference to it.
    progress_ = std::make_unique<SheetProgress>(*this);
    session_ =
        std::make_unique<UpdateSession>(*progress_,
                                        SessionView{.print = [this](std::string_view text) { Print(text); },
                                                    .online = [this](bool online) { SetOnline(online); },
                                                    .cursor = [this](bool shown) { log_->SetCursorShown(shown); },
                                                    .phase = [this](Phase phase) { ShowPhase(phase); },
                                                    // Another program works on the database meanwhile.
                                                    .programRunning = [this](bool running) { setEnabled(!running); }},
                                        clock_);
    // On a first run the setup comes first, and showEvent starts nothing by itself.
    if (start_.firstRun) tabs_->setCurrentIndex(kSetupPage);
}

CCommSheet::~CCommSheet() = default;

void CCommSheet::BuildButtons(QWidget* central) {
    startUpdate_ = new QPushButton(QStringLiteral("Start Update"));
    startUpdate_->setDefault(true);
    startUpdate_->setToolTip(QStringLiteral("Bring the market database up to date from the data service"));
    activeOptions_ = new QPushButton(QStringLiteral("Active Options"));
    activeOptions_->setToolTip(QStringLiteral("Download the options that the service lists for each underlying"));
    cancelComm_ = new QPushButton(QStringLiteral("Cancel Comm"));
    cancelComm_->setToolTip(QStringLiteral("Stop the update that is running"));
    cancelComm_->setEnabled(false);
    auto* help = new QPushButton(QStringLiteral("Help"));
    help->setToolTip(QStringLiteral("How fetchline works"));
    exit_ = new QPushButton(QStringLiteral("Exit"));
    exit_->setToolTip(QStringLiteral("Close fetchline"));
    for (QPushButton* button : {startUpdate_, activeOptions_, cancelComm_, help, exit_}) {
        button->setStatusTip(button->toolTip());
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : {startUpdate_, activeOptions_, cancelComm_, help, exit_}) row->addWidget(button);
    // Needs the vertical layout that the constructor has already put on the central widget.
    static_cast<QVBoxLayout*>(central->layout())->addLayout(row);
    connect(startUpdate_, &QPushButton::clicked, this, &CCommSheet::RunUpdateSession);
    connect(activeOptions_, &QPushButton::clicked, this, &CCommSheet::RunOptionsSession);
    connect(cancelComm_, &QPushButton::clicked, this, &CCommSheet::OnCancelComm);
    // The help page is the Help menu's F1 command, which the shell adds.
    connect(help, &QPushButton::clicked, this, [this] {
        // Searched at the time of the click, since the action does not exist yet when the buttons
        // are built.
        for (QAction* action : findChildren<QAction*>()) {
            if (action->shortcut() == QKeySequence(QKeySequence::HelpContents) ||
                action->shortcut() == QKeySequence(Qt::Key_F1)) {
                action->trigger();
                return;
            }
        }
    });
    connect(exit_, &QPushButton::clicked, this, &QMainWindow::close);
    // Escape closes the sheet as a dialog's would; a run first asks to be canceled.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QMainWindow::close);
}

// Automatic runs start once the window shows, so that the person sees them.
void CCommSheet::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window can be shown more than once, as after a timed wait, so the flag keeps this to a
    // single start.
    if (autoStarted_ || start_.firstRun || !start_.switches.autoStart) return;
    autoStarted_ = true;
    // A run blocks until it ends, so it is put off to the event loop and the show event can finish
    // first.
    QTimer::singleShot(0, this, [this] {
        if (start_.switches.activeOptions) {
            closeAfterRun_ = true;
            RunOptionsSession();
        } else {
            RunUpdateSession();
        }
    });
}

void CCommSheet::closeEvent(QCloseEvent* event) {
    (void)setupPage_->Save();
    if (busy_) {
        // A run is asked to stop first; the sheet ends once it has come to its end.
        if (OnCancelComm()) {
            // The run checks this when it ends and closes the window then.
            closeAfterRun_ = true;
            // During a timed wait no pass is running that could notice the cancel, so the dialog
            // is ended instead, which breaks the loop in RunUpdateSession.
            if (timedWait_) timedWait_->reject();
        }
        // The window must outlive the run, whose calls are still on the stack. The later close
        // finds busy_ cleared and goes through.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CCommSheet::BeginRun() {
    // Set first, because the calls below and the run itself can lead to handlers that test it.
    busy_ = true;
    // The change of page also saves both pages through the handler in the constructor, so the
    // session works with current options. After that the tab bar is locked until EndRun.
    tabs_->setCurrentIndex(kLogPage);
    tabs_->tabBar()->setEnabled(false);
    cancelComm_->setEnabled(true);
    for (QPushButton* button : {startUpdate_, activeOptions_, exit_}) button->setEnabled(false);
    clockPane_->setText(QStringLiteral("00:00:00"));
    // A cancel left from the run before would stop this one at its first poll.
    progress_->cancel = false;
}

void CCommSheet::EndRun() {
    // A run that was canceled or failed may leave its box open.
    progress_->CloseBox();
    tabs_->tabBar()->setEnabled(true);
    cancelComm_->setEnabled(false);
    for (QPushButton* button : {startUpdate_, activeOptions_, exit_}) button->setEnabled(true);
    busy_ = false;
}

void CCommSheet::RunUpdateSession() {
    // The button, the connect page and the automatic start all lead here, possibly while a run is
    // handling events.
    if (busy_) return;
    // Holds for the automatic start as long as no outcome has been stored. It skips the check of
    // the range, so that no warning waits for an answer when nobody is there.
    const bool automatic = start_.switches.autoStart && !start_.switches.activeOptions && !lastOutcome_;
    if (!automatic) {
        connectPage_->Save(options_);
        const RangeCheck range = CheckReloadRange(options_);
        if (!range.message.empty()) {
            // The page is shown before the warning, so that the field it speaks of is in view and
            // can take the focus afterwards.
            tabs_->setCurrentIndex(kDataRetrievalPage);
            QMessageBox::warning(this, QString(), ToQString(range.message));
            connectPage_->FocusRangeField(range.refused);
            return;
        }
    }
    const bool timed = !options_.immediate;
    BeginRun();
    // An immediate run makes one pass. A timed one waits and updates in turn until the wait is
    // refused, a pass is canceled or the window is to close.
    while (true) {
        if (timed) {
            showMinimized();
            CTimedUpdateDlg wait(options_.startTime, lastTimedStart_, clock_, this);
            // Lets closeEvent end the wait. The dialog lives on the stack of this pass, so the
            // pointer is cleared as soon as exec returns.
            timedWait_ = &wait;
            const int result = wait.exec();
            timedWait_ = nullptr;
            showNormal();
            if (result != QDialog::Accepted) break;
            // Passed to the next wait, so that it knows which start has already been used.
            lastTimedStart_ = wait.StartedAt();
        }
        lastOutcome_ = session_->RunUpdatePass(options_);
        if (!timed || lastOutcome_->canceled || closeAfterRun_) break;
    }
    EndRun();
    // Comes after EndRun, because closeEvent refuses to close while busy_ is set.
    if (closeAfterRun_) close();
}

void CCommSheet::RunOptionsSession() {
    if (busy_) return;
    (void)setupPage_->Save();
    BeginRun();
    lastOutcome_ = session_->RunOptionsDownload(options_);
    EndRun();
    // The download that "/o" started ends the program.
    if (closeAfterRun_) close();
}

// Returns whether the run was asked to stop; closeEvent gives up closing when the person says no.
// The run goes on until it notices.
bool CCommSheet::OnCancelComm() {
    QApplication::beep();
    const auto confirmed = [this](const QString& caption) {
        return QMessageBox::question(this, caption, QStringLiteral("Are You Sure?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    bool cancel = true;
    // The question names what would be lost. When idle or already disconnecting there is nothing
    // to confirm, so the cancel goes ahead unasked.
    switch (session_->CurrentPhase()) {
        case Phase::Building:
            cancel = confirmed(QStringLiteral("Cancel Requests"));
            break;
        case Phase::Connecting:
            cancel = confirmed(QStringLiteral("Cancel Connection"));
            break;
        case Phase::Connected:
            cancel = confirmed(QStringLiteral("Cancel Download"));
            break;
        case Phase::Processing:
            cancel = confirmed(QStringLiteral("Cancel Processing"));
            break;
        case Phase::Idle:
        case Phase::Disconnecting:
            break;
    }
    if (!cancel) return false;
    // The flag reaches code that polls the progress, and the call below tells the session
    // directly.
    progress_->cancel = true;
    session_->Cancel();
    return true;
}

void CCommSheet::ShowPhase(Phase phase) {
    // Only building and processing use the box; on entering any other phase a box left from them
    // goes away.
    if (phase != Phase::Building && phase != Phase::Processing) progress_->CloseBox();
}

void CCommSheet::Print(std::string_view text) {
    const std::string written = log_->Write(text);
    (void)written;
}

void CCommSheet::SetOnline(bool online) {
    if (online) {
        // Being told twice that the line is up must not restart the count.
        if (!runClock_->isActive()) {
            onlineSince_ = std::chrono::steady_clock::now();
            runClock_->start(1000);
        }
        linePane_->setText(QStringLiteral("ONLINE"));
    } else {
        // The time stays on display after the line goes down, until the next run resets it.
        runClock_->stop();
        linePane_->setText(QStringLiteral("OFFLINE"));
    }
}

void CCommSheet::TickClock() {
    // Measured from the start time instead of counting ticks, since a tick can come late while a
    // run is working.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - onlineSince_).count();
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as 01:02:05.
    clockPane_->setText(ToQString(fmt::format("{:02}:{:02}:{:02}", elapsed / 3600, elapsed / 60 % 60, elapsed % 60)));
}

}  // namespace tickvane::fetch
