#include "chart/app/main_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "chart/app/chart_dialogs.h"
#include "chart/app/dialogs/chart_small_dialogs.h"
#include "chart/app/dialogs/er_scan_limits.h"
#include "chart/app/frame_print_host.h"
#include "chart/app/panel/panel_placement.h"
#include "chart/app/print/chart_printing.h"
#include "chart/app/print/rules_printout.h"
#include "chart/app/settings/color_dlg.h"
#include "chart/app/settings/ind_const_dlg.h"
#include "chart/app/settings/ind_select_dlg.h"
#include "chart/app/settings/plot_property_sheet.h"
#include "chart/app/settings/preferences_dlg.h"
#include "chart/core/model/expert_rules.h"
#include "chart/core/model/note_file.h"
#include "chart/core/model/ticker_history.h"
#include "marketdb/calendar/date_text.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "platform/replacement_file.h"
#include "platform/token_list.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/placement_setting.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_requests.h"

namespace tickvane::chart {

using shared::ToQString;
using shared::ToStdString;
namespace {

// The suite's main program, which holds the Quick Launch window.
constexpr std::string_view kQuickLaunchProgram = "winruv32";

using platform::QORMessageKind;

constexpr int kRecentFiles = 4;
constexpr std::string_view kToolbarKey = "TOOLBARVISIBLE";
constexpr std::string_view kStatusBarKey = "STATUSBARVISIBLE";
constexpr std::string_view kToolboxRectKey = "TOOLBOXPOS";
constexpr std::string_view kRulesFile = "rules.txt";
constexpr std::string_view kRulesReportFile = "er.txt";
// The profile's field for the market indices holds 128 characters with its end.
constexpr int kMaxMarketText = 127;
constexpr int kCascadeStep = 24;
constexpr int kToolIconPixels = 22;
constexpr int kRetryMs = 100;
constexpr int kPlacementDelayMs = 200;
constexpr std::string_view kRecentSection = "Recent File List";
constexpr std::string_view kHistoryFile = "bfkhst.txt";
constexpr std::size_t kCommandOffset = 0;
constexpr std::size_t kShowOffset = 4;
constexpr std::size_t kTickerOffset = 4;

bool IsTextInput(const QWidget* widget) {
    if (widget == nullptr) return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo != nullptr && combo->isEditable();
}

// The action, made checkable.
QAction* Checkable(QAction* action) {
    action->setCheckable(true);
    return action;
}

}  // namespace

ChartCopyData ReadChartCopyData(std::string_view bytes) {
    std::array<std::byte, kCopyDataSize> record{};
    std::memcpy(record.data(), bytes.data(), std::min(bytes.size(), record.size()));
    ChartCopyData data;
    data.command = platform::Load<std::int32_t>(record, kCommandOffset);
    data.show = platform::Load<std::int32_t>(record, kShowOffset);
    data.ticker = platform::LoadText(record, kTickerOffset, kCopyDataSize - kTickerOffset);
    return data;
}

std::string WriteChartCopyData(const ChartCopyData& data) {
    std::array<std::byte, kCopyDataSize> record{};
    platform::Store<std::int32_t>(record, kCommandOffset, data.command);
    if (data.command == kShowCommand)
        platform::Store<std::int32_t>(record, kShowOffset, data.show);
    else
        platform::StoreText(record, kTickerOffset, kCopyDataSize - kTickerOffset - 1, data.ticker);
    return std::string(platform::AsText(record));
}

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
                   panel_->SetPlot(PlotOf(ActiveChart()));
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
    panel_ = new CCtrlPanel(refresh_, program_.Settings(), this);
    CHeirList& tree = explore_->Tree();
    panel_->SetExploreList({.tree = &tree,
                            .load = [&tree](const std::string& name) { tree.LoadList(name); },
                            .select = [&tree](const std::string& symbol) { (void)tree.SelectTicker(symbol); }});
    connect(&explore_->ViewTreeAction(), &QAction::triggered, panel_, [this] {
        panel_->ToggleExploreList();
        explore_->ViewTreeAction().setChecked(panel_->ExploreListShown());
    });
    BuildActions();
    drawing_ = new DrawingCommandSet(*this, program_.Settings(),
                                     {.setTool = [this](ChartTool* tool) { program_.SetCurrentTool(tool); },
                                      .activePlot = [this] { return PlotOf(ActiveChart()); },
                                      .saveSettings = [this] { (void)program_.Save(); },
                                      .chartMenu = [this] { return ChartMenuItems(); },
                                      .passKeyToPanel = [this](int key) { PassKeyToPanel(key); }});
    BuildSettingsCommands();
    BuildEmptyHint();
    BuildToolBar();
    BuildStatusBar();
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

void CMainFrame::BuildActions() {
    BuildChartActions();
    BuildViewActions();
    BuildSettingsActions();
    BuildWindowActions();
}

// Opening, reading and noting tickers.
void CMainFrame::BuildChartActions() {
    actions_["ticker"] = Command(
        tr("Chart &Ticker...\tCtrl+O"), QKeySequence(tr("Ctrl+O")), [this] { ChartTicker(); },
        tr("Chart one or more tickers"));
    actions_["ticker"]->setText(tr("Chart &Ticker..."));
    actions_["market"] = Command(
        tr("&Market Chart"), QKeySequence(tr("Ctrl+M")), [this] { MarketChart(); }, tr("Chart the market indices"));
    actions_["indices"] = Command(
        tr("&Market Indices..."), {}, [this] { MarketIndices(); }, tr("Edit the list of market indices"));
    actions_["quickLaunch"] = Command(
        tr("&Quick Launch Menu"), {},
        [this] {
            if (!shared::StartOrActivate(kQuickLaunchProgram)) shared::ReportNotStarted(*this, kQuickLaunchProgram);
        },
        tr("Start the suite's Quick Launch window, or bring it forward"));
    actions_["closeAll"] = Command(
        tr("C&lose All"), QKeySequence(Qt::Key_F5), [this] { mdi_->closeAllSubWindows(); }, tr("Close every chart"));
    actions_["refresh"] = ChartCommand(
        tr("&Refresh Data"), QKeySequence(Qt::Key_R),
        [this](ChartWindow& chart) {
            // A ticker whose file went leaves its chart open without data.
            (void)chart.View().Reload(program_.Period());
            UpdateCommands();
        },
        tr("Read the ticker's data again"));
    actions_["notes"] = ChartCommand(
        tr("&Notes"), QKeySequence(tr("Alt+N")), [this](ChartWindow& chart) { ShowNotes(chart); },
        tr("Open the ticker's notes"));
}

// How a chart shows its ticker: period, bars, scale, overlay, cursor and the expert rules.
void CMainFrame::BuildViewActions() {
    actions_["daily"] = Checkable(ChartCommand(
        tr("&Daily"), {}, [this](ChartWindow& c) { SetPeriodOf(c, ChartPeriod::Daily); }, tr("Daily bars")));
    actions_["weekly"] = Checkable(ChartCommand(
        tr("&Weekly"), {}, [this](ChartWindow& c) { SetPeriodOf(c, ChartPeriod::Weekly); }, tr("Weekly bars")));
    actions_["toggleWeekly"] = Checkable(ChartCommand(
        tr("Daily/Weekly"), QKeySequence(Qt::Key_W),
        [this](ChartWindow& c) { SetPeriodOf(c, c.View().IsWeekly() ? ChartPeriod::Daily : ChartPeriod::Weekly); },
        tr("Switch between daily and weekly bars")));
    actions_["candles"] = Checkable(Command(
        tr("&Candlesticks"), {}, [this] { SetPriceStyle(PriceStyle::Candlesticks); }, tr("Draw candlesticks")));
    actions_["closeOnly"] = Checkable(Command(
        tr("Close &Only"), {}, [this] { SetPriceStyle(PriceStyle::CloseOnly); }, tr("Draw a line of closes")));
    actions_["hiLo"] = Checkable(Command(
        tr("&High-Low Bars"), {}, [this] { SetPriceStyle(PriceStyle::HiLoBars); }, tr("Draw high-low bars")));
    actions_["narrower"] = Command(
        tr("Narrower Bars"), {}, [this] { ChangeSpacing(-1); }, tr("Decrease horizontal spacing on chart"));
    actions_["wider"] = Command(
        tr("Wider Bars"), {}, [this] { ChangeSpacing(+1); }, tr("Increase horizontal spacing on chart"));
    actions_["log"] = Checkable(HistoricalCommand(
        tr("&Log Scale"), QKeySequence(Qt::Key_L), [](HistoricalCommands& c) { c.ToggleLogScale(); },
        tr("Logarithmic price scale")));
    actions_["zoom"] = ChartCommand(
        tr("&Zoom"), QKeySequence(Qt::Key_Z), [](ChartWindow& c) { c.View().ToggleZoom(); },
        tr("Zoom the pane under the mouse, or end the zoom"));
    actions_["overlay"] = HistoricalCommand(
        tr("&Overlay..."), QKeySequence(Qt::Key_O), [this](HistoricalCommands& c) { OverlayDialog(c); },
        tr("Draw another ticker over this chart"));
    actions_["switchPanes"] = HistoricalCommand(
        tr("Switch &Main and Overlay"), {}, [](HistoricalCommands& c) { c.SwitchShownPanes(); },
        tr("Show the other ticker's scale and indicators"));
    actions_["copy"] = ChartCommand(
        tr("&Copy"), QKeySequence(tr("Ctrl+Ins")), [](ChartWindow& c) { c.View().CopyToClipboard(); },
        tr("Copy the chart to the clipboard"));
    actions_["scanLeft"] = HistoricalCommand(
        tr("Scan Left"), QKeySequence(tr("Ctrl+Left")), [](HistoricalCommands& c) { c.ScanRatings(-1); },
        tr("Move the cursor left to the next strong expert rating"));
    actions_["scanRight"] = HistoricalCommand(
        tr("Scan Right"), QKeySequence(tr("Ctrl+Right")), [](HistoricalCommands& c) { c.ScanRatings(+1); },
        tr("Move the cursor right to the next strong expert rating"));
    actions_["fundamentals"] = HistoricalCommand(
        tr("&Fundamentals"), QKeySequence(Qt::Key_F),
        [this](HistoricalCommands& c) {
            if (fundamentals_) fundamentals_(this, c.Plot().Symbol());
        },
        tr("Show the ticker's fundamental data"));
    actions_["printRules"] = HistoricalCommand(
        tr("Print Expert Rules"), QKeySequence(Qt::Key_P), [this](HistoricalCommands& c) { PrintExpertRules(c); },
        tr("Print the expert rules that fired on the cursor bar"));
    actions_["erRules"] = HistoricalCommand(
        tr("&ER Rules"), QKeySequence(Qt::Key_Question), [this](HistoricalCommands& c) { ShowExpertRules(c); },
        tr("Show the expert rules that fired on the cursor bar"));
}

// The shared settings, printing and the indicator selection.
void CMainFrame::BuildSettingsActions() {
    actions_["lineCursor"] = Command(
        tr("Line Cursor"), QKeySequence(Qt::Key_A), [this] { ToggleSetting(&ChartSettings::lineCursor); },
        tr("Switch between the line cursor and the marker"));
    actions_["grids"] = Command(
        tr("Grids"), QKeySequence(Qt::Key_G), [this] { ToggleSetting(&ChartSettings::grids); },
        tr("Show or hide the grid"));
    actions_["events"] = Command(
        tr("Events"), QKeySequence(Qt::Key_E),
        [this] {
            if (program_.NewsAvailable()) ToggleSetting(&ChartSettings::eventBar);
        },
        tr("Show or hide the news events"));
    actions_["settings"] = Command(
        tr("&Chart Settings..."), {}, [this] { ChartSettingsDialog(); },
        tr("Scales, grids, font and spacing of all charts"));
    actions_["erScan"] = Command(
        tr("&ER Scan Criteria..."), {}, [this] { ErScanCriteria(); }, tr("The expert ratings at which the scans stop"));
    actions_["goToDate"] = ChartCommand(
        tr("Go to Date"), QKeySequence(Qt::Key_D), [this](ChartWindow&) { GoToDateDialog(); },
        tr("Move every chart to a date"));
    BuildPrintCommands();
    actions_["saveIndicators"] = Command(
        tr("&Save Current Indicators"), {}, [this] { SaveCurrentIndicators(); },
        tr("Chart the active chart's indicators in new charts"));
}

// Arranging the chart windows.
void CMainFrame::BuildWindowActions() {
    const std::array<std::pair<const char*, Arrangement>, 4> arrangements{{
        {"cascade", Arrangement::Cascade},
        {"tileH", Arrangement::TileHorizontally},
        {"tileV", Arrangement::TileVertically},
        {"icons", Arrangement::ArrangeIcons},
    }};
    const std::array<QString, 4> texts{tr("&Cascade"), tr("Tile &Horizontally"), tr("Tile &Vertically"),
                                       tr("&Arrange Icons")};
    for (std::size_t i = 0; i < arrangements.size(); ++i) {
        const Arrangement arrangement = arrangements[i].second;
        actions_[arrangements[i].first] = Command(texts[i], {}, [this, arrangement] {
            program_.Settings().arrangeType = arrangement;
            Arrange(arrangement);
            UpdateCommands();  // the Auto Arrange item names the arrangement
        });
    }
    actions_["autoArrange"] = Checkable(Command(tr("A&uto Arrange"), {}, [this] {
        program_.Settings().autoArrange = !program_.Settings().autoArrange;
        if (program_.Settings().autoArrange) AutoArrange();
        UpdateCommands();
    }));
}

void CMainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(tr("&File"));
    for (const char* name : {"ticker", "market", "indices"}) file->addAction(actions_[name]);
    file->addSeparator();
    for (const char* name : {"refresh", "split", "notes", "copy"}) file->addAction(actions_[name]);
    file->addSeparator();
    for (const char* name : {"print", "printPreview", "quickPrint", "pageSetup"}) file->addAction(actions_[name]);
    file->addSeparator();
    recentMenu_ = file->addMenu(tr("Recent &Tickers"));
    file->addAction(actions_["closeAll"]);
    file->addSeparator();
    file->addAction(actions_["quickLaunch"]);
    file->addSeparator();
    file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* view = bar->addMenu(tr("&View"));
    for (const char* name : {"daily", "weekly", "toggleWeekly"}) view->addAction(actions_[name]);
    view->addSeparator();
    for (const char* name : {"hiLo", "candles", "closeOnly", "narrower", "wider"}) view->addAction(actions_[name]);
    view->addSeparator();
    for (const char* name : {"log", "zoom", "overlay", "switchPanes", "lineCursor", "grids", "events"})
        view->addAction(actions_[name]);
    view->addSeparator();
    for (const char* name : {"scanLeft", "scanRight", "erRules", "printRules", "fundamentals"})
        view->addAction(actions_[name]);
    view->addSeparator();
    view->addAction(toolbar_->toggleViewAction());
    toolbar_->toggleViewAction()->setText(tr("&Toolbar"));
    AddPanelCommands(*view->addMenu(tr("Control &Panel")), *this, *panel_);
    view->addAction(&explore_->ViewTreeAction());
    statusAction_ = view->addAction(tr("&Status Bar"), this, [this](bool on) { statusBar()->setVisible(on); });
    statusAction_->setCheckable(true);
    QMenu* draw = bar->addMenu(tr("&Draw"));
    drawing_->AddTo(*draw);
    connect(draw, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    QMenu* explore = bar->addMenu(tr("&Explore"));
    explore_->AddExploreMenu(*explore);
    QMenu* tags = bar->addMenu(tr("Tag&List"));
    explore_->AddTagMenu(*tags);
    // The chart menus grey while the active chart has no data. Their commands that need no chart keep their keys, and
    // the toolbar is also switched on from the menu bar's own menu.
    chartMenus_ = {view, draw, explore, tags};

    QMenu* settings = bar->addMenu(tr("&Settings"));
    for (const char* name : {"settings", "properties", "colors", "erScan", "constants"})
        settings->addAction(actions_[name]);
    QMenu* library = settings->addMenu(tr("&Indicator Library"));
    for (const char* name : {"charting", "printing"}) library->addAction(actions_[name]);
    settings->addAction(actions_["saveIndicators"]);

    QMenu* window = bar->addMenu(tr("&Window"));
    for (const char* name : {"cascade", "tileH", "tileV", "icons", "autoArrange"}) window->addAction(actions_[name]);
    window->addSeparator();
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        UpdateCommands();
        for (QAction* action : window->actions())
            if (action->data().isValid()) window->removeAction(action), action->deleteLater();
        int number = 1;
        for (QMdiSubWindow* sub : mdi_->subWindowList()) {
            QAction* item = window->addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()));
            item->setData(number);
            item->setCheckable(true);
            item->setChecked(sub == mdi_->activeSubWindow());
            connect(item, &QAction::triggered, mdi_, [this, sub] { mdi_->setActiveSubWindow(sub); });
        }
    });
}

