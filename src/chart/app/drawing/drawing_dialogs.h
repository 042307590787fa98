#pragma once

#include <functional>

#include "chart/core/model/chart_settings.h"
#include "chart/core/view/tools/drawing_commands.h"

// The program's dialogs for the drawing tools' menus: the property dialog of each kind of drawing and the
// trend-line preferences, which are saved with the program's settings.
namespace tickvane::chart {

class DrawingDialogs : public DrawingCommands {
public:
    // `settings` must outlive this object; `save` writes them after the preferences changed.
    DrawingDialogs(ChartSettings& settings, std::function<void()> save) : settings_(settings), save_(std::move(save)) {}

    // Trend lines, texts and arrows have properties; other drawings none (false).
    bool EditDrawing(ChartSurface& surface, drawings::Attribute& drawing) override;
    void EditTrendLinePreferences(QWidget& parent) override;

private:
    ChartSettings& settings_;
    std::function<void()> save_;
};

}  // namespace tickvane::chart
