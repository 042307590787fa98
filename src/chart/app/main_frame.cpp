#include "chart/app/main_frame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "chart/app/frame_print_host.h"
#include "chart/core/model/window_tiling.h"
#include "chart/core/render/qt_geometry.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/x11_display.h"

namespace tickvane::chart {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr int kRetryMs = 100;
constexpr int kPlacementDelayMs = 200;

bool IsTextInput(const QWidget* widget) {
    if (widget == nullptr) return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo != nullptr && combo->isEditable();
}

}  // namespace

CMainFrame::CMainFrame(ChartProgram& program, shared::MessageReceiver& messages, ChartFactory factory)
    : program_(program),
      messages_(messages),
      mdi_(new QMdiArea(this)),
      explore_(new ExploreCommands(
          *this, program_,
          {.activeChart = [this] { return ActiveChart(); },
           .chart = [this](const std::string& symbol) { RequestCharts(symbol, false); },
           .chartMany = [this](const std::string& tickers, bool newWindows) { RequestCharts(tickers, newWindows); },
           .tagListChanged = [this] { UpdatePanes(); },
           .chartChanged =
               [this] {
                   AttachPanel(ActiveChart());
                   panel_->ShowQuote();
               }})),
      factory_(std::move(factory)) {
    setObjectName(QStringLiteral("plotwise"));
    setCentralWidget(mdi_);
    setAcceptDrops(true);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setActivationOrder(QMdiArea::StackingOrder);
    refresh_ = {.refreshAll = [this] { RefreshAllCharts(); },
                .reloadIndicators = [this] { ReloadAllCharts(); },
                .repaintPanel = [this] { panel_->ShowQuote(); }};
    BuildPanel();
    BuildActions();
    drawing_ = new DrawingCommandSet(*this, program_.Settings(),
                                     {.setTool = [this](ChartTool* tool) { program_.SetCurrentTool(tool); },
                                      .activePlot = [this] { return PlotOf(ActiveChart()); },
                                      .saveSettings = [this] { (void)program_.Save(); },
                                      .chartMenu = [this] { return ChartMenuItems(); },
                                      .passKeyToPanel = [this](int key) { PassKeyToPanel(key); }});
    BuildSettingsCommands();
    BuildCustomIndicatorCommands();
    BuildRealtimeCommands();
    BuildEmptyHint();
    BuildToolBar();
    BuildStatusBar();
    BuildConnectionPanes();
    BuildMenus();
    RestoreBars();
    LoadRecentTickers();
    // A dialog takes the focus from every chart; the chart last used stays the active one.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window == nullptr) return;
        SetActivePlot(qobject_cast<ChartWindow*>(window->widget()));
    });
    connect(&messages_, &shared::MessageReceiver::QORMessageReceived, this, &CMainFrame::OnQORMessage);
    connect(&messages_, &shared::MessageReceiver::CopyDataReceived, this, &CMainFrame::OnCopyData);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::OnClipboardChanged);
    qApp->installEventFilter(this);
    // A logout may end the program without closing its window.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { (void)SaveLayout(); });
    UpdateCommands();
    UpdatePanes();
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    // The charts go with the window; none of them may report back to it then, closed ones that wait for their
    // deletion included.
    for (ChartWindow* chart : findChildren<ChartWindow*>()) disconnect(chart, nullptr, this, nullptr);
    for (auto& [chart, editor] : notes_) (void)shared::KillNotepad(editor);
    program_.SetCurrentTool(nullptr);
    delete std::exchange(drawing_, nullptr);
    // The service outlives the window; it must call back no more, and no chart uses it now.
    program_.Quotes().Disconnect(true);
}

// The control panel, which lists the explore list too.
void CMainFrame::BuildPanel() {
    panel_ = new CCtrlPanel(refresh_, program_.Settings(), this);
    CHeirList& tree = explore_->Tree();
    panel_->SetExploreList({.tree = &tree,
                            .load = [&tree](const std::string& name) { tree.LoadList(name); },
                            .select = [&tree](const std::string& symbol) { (void)tree.SelectTicker(symbol); }});
    connect(&explore_->ViewTreeAction(), &QAction::triggered, panel_, [this] {
        panel_->ToggleExploreList();
        explore_->ViewTreeAction().setChecked(panel_->ExploreListShown());
    });
}