void CMainFrame::RestoreBars() {
    const platform::IniFile file(platform::InHome(kSettingsFile));
    toolbar_->setVisible(file.GetInt(kSection, kToolbarKey, 1) != 0);
    const bool status = file.GetInt(kSection, kStatusBarKey, 1) != 0;
    statusBar()->setVisible(status);
    statusAction_->setChecked(status);
    PlacePanel(*this, *panel_, ReadPanelPlacement(file.Contents(), kSection));
    drawing_->SetToolboxPlace(ReadWindowRect(file.Contents(), kSection, kToolboxRectKey));
}

std::vector<std::pair<QString, QAction*>> CMainFrame::ChartMenuItems() {
    const auto command = [this](const char* name) {
        const auto found = actions_.find(name);
        return found == actions_.end() ? nullptr : found->second;
    };
    return {{tr("Copy"), command("copy")},
            {tr("Print..."), command("print")},
            {tr("Properties..."), command("properties")}};
}

void CMainFrame::BuildToolBar() {
    auto* toolbar = new shared::CToolBarEx(tr("Toolbar"), this);
    toolbar_ = toolbar;
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setIconSize({kToolIconPixels, kToolIconPixels});
    const std::array<std::pair<const char*, const char*>, 14> buttons{{
        {"ticker", "chart-ticker"},
        {"market", "chart-market"},
        {"quickPrint", "chart-quick-print"},
        {nullptr, nullptr},
        {"toggleWeekly", "chart-weekly"},
        {"hiLo", "chart-bars"},
        {"candles", "chart-candles"},
        {"closeOnly", "chart-close"},
        {"wider", "chart-wider"},
        {"narrower", "chart-narrower"},
        {nullptr, nullptr},
        {"toolbox", nullptr},
        {nullptr, nullptr},
        {"erRules", "chart-er-rules"},
    }};
    for (const auto& [name, icon] : buttons) {
        if (name == nullptr) {
            toolbar->addSeparator();
            continue;
        }
        if (icon == nullptr) {
            toolbar->addAction(&drawing_->ToolboxAction());
            continue;
        }
        actions_[name]->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        toolbar->addAction(actions_[name]);
    }
    for (const auto& [name, icon] :
         {std::pair{"notes", "chart-notes"}, std::pair{"fundamentals", "chart-fundamentals"}}) {
        actions_[name]->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        toolbar->addAction(actions_[name]);
    }
    explore_->AddToToolBar(*toolbar);
    actions_["quickLaunch"]->setIcon(QIcon(QStringLiteral(":/icons/chart-quick-launch.svg")));
    toolbar->addAction(actions_["quickLaunch"]);
    addToolBar(toolbar);
}

