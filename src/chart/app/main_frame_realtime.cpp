// The main window's side of the realtime quote service: the connect command, the connection's status panes, the
// Real Time Interval menu, and what a lost connection asks of the user.
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include "chart/app/main_frame.h"
#include "chart/app/realtime_frame.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;

namespace {

// The wait cursor while the service connects or disconnects.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so this push is matched by the one pop in the
    // destructor, on whichever path the scope is left.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor a second time, so copying is ruled out.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The status codes are read as ordered ranges, each including its lower end but not its upper:
// kLookingUp itself already reads as Connecting. A code below kClosing or above kConnected falls
// through to Disconnected.
std::string_view ConnectionStateText(int status) {
    using quotes::QuoteService;
    if (status >= QuoteService::kClosing && status < QuoteService::kLookingUp) return "Disconnecting";
    if (status >= QuoteService::kLookingUp && status < QuoteService::kConnected) return "Connecting";
    if (status == QuoteService::kConnected) return "Connected";
    return "Disconnected";
}

void CMainFrame::BuildRealtimeCommands() {
    quotes::QuoteService& service = program_.Quotes();
    actions_.connection = Command(
        QStringLiteral("&Connect"), QKeySequence(Qt::Key_C), [this] { ToggleConnection(); },
        QStringLiteral("Connect to the realtime quote service, or disconnect from it"));
    for (int i = 0; i < kIntervalButtons; ++i) {
        actions_.intervals[static_cast<std::size_t>(i)] = Command(
            QStringLiteral("Interval &%1").arg(i + 1), {},
            [this, i] {
                // The index is captured by value, one per command. With no realtime chart active
                // the command does nothing.
                if (RealtimeChartWindow* chart = ActiveRealtimeChart()) chart->Plot().SetInterval(i);
            },
            QStringLiteral("Show the realtime chart in this interval"));
        Checkable(actions_.intervals[static_cast<std::size_t>(i)]);
    }
    // The service calls back from its event loop; the answer comes later, as a posted command would.
    service.SetErrorNotifyProc(
        [this](int code, void*) {
            // Both answers are posted with a zero timer, so the handler returns before any
            // disconnecting starts. A loss reported while AskReconnect is still at work is
            // dropped, since its loop is already trying.
            if (code == quotes::QuoteService::kConnectionLost) {
                if (!reconnecting_) QTimer::singleShot(0, this, &CMainFrame::AskReconnect);
            } else if (code == quotes::QuoteService::kReconnect) {
                QTimer::singleShot(0, this, &CMainFrame::ReconnectSilently);
            }
        },
        this);
    connect(&service, &quotes::QuoteService::connectionStatusChanged, this, &CMainFrame::UpdateConnectionPanes);
}

void CMainFrame::BuildIntervalMenu(QMenu& menu) {
    intervalMenu_ = &menu;
    for (QAction* action : actions_.intervals) menu.addAction(action);
    connect(&menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateIntervalMenu);
}

// Runs just before the menu opens, so the labels follow the active chart. With no realtime chart
// they come from the shared settings instead, unchecked and disabled.
void CMainFrame::UpdateIntervalMenu() {
    RealtimeChartWindow* chart = ActiveRealtimeChart();
    for (int i = 0; i < kIntervalButtons; ++i) {
        QAction* action = actions_.intervals[static_cast<std::size_t>(i)];
        action->setEnabled(chart != nullptr && chart->HasData());
        const IntervalButton& button =
            chart != nullptr ? chart->Plot().Interval(i) : program_.Settings().intervals[static_cast<std::size_t>(i)];
        action->setText(ToQString(button.label));
        action->setChecked(chart != nullptr && chart->Plot().CurrentInterval() == i);
    }
    if (intervalMenu_ != nullptr) intervalMenu_->setEnabled(chart != nullptr);
}

// The cast picks the SetPlot overload: realtime plots have their own. A null chart fails the cast
// and takes the other branch.
void CMainFrame::AttachPanel(ChartWindow* chart) {
    if (auto* realtime = dynamic_cast<RealtimeChartWindow*>(chart))
        panel_->SetPlot(&realtime->Plot());
    else
        panel_->SetPlot(PlotOf(chart));
}

RealtimeChartWindow* CMainFrame::ActiveRealtimeChart() const {
    return dynamic_cast<RealtimeChartWindow*>(ActiveChart());
}

void CMainFrame::BuildConnectionPanes() {
    serverPane_ = new QLabel(this);
    connectionPane_ = new QLabel(this);
    for (QLabel* pane : {serverPane_, connectionPane_}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(pane);
    }
    // The longest of the four state texts sets the minimum width, so the status bar does not shift
    // as the state changes.
    connectionPane_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Disconnecting")) + 8);
    // This also sets the text of actions_.connection, so BuildRealtimeCommands must have run
    // before.
    UpdateConnectionPanes();
}

void CMainFrame::UpdateConnectionPanes() {
    quotes::QuoteService& service = program_.Quotes();
    const int status = service.ConnectionStatus();
    connectionPane_->setText(ToQString(ConnectionStateText(status)));
    serverPane_->setText(ToQString(service.ServerName().value_or(std::string())));
    // With no server name the text is empty and the pane is hidden instead of leaving an empty
    // frame.
    serverPane_->setVisible(!serverPane_->text().isEmpty());
    actions_.connection->setText(service.IsConnected() ? QStringLiteral("Dis&connect") : QStringLiteral("&Connect"));
}

void CMainFrame::ToggleConnection() {
    quotes::QuoteService& service = program_.Quotes();
    // Lives to the end of the function, so the wait cursor also covers the refresh of the charts.
    const WaitCursor wait;
    if (service.IsConnected())
        service.Disconnect(false);
    else if (service.Connect(true))
        ReconnectRealtimeCharts();
}

// Drops the connection and makes one new attempt without asking. If that fails the charts are not
// refreshed and no question follows.
void CMainFrame::ReconnectSilently() {
    // Handles the events already waiting before the connection work begins.
    QCoreApplication::processEvents();
    quotes::QuoteService& service = program_.Quotes();
    const WaitCursor wait;
    service.Disconnect(false);
    if (service.Connect(true)) ReconnectRealtimeCharts();
}

// When retry_ is set it answers in place of the message box. From the box, any answer but No
// counts as yes.
bool CMainFrame::AskRetry() {
    if (retry_) return retry_();
    return QMessageBox::question(this, ToQString(kMessageCaption), ToQString(kReconnectQuestion),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
}

// Asks first, then alternates between an attempt and the question until one attempt succeeds or
// the user declines.
void CMainFrame::AskReconnect() {
    if (reconnecting_) return;
    // Set before events are processed: both processEvents and the message box run queued calls,
    // and a second AskReconnect among them must return at once.
    reconnecting_ = true;
    QCoreApplication::processEvents();
    quotes::QuoteService& service = program_.Quotes();
    bool retry = AskRetry();
    while (retry) {
        {
            // The inner block ends the wait cursor before the question is asked again, and break
            // ends it too.
            const WaitCursor wait;
            service.Disconnect(false);
            if (service.Connect(true)) {
                ReconnectRealtimeCharts();
                break;
            }
        }
        retry = AskRetry();
    }
    // Reached after success as well as refusal; left set, it would silence later losses.
    reconnecting_ = false;
}

// Refreshes the ticker of the realtime charts only, then attaches the panel anew, because its
// lists and quote were read before the refresh.
void CMainFrame::ReconnectRealtimeCharts() {
    for (ChartWindow* chart : Charts())
        if (auto* realtime = dynamic_cast<RealtimeChartWindow*>(chart)) realtime->RefreshTicker();
    AttachPanel(ActiveChart());
    panel_->ShowQuote();
}

}  // namespace tickvane::chart
