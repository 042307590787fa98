/*
 * Lays out the main window's menus, toolbar, status bar and empty-window hint, and keeps them in
 * step with the active chart. The commands in actions_ are made first, then the toolbar, then the
 * menus, because each step places objects that the earlier ones made. After that UpdateCommands
 * works out the enabled and checked states afresh from the active chart and the settings, and
 * UpdatePanes does the same for the texts of the status bar. RestoreBars and SaveLayout are a pair
 * that reads and writes the same keys of the settings file.
 */
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "chart/app/main_frame.h"
#include "chart/app/panel/panel_placement.h"
#include "chart/app/realtime_frame.h"
#include "chart/core/model/recent_tickers.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_icons.h"

namespace tickvane::chart {

using shared::ToQString;

namespace {

// RestoreBars and SaveLayout share these keys. Renaming one loses what earlier sessions stored
// under it.
constexpr std::string_view kToolbarKey = "TOOLBARVISIBLE";
constexpr std::string_view kStatusBarKey = "STATUSBARVISIBLE";
constexpr std::string_view kToolboxRectKey = "TOOLBOXPOS";
constexpr int kToolIconPixels = 22;

}  // namespace

// Must run before BuildToolBar and BuildMenus, which place the pointers set here.
// BuildPrintCommands is not called here and has to come before them as well.
void CMainFrame::BuildActions() {
    BuildChartActions();
    BuildViewActions();
    BuildSettingsActions();
    BuildWindowActions();
}

// Takes the pointers in actions_ as they are now, so a command made later would not appear in its
// menu. The toolbar, the control panel, the drawing tools and the explore lists are used here too
// and must exist.
void CMainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addActions({actions_.ticker, actions_.market, actions_.indices, actions_.connection});
    file->addSeparator();
    file->addActions({actions_.refresh, actions_.split, actions_.notes, actions_.copy});
    file->addSeparator();
    file->addActions({actions_.print, actions_.printPreview, actions_.quickPrint, actions_.pageSetup});
    file->addSeparator();
    // Stays empty until UpdateRecentMenu fills it, so the recent tickers can be loaded only after
    // this.
    recentMenu_ = file->addMenu(QStringLiteral("Recent &Tickers"));
    file->addAction(actions_.closeAll);
    file->addSeparator();
    file->addAction(actions_.quickLaunch);
    file->addSeparator();
    // Leaves through the window's close event, like the title bar's button.
    file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->addActions({actions_.daily, actions_.weekly, actions_.toggleWeekly});
    BuildIntervalMenu(*view->addMenu(QStringLiteral("Real Time &Interval")));
    view->addSeparator();
    view->addActions({actions_.hiLo, actions_.candles, actions_.closeOnly, actions_.narrower, actions_.wider});
    view->addSeparator();
    view->addActions({actions_.log, actions_.zoom, actions_.overlay, actions_.switchPanes, actions_.lineCursor,
                      actions_.grids, actions_.events});
    view->addSeparator();
    view->addActions(
        {actions_.scanLeft, actions_.scanRight, actions_.erRules, actions_.printRules, actions_.fundamentals});
    view->addSeparator();
    // The action belongs to the toolbar, which keeps its check mark in step with its own
    // visibility. The status bar has no such action and gets one below.
    view->addAction(toolbar_->toggleViewAction());
    toolbar_->toggleViewAction()->setText(QStringLiteral("&Toolbar"));
    AddPanelCommands(*view->addMenu(QStringLiteral("Control &Panel")), *this, *panel_);
    view->addAction(&explore_->ViewTreeAction());
    statusAction_ =
        view->addAction(QStringLiteral("&Status Bar"), this, [this](bool on) { statusBar()->setVisible(on); });
    statusAction_->setCheckable(true);
    QMenu* draw = bar->addMenu(QStringLiteral("&Draw"));
    drawing_->AddTo(*draw);
    // Works out the states once more just before the menu opens, so that its entries fit the chart
    // as it is then.
    connect(draw, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    QMenu* explore = bar->addMenu(QStringLiteral("&Explore"));
    explore_->AddExploreMenu(*explore);
    QMenu* tags = bar->addMenu(QStringLiteral("Tag&List"));
    explore_->AddTagMenu(*tags);
    // The chart menus grey while the active chart has no data. Their commands that need no chart keep their keys, and
    // the toolbar is also switched on from the menu bar's own menu.
    chartMenus_ = {view, draw, explore, tags};

    QMenu* settings = bar->addMenu(QStringLiteral("&Settings"));
    settings->addActions({actions_.settings, actions_.properties, actions_.colors, actions_.erScan, actions_.scaling,
                          actions_.constants});
    QMenu* library = settings->addMenu(QStringLiteral("&Indicator Library"));
    library->addActions({actions_.charting, actions_.printing});
    library->addAction(actions_.rwsIndicators);
    settings->addAction(actions_.saveIndicators);

    BuildWindowMenu(*bar->addMenu(QStringLiteral("&Window")));
}

// Runs after BuildMenus, which makes statusAction_. A missing key counts as 1, so both bars show
// on a first start.
void CMainFrame::RestoreBars() {
    const platform::IniFile file(platform::InHome(kSettingsFile));
    toolbar_->setVisible(file.GetInt(kSection, kToolbarKey, 1) != 0);
    const bool status = file.GetInt(kSection, kStatusBarKey, 1) != 0;
    statusBar()->setVisible(status);
    // Set apart from the bar itself, because setChecked does not emit triggered and so does not
    // run the lambda that shows or hides the bar.
    statusAction_->setChecked(status);
    PlacePanel(*this, *panel_, ReadPanelPlacement(file.Contents(), kSection));
    drawing_->SetToolboxPlace(ReadWindowRect(file.Contents(), kSection, kToolboxRectKey));
}

// Pairs the window's own commands with shorter texts. As the actions are shared, an entry is
// enabled and carried out just as in the main menus.
std::vector<std::pair<QString, QAction*>> CMainFrame::ChartMenuItems() {
    return {{QStringLiteral("Copy"), actions_.copy},
            {QStringLiteral("Print..."), actions_.print},
            {QStringLiteral("Properties..."), actions_.properties}};
}

// Runs before BuildMenus, which needs toolbar_, and after the commands, the drawing tools and the
// explore lists are made.
void CMainFrame::BuildToolBar() {
    auto* toolbar = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    toolbar_ = toolbar;
    // Qt's saveState and restoreState know a toolbar by its object name.
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setIconSize({kToolIconPixels, kToolIconPixels});
    // The icon is set on the shared action, not on the button, so a menu that holds the action can
    // show it too.
    const auto add = [toolbar](QAction* action, const char* icon) {
        action->setIcon(shared::ProgramIcon(icon));
        toolbar->addAction(action);
    };
    add(actions_.ticker, "chart-ticker");
    add(actions_.market, "chart-market");
    add(actions_.quickPrint, "chart-quick-print");
    toolbar->addSeparator();
    add(actions_.toggleWeekly, "chart-weekly");
    add(actions_.hiLo, "chart-bars");
    add(actions_.candles, "chart-candles");
    add(actions_.closeOnly, "chart-close");
    add(actions_.wider, "chart-wider");
    add(actions_.narrower, "chart-narrower");
    toolbar->addSeparator();
    toolbar->addAction(&drawing_->ToolboxAction());
    toolbar->addSeparator();
    add(actions_.erRules, "chart-er-rules");
    add(actions_.notes, "chart-notes");
    add(actions_.fundamentals, "chart-fundamentals");
    explore_->AddToToolBar(*toolbar);
    add(actions_.quickLaunch, "chart-quick-launch");
    addToolBar(toolbar);
}

// Permanent widgets sit at the right of the bar, where temporary messages do not cover them.
void CMainFrame::BuildStatusBar() {
    tagPane_ = new QLabel(this);
    tickerPane_ = new QLabel(this);
    notesPane_ = new QLabel(this);
    for (QLabel* pane : {tagPane_, tickerPane_, notesPane_}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(pane);
    }
    // Room for six characters, the length to which UpdatePanes cuts the ticker. The minimum widths
    // also keep the panes from collapsing while they are empty.
    tickerPane_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("XXXXXX")));
    notesPane_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("NOTES")));
}

