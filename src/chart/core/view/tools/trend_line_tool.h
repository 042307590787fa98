#pragma once

#include <QPointer>

#include "chart/core/view/tools/selection_tool.h"

// Draws trend lines: press, drag and release within one pane. Over a pane that takes drawings the pane's title line
// reads out the date and value under the mouse. Escape or a right press drops the line being drawn.
namespace tickvane::chart {

class TrendLineTool : public SelectionTool {
public:
    using SelectionTool::SelectionTool;
    ~TrendLineTool() override;

    [[nodiscard]] ToolKind Kind() const override { return ToolKind::TrendLines; }
    // Whether a line is being drawn.
    [[nodiscard]] bool Drawing() const { return target_ && target_->drawing && !target_->widget.isNull(); }

    bool MousePressed(ChartSurface& surface, QPoint point, ToolButton button) override;
    bool MouseMoved(ChartSurface& surface, QPoint point) override;
    bool MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) override;
    bool KeyPressed(ChartSurface& surface, int key, QStringView text) override;
    [[nodiscard]] bool HoldsKeys() const override { return Drawing() || SelectionTool::HoldsKeys(); }
    void PaintOver(ChartSurface& surface, QPainter& painter) override;
    void SurfaceChanged(ChartSurface& surface) override;

private:
    // The pane the mouse is over or draws in.
    struct Target {
        ChartSurface* surface = nullptr;
        QPointer<QWidget> widget;
        IndId pane = kPricePaneId;
        Rect limit;
        QPoint start;
        QPoint end;
        bool drawing = false;
    };

    [[nodiscard]] bool TargetIsOn(const ChartSurface& surface) const {
        return target_ && !target_->widget.isNull() && target_->surface == &surface;
    }
    void Hover(ChartSurface& surface, QPoint point);
    void DropTarget();
    void AddLine(ChartSurface& surface);
    void PaintReadout(ChartSurface& surface, QPainter& painter) const;

    std::optional<Target> target_;
};

}  // namespace tickvane::chart
