#pragma once

#include <QPoint>

#include "chart/core/view/chart_view.h"

// The drawing tool that the user has chosen in the main window. A chart view offers it the mouse and the keys
// before it handles them itself; the tool works on the chart through its surface.
namespace tickvane::chart {

enum class ToolButton { Left, Right };

class ChartTool {
public:
    virtual ~ChartTool() = default;

    // Each returns whether the tool took the event; a view handles what the tool leaves.
    virtual bool MousePressed(ChartSurface& surface, QPoint point, ToolButton button) = 0;
    virtual bool MouseMoved(ChartSurface& surface, QPoint point) = 0;
    virtual bool MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) = 0;
    virtual bool KeyPressed(ChartSurface& surface, int key) = 0;
};

}  // namespace tickvane::chart
