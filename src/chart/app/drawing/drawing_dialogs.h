#pragma once

#include <QAction>
#include <functional>

#include "chart/core/model/chart_settings.h"
#include "chart/core/view/tools/drawing_commands.h"

// The program's dialogs for the drawing tools' menus: the property dialog of each kind of drawing, the
// trend-line preferences, which are saved with the program's settings, and the chart's own menu.
namespace tickvane::chart {

class DrawingDialogs : public DrawingCommands {
public:
    // The window's commands that the chart's menu offers, with the menu's texts; null where there is none yet.
    using ChartMenuItems = std::function<std::vector<std::pair<QString, QAction*>>()>;

    // `settings` must outlive this object; `save` writes them after the preferences changed; `passKey` gives the
    // control panel its keys and may be empty.
    DrawingDialogs(ChartSettings& settings, std::function<void()> save, ChartMenuItems chartMenu,
                   std::function<void(int)> passKey)
        : settings_(settings), save_(std::move(save)), chartMenu_(std::move(chartMenu)), passKey_(std::move(passKey)) {}

    // Trend lines, texts and arrows have properties; other drawings none (false).
    bool EditDrawing(ChartSurface& surface, drawings::Attribute& drawing) override;
    void EditTrendLinePreferences(QWidget& parent) override;
    void ShowChartMenu(ChartSurface& surface, QPoint point) override;
    void PassKeyToPanel(int key) override {
        if (passKey_) passKey_(key);
    }

private:
    // The dialog's result; Rejected on a surface that shows no live bars.
    [[nodiscard]] static int EditRealtimeDrawing(ChartSurface& surface, drawings::Attribute& drawing);

    ChartSettings& settings_;
    std::function<void()> save_;
    ChartMenuItems chartMenu_;
    std::function<void(int)> passKey_;
};

}  // namespace tickvane::chart
