#pragma once

#include "chart/core/view/tools/selection_tool.h"

// Places up or down arrows: a click in a pane that takes drawings puts one there. A press on a drawing selects it
// first, as with the selection tool; the release then places the arrow.
namespace tickvane::chart {

class ArrowTool : public SelectionTool {
public:
    ArrowTool(ToolContext context, drawings::ArrowDirection direction)
        : SelectionTool(context), direction_(direction) {}

    [[nodiscard]] ToolKind Kind() const override {
        return direction_ == drawings::ArrowDirection::Up ? ToolKind::UpArrows : ToolKind::DownArrows;
    }

    bool MouseMoved(ChartSurface& surface, QPoint point) override;
    bool MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) override;

private:
    drawings::ArrowDirection direction_;
};

}  // namespace tickvane::chart
