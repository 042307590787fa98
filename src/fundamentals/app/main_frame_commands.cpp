/*
 * Carries out the main window's commands: dialogs collect the input, engine functions do the work,
 * and LoadReport brings the window up to date where a command reloads the report. Commands that
 * act on tickers start from the report's selection, taken through GetSelectedTickers or from the
 * rows of list_. Ranking and scan-file processing are the long tasks: they hand their progress box
 * to SetTaskRunning while they work and honour quitPending_ once they are done. Charting goes to a
 * separate program, which is started or shown first and then told by posted messages what to
 * display.
 */
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include <fmt/format.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/app/clear_dlgs.h"
#include "fundamentals/app/main_frame.h"
#include "fundamentals/app/print_dlg.h"
#include "fundamentals/app/scan_file_dlgs.h"
#include "fundamentals/app/settings_dlgs.h"
#include "fundamentals/app/small_dialogs.h"
#include "fundamentals/app/specify_strategy_dlg.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/compute_rank.h"
#include "fundamentals/engine/report_list.h"
#include "fundamentals/engine/scan_file_run.h"
#include "fundamentals/engine/strategy_checks.h"
#include "fundamentals/viewer/view_fundamentals_dlg.h"
#include "marketdb/calendar/date_text.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "shared/controls/column_list_box.h"
#include "shared/controls/command_text.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/program_requests.h"

// balsheet's main window: the commands of its menus.
namespace tickvane::fundamentals {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr int kChartLimit = 12;
constexpr int kTickerTextLimit = 100;

}  // namespace

// Name and description are taken from the dialog whichever way it was closed; the two scan-file
// members change only on acceptance. When CanOpen is false nothing is touched, not even the state
// of the commands.
void CMainFrame::SpecifyStrategy() {
    CSpecifyStrategyDlg dialog(this);
    if (!dialog.CanOpen()) return;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        scanFileFields_ = dialog.ScanFileFields();
        fieldsSelected_ = dialog.FieldsSelected();
    }
    // Both comparisons must come before the assignments, or they would always find equal texts. A
    // new name reloads the report; the same name with an edited description only rewrites the
    // strategy line.
    const bool renamed = dialog.StrategyName() != strategy_;
    const bool described = dialog.Description() != description_;
    strategy_ = dialog.StrategyName();
    description_ = dialog.Description();
    if (renamed) {
        LoadReport();
    } else if (described) {
        WriteStrategyLine();
    }
    UpdateCommands();
}

void CMainFrame::ProcessScanFile() {
    ScanFileJob job;
    CProcessScanFileDlg dialog(job, this);
    if (dialog.exec() != QDialog::Accepted) return;
    job = dialog.Job();
    {
        shared::CGaugeProgressDlg progress(this, QStringLiteral("Processing Scan File"));
        progress.Open();
        // The matching call with nullptr must come before the closing brace destroys the box, so
        // that the window is not left with the address of a dead object.
        SetTaskRunning(&progress);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        ScanFileDialogs questions(&progress);
        (void)RunScanFile(job, progress, questions);
        QApplication::restoreOverrideCursor();
        SetTaskRunning(nullptr);
    }
    LoadReport();
    // The zero timer runs close from the event loop, after this method has returned, instead of in
    // the middle of the command.
    if (quitPending_) QTimer::singleShot(0, this, &QWidget::close);
}

// The selected ticker is only a proposal. A ticker found in the report is also selected there; one
// that is not in the report is still passed to ShowTicker.
void CMainFrame::ViewFundamentals() {
    const std::string first = GetSelectedTickers(1);
    CInputDlg input(QStringLiteral("View Ticker Fundamentals"), QStringLiteral("Enter ticker:"), ToQString(first),
                    kTickerLength, this);
    if (input.exec() != QDialog::Accepted || input.Text().empty()) return;
    const std::string ticker = platform::ToUpper(input.Text());
    if (FindReportItem(ticker) >= 0) (void)SelectTickers(ticker);
    ShowTicker(ticker);
}