// Must be called after a change of the active chart, the tag list or a note file, since nothing
// here watches them.
void CMainFrame::UpdatePanes() {
    tagPane_->setText(QStringLiteral("Taglist: %1").arg(ToQString(program_.Settings().tagList)));
    ChartWindow* chart = ActiveChart();
    const std::optional<TickerNames> ticker = chart ? chart->MainTicker() : std::nullopt;
    // The pane shows the ticker's code, so ABCDEFGH appears as ABCDEF, while the note file below
    // is named by its symbol.
    tickerPane_->setText(ticker ? ToQString(ticker->code).left(6) : QString());
    bool notes = false;
    if (ticker) {
        const platform::Path directory = platform::FirstLocalPath(platform::GetNotePaths());
        // Looks in the directory that ShowNotes writes to, so a note file made there turns the
        // pane on.
        notes = !directory.empty() && platform::QOR_Access(directory / (ticker->symbol + ".txt"));
    }
    notesPane_->setText(notes ? QStringLiteral("NOTES") : QString());
}

// The label is a child of the area's viewport, and the layout keeps it centred as the window is
// resized. UpdateCommands shows and hides it, so it must be made before the first call of that
// method.
void CMainFrame::BuildEmptyHint() {
    emptyHint_ =
        new QLabel(QStringLiteral("No chart is open.\n\nChoose File > Chart Ticker... (Ctrl+O) and type one or more "
                                  "symbols,\nseparated by ';', or drop a ticker's file here."),
                   mdi_->viewport());
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setStyleSheet(QStringLiteral("color: palette(light); font-size: 13pt;"));
    auto* layout = new QVBoxLayout(mdi_->viewport());
    layout->addWidget(emptyHint_, 0, Qt::AlignCenter);
}

