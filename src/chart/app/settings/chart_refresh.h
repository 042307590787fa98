#pragma once

#include <functional>

// What the settings dialogs ask of the main window after a change. Unset members do nothing.
namespace tickvane::chart {

struct ChartRefresh {
    std::function<void()> refreshAll;        // every chart laid out and drawn again
    std::function<void()> reloadIndicators;  // every chart takes its indicators' stored constants and colours again
    std::function<void()> repaintPanel;      // the control panel's colours or values changed

    void RefreshAll() const {
        if (refreshAll) refreshAll();
    }
    void ReloadIndicators() const {
        if (reloadIndicators) reloadIndicators();
    }
    void RepaintPanel() const {
        if (repaintPanel) repaintPanel();
    }
};

}  // namespace tickvane::chart