void CMainFrame::PrintFundamentals() {
    CPrintFundamentalsDlg dialog(GetSelectedTickers(kTickerTextLimit), strategy_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    RunFundamentalsPrintout(dialog.Choice(), this);
}

void CMainFrame::Rerank() {
    const platform::IniFile settings(SettingsPath());
    if (const auto refusal = CheckRerank(settings)) {
        ErrorBox(this, *refusal);
        return;
    }
    {
        // ComputeRank takes the progress box as an argument, so the box is built first, but it
        // opens only after the user agrees. Qt stacks override cursors, so each one set here needs
        // its own restore; the wait cursor is gone before the question appears.
        shared::CGaugeProgressDlg progress(this, QStringLiteral("Ranking Fundamental Fields"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ComputeRank rank(RankMode::Interactive, progress);
        QApplication::restoreOverrideCursor();
        if (rank.Ready() && QuestionBox(this, "Rerank Fundamental fields?\nPress F1 for help.")) {
            progress.Open();
            SetTaskRunning(&progress);
            QApplication::setOverrideCursor(Qt::BusyCursor);
            (void)rank.ProceedWithRank(marketdb::GetDosDate());
            QApplication::restoreOverrideCursor();
            SetTaskRunning(nullptr);
        }
    }
    // Reached as well when ranking was not ready or the user answered no; only a refusal by
    // CheckRerank returns before it.
    LoadReport();
    if (quitPending_) QTimer::singleShot(0, this, &QWidget::close);
}

void CMainFrame::ClearFundamentals() {
    RunClearFundamentals(GetSelectedTickers(kTickerTextLimit), this);
}

void CMainFrame::ChartTickers() {
    const std::string tickers = GetSelectedTickers(kChartLimit);
    if (tickers.empty()) return;
    // The tickers are posted only when StartOrShow reports success, so no message goes out without
    // a program to receive it.
    if (StartOrShow(this, "plotwise")) platform::PostQORMessage(platform::QORMSG_SHOWTICKER, tickers);
}

void CMainFrame::BuildList() {
    CBuildListDlg dialog(strategy_, static_cast<int>(list_->SelectedRows().size()), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const BuildListSettings& settings = dialog.Settings();
    std::vector<std::string> tickers;
    if (settings.doAll) {
        tickers = ReportTickers();
    } else {
        // Selected row numbers index shown_ directly, so the list's rows and shown_ must keep the
        // same order. A row past the end makes at() throw instead of reading beyond the vector.
        for (const int row : list_->SelectedRows()) tickers.push_back(shown_.at(static_cast<std::size_t>(row)).ticker);
    }
    const BuiltReportList built = CreateReportList(settings, tickers);
    if (!built.made) {
        ErrorBox(this, fmt::format("Unable to create Report List {}!", settings.listName));
        return;
    }
    // The list is posted before its first ticker, so plotwise is given the list first and the
    // ticker second. An empty firstTicker sends the list alone.
    if (built.chart && StartOrShow(this, "plotwise")) {
        platform::PostQORMessage(platform::QORMSG_EXPLORELIST, settings.listName);
        if (!built.firstTicker.empty()) platform::PostQORMessage(platform::QORMSG_SHOWTICKER, built.firstTicker);
    }
}

void CMainFrame::RemoveTickers() {
    CRemoveTickersDlg dialog(GetSelectedTickers(kTickerTextLimit), this);
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<std::string> tickers;
    // Typed tickers that are not in the report are dropped silently. If the report holds only ABC,
    // typing "abc xyz" can remove at most ABC, and a text without any match ends the command
    // without a reload.
    for (std::string& ticker : platform::qortok(dialog.Tickers())) {
        if (FindReportItem(ticker) >= 0) tickers.push_back(platform::ToUpper(ticker));
    }
    if (tickers.empty()) return;
    // The namespace must be spelled out: inside this method the plain name would find the member
    // function, not the engine's function.
    if (!fundamentals::RemoveTickers(strategy_, tickers)) {
        ErrorBox(this, fmt::format("Unable to open Report {}!", strategy_));
    }
    LoadReport();
}

void CMainFrame::LocateTicker() {
    const std::string first = GetSelectedTickers(1);
    CInputDlg input(QStringLiteral("Locate Ticker In Report"), QStringLiteral("Locate ticker:"), ToQString(first),
                    kTickerLength, this);
    if (input.exec() != QDialog::Accepted) return;
    const std::string text = platform::ToUpper(input.Text());
    if (!SelectTickers(text)) ErrorBox(this, fmt::format("{} is not in the report!", text));
}

void CMainFrame::Preferences() {
    CPreferencesDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted) LoadReport();
}

void CMainFrame::ChartList() {
    CChartListDlg dialog(strategy_, this);
    if (dialog.HasLists()) dialog.exec();
}

}  // namespace tickvane::fundamentals
