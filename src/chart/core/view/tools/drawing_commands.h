#pragma once

#include <QWidget>

#include "chart/core/view/chart_view.h"

// The dialogs that the drawing tools' context menus open. The program provides them; without them the menus offer
// only what the tools do themselves.
namespace tickvane::chart {

class DrawingCommands {
public:
    virtual ~DrawingCommands() = default;

    // Shows the drawing's properties. True after OK: the drawing then holds the edited values, settled onto the
    // chart (ChartSurface::SettleEdited), and the caller stores it.
    virtual bool EditDrawing(ChartSurface& surface, drawings::Attribute& drawing) = 0;
    // The chart's own menu (copy, print, properties), for a right click on no drawing.
    virtual void ShowChartMenu(ChartSurface& surface, QPoint point) = 0;
    // Whether new trend lines extend themselves, in price and in indicator panes.
    virtual void EditTrendLinePreferences(QWidget& parent) = 0;
    // Gives the control panel a key that moves through its lists (Tab, Page Up and Down, Up and Down).
    virtual void PassKeyToPanel(int key) = 0;
};

}  // namespace tickvane::chart