void CMainFrame::BuildStatusBar() {
    tagPane_ = new QLabel(this);
    tickerPane_ = new QLabel(this);
    notesPane_ = new QLabel(this);
    for (QLabel* pane : {tagPane_, tickerPane_, notesPane_}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(pane);
    }
    tickerPane_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("XXXXXX")));
    notesPane_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("NOTES")));
}

void CMainFrame::UpdatePanes() {
    tagPane_->setText(tr("Taglist: %1").arg(ToQString(program_.Settings().tagList)));
    ChartWindow* chart = ActiveChart();
    const std::optional<TickerNames> ticker = chart ? chart->MainTicker() : std::nullopt;
    tickerPane_->setText(ticker ? ToQString(ticker->code).left(6) : QString());
    bool notes = false;
    if (ticker) {
        const platform::Path directory = platform::FirstLocalPath(platform::GetNotePaths());
        notes = !directory.empty() && platform::QOR_Access(directory / (ticker->symbol + ".txt"));
    }
    notesPane_->setText(notes ? tr("NOTES") : QString());
}

void CMainFrame::BuildEmptyHint() {
    emptyHint_ = new QLabel(tr("No chart is open.\n\nChoose File > Chart Ticker... (Ctrl+O) and type one or more "
                               "symbols,\nseparated by ';', or drop a ticker's file here."),
                            mdi_->viewport());
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setStyleSheet(QStringLiteral("color: palette(light); font-size: 13pt;"));
    auto* layout = new QVBoxLayout(mdi_->viewport());
    layout->addWidget(emptyHint_, 0, Qt::AlignCenter);
}