// Sets every state anew and remembers nothing between calls, so it can be called after any change.
// The builders must have run, as the objects are used without a check.
void CMainFrame::UpdateCommands() {
    emptyHint_->setVisible(GetChartCount() == 0);
    ChartWindow* chart = ActiveChart();
    // A chart without data is treated like no chart: historical and realtime stay null below, and
    // what depends on them is switched off.
    const bool data = chart != nullptr && chart->View().HasData();
    HistoricalCommands* historical = data ? chart->Historical() : nullptr;
    // The groups come first, so that the lines for single commands below have the last word where
    // more than data is needed, as for a split.
    for (QAction* action : chartActions_) action->setEnabled(data);
    for (QAction* action : historicalActions_) action->setEnabled(historical != nullptr);
    for (QMenu* menu : chartMenus_) menu->setEnabled(data);
    const ChartSettings& s = program_.Settings();
    const bool weekly = data && chart->View().IsWeekly();
    // A weekly chart checks Weekly alone, another historical chart Daily alone, and a chart that
    // is neither leaves both unchecked.
    actions_.daily->setChecked(data && chart->View().Kind() == ChartType::Historical && !weekly);
    actions_.weekly->setChecked(weekly);
    actions_.toggleWeekly->setChecked(weekly);
    actions_.log->setChecked(historical && historical->LogScale());
    // The bar style comes from the settings, not from the chart, so one of these can be checked
    // with no chart open.
    actions_.candles->setChecked(s.style == PriceStyle::Candlesticks);
    actions_.closeOnly->setChecked(s.style == PriceStyle::CloseOnly);
    actions_.hiLo->setChecked(s.style == PriceStyle::HiLoBars);
    actions_.events->setEnabled(program_.NewsAvailable());
    actions_.split->setEnabled(historical && historical->CanSplit());
    actions_.switchPanes->setEnabled(historical && historical->HasOverlay());
    actions_.fundamentals->setEnabled(historical && historical->IsStock());
    actions_.scanLeft->setEnabled(historical && historical->Rated());
    actions_.scanRight->setEnabled(actions_.scanLeft->isEnabled());
    const auto rated = historical ? historical->RatingAtCursor() : std::nullopt;
    RealtimeChartWindow* realtime = data ? ActiveRealtimeChart() : nullptr;
    const auto live = realtime != nullptr ? realtime->Plot().CursorRating() : std::nullopt;
    // Enabled when the rating at the cursor has rules to show, on a historical or on a realtime
    // chart.
    actions_.erRules->setEnabled((rated && !rated->rating.rules.empty()) || (live && !live->rules.empty()));
    drawing_->Update(GetChartCount() > 0, data, busy_);
    // The text names the arrangement only while it is in force, as in "Auto Arrange - Cascade";
    // otherwise it is the bare command.
    QString arrange = QStringLiteral("A&uto Arrange");
    if (s.autoArrange) {
        if (s.arrangeType == Arrangement::Cascade) arrange += QStringLiteral(" - Cascade");
        if (s.arrangeType == Arrangement::TileHorizontally) arrange += QStringLiteral(" - Tile Horiz.");
        if (s.arrangeType == Arrangement::TileVertically) arrange += QStringLiteral(" - Tile Vert.");
    }
    actions_.autoArrange->setText(arrange);
    actions_.autoArrange->setChecked(s.autoArrange);
    explore_->UpdateCommands();
}

// Stores the bars, the panel, the toolbox and the recent tickers in one edit of the file, then the
// program's settings and the window's placement.
bool CMainFrame::SaveLayout() {
    platform::IniFile file(platform::InHome(kSettingsFile));
    (void)file.Edit([this](platform::IniText& text) {
        // isHidden tells whether the bar itself was hidden. isVisible would also be false while
        // the whole window is hidden, and the bar would then be stored as switched off.
        text.SetInt(kSection, kToolbarKey, toolbar_->isHidden() ? 0 : 1);
        text.SetInt(kSection, kStatusBarKey, statusBar()->isHidden() ? 0 : 1);
        WritePanelPlacement(PanelPlacementOf(*this, *panel_), text, kSection);
        WriteWindowRect(drawing_->ToolboxPlace(), text, kSection, kToolboxRectKey);
        WriteRecentTickers(text, recent_);
    });
    // Kept in a variable so that a failed save does not skip the placement below.
    const bool saved = program_.Save();
    // The shell stores the placement as the program ends; a session that ends the program may not let it get there.
    const bool placed = !isVisible() || shared::SavePlacement(*this, MainWindowPlacement());
    // A window that is not visible stores no placement, and that does not count as a failure.
    return saved && placed;
}

}  // namespace tickvane::chart
