/*
 * Offers the commands that set up a correlation run, carry it out and show or delete its report.
 * Strategies and Parameters each fill a RunSetup through a dialog and pass it to RunAndShow, which
 * runs it under a progress box and turns the outcome into a report window or a message. Whether a
 * report exists is not remembered: UpdateCommands asks again after each run, view or deletion and
 * once a second, and enables the commands to match.
 */
#include "correlation/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "correlation/app/boxes.h"
#include "correlation/app/parameters_dlg.h"
#include "correlation/app/report_dlg.h"
#include "correlation/app/strategy_dlgs.h"
#include "correlation/engine/correlation_run.h"
#include "correlation/engine/report_tables.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_icons.h"

namespace tickvane::correlation {
namespace {

using shared::ToQString;

// The longest the commands lag behind a report that another copy makes or deletes, as long as the
// event loop is free.
constexpr auto kCommandCheck = std::chrono::seconds(1);

// Makes an action with a status bar text and a tooltip. Without a short tip the tooltip repeats
// the status text, as it does for Delete and Exit.
QAction* Command(QObject* parent, const QString& text, const QString& tip, const QString& shortTip = {}) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(tip);
    action->setToolTip(shortTip.isEmpty() ? tip : shortTip);
    return action;
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("QOR Pairloom"));
    setWindowIcon(shared::ProgramIcon("pairloom"));
    emptyText_ = new QLabel;
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    emptyText_->setMargin(24);
    setCentralWidget(emptyText_);
    // The actions and the label must exist before UpdateCommands, which uses them without a null
    // check.
    CreateActions();
    statusBar()->showMessage(QStringLiteral("Ready"));
    UpdateCommands();
    // Another copy of the program may make or delete the report meanwhile.
    auto* timer = new QTimer(this);
    // The connection by member pointer works although the class has no Q_OBJECT; a connection by
    // SLOT name would not.
    connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
    timer->start(kCommandCheck);
}

CMainFrame::~CMainFrame() = default;

// Fills actions_, then adds the same actions to the menu and the toolbar, so that enabling one in
// UpdateCommands affects both places. Deleting the report and leaving the program are offered in
// the menu only.
void CMainFrame::CreateActions() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Pairloom"));
    actions_.strategies =
        Command(this, QStringLiteral("&Strategies"), QStringLiteral("Set Up Most Common Pairloom Strategies"),
                QStringLiteral("Strategies"));
    actions_.pairloom = Command(this, QStringLiteral("&Pairloom"), QStringLiteral("Set Up a Custom Pairloom Strategy"),
                                QStringLiteral("Pairloom"));
    actions_.viewReport = Command(this, QStringLiteral("Pairloom &Report"), QStringLiteral("View Last Pairloom Report"),
                                  QStringLiteral("View Report"));
    actions_.deleteReport = Command(this, QStringLiteral("&Delete Pairloom Report"),
                                    QStringLiteral("Delete Pairloom Report to free up disk space."));
    actions_.quickLaunch =
        Command(this, QStringLiteral("&Quick Launch Menu"), QStringLiteral("Start or show the QOR Quick Launch Menu"),
                QStringLiteral("Quick Launch Menu"));
    actions_.dataManager = Command(this, QStringLiteral("&Data Manager"),
                                   QStringLiteral("Start or shown QOR Data Manager"), QStringLiteral("Data Manager"));
    actions_.exit = Command(this, QStringLiteral("E&xit"), QStringLiteral("End QOR Pairloom Program"));
    actions_.exit->setShortcut(QKeySequence::Quit);
    actions_.strategies->setIcon(shared::ProgramIcon("pairloom"));
    actions_.pairloom->setIcon(shared::ProgramIcon("tickvane"));
    actions_.viewReport->setIcon(shared::ProgramIcon("lectern"));
    actions_.quickLaunch->setIcon(shared::ProgramIcon("winruv32"));
    actions_.dataManager->setIcon(shared::ProgramIcon("roster32"));

    menu->addAction(actions_.strategies);
    menu->addAction(actions_.pairloom);
    menu->addSeparator();
    menu->addAction(actions_.viewReport);
    menu->addSeparator();
    menu->addAction(actions_.deleteReport);
    menu->addSeparator();
    menu->addAction(actions_.quickLaunch);
    menu->addAction(actions_.dataManager);
    menu->addSeparator();
    menu->addAction(actions_.exit);

    auto* toolbar = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    toolbar->addAction(actions_.strategies);
    toolbar->addAction(actions_.pairloom);
    toolbar->addAction(actions_.viewReport);
    toolbar->addSeparator();
    toolbar->addAction(actions_.quickLaunch);
    toolbar->addSeparator();
    toolbar->addAction(actions_.dataManager);
    addToolBar(toolbar);

    connect(actions_.strategies, &QAction::triggered, this, &CMainFrame::Strategies);
    connect(actions_.pairloom, &QAction::triggered, this, &CMainFrame::Parameters);
    connect(actions_.viewReport, &QAction::triggered, this, &CMainFrame::ViewReport);
    connect(actions_.deleteReport, &QAction::triggered, this, &CMainFrame::DeleteReport);
    connect(actions_.quickLaunch, &QAction::triggered, this, [this] { StartOrShow(this, "winruv32"); });
    connect(actions_.dataManager, &QAction::triggered, this, [this] { StartOrShow(this, "roster32"); });
    connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
}