void CMainFrame::UpdateCommands() {
    emptyHint_->setVisible(GetChartCount() == 0);
    ChartWindow* chart = ActiveChart();
    const bool data = chart != nullptr && chart->View().HasData();
    HistoricalCommands* historical = data ? chart->Historical() : nullptr;
    for (QAction* action : chartActions_) action->setEnabled(data);
    for (QAction* action : historicalActions_) action->setEnabled(historical != nullptr);
    for (QMenu* menu : chartMenus_) menu->setEnabled(data);
    const ChartSettings& s = program_.Settings();
    const bool weekly = data && chart->View().IsWeekly();
    actions_["daily"]->setChecked(data && !weekly);
    actions_["weekly"]->setChecked(weekly);
    actions_["toggleWeekly"]->setChecked(weekly);
    actions_["log"]->setChecked(historical && historical->LogScale());
    actions_["candles"]->setChecked(s.style == PriceStyle::Candlesticks);
    actions_["closeOnly"]->setChecked(s.style == PriceStyle::CloseOnly);
    actions_["hiLo"]->setChecked(s.style == PriceStyle::HiLoBars);
    actions_["events"]->setEnabled(program_.NewsAvailable());
    actions_["split"]->setEnabled(historical && historical->CanSplit());
    actions_["switchPanes"]->setEnabled(historical && historical->HasOverlay());
    actions_["fundamentals"]->setEnabled(historical && historical->IsStock());
    actions_["scanLeft"]->setEnabled(historical && historical->Rated());
    actions_["scanRight"]->setEnabled(actions_["scanLeft"]->isEnabled());
    const auto rated = historical ? historical->RatingAtCursor() : std::nullopt;
    actions_["erRules"]->setEnabled(rated && !rated->rating.rules.empty());
    drawing_->Update(GetChartCount() > 0, data, busy_);
    QString arrange = tr("A&uto Arrange");
    if (s.autoArrange) {
        if (s.arrangeType == Arrangement::Cascade) arrange += tr(" - Cascade");
        if (s.arrangeType == Arrangement::TileHorizontally) arrange += tr(" - Tile Horiz.");
        if (s.arrangeType == Arrangement::TileVertically) arrange += tr(" - Tile Vert.");
    }
    actions_["autoArrange"]->setText(arrange);
    actions_["autoArrange"]->setChecked(s.autoArrange);
    explore_->UpdateCommands();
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
    statusBar()->showMessage(tr("Loading ticker %1").arg(ToQString(symbol)));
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
        delete chart;
        // Several tickers open quietly: one that fails leaves no chart and no message.
        if (!quiet_) ShowUnknownTicker(symbol);
        return nullptr;
    }
    QMdiSubWindow* window = mdi_->addSubWindow(chart);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(chart->windowTitle());
    // The first chart fills the window; later ones cascade from the top left, each large enough to read.
    const QRect area = mdi_->viewport()->rect();
    if (GetChartCount() == 1) {
        window->setGeometry(area);
    } else {
        const int offset = kCascadeStep * (GetChartCount() - 1) % std::max(area.height() / 3, 1);
        window->setGeometry(offset, offset, std::max(area.width() * 3 / 4, 480), std::max(area.height() * 3 / 4, 320));
    }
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
        chart->parentWidget()->close();
        if (!quiet_) ShowUnknownTicker(symbol);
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
    panel_->SetPlot(PlotOf(chart));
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
    if (ActiveChart() == nullptr) panel_->SetPlot(nullptr);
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
    panel_->SetPlot(PlotOf(ActiveChart()));
    UpdateCommands();
}

