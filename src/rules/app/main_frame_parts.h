/*
 * Defines the window's nested Actions struct outside its class, so a source file that reaches a
 * command through actions_ has to include this header. The constants and Caption are inline, which
 * lets several source files include them without duplicate definitions.
 */
#pragma once

#include <QAction>
#include <QApplication>
#include <QString>
#include <string_view>

#include "rules/app/main_frame.h"

// What the files of rulewright's main window share: its commands by name and the names of its settings.
namespace tickvane::rules::app {

inline constexpr std::string_view kChartProgram = "plotwise";
inline constexpr std::string_view kQuickLaunchProgram = "winruv32";
inline constexpr std::string_view kSettings = "Settings";
inline constexpr std::string_view kRecentSection = "Recent File List";
inline constexpr int kRecentFiles = 4;

// Looked up at each call, so it follows the name the application has at that time. Qt falls back
// to the application name when no display name is set.
inline QString Caption() {
    return QApplication::applicationDisplayName();
}

// The pointers own nothing, as the window is the parent of the actions. They have no initializers,
// so a new member needs its MakeAction call before a menu, toolbar or icon uses it.
struct CMainFrame::Actions {
    QAction* newDoc;
    QAction* open;
    QAction* save;
    QAction* saveAs;
    QAction* print;
    QAction* preview;
    QAction* printSetup;
    QAction* properties;
    QAction* hide;
    QAction* unhide;
    QAction* exit;
    QAction* undo;
    QAction* clear;
    QAction* cut;
    QAction* copy;
    QAction* paste;
    QAction* builder;
    QAction* browser;
    QAction* statusBar;
    QAction* font;
    QAction* runAll;
    QAction* runSingle;
    QAction* cancel;
    QAction* summary;
    QAction* chartTicker;
    QAction* chartList;
    QAction* insertReport;
    QAction* deleteReport;
    QAction* renameReport;
    QAction* exportReport;
    QAction* newBackTest;
    QAction* newColumn;
    QAction* insertColumn;
    QAction* deleteColumn;
    QAction* renameColumn;
    QAction* columnProperties;
    QAction* primaryUp;
    QAction* primaryDown;
    QAction* secondaryUp;
    QAction* secondaryDown;
    QAction* gotoRule;
    QAction* reportView;
    QAction* testView;
    QAction* quickLaunch;
    QAction* editTest;
    QAction* deleteTest;
    QAction* runTest;
};

}  // namespace tickvane::rules::app
