/*
 * Connects the window's drawing actions, the floating toolbox and the tool switch, so that they
 * agree on one current tool. Menu actions and toolbox cells both lead to Choose(), which switches
 * the tool, hands it to the charts through the setTool hook and then corrects the toolbox and the
 * check marks. Update() refreshes the actions from the window's state. The toolbox is made when
 * shown and destroyed when closed; its last place is kept here in between.
 */
#include "chart/app/drawing/drawing_command_set.h"

#include <QApplication>
#include <QCursor>

#include "chart/app/drawing/attr_edit_dlg.h"
#include "shared/shell/program_icons.h"

namespace tickvane::chart {

// The hooks are copied into dialogs_ before hooks_ takes them over by move, and tools_ keeps a
// pointer to dialogs_. Both rely on the order in which the members are declared, so keep that
// order. The setTool hook must be given, as it is called without a test; activePlot may be empty.
DrawingCommandSet::DrawingCommandSet(QWidget& window, ChartSettings& settings, DrawingCommandHooks hooks)
    : QObject(&window),
      window_(window),
      dialogs_(settings, hooks.saveSettings, hooks.chartMenu, hooks.passKeyToPanel),
      tools_({.settings = settings, .commands = &dialogs_}),
      hooks_(std::move(hooks)) {
    toolActions_[ToolKind::TrendLines] = ToolAction(QStringLiteral("&Trendlines"), QKeySequence(Qt::Key_M),
                                                    ToolKind::TrendLines, QStringLiteral("Draw trend lines"));
    toolActions_[ToolKind::UpArrows] =
        ToolAction(QStringLiteral("&Up Arrows"), {}, ToolKind::UpArrows, QStringLiteral("Place up arrows"));
    toolActions_[ToolKind::DownArrows] =
        ToolAction(QStringLiteral("&Down Arrows"), {}, ToolKind::DownArrows, QStringLiteral("Place down arrows"));
    toolActions_[ToolKind::Text] =
        ToolAction(QStringLiteral("Te&xt"), {}, ToolKind::Text, QStringLiteral("Write texts on the chart"));
    editAction_ = new QAction(QStringLiteral("&Edit..."), this);
    editAction_->setStatusTip(QStringLiteral("List the chart's drawings to delete or edit them"));
    connect(editAction_, &QAction::triggered, this, &DrawingCommandSet::EditAttributes);
    toolboxAction_ = new QAction(shared::ProgramIcon("draw-trendline"), QStringLiteral("&Show Toolbox"), this);
    toolboxAction_->setCheckable(true);
    toolboxAction_->setToolTip(QStringLiteral("Drawing tools"));
    toolboxAction_->setStatusTip(QStringLiteral("Show or hide the drawing tools"));
    connect(toolboxAction_, &QAction::triggered, this, &DrawingCommandSet::ToggleToolbox);
    // Gives the charts a tool from the start, before the user has chosen one.
    hooks_.setTool(&tools_.Current());
}

DrawingCommandSet::~DrawingCommandSet() = default;

// An empty `key` leaves the action without a shortcut. `triggered` is not emitted by setChecked(),
// so setting the marks in Update() or Choose() does not choose a tool again.
QAction* DrawingCommandSet::ToolAction(const QString& text, const QKeySequence& key, ToolKind kind,
                                       const QString& tip) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setCheckable(true);
    action->setStatusTip(tip);
    connect(action, &QAction::triggered, this, [this, kind] { Choose(kind); });
    return action;
}

void DrawingCommandSet::AddTo(QMenu& menu) {
    // The list fixes the order of the menu; the map itself is ordered by the values of ToolKind.
    for (const ToolKind kind : {ToolKind::TrendLines, ToolKind::UpArrows, ToolKind::DownArrows, ToolKind::Text})
        menu.addAction(toolActions_[kind]);
    menu.addSeparator();
    menu.addAction(editAction_);
    menu.addSeparator();
    menu.addAction(toolboxAction_);
}

void DrawingCommandSet::Update(bool charts, bool data, bool busy) {
    for (const auto& [kind, action] : toolActions_) {
        action->setChecked(kind == tools_.Kind());
        action->setEnabled(data && !busy);
    }
    HistoricalPlot* plot = hooks_.activePlot ? hooks_.activePlot() : nullptr;
    // The Edit command depends on the active plot's drawings alone, not on `data` or `busy`.
    editAction_->setEnabled(plot != nullptr && CAttrEditDlg::CanOpen(*plot));
    toolboxAction_->setEnabled(charts);
    toolboxAction_->setChecked(toolbox_ != nullptr);
}