void CMainFrame::ReloadAllCharts() {
    for (ChartWindow* chart : Charts())
        if (!chart->ChartName().empty()) (void)chart->View().Reload(program_.Period());
    UpdateCommands();
}

void CMainFrame::AutoArrange() {
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (window->isHidden()) window->show();
    const ChartSettings& s = program_.Settings();
    if (!s.autoArrange) return;
    if (QMdiSubWindow* active = mdi_->activeSubWindow(); active && active->isMaximized()) return;
    if (GetChartCount() == 1) {
        Arrange(Arrangement::TileHorizontally);
        return;
    }
    Arrange(s.arrangeType == Arrangement::Cascade            ? Arrangement::Cascade
            : s.arrangeType == Arrangement::TileHorizontally ? Arrangement::TileHorizontally
                                                             : Arrangement::TileVertically);
}

void CMainFrame::Arrange(Arrangement arrangement) {
    std::vector<QMdiSubWindow*> normal;
    std::vector<QMdiSubWindow*> minimised;
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder))
        (window->isMinimized() ? minimised : normal).push_back(window);
    const QRect area = mdi_->viewport()->rect();
    const int iconHeight = minimised.empty() ? 0 : minimised.front()->minimumSizeHint().height();
    const QRect free = area.adjusted(0, 0, 0, -iconHeight);
    const int n = static_cast<int>(normal.size());
    switch (arrangement) {
        case Arrangement::Cascade: {
            // Each a title bar below and right of the one before, all of one size that fills the rest.
            const int step = n > 0 ? normal.front()->height() - normal.front()->widget()->height() : 0;
            const int spread = step * std::max(n - 1, 0);
            const QSize size(std::max(free.width() - spread, free.width() / 2),
                             std::max(free.height() - spread, free.height() / 2));
            for (int i = 0; i < n; ++i) {
                const int offset = (step * i) % std::max(free.height() - size.height() + 1, 1);
                normal[static_cast<std::size_t>(i)]->setGeometry(free.left() + offset, free.top() + offset,
                                                                 size.width(), size.height());
                normal[static_cast<std::size_t>(i)]->raise();
            }
            break;
        }
        case Arrangement::TileHorizontally:
            // One above another, each the full width.
            for (int i = 0; i < n; ++i) {
                const int top = free.top() + free.height() * i / n;
                const int bottom = free.top() + free.height() * (i + 1) / n;
                normal[static_cast<std::size_t>(i)]->setGeometry(free.left(), top, free.width(), bottom - top);
            }
            break;
        case Arrangement::TileVertically:
            // Side by side, each the full height.
            for (int i = 0; i < n; ++i) {
                const int left = free.left() + free.width() * i / n;
                const int right = free.left() + free.width() * (i + 1) / n;
                normal[static_cast<std::size_t>(i)]->setGeometry(left, free.top(), right - left, free.height());
            }
            break;
        case Arrangement::ArrangeIcons:
            break;
    }
    // Minimised charts line up along the bottom edge.
    int x = area.left();
    for (QMdiSubWindow* window : minimised) {
        const QSize size = window->size();
        if (x + size.width() > area.right() && x > area.left()) x = area.left();
        window->move(x, area.bottom() - size.height() + 1);
        x += size.width();
    }
}

void CMainFrame::OnQORMessage(const platform::QORMessage& message) {
    if (platform::IsMessageMine(message)) return;
    const std::string& text = message.text;
    switch (message.kind) {
        case platform::QORMSG_DATACHANGED:
            OnDataChanged(text);
            break;
        case platform::QORMSG_SHOWTICKER:
            RequestCharts(text, false);
            break;
        case platform::QORMSG_LISTCHANGED:
            OnListChanged(text);
            break;
        case platform::QORMSG_EXPLORELIST: {
            const auto tokens = platform::qortok(text);
            if (!tokens.empty() && platform::IsSafeFileName(tokens.front())) {
                program_.Settings().exploreList = tokens.front();
                explore_->ExploreListChanged();
            }
            break;
        }
        case platform::QORMSG_SETDATE: {
            const BusinessDay day = marketdb::str2bdate(text);
            if (day == marketdb::kNoDate) break;
            // After any chart request that came before it.
            requests_.push_back({.after = [this, day] {
                for (ChartWindow* chart : Charts()) chart->View().GoToDate(day);
            }});
            QTimer::singleShot(0, this, &CMainFrame::ProcessRequests);
            break;
        }
        default:
            break;
    }
}

void CMainFrame::OnDataChanged(const std::string& text) {
    const auto reload = [this, text] {
        if (text.empty()) {
            for (ChartWindow* chart : Charts())
                if (!chart->ChartName().empty() && chart->View().Reload(program_.Period())) chart->View().ShowLastBar();
        }
        // Each chart of a named ticker comes forward in turn, ending on its new last bar.
        for (const std::string& ticker : TickerList(text)) {
            ChartWindow* chart = FindChart(ticker);
            if (chart == nullptr) continue;
            if (chart->View().Reload(program_.Period())) chart->View().ShowLastBar();
            Activate(*chart);
            panel_->SetPlot(PlotOf(chart));
        }
        UpdateCommands();
    };
    requests_.push_back({.after = reload});
    QTimer::singleShot(0, this, &CMainFrame::ProcessRequests);
}

