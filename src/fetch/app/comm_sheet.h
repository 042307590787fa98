#pragma once

#include <QMainWindow>
#include <chrono>
#include <memory>
#include <optional>

#include "fetch/engine/update_options.h"
#include "fetch/engine/update_session.h"
#include "service/terminal_lines.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace tickvane::service::ui {
class TerminalView;
}

namespace tickvane::fetch {

class CConnectPage;
class CSetupPage;
class CTimedUpdateDlg;
class SheetProgress;

// How the program was started, for the sheet.
struct SheetStart {
    StartSwitches switches;
    bool firstRun = false;  // open on Setup Options and start nothing
};

// fetchline's window: the "Data Retrieval Options", "Setup Options" and "Connection Log" pages, the buttons that
// start an update or the active-options download and cancel it, and the run clock with the line's state.
class CCommSheet : public QMainWindow {
    Q_OBJECT

public:
    CCommSheet(SheetStart start, Clock clock = SystemClock);
    ~CCommSheet() override;

    void RunUpdateSession();
    void RunOptionsSession();
    // Asks by the run's phase and cancels it; false when the person said no.
    bool OnCancelComm();

    [[nodiscard]] bool IsBusy() const { return busy_; }
    // What the last run came to, for tests.
    [[nodiscard]] const std::optional<PassOutcome>& LastOutcome() const { return lastOutcome_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildButtons(QWidget* central);
    void BeginRun();
    void EndRun();
    void ShowPhase(Phase phase);
    void Print(std::string_view text);
    void SetOnline(bool online);
    void TickClock();

    SheetStart start_;
    Clock clock_;
    OptionBlock options_;
    service::TerminalLines lines_;
    QTabWidget* tabs_;
    CConnectPage* connectPage_;
    CSetupPage* setupPage_;
    service::ui::TerminalView* log_;
    QPushButton* startUpdate_;
    QPushButton* activeOptions_;
    QPushButton* cancelComm_;
    QPushButton* exit_;
    QLabel* clockPane_;
    QLabel* linePane_;
    QTimer* runClock_;
    std::chrono::steady_clock::time_point onlineSince_;
    std::unique_ptr<SheetProgress> progress_;
    std::unique_ptr<UpdateSession> session_;
    std::optional<PassOutcome> lastOutcome_;
    std::optional<std::chrono::local_seconds> lastTimedStart_;
    bool busy_ = false;
    bool autoStarted_ = false;
    bool closeAfterRun_ = false;  // "/o" ended, or the sheet was closed during a run
    CTimedUpdateDlg* timedWait_ = nullptr;
};

}  // namespace tickvane::fetch