QAction* CMainFrame::Command(const QString& text, const QKeySequence& key, const std::function<void()>& run,
                             const QString& tip) {
    auto* action = new QAction(text, this);
    if (!key.isEmpty()) action->setShortcut(key);
    if (!tip.isEmpty()) action->setStatusTip(tip);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
    return action;
}

QAction* CMainFrame::ChartCommand(const QString& text, const QKeySequence& key,
                                  const std::function<void(ChartWindow&)>& run, const QString& tip) {
    QAction* action = Command(
        text, key,
        [this, run] {
            if (ChartWindow* chart = ActiveChart(); chart != nullptr && chart->View().HasData()) run(*chart);
        },
        tip);
    chartActions_.push_back(action);
    return action;
}

QAction* CMainFrame::HistoricalCommand(const QString& text, const QKeySequence& key,
                                       const std::function<void(HistoricalCommands&)>& run, const QString& tip) {
    QAction* action = ChartCommand(
        text, key,
        [run](ChartWindow& chart) {
            if (HistoricalCommands* historical = chart.Historical()) run(*historical);
        },
        tip);
    historicalActions_.push_back(action);
    return action;
}

int CMainFrame::GetChartCount() const {
    return static_cast<int>(mdi_->subWindowList().size());
}

ChartWindow* CMainFrame::ActiveChart() const {
    return qobject_cast<ChartWindow*>(active_.data());
}

std::vector<ChartWindow*> CMainFrame::Charts() const {
    std::vector<ChartWindow*> charts;
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::StackingOrder))
        if (auto* chart = qobject_cast<ChartWindow*>(window->widget())) charts.push_back(chart);
    std::ranges::reverse(charts);  // top first
    return charts;
}

ChartWindow* CMainFrame::FindChart(const std::string& symbol, ChartType kind) const {
    const std::string key = ChartKey(symbol);
    for (ChartWindow* chart : Charts())
        if (chart->View().Kind() == kind && !chart->ChartName().empty() && ChartKey(chart->ChartName()) == key)
            return chart;
    return nullptr;
}

void CMainFrame::RequestCharts(const std::string& text, bool newWindows, ChartType type) {
    QueueTickers(text, {.newWindows = newWindows, .type = type});
}

void CMainFrame::OpenTickers(const std::string& text, ChartType type) {
    QueueTickers(text, {.newWindows = true, .type = type, .handedIn = true});
}

void CMainFrame::QueueTickers(const std::string& text, Request request) {
    ParsedTickers parsed = ParseTickerList(text);
    if (!parsed.refused.empty()) Tell(RefusedTickersMessage(parsed.refused));
    if (parsed.tickers.empty()) return;
    request.tickers = std::move(parsed.tickers);
    requests_.push_back(std::move(request));
    QTimer::singleShot(0, this, &CMainFrame::ProcessRequests);
}

void CMainFrame::ProcessRequests() {
    if (processing_) return;
    // Charts are placed in the window as it shows, and no request runs inside a dialog.
    if (!placed_ || QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kRetryMs, this, &CMainFrame::ProcessRequests);
        return;
    }
    processing_ = true;
    while (!requests_.empty()) {
        const Request request = std::move(requests_.front());
        requests_.pop_front();
        OpenCharts(request);
        if (request.after) request.after();
    }
    processing_ = false;
}

void CMainFrame::OpenCharts(const Request& request) {
    const ChartsState state{
        .count = GetChartCount(),
        .activeKind = ActiveChart() ? std::optional(ActiveChart()->View().Kind()) : std::nullopt,
        .isCharted = [this](const std::string& symbol, ChartType kind) { return FindChart(symbol, kind) != nullptr; }};
    // A kind that the program does not offer charts historically.
    const ChartType type = factory_.Offers(request.type) ? request.type : ChartType::Historical;
    const auto steps = request.handedIn ? PlanOpenTickers(request.tickers, type, state)
                                        : PlanOpenCharts(request.tickers, request.newWindows, type, state);
    const bool several = request.tickers.size() > 1;
    busy_ = several || request.handedIn;
    quiet_ = several;
    bool limit = false;
    for (const OpenStep& step : steps) {
        switch (step.kind) {
            case OpenStepKind::CloseAll:
                mdi_->closeAllSubWindows();
                break;
            case OpenStepKind::Open:
                if (ChartWindow* existing = FindChart(step.symbol, type))
                    Activate(*existing);
                else
                    OpenChart(step.symbol, type);
                break;
            case OpenStepKind::Activate:
                // A ticker given twice whose chart could not be opened has none.
                if (ChartWindow* existing = FindChart(step.symbol, type)) Activate(*existing);
                break;
            case OpenStepKind::Replace:
                ChangeActiveTicker(step.symbol, type);
                break;
            case OpenStepKind::Limit:
                limit = true;
                break;
        }
    }
    if (busy_) {
        if (several && !request.handedIn) ReloadAllCharts();
        // The panel shows the active chart again, still quietly: only a chart that the user activates announces its
        // ticker to the other programs.
        if (ChartWindow* chart = ActiveChart()) {
            active_ = nullptr;
            SetActivePlot(chart);
        }
    }
    busy_ = false;
    quiet_ = false;
    UpdateCommands();  // the drawing tools wait while charts open
    AutoArrange();
    if (limit) ShowLimitMessage();
    if (ChartWindow* chart = ActiveChart()) chart->View().Widget().setFocus();
}

