/*
 * Builds the command objects of the main window and places them in the menu bar, the toolbar and
 * the context menu. CreateActions fills actions_ and connects each command to its handler;
 * CreateMenus only hands out those pointers, so it has to run second. Because the same QAction
 * sits in several places, enabling, disabling or renaming it once changes it everywhere it
 * appears. The actions belong to the window, not to the menus or the toolbar that show them.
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

// balsheet's main window: its commands and menus.
namespace tickvane::fundamentals {

using shared::ToQString;
using shared::ToStdString;

namespace {

// The parent takes ownership of the action through Qt's object tree, so nobody deletes it by hand.
// Without an icon name the action stays text only, as Preferences and Exit do. The ampersand in
// the text marks the letter that picks the entry from the keyboard.
QAction* Command(QObject* parent, const QString& text, const QString& prompt, const char* icon = nullptr) {
    auto* action = new QAction(text, parent);
    shared::DescribeCommand(*action, prompt);
    if (icon != nullptr) action->setIcon(shared::ProgramIcon(icon));
    return action;
}

}  // namespace

// Fills every pointer before the connections are made, since connect needs an existing sender. A
// new command needs three things: a pointer in Actions, its creation and connection here, and a
// place in CreateMenus.
void CMainFrame::CreateActions() {
    Actions& a = actions_;
    a.specifyStrategy =
        Command(this, QStringLiteral("&Specify Strategy..."),
                QStringLiteral("Specify or create a Fundamental strategy.\nSpecify Strategy"), "balsheet");
    a.viewFundamentals = Command(
        this, QStringLiteral("&View Fundamentals..."),
        QStringLiteral("View Fundamental information for individual tickers\nView Fundamentals"), "chart-fundamentals");
    a.printFundamentals = Command(this, QStringLiteral("Print &Fundamentals..."),
                                  QStringLiteral("Print fundamental information"), "print");
    a.rerank = Command(this, QStringLiteral("&Rerank Fundamental Fields..."),
                       QStringLiteral("Rerank Fundamental Fields to create Field Ranks and overall Fundamental "
                                      "Ratings\nRerank Fundamentals"),
                       "refresh");
    a.clear = Command(this, QStringLiteral("&Clear Fundamentals..."),
                      QStringLiteral("Clear Fundamentals and User Report Codes\nClear Fundamentals"), "erase");
    a.processScanFile =
        Command(this, QStringLiteral("Process Scan &File..."),
                QStringLiteral("Import Fundamental data from a ProSearch Scan File\nScan File"), "gazette-folder");
    a.preferences = Command(this, QStringLiteral("&Preferences..."),
                            QStringLiteral("Set Preferences for processing fundamental data"));
    a.chartTickers =
        Command(this, QStringLiteral("Chart &Ticker(s)"),
                QStringLiteral("Chart the selected ticker(s) in the Fundamental Report.\nChart Ticker(s)"), "plotwise");
    a.communications = Command(this, QStringLiteral("C&ommunications"),
                               QStringLiteral("Start QOR Communications\nStart Communications"), "fetchline");
    a.quickLaunch = Command(this, QStringLiteral("&Quick Launch Menu"),
                            QStringLiteral("Start or show the QOR Quick Launch Menu\nQuick Launch Menu"), "winruv32");
    a.exit = Command(this, QStringLiteral("E&xit"), QStringLiteral("Exit Fundamentals for Tickvane Program"));
    a.locate = Command(this, QStringLiteral("&Locate Ticker..."),
                       QStringLiteral("Locate a ticker in Report.\nLocate Ticker"), "chart-ticker");
    a.remove = Command(this, QStringLiteral("&Remove Ticker..."),
                       QStringLiteral("Remove selected Ticker from Report\nRemove Ticker"), "chart-untag");
    a.remove->setShortcut(QKeySequence::Delete);
    // Limits the Delete key to the widgets that hold this action and their children, so a
    // keystroke in a separate dialog does not trigger the removal of tickers.
    a.remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a.buildList = Command(this, QStringLiteral("&Build  List..."),
                          QStringLiteral("Build a Report List from selected tickers in Fundamental Report\nBuild List"),
                          "chart-tag");
    a.chartList = Command(this, QStringLiteral("&Chart List..."),
                          QStringLiteral("View List in Charts\nChart List(s)..."), "lectern");
    // Attaches the action to the window itself. Together with the shortcut context above, this
    // makes Delete work wherever the focus is inside the main window; being listed in a menu would
    // not give it that reach.
    addAction(a.remove);

    // The triggered signal carries a checked flag that none of these handlers takes; Qt allows a
    // slot to accept fewer arguments than the signal sends.
    connect(a.specifyStrategy, &QAction::triggered, this, &CMainFrame::SpecifyStrategy);
    connect(a.viewFundamentals, &QAction::triggered, this, &CMainFrame::ViewFundamentals);
    connect(a.printFundamentals, &QAction::triggered, this, &CMainFrame::PrintFundamentals);
    connect(a.rerank, &QAction::triggered, this, &CMainFrame::Rerank);
    connect(a.clear, &QAction::triggered, this, &CMainFrame::ClearFundamentals);
    connect(a.processScanFile, &QAction::triggered, this, &CMainFrame::ProcessScanFile);
    connect(a.preferences, &QAction::triggered, this, &CMainFrame::Preferences);
    connect(a.chartTickers, &QAction::triggered, this, &CMainFrame::ChartTickers);
    // These two commands have no method of their own: they only start or show another program, and
    // the result is dropped because nothing follows that depends on it.
    connect(a.communications, &QAction::triggered, this, [this] { (void)StartOrShow(this, "fetchline", {"/f"}); });
    connect(a.quickLaunch, &QAction::triggered, this, [this] { (void)StartOrShow(this, "winruv32"); });
    // Leaving through close sends the window a close event, the same route as its title-bar button
    // and the delayed close after a long task, so one handler can decide for all of them.
    connect(a.exit, &QAction::triggered, this, &QWidget::close);
    connect(a.locate, &QAction::triggered, this, &CMainFrame::LocateTicker);
    connect(a.remove, &QAction::triggered, this, &CMainFrame::RemoveTickers);
    connect(a.buildList, &QAction::triggered, this, &CMainFrame::BuildList);
    connect(a.chartList, &QAction::triggered, this, &CMainFrame::ChartList);
}

// Adding an action to a menu or toolbar does not pass ownership, so the order of entries can be
// changed freely here without affecting the life of the commands.
void CMainFrame::CreateMenus() {
    Actions& a = actions_;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fundamentals"));
    file->addActions({a.specifyStrategy, a.viewFundamentals, a.printFundamentals});
    file->addSeparator();
    file->addActions({a.rerank, a.clear, a.processScanFile});
    file->addSeparator();
    file->addAction(a.preferences);
    file->addSeparator();
    file->addActions({a.chartTickers, a.communications, a.quickLaunch});
    file->addSeparator();
    file->addAction(a.exit);
    QMenu* report = menuBar()->addMenu(QStringLiteral("&Report"));
    report->addActions({a.locate, a.remove, a.buildList, a.chartList});

    // The toolbar offers a selection of the commands: printing, scan-file processing, preferences
    // and exit are reached through the menu bar only.
    toolbar_ = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    toolbar_->addActions({a.specifyStrategy, a.viewFundamentals, a.clear, a.rerank});
    toolbar_->addSeparator();
    toolbar_->addActions({a.locate, a.remove, a.buildList, a.chartList});
    toolbar_->addSeparator();
    toolbar_->addActions({a.chartTickers, a.communications, a.quickLaunch});
    addToolBar(toolbar_);

    // The window owns this menu and it is kept in a member, so one menu is built here and can be
    // shown again and again. It leaves out commands such as clearing, printing and scan-file
    // processing.
    contextMenu_ = new QMenu(this);
    contextMenu_->addActions({a.specifyStrategy, a.viewFundamentals, a.rerank});
    contextMenu_->addSeparator();
    contextMenu_->addAction(a.chartTickers);
    contextMenu_->addSeparator();
    contextMenu_->addActions({a.locate, a.remove, a.buildList, a.chartList});
    // Shift+F10 opens it from the keyboard, as the menu key does.
    auto* keyboardMenu = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    // The central widget is looked up when the key is pressed, not now, so it may be set after
    // this method but must exist by then. ShowContextMenu gets screen coordinates: with the
    // widget's corner at (100, 200) on the screen, the menu is asked for at (105, 205).
    connect(keyboardMenu, &QShortcut::activated, this,
            [this] { ShowContextMenu(centralWidget()->mapToGlobal(QPoint(5, 5))); });
}

}  // namespace tickvane::fundamentals