void CMainFrame::OnListChanged(const std::string& text) {
    const auto tokens = platform::qortok(text);
    if (tokens.empty() || !platform::IsSafeFileName(tokens.front())) return;
    const std::string& name = tokens.front();
    const bool missing = !platform::QOR_Access(platform::ResolveName(platform::GetProjectPath(), name + ".lis"));
    ChartSettings& s = program_.Settings();
    const auto same = [](const std::string& a, const std::string& b) { return ChartKey(a) == ChartKey(b); };
    const bool explore = same(name, s.exploreList);
    const bool tag = same(name, s.tagList);
    if (explore && missing) s.exploreList.clear();
    if (tag) s.tagList = missing ? std::string() : name;
    UpdatePanes();
    // Any other list leaves the tree as the user opened it.
    if (explore)
        explore_->ExploreListChanged();
    else if (tag)
        explore_->TagListChanged();
}

void CMainFrame::OnCopyData(const std::string& bytes) {
    const ChartCopyData data = ReadChartCopyData(bytes);
    switch (data.command) {
        case kQuitCommand:
            QTimer::singleShot(0, qApp, &QApplication::quit);
            break;
        case kShowCommand:
            if (data.show == 0) hide();
            if (data.show == 1) showMinimized();
            if (data.show == 3) showNormal();
            if (data.show == 4) show();
            break;
        case kChartTickerCommand:
            if (FindChart(data.ticker) == nullptr) OpenTickers(data.ticker);
            break;
        case kOverlayTickerCommand:
            OnOverlayTicker(data.ticker);
            break;
        default:
            break;
    }
}

void CMainFrame::OnOverlayTicker(const std::string& text) {
    // After any chart request that came before it, and on the chart that is active then.
    requests_.push_back({.after = [this, text] {
        HistoricalCommands* chart = HistoricalOf(ActiveChart());
        if (chart == nullptr) return OpenTickers(text);
        const ParsedTickers parsed = ParseTickerList(text);
        if (!parsed.refused.empty()) Tell(RefusedTickersMessage(parsed.refused));
        if (parsed.tickers.empty()) return;
        program_.Settings().overlay.ticker = parsed.tickers.front();  // the default of new charts
        OverlaySettings look = chart->OverlayLook();
        look.ticker = parsed.tickers.front();
        chart->ApplyOverlay(look);
        UpdateCommands();
    }});
    QTimer::singleShot(0, this, &CMainFrame::ProcessRequests);
}

void CMainFrame::OnClipboardChanged() {
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* mime = clipboard->mimeData();
    if (mime == nullptr) return;
    for (const auto& [format, type] : kTickerFormats) {
        const QString name = ToQString(format);
        if (!mime->hasFormat(name)) continue;
        // The whole list: a list cut short would chart the half of a symbol.
        const std::string text = mime->data(name).toStdString();
        // The request is consumed, so the same text is not charted twice.
        clipboard->clear();
        OpenTickers(text.substr(0, text.find('\0')), type);
        return;
    }
}

void CMainFrame::ChartTicker() {
    ChartWindow* active = ActiveChart();
    CInputDialog dialog(this, TickerHistory(), GetChartCount(), static_cast<OpenAs>(program_.Settings().openMode),
                        active ? std::optional(active->View().Kind()) : std::nullopt,
                        factory_.Offers(ChartType::Realtime));
    if (dialog.exec() != QDialog::Accepted) return;
    const CInputDialog::Choice choice = dialog.Result();
    if (choice.text.isEmpty()) return;
    program_.Settings().openMode = static_cast<int>(choice.openAs);
    SaveTickerHistory(choice.text);
    const bool newWindows = choice.openAs == OpenAs::NewChart || active == nullptr;
    RequestCharts(ToStdString(choice.text), newWindows, choice.type);
}

void CMainFrame::MarketChart() {
    const platform::IniFile profile = platform::SuiteProfile();
    const std::string market = profile.GetString("WINRUV32", "MARKET", "NYSE").substr(0, kMaxMarketText);
    OpenTickers(market);
}

void CMainFrame::MarketIndices() {
    platform::IniFile profile = platform::SuiteProfile();
    const QString market = ToQString(profile.GetString("WINRUV32", "MARKET", "NYSE").substr(0, kMaxMarketText));
    CMktIndicesDlg dialog(this, market, kMaxMarketText + 1);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!profile.Set("WINRUV32", "MARKET", ToStdString(dialog.Indices())))
        QMessageBox::warning(this, ToQString(kMessageCaption), tr("The market indices could not be saved."));
}

void CMainFrame::ErScanCriteria() {
    CERScanDlg dialog(this, program_.Settings());
    if (dialog.exec() == QDialog::Accepted) panel_->ShowQuote();
}

void CMainFrame::GoToDateDialog() {
    ChartWindow* active = ActiveChart();
    if (active == nullptr) return;
    CDateDlg dialog(this, active->View().CursorDate());
    if (dialog.exec() != QDialog::Accepted || dialog.Date() == marketdb::kNoDate) return;
    for (ChartWindow* chart : Charts()) chart->View().GoToDate(dialog.Date());
    if (ChartWindow* chart = ActiveChart()) panel_->SetPlot(PlotOf(chart));
    UpdateCommands();
}

void CMainFrame::BuildPrintCommands() {
    printHost_ = std::make_unique<FramePrintHost>(*this, program_);
    printHost_->SetLibraryChooser([this] {
        CDlgIndSelect dialog(this, indicators::Selection::Printing);
        (void)dialog.exec();
    });
    printHost_->SetToolbox([this]() -> QWidget* { return drawing_ ? drawing_->Toolbox() : nullptr; });
    printing_ = std::make_unique<ChartPrinting>(*this, program_.Settings(), program_.Style(), *printHost_);
    actions_["print"] = Command(
        tr("&Print..."), QKeySequence::Print, [this] { printing_->Print(); },
        tr("Print the chart, every chart or a list"));
    actions_["printPreview"] = ChartCommand(
        tr("Print Pre&view"), {}, [this](ChartWindow&) { printing_->PrintPreview(); },
        tr("Show the printed pages of the chart"));
    actions_["quickPrint"] = ChartCommand(
        tr("&Quick Print"), {}, [this](ChartWindow&) { printing_->QuickPrint(); },
        tr("Print chart using saved options, bypass Print dialog"));
    actions_["pageSetup"] = Command(
        tr("Page Set&up..."), {}, [this] { shared::ShowPageSetup(this); }, tr("Paper, orientation and margins"));
}