void CMainFrame::ShowUnknownTicker(const std::string& symbol) {
    Tell(UnknownTickerMessage(symbol));
}

void CMainFrame::Tell(const std::string& text) {
    if (tell_)
        tell_(text);
    else
        QMessageBox::warning(this, ToQString(kMessageCaption), ToQString(text));
}

void CMainFrame::ShowLimitMessage() {
    QApplication::beep();
    QMessageBox::warning(this, ToQString(kMessageCaption), ToQString(kChartLimitMessage));
}

ChartWindow* CMainFrame::OpenChart(const std::string& symbol, ChartType type) {
    if (GetChartCount() >= kMaxCharts) return nullptr;
    statusBar()->showMessage(QStringLiteral("Loading ticker %1").arg(ToQString(symbol)));
    std::unique_ptr<ChartWindow> made = factory_.Make(type, program_, symbol);
    if (made == nullptr) return nullptr;
    ChartWindow* chart = made.release();  // the sub-window owns it
    connect(chart, &ChartWindow::statusText, this, [this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text, 4000);
    });
    connect(chart, &ChartWindow::cursorChanged, this, [this] {
        UpdateCommands();
        panel_->ShowQuote();
    });
    connect(chart, &ChartWindow::newsRequested, this, [this, chart](BusinessDay day) {
        if (news_) news_(this, chart->View().Symbol(), day);
    });
    const bool opened = chart->Open(symbol);
    statusBar()->clearMessage();
    if (!opened) {
        const bool told = chart->ToldWhyOpenFailed();
        delete chart;
        // Several tickers open quietly: one that fails leaves no chart and no message.
        if (!quiet_ && !told) ShowUnknownTicker(symbol);
        return nullptr;
    }
    QMdiSubWindow* window = mdi_->addSubWindow(chart);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(chart->windowTitle());
    window->setGeometry(ToQRect(NewChartFrame(ToRect(mdi_->viewport()->rect()), GetChartCount() - 1)));
    const QObject* key = chart;
    connect(chart, &QObject::destroyed, this, [this, key] { ChartClosed(key); });
    window->show();
    mdi_->setActiveSubWindow(window);
    AddRecentTicker(chart->ChartName());
    explore_->Refresh(*chart);
    return chart;
}

bool CMainFrame::ChangeActiveTicker(const std::string& symbol, ChartType type) {
    ChartWindow* chart = ActiveChart();
    if (chart == nullptr) return OpenChart(symbol, type) != nullptr;
    // The notes open for the old ticker are its own, not the new one's.
    CloseNotes(chart);
    if (!chart->View().ShowTicker(symbol, program_.Period())) {
        // A ticker that cannot be shown closes the chart it was to replace.
        const bool told = chart->ToldWhyOpenFailed();
        chart->parentWidget()->close();
        if (!quiet_ && !told) ShowUnknownTicker(symbol);
        return false;
    }
    active_ = nullptr;
    SetActivePlot(chart);
    AddRecentTicker(chart->ChartName());
    explore_->Refresh(*chart);
    return true;
}

void CMainFrame::Activate(ChartWindow& chart) {
    SetActivePlot(&chart);
    if (auto* window = qobject_cast<QMdiSubWindow*>(chart.parentWidget())) mdi_->setActiveSubWindow(window);
}