void DrawingCommandSet::Choose(ToolKind kind) {
    // The charts let go of the old tool before the switch and get the new one after it, so they
    // hold no pointer to a tool that is being replaced.
    hooks_.setTool(nullptr);
    const ToolKind now = tools_.Choose(kind);
    hooks_.setTool(&tools_.Current());
    // `now` can differ from `kind`: choosing TrendLines while it is current gives the selection
    // tool. The toolbox and the marks therefore follow `now`. This also corrects the mark that Qt
    // toggled on the clicked action.
    if (toolbox_ && toolbox_->CurrentCell() != ToolboxCell(now)) toolbox_->SetCurrentTool(ToolboxCell(now));
    for (const auto& [tool, action] : toolActions_) action->setChecked(tool == now);
    if (now == ToolKind::TrendLines) OfferMousePosition();
}

// A resting mouse sends no move event, so the tool is handed the present position as if the mouse
// had just moved there. Nothing happens when the mouse is over another widget or outside the
// panes.
void DrawingCommandSet::OfferMousePosition() {
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    auto* surface = dynamic_cast<ChartSurface*>(under);
    if (surface == nullptr) return;
    const QPoint point = under->mapFromGlobal(QCursor::pos());
    if (surface->PaneAt(point)) (void)tools_.Current().MouseMoved(*surface, point);
}

void DrawingCommandSet::ToggleToolbox() {
    if (toolbox_) {
        CloseToolbox();
        return;
    }
    // The window owns the toolbox, and toolbox_ is a QPointer that turns null if the window
    // deletes it first.
    toolbox_ = new CToolbox(&window_, tools_.Kind());
    connect(toolbox_, &CToolbox::ToolChosen, this, [this](ToolKind kind) {
        // The toolbox shows the cell already; a press on the pressed cell came as the selection tool.
        if (kind == ToolKind::Selection) {
            // Choosing the current kind once more switches it off. With TrendLines current,
            // Choose(TrendLines) ends at the selection tool; for the same reason the other branch
            // skips a kind that is already current.
            if (tools_.Kind() != ToolKind::Selection) Choose(tools_.Kind());
        } else if (kind != tools_.Kind()) {
            Choose(kind);
        }
    });
    // Closing the toolbox leaves the chosen tool as it is.
    connect(toolbox_, &CToolbox::CloseRequested, this, [this] { CloseToolbox(); });
    // The saved place is a frame rectangle, and move() positions a window by its frame, so its
    // corner fits as it is. Without one, a 1200 by 800 window puts the toolbox at (600, 200) from
    // its own corner.
    if (toolboxPlace_)
        toolbox_->move(toolboxPlace_->topLeft());
    else
        toolbox_->move(window_.mapToGlobal(QPoint(window_.width() / 2, window_.height() / 4)));
    toolbox_->show();
    toolboxAction_->setChecked(true);
}

// While the toolbox is open its real position wins over a place given earlier, and closing it
// overwrites that place.
std::optional<QRect> DrawingCommandSet::ToolboxPlace() const {
    if (toolbox_) return toolbox_->frameGeometry();
    return toolboxPlace_;
}

void DrawingCommandSet::ChartClosed(bool wasActive, bool last) {
    // The toolbox goes first, so the Choose() below has no cell to set.
    if (wasActive || last) CloseToolbox();
    if (last && tools_.Kind() != ToolKind::Selection) Choose(ToolKind::Selection);
}

void DrawingCommandSet::CloseToolbox() {
    if (!toolbox_) return;
    // The frame has to be read while the toolbox still exists. deleteLater() is used because this
    // can run inside the toolbox's own CloseRequested signal. Clearing the pointer at once lets
    // ToggleToolbox() make a new toolbox before the old one is gone.
    toolboxPlace_ = toolbox_->frameGeometry();
    toolbox_->hide();
    toolbox_->deleteLater();
    toolbox_ = nullptr;
    toolboxAction_->setChecked(false);
}

void DrawingCommandSet::EditAttributes() {
    HistoricalPlot* plot = hooks_.activePlot ? hooks_.activePlot() : nullptr;
    if (plot == nullptr || !CAttrEditDlg::CanOpen(*plot)) return;
    // The dialog changes the drawings under any selection.
    tools_.Current().EndSelection();
    // exec() returns when the dialog is closed, so the plot has to stay alive until then.
    CAttrEditDlg(&window_, *plot, dialogs_).exec();
}

}  // namespace tickvane::chart