// Viewing and deleting need a report, so both follow ReportExists, and the text in the window
// tells the user which state holds. Calling this again with nothing changed does no harm.
void CMainFrame::UpdateCommands() {
    const bool report = ReportExists();
    actions_.viewReport->setEnabled(report);
    actions_.deleteReport->setEnabled(report);
    emptyText_->setText(report
                            ? QStringLiteral("A correlation report is ready.\n\nPairloom Report shows it; Strategies "
                                             "or Pairloom sets up a new run.")
                            : QStringLiteral("No correlation report yet.\n\nStrategies offers ready-made set-ups; "
                                             "Pairloom sets up a run of your own."));
}

// Starts from empty sources and default parameters rather than the saved settings, and lets the
// dialog fill in the strategy.
void CMainFrame::Strategies() {
    RunSetup setup;
    marketdb::InitialzeTaskStructure(setup.sourceA);
    marketdb::InitialzeTaskStructure(setup.sourceB);
    DefaultParams(setup.params);
    if (CStrategiesDlg(setup, this).exec() != QDialog::Accepted) return;
    // A failed save is reported, but the run goes on, since it uses the setup in memory.
    if (!SaveSettings(setup)) ErrorBox(this, "Error - Unable to save the settings in PAIRLOOM.INI.");
    RunAndShow(setup);
}

void CMainFrame::Parameters() {
    RunSetup setup;
    // With true the dialog loads the saved settings itself, so setup needs no preparation here.
    // The dialog also saves them when it is accepted, which is why no SaveSettings follows.
    CParametersDlg dialog(setup, true, this);
    // CanOpen is false when the dialog has already told the user why it is of no use, so it must
    // be asked before exec.
    if (!dialog.CanOpen() || dialog.exec() != QDialog::Accepted) return;
    RunAndShow(setup);
}

void CMainFrame::RunAndShow(const RunSetup& setup) {
    RunOutcome outcome;
    {
        // The progress window lives only in this block, so it is gone before a report or message
        // opens.
        shared::CGaugeProgressDlg progress(this, ToQString(kRunTitle));
        progress.Open();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        outcome = RunCorrelation(setup, progress);
        // Each override cursor needs its own restore, or the busy cursor would stay over the whole
        // program.
        QApplication::restoreOverrideCursor();
    }
    // The run may have changed whether there is a report, so the commands are brought up to date
    // before any dialog holds up this method.
    UpdateCommands();
    switch (outcome.result) {
        case RunResult::Succeeded:
            ViewReport();
            break;
        case RunResult::Failed:
            // A failure without a message opens no box.
            if (!outcome.message.empty()) ErrorBox(this, outcome.message);
            break;
        case RunResult::Canceled:
            break;
        case RunResult::NoSourceTicker:
            CSourceTickerErrorDlg(outcome.sourceErrorLines, this).exec();
            break;
        case RunResult::EmptyReport:
            // An empty report either gets a plain notice or, when the outcome offers the log, a
            // question whose Yes starts evlog32.
            if (!outcome.offerLog) {
                InformationBox(this, "The Pairloom Report is empty.");
            } else if (QuestionBox(this, kEmptyReportQuestion)) {
                StartOrShow(this, "evlog32");
            }
            break;
    }
}

void CMainFrame::ViewReport() {
    CReportDlg dialog(this);
    if (dialog.CanOpen()) dialog.exec();
    // The report may have come or gone while the dialog was open, or before it could open.
    UpdateCommands();
}

void CMainFrame::DeleteReport() {
    if (!QuestionBox(this, "Are you sure you wish to delete the Pairloom Report?")) return;
    // After a partial failure some files may remain, so the check below asks ReportExists instead
    // of assuming that the report is gone.
    if (!DeleteReportFiles()) ErrorBox(this, "Error - Unable to delete every file of the Pairloom Report.");
    UpdateCommands();
}

}  // namespace tickvane::correlation
