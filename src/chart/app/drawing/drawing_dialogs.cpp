#include "chart/app/drawing/drawing_dialogs.h"

#include <QMenu>

#include "chart/app/drawing/drawing_property_dialogs.h"
#include "chart/app/drawing/trend_line_preferences.h"

namespace tickvane::chart {

bool DrawingDialogs::EditDrawing(ChartSurface& surface, drawings::Attribute& drawing) {
    QWidget* parent = &surface.SurfaceWidget();
    // The dialog edits a copy, so that Cancel, or a drawing the chart cannot settle, leaves the stored one alone.
    drawings::Attribute edited = drawing;
    int result = QDialog::Rejected;
    switch (drawing.Kind()) {
        case drawings::AttributeKind::TrendLine:
            result = CTrendEditDlg(parent, edited).exec();
            break;
        case drawings::AttributeKind::Text:
            result = CTextEditDlg(parent, edited).exec();
            break;
        case drawings::AttributeKind::Bitmap:
            result = CBitmapEditDlg(parent, edited).exec();
            break;
        default:
            return false;
    }
    if (result != QDialog::Accepted) return false;
    surface.SettleEdited(edited);
    drawing = edited;
    return true;
}

void DrawingDialogs::EditTrendLinePreferences(QWidget& parent) {
    CPrefTLineDlg dialog(&parent, settings_.priceAutoExtend, settings_.indAutoExtend);
    if (dialog.exec() != QDialog::Accepted) return;
    settings_.priceAutoExtend = dialog.PriceAutoExtend();
    settings_.indAutoExtend = dialog.IndAutoExtend();
    if (save_) save_();
}

}  // namespace tickvane::chart

namespace tickvane::chart {

void DrawingDialogs::ShowChartMenu(ChartSurface& surface, QPoint point) {
    if (!chartMenu_) return;
    QWidget& widget = surface.SurfaceWidget();
    QMenu menu(&widget);
    for (const auto& [text, command] : chartMenu_()) {
        if (command == nullptr) continue;
        QAction* item = menu.addAction(text, command, &QAction::trigger);
        item->setEnabled(command->isEnabled());
    }
    if (!menu.isEmpty()) menu.exec(widget.mapToGlobal(point));
}

}  // namespace tickvane::chart