void CMainFrame::ChartSettingsDialog() {
    CPreferences dialog(this, program_.Settings(), program_.NewsAvailable());
    if (dialog.exec() != QDialog::Accepted) return;
    RefreshAllCharts();
}

void CMainFrame::OverlayDialog(HistoricalCommands& chart) {
    OverlaySettings overlay = chart.OverlayLook();
    using platform::ColorItem;
    const auto entry = [](ColorItem item, int current) {
        return COverlayDlg::Entry{std::string(platform::GetQORSysColorName(item)), current,
                                  platform::GetDefQORSysColorIndex(item)};
    };
    std::vector<COverlayDlg::Entry> entries{entry(ColorItem::HiLoBars, overlay.hiLoColor),
                                            entry(ColorItem::Opens, overlay.openColor),
                                            entry(ColorItem::Closes, overlay.closeColor)};
    const std::string shown = chart.OverlaySymbol();
    COverlayDlg dialog(this, entries, ToQString(shown.empty() ? overlay.ticker : shown), overlay.scales);
    if (dialog.exec() != QDialog::Accepted) return;
    overlay.ticker = ToStdString(dialog.Ticker()).substr(0, 8);
    overlay.scales = dialog.Scales();
    overlay.hiLoColor = dialog.Entries()[0].current;
    overlay.openColor = dialog.Entries()[1].current;
    overlay.closeColor = dialog.Entries()[2].current;
    program_.Settings().overlay = overlay;  // the defaults of new charts
    chart.ApplyOverlay(overlay);
    UpdateCommands();
}

void CMainFrame::BuildSettingsCommands() {
    actions_["properties"] = Command(
        tr("&Properties..."), {},
        [this] {
            CPlotPropertySheet sheet(program_.Settings(), program_.NewsAvailable(), refresh_, this);
            (void)sheet.exec();
            panel_->ShowQuote();
        },
        tr("Spacing, font, colours and scan thresholds of all charts"));
    actions_["colors"] = Command(
        tr("C&olors..."), {}, [this] { (void)RunChartColors(this, refresh_); }, tr("Colours of all charts"));
    actions_["constants"] = ChartCommand(
        tr("I&ndicator Constants..."), {},
        [this](ChartWindow& chart) {
            CIndConstDlg dialog(this, chart.Library(), -1);
            (void)dialog.exec();
            if (!dialog.Changed()) return;
            ReloadAllCharts();
            RefreshAllCharts();
            panel_->SetPlot(PlotOf(&chart));
        },
        tr("Set indicator constants for this ticker type"));
    // The keypad's Enter as well as the main one; the menu names the first.
    actions_["constants"]->setShortcuts({QKeySequence(tr("Ctrl+Enter")), QKeySequence(tr("Ctrl+Return"))});
    for (const auto& [name, text, which] :
         {std::tuple{"charting", tr("&Charting..."), indicators::Selection::Charting},
          std::tuple{"printing", tr("&Printing..."), indicators::Selection::Printing}}) {
        actions_[name] = Command(text, {}, [this, which] {
            CDlgIndSelect dialog(this, which);
            if (dialog.exec() != QDialog::Accepted || which != indicators::Selection::Charting) return;
            RefreshAllCharts();
            panel_->SetPlot(PlotOf(ActiveChart()));
        });
    }
    actions_["split"] = HistoricalCommand(
        tr("Sp&lit..."), QKeySequence(Qt::Key_S),
        [this](HistoricalCommands& chart) {
            if (!chart.Split(this)) return;
            ReloadAllCharts();
            panel_->SetPlot(&chart.Plot());
        },
        tr("Apply a split or a distribution to the ticker's prices"));
}

void CMainFrame::SaveCurrentIndicators() {
    ChartWindow* chart = ActiveChart();
    if (chart == nullptr) return;
    std::vector<int> ids = chart->View().ShownIndicators();
    std::ranges::sort(ids);
    program_.Settings().indicators = ids;
}

void CMainFrame::ShowNotes(ChartWindow& chart) {
    const platform::Path directory = platform::FirstLocalPath(platform::GetNotePaths());
    const std::string symbol = chart.View().Symbol();
    if (directory.empty() || !platform::IsSafeFileName(symbol)) return;
    const platform::Path file = directory / (symbol + ".txt");
    if (const auto editor = notes_.find(&chart); editor != notes_.end() && !editor->second.isNull()) {
        editor->second->raise();
        editor->second->activateWindow();
        return;
    }
    // Made at once, so that the notes pane shows them as the ticker's from now on.
    (void)EnsureNoteFile(file);
    if (shared::NotepadHandle editor = shared::StartNotepad(file)) notes_[&chart] = editor;
    UpdatePanes();
}

std::optional<std::string> CMainFrame::FiredRulesText(HistoricalCommands& chart) const {
    const auto rated = chart.RatingAtCursor();
    const auto rules = platform::ReadWholeFile(platform::InHome(kRulesFile));
    // Without rules.txt there is no print-out.
    if (!rated || !rules) return std::nullopt;
    return ExpertRulesReport({.rules = *rules,
                              .day = chart.Plot().CursorDate(),
                              .description = rated->description,
                              .weekly = chart.Plot().IsWeekly(),
                              .rating = rated->rating});
}

void CMainFrame::ShowExpertRules(HistoricalCommands& chart) {
    const auto rated = chart.RatingAtCursor();
    const auto rules = platform::ReadWholeFile(platform::InHome(kRulesFile));
    // Without rules.txt there is nothing the experts can say.
    if (!rated || !rules) return;
    CErDlg dialog(this, rated->description, ExpertsText(*rules, rated->rating),
                  [this, &chart] { PrintExpertRules(chart); });
    (void)dialog.exec();
}

