#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <optional>

#include "chart/app/drawing/drawing_dialogs.h"
#include "chart/app/drawing/toolbox.h"
#include "chart/core/view/historical_plot.h"
#include "chart/core/view/tools/tool_switch.h"

// The main window's drawing commands: the tools, the toolbox with the place it last stood, and the Edit Attributes
// dialog of the active chart. The current tool serves every chart of the window.
namespace tickvane::chart {

struct DrawingCommandHooks {
    // Tells the charts which tool takes their mouse; null when the tools go.
    std::function<void(ChartTool*)> setTool;
    // The active historical chart's view; null without one.
    std::function<HistoricalPlot*()> activePlot;
    // Writes the program's settings after the trend-line preferences changed.
    std::function<void()> saveSettings;
    // What the chart's own menu offers.
    DrawingDialogs::ChartMenuItems chartMenu;
    // Gives the control panel a key that moves through its lists.
    std::function<void(int key)> passKeyToPanel;
};

class DrawingCommandSet : public QObject {
    Q_OBJECT

public:
    // `window` and `settings` must outlive this object. The owner takes the tool back from the charts
    // (setTool(nullptr)) before it destroys this object.
    DrawingCommandSet(QWidget& window, ChartSettings& settings, DrawingCommandHooks hooks);
    ~DrawingCommandSet() override;

    [[nodiscard]] ToolKind Kind() const { return tools_.Kind(); }
    [[nodiscard]] SelectionTool& Tool() { return tools_.Current(); }
    [[nodiscard]] CToolbox* Toolbox() const { return toolbox_; }
    [[nodiscard]] QAction& ToolboxAction() { return *toolboxAction_; }
    [[nodiscard]] DrawingCommands& Dialogs() { return dialogs_; }

    // The Draw menu's items.
    void AddTo(QMenu& menu);
    // Enables the commands and sets their check marks. `charts` while a chart window exists, `data` while the
    // active chart has data, `busy` while data is loading.
    void Update(bool charts, bool data, bool busy);

    // The tool of `kind`, or the selection tool when it is current already.
    void Choose(ToolKind kind);
    void ToggleToolbox();
    // A chart went. The toolbox closes when it was the active chart; after the last one the selection tool is current.
    void ChartClosed(bool wasActive, bool last);
    void EditAttributes();
    // Where the toolbox stands, or stood when it was last closed, as its window's frame; none before it first shows
    // unless a place was given. A given place is where the toolbox opens next.
    [[nodiscard]] std::optional<QRect> ToolboxPlace() const;
    void SetToolboxPlace(const std::optional<QRect>& place) { toolboxPlace_ = place; }

private:
    QAction* ToolAction(const QString& text, const QKeySequence& key, ToolKind kind, const QString& tip);
    void CloseToolbox();
    // A new trend-line tool reads out the point under the mouse at once.
    void OfferMousePosition();

    QWidget& window_;
    DrawingDialogs dialogs_;
    ToolSwitch tools_;
    DrawingCommandHooks hooks_;
    QPointer<CToolbox> toolbox_;
    std::optional<QRect> toolboxPlace_;
    std::map<ToolKind, QAction*> toolActions_;
    QAction* toolboxAction_ = nullptr;
    QAction* editAction_ = nullptr;
};

}  // namespace tickvane::chart
