#pragma once

#include <QPointer>
#include <QString>

#include "chart/core/view/tools/selection_tool.h"

// Places texts: a click in a pane that takes drawings starts typing there. Enter or a click elsewhere adds the text
// at the first click's date and value; Escape, Delete or a right press drops it.
namespace tickvane::chart {

// A text holds one character less than the stored field, which keeps its terminator.
inline constexpr int kMaxTypedCharacters = 63;

class TextTool : public SelectionTool {
public:
    using SelectionTool::SelectionTool;
    ~TextTool() override;

    [[nodiscard]] ToolKind Kind() const override { return ToolKind::Text; }
    [[nodiscard]] bool Typing() const { return typing_ && !typing_->widget.isNull(); }
    [[nodiscard]] QString TypedText() const { return Typing() ? typing_->text : QString(); }

    bool MousePressed(ChartSurface& surface, QPoint point, ToolButton button) override;
    bool MouseMoved(ChartSurface& surface, QPoint point) override;
    bool MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) override;
    bool KeyPressed(ChartSurface& surface, int key, QStringView text) override;
    [[nodiscard]] bool HoldsKeys() const override { return Typing() || SelectionTool::HoldsKeys(); }
    void PaintOver(ChartSurface& surface, QPainter& painter) override;
    void SurfaceChanged(ChartSurface& surface) override;

private:
    struct Typed {
        ChartSurface* surface = nullptr;
        QPointer<QWidget> widget;
        IndId pane = kPricePaneId;
        QPoint at;
        drawings::AttributePoint point;
        QString text;
    };

    // Adds the text unless it is empty, and ends typing.
    void Finish(bool keep);
    void Append(QStringView typed);

    std::optional<Typed> typing_;
};

}  // namespace tickvane::chart