void CMainFrame::PrintExpertRules(HistoricalCommands& chart) {
    const auto report = FiredRulesText(chart);
    if (!report) return;
    const platform::Path output = platform::InHome(kRulesReportFile);
    if (!platform::ReplaceFile(output, *report)) return;
    const QString title = QApplication::applicationDisplayName();
    const RulesPrintout printout = PrintThroughLogViewer(output, ToStdString(title));
    if (printout.result == RulesPrintResult::NotStarted) {
        shared::ReportNotStarted(*this, kLogViewer, kLogViewerTitle);
    } else if (printout.result == RulesPrintResult::Failed) {
        QMessageBox::warning(this, title, tr("The expert rules could not be printed. The system messages tell why."));
    } else if (printout.pdf) {
        statusBar()->showMessage(tr("The expert rules were printed to %1").arg(ToQString(printout.pdf->string())));
    } else if (printout.pdfDirectory) {
        statusBar()->showMessage(
            tr("The expert rules were printed to a PDF file in %1").arg(ToQString(printout.pdfDirectory->string())));
    }
}

void CMainFrame::SetPeriodOf(ChartWindow& chart, ChartPeriod period) {
    // A chart that keeps its period leaves the period of later charts alone.
    if (!chart.View().SetPeriod(period)) return;
    program_.SetPeriod(period);
    UpdateCommands();
}

void CMainFrame::SetPriceStyle(PriceStyle style) {
    program_.SetPriceStyle(style);
    RedrawAllCharts();
}

void CMainFrame::ChangeSpacing(int delta) {
    program_.ChangeSpacing(delta);
    RedrawAllCharts();
}

void CMainFrame::ToggleSetting(bool ChartSettings::*setting) {
    program_.Settings().*setting = !(program_.Settings().*setting);
    RedrawAllCharts();
}

void CMainFrame::AddRecentTicker(const std::string& symbol) {
    std::erase(recent_, symbol);
    recent_.insert(recent_.begin(), symbol);
    if (recent_.size() > kRecentFiles) recent_.resize(kRecentFiles);
    UpdateRecentMenu();
}

void CMainFrame::LoadRecentTickers() {
    const platform::IniFile file(platform::InHome(kSettingsFile));
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string entry = file.GetString(kRecentSection, "File" + std::to_string(i));
        if (entry.empty()) continue;
        const std::string symbol = SymbolOfFile(entry);
        if (!TickerList(symbol).empty()) recent_.push_back(symbol);
    }
    UpdateRecentMenu();
}

void CMainFrame::UpdateRecentMenu() {
    recentMenu_->clear();
    int number = 1;
    for (const std::string& symbol : recent_) {
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(ToQString(symbol)), this,
                               [this, symbol] { RequestCharts(symbol, true); });
    }
    recentMenu_->setEnabled(!recent_.empty());
}

QString CMainFrame::TickerHistory() const {
    const auto text = platform::ReadWholeFile(platform::InHome(kHistoryFile));
    return text ? ToQString(ReadableHistory(*text)) : QString();
}

void CMainFrame::SaveTickerHistory(const QString& text) {
    if (text.isEmpty()) return;
    const auto old = platform::ReadWholeFile(platform::InHome(kHistoryFile));
    (void)platform::ReplaceFile(platform::InHome(kHistoryFile),
                                AddToHistory(old ? *old : std::string(), ToStdString(text)));
}

shared::PlacementSetting MainWindowPlacement() {
    return {std::string(kSettingsFile), std::string(kSection), "WINDOW"};
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!SaveLayout())
        QMessageBox::warning(this, ToQString(kMessageCaption), tr("The chart settings could not be saved."));
    QMainWindow::closeEvent(event);
}

bool CMainFrame::SaveLayout() {
    platform::IniFile file(platform::InHome(kSettingsFile));
    (void)file.Edit([this](platform::IniText& text) {
        text.SetInt(kSection, kToolbarKey, toolbar_->isHidden() ? 0 : 1);
        text.SetInt(kSection, kStatusBarKey, statusBar()->isHidden() ? 0 : 1);
        WritePanelPlacement(PanelPlacementOf(*this, *panel_), text, kSection);
        WriteWindowRect(drawing_->ToolboxPlace(), text, kSection, kToolboxRectKey);
        for (int i = 1; i <= kRecentFiles; ++i) {
            const auto index = static_cast<std::size_t>(i - 1);
            text.Set(kRecentSection, "File" + std::to_string(i), index < recent_.size() ? recent_[index] : "");
        }
    });
    const bool saved = program_.Save();
    // The shell stores the placement as the program ends; a session that ends the program may not let it get there.
    const bool placed = !isVisible() || shared::SavePlacement(*this, MainWindowPlacement());
    return saved && placed;
}

void CMainFrame::EndSession() {
    (void)SaveLayout();
    QApplication::closeAllWindows();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A maximised window gets its size from the window manager just after it shows.
    const bool waitForSize = windowState().testFlag(Qt::WindowMaximized) && size() != screen()->availableSize();
    QTimer::singleShot(waitForSize ? kPlacementDelayMs : 0, this, &CMainFrame::Placed);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && !placed_) QTimer::singleShot(0, this, &CMainFrame::Placed);
}

void CMainFrame::FitCharts() {
    // With auto-arrange on, the charts are arranged again, unless one is maximised.
    if (program_.Settings().autoArrange) return AutoArrange();
    const QRect area = mdi_->viewport()->rect();
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (window->isMaximized() || window->isMinimized()) continue;
        QRect fitted = window->geometry();
        fitted.setSize(fitted.size().boundedTo(area.size()));
        fitted.moveRight(std::min(fitted.right(), area.right()));
        fitted.moveBottom(std::min(fitted.bottom(), area.bottom()));
        fitted.moveTopLeft({std::max(fitted.left(), 0), std::max(fitted.top(), 0)});
        if (fitted != window->geometry()) window->setGeometry(fitted);
    }
}

void CMainFrame::Placed() {
    if (placed_) return;
    placed_ = true;
    ProcessRequests();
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
