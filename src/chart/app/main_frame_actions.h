#pragma once

#include <QAction>
#include <array>

#include "chart/core/model/chart_settings.h"

namespace tickvane::chart {

// The commands of the chart program's main window, by menu. The window makes each once, as it builds its commands;
// the drawing tools, the explore and tag lists and the control panel keep their own.
struct FrameActions {
    // File: charting and reading tickers
    QAction* ticker = nullptr;
    QAction* market = nullptr;
    QAction* indices = nullptr;
    QAction* refresh = nullptr;
    QAction* split = nullptr;
    QAction* notes = nullptr;
    QAction* copy = nullptr;
    QAction* closeAll = nullptr;
    QAction* quickLaunch = nullptr;
    // File: printing
    QAction* print = nullptr;
    QAction* printPreview = nullptr;
    QAction* quickPrint = nullptr;
    QAction* pageSetup = nullptr;
    // File: the realtime quote service
    QAction* connection = nullptr;

    // View: period, bars and scale
    QAction* daily = nullptr;
    QAction* weekly = nullptr;
    QAction* toggleWeekly = nullptr;
    QAction* hiLo = nullptr;
    QAction* candles = nullptr;
    QAction* closeOnly = nullptr;
    QAction* narrower = nullptr;
    QAction* wider = nullptr;
    QAction* log = nullptr;
    QAction* zoom = nullptr;
    QAction* overlay = nullptr;
    QAction* switchPanes = nullptr;
    QAction* lineCursor = nullptr;
    QAction* grids = nullptr;
    QAction* events = nullptr;
    // View: the expert ratings
    QAction* scanLeft = nullptr;
    QAction* scanRight = nullptr;
    QAction* erRules = nullptr;
    QAction* printRules = nullptr;
    QAction* fundamentals = nullptr;
    QAction* goToDate = nullptr;
    // View: the active realtime chart's interval buttons
    std::array<QAction*, kIntervalButtons> intervals{};

    // Settings
    QAction* settings = nullptr;
    QAction* properties = nullptr;
    QAction* colors = nullptr;
    QAction* erScan = nullptr;
    QAction* scaling = nullptr;
    QAction* constants = nullptr;
    QAction* charting = nullptr;
    QAction* printing = nullptr;
    QAction* saveIndicators = nullptr;
    QAction* rwsIndicators = nullptr;

    // Window
    QAction* cascade = nullptr;
    QAction* tileH = nullptr;
    QAction* tileV = nullptr;
    QAction* icons = nullptr;
    QAction* autoArrange = nullptr;
};

// The action, made checkable.
inline QAction* Checkable(QAction* action) {
    action->setCheckable(true);
    return action;
}

}  // namespace tickvane::chart