void CMainFrame::PassKeyToPanel(int key) {
    // The explore list takes the keys while it is shown, else the panel's indicator list.
    QWidget* list = explore_->Tree().isVisible() ? static_cast<QWidget*>(&explore_->Tree()) : &panel_->PaneList();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
}

void CMainFrame::SetActivePlot(ChartWindow* chart) {
    if (chart == ActiveChart()) return;
    active_ = chart;
    AttachPanel(chart);
    if (chart != nullptr && !busy_ && !chart->ChartName().empty())
        platform::PostQORMessage(platform::QORMSG_SHOWTICKER, chart->ChartName());
    explore_->FollowActiveChart();
    UpdateCommands();
    UpdatePanes();
}

void CMainFrame::CloseNotes(const QObject* chart) {
    if (const auto editor = notes_.find(chart); editor != notes_.end()) {
        // Notes with changes that cannot be saved stay open.
        (void)shared::KillNotepad(editor->second);
        notes_.erase(editor);
    }
}

void CMainFrame::ChartClosed(const QObject* chart) {
    CloseNotes(chart);
    // Whether busy or not, a chart that goes leaves nothing pointing at it.
    if (static_cast<const QObject*>(active_.data()) == chart) active_ = nullptr;
    if (QMdiSubWindow* window = mdi_->activeSubWindow()) SetActivePlot(qobject_cast<ChartWindow*>(window->widget()));
    if (ActiveChart() == nullptr) AttachPanel(nullptr);
    UpdateCommands();
    UpdatePanes();
    // The chart's window leaves the chart area only after the chart.
    QTimer::singleShot(0, this, [this] {
        const bool last = GetChartCount() == 0;
        drawing_->ChartClosed(false, last);
        // Without charts the explore list shows the whole list again.
        if (last) panel_->RefreshExploreList();
        UpdateCommands();
        AutoArrange();
    });
}

void CMainFrame::RedrawAllCharts() {
    program_.RefreshStyle();
    for (ChartWindow* chart : Charts()) chart->View().Redraw();
    UpdateCommands();
}

void CMainFrame::RefreshAllCharts() {
    program_.RefreshStyle();
    for (ChartWindow* chart : Charts()) chart->View().RefreshLayout();
    AttachPanel(ActiveChart());
    UpdateCommands();
}

void CMainFrame::ReloadAllCharts() {
    // The database's charts read their tickers again; a realtime chart's bars come from the quote service.
    for (ChartWindow* chart : Charts())
        if (IsDatabaseChart(*chart)) (void)chart->View().Reload(program_.Period());
    UpdateCommands();
}

shared::PlacementSetting MainWindowPlacement() {
    return {std::string(kSettingsFile), std::string(kSection), "WINDOW"};
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!SaveLayout())
        QMessageBox::warning(this, ToQString(kMessageCaption),
                             QStringLiteral("The chart settings could not be saved."));
    QMainWindow::closeEvent(event);
}

void CMainFrame::EndSession() {
    (void)SaveLayout();
    QApplication::closeAllWindows();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A maximised window gets its size from the window manager just after it shows; without one it keeps its own.
    const bool waitForSize = windowState().testFlag(Qt::WindowMaximized) && size() != screen()->availableSize() &&
                             shared::WindowManagerRuns();
    QTimer::singleShot(waitForSize ? kPlacementDelayMs : 0, this, &CMainFrame::Placed);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && !placed_) QTimer::singleShot(0, this, &CMainFrame::Placed);
}

void CMainFrame::Placed() {
    if (placed_) return;
    placed_ = true;
    ProcessRequests();
    // The lists lay out their items, and the window its parts, before the first picture, not just after it: the
    // window would otherwise be painted twice as it opens.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) view->doItemsLayout();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    std::string list;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!list.empty()) list += ';';
        list += SymbolOfFile(ToStdString(url.toLocalFile()));
    }
    RequestCharts(list, true);
    event->acceptProposedAction();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Docks that show, hide or move change the charts' room, whatever the frame's size does.
    if (watched == mdi_ && event->type() == QEvent::Resize && placed_)
        QTimer::singleShot(0, this, &CMainFrame::FitCharts);
    // The active chart closes before the chart area activates another one.
    if (event->type() == QEvent::Close && watched == active_.data()) drawing_->ChartClosed(true, false);
    // Letter keys are commands only while no text is typed.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        if (plain && !key->text().isEmpty() && IsTextInput(QApplication::focusWidget())) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tickvane::chart
