#pragma once

#include <QWidget>

#include "chart/core/view/tools/tool_kind.h"

// A small floating window of five picture buttons that choose the drawing tool. The pressed cell shows the tool in
// use; pressing it again chooses the selection tool.
namespace tickvane::chart {

inline constexpr int kToolboxCellPixels = 24;

class CToolbox : public QWidget {
    Q_OBJECT

public:
    // A tool window over `owner`, showing `current` pressed.
    CToolbox(QWidget* owner, ToolKind current);

    [[nodiscard]] int CurrentCell() const { return cell_; }
    // Shows `cell` pressed; the cell that is pressed already gives way to the selection tool's.
    void SetCurrentTool(int cell);

signals:
    // The user pressed a cell: the program makes that tool current.
    void ToolChosen(ToolKind kind);
    // The window was closed; the program destroys it.
    void CloseRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int cell_ = 0;
    bool pressed_ = false;
};

}  // namespace tickvane::chart
