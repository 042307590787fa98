#pragma once

#include <memory>
#include <optional>

#include "chart/core/model/chart_settings.h"
#include "chart/core/view/chart_tool.h"
#include "chart/core/view/tools/drawing_commands.h"
#include "chart/core/view/tools/drawing_tracker.h"
#include "chart/core/view/tools/tool_kind.h"

// The selection tool, and the base of the drawing tools: a press on a drawing selects it, a press on the selected
// drawing drags it, a right click offers the drawing's commands, Delete deletes it. Every tool selects and drags
// this way, so a drawing can be moved whichever tool is chosen.
namespace tickvane::chart {

// What every tool works with. Both must outlive the tool; `commands` may be null.
struct ToolContext {
    const ChartSettings& settings;
    DrawingCommands* commands = nullptr;
};

class SelectionTool : public ChartTool {
public:
    explicit SelectionTool(ToolContext context) : context_(context) {}
    ~SelectionTool() override;

    [[nodiscard]] virtual ToolKind Kind() const { return ToolKind::Selection; }

    bool MousePressed(ChartSurface& surface, QPoint point, ToolButton button) override;
    bool MouseMoved(ChartSurface& surface, QPoint point) override;
    bool MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) override;
    bool KeyPressed(ChartSurface& surface, int key, QStringView text) override;
    [[nodiscard]] bool HoldsKeys() const override { return Tracking(); }
    void PaintOver(ChartSurface& surface, QPainter& painter) override;
    void SurfaceChanged(ChartSurface& surface) override;

    // Whether a drawing is selected.
    [[nodiscard]] bool Tracking() const { return tracker_ && tracker_->Alive(); }
    [[nodiscard]] const drawings::Attribute* SelectedDrawing() const;
    void EndSelection();

protected:
    [[nodiscard]] const ToolContext& Context() const { return context_; }
    [[nodiscard]] bool Dragging() const { return Tracking() && tracker_->Dragging(); }
    // Selects the drawing under the point, if any.
    bool SelectAt(ChartSurface& surface, QPoint point);
    // The pane under the point when it takes drawings.
    [[nodiscard]] static std::optional<IndId> DrawablePaneAt(const ChartSurface& surface, QPoint point);
    // A new drawing at the point of a pane: its date, value and anchor set, to be added to the surface's drawings.
    [[nodiscard]] static drawings::AttributePoint PointAt(const ChartSurface& surface, IndId pane, QPoint point);
    // Adds the drawing to the shown ticker's and stores them.
    static bool AddDrawing(ChartSurface& surface, drawings::Attribute drawing, IndId pane);
    // The cursor of a point that no tool takes: a scale's own, else the arrow.
    static void ShowPlainCursor(ChartSurface& surface, QPoint point);
    // Tab, Page Up, Page Down, Up and Down belong to the control panel's lists.
    [[nodiscard]] static bool IsPanelKey(int key);
    void PassKeyToPanel(int key) const;

private:
    void FinishDrag(ChartSurface& surface, QPoint point);
    void ShowDrawingMenu(ChartSurface& surface, QPoint point);
    void DeleteSelected(ChartSurface& surface);
    void DeleteAll(ChartSurface& surface);
    void ExtendSelected(ChartSurface& surface);
    void EditSelected(ChartSurface& surface);

    ToolContext context_;
    std::unique_ptr<DrawingTracker> tracker_;
    // Where the left button went down on a drawing it selected; a move with the button still down drags from there.
    std::optional<QPoint> pressedAt_;
};

}  // namespace tickvane::chart
