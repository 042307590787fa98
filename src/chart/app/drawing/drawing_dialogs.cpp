/*
 * Opens the dialogs behind the chart's drawing commands and takes their results over only when
 * they are accepted. EditDrawing() picks the dialog by the kind of drawing and passes realtime
 * kinds to EditRealtimeDrawing(), which needs the chart's live series as well. The preferences and
 * the chart's own menu work through callbacks that may be empty.
 */
#include "chart/app/drawing/drawing_dialogs.h"

#include <QMenu>

#include "chart/app/drawing/drawing_property_dialogs.h"
#include "chart/app/drawing/rt_property_dialogs.h"
#include "chart/app/drawing/trend_line_preferences.h"
#include "chart/core/view/realtime_plot.h"

namespace tickvane::chart {

// True means that `drawing` was changed in memory; storing it is left to the caller, as
// CAttrEditDlg does with StoreDrawings().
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
        case drawings::AttributeKind::RTTrendLine:
        case drawings::AttributeKind::RTText:
        case drawings::AttributeKind::RTBitmap:
            result = EditRealtimeDrawing(surface, edited);
            break;
        // Kinds without a dialog, such as news markers, count as not edited.
        default:
            return false;
    }
    if (result != QDialog::Accepted) return false;
    // The surface works on the copy before it is written back, so `drawing` receives the settled
    // values.
    surface.SettleEdited(edited);
    drawing = edited;
    return true;
}

int DrawingDialogs::EditRealtimeDrawing(ChartSurface& surface, drawings::Attribute& drawing) {
    // A realtime drawing's days and times are picked from its chart's bars.
    auto* plot = dynamic_cast<RealtimePlot*>(&surface.SurfaceWidget());
    const quotes::LiveSeries* series = plot != nullptr ? std::as_const(*plot).Ticker() : nullptr;
    // A surface that is no realtime plot, or one without a series, counts as a cancelled dialog,
    // so EditDrawing() returns false.
    if (series == nullptr) return QDialog::Rejected;
    QWidget* parent = &surface.SurfaceWidget();
    switch (drawing.Kind()) {
        case drawings::AttributeKind::RTTrendLine:
            return CRTTrendEditDlg(parent, drawing, *series).exec();
        case drawings::AttributeKind::RTText:
            return CRTTextEditDlg(parent, drawing, *series).exec();
        // EditDrawing() sends three kinds here, which leaves RTBitmap for this branch. A further
        // realtime kind needs its own case, or it would get the bitmap dialog.
        default:
            return CRTBitmapEditDlg(parent, drawing, *series).exec();
    }
}

void DrawingDialogs::EditTrendLinePreferences(QWidget& parent) {
    CPrefTLineDlg dialog(&parent, settings_.priceAutoExtend, settings_.indAutoExtend);
    if (dialog.exec() != QDialog::Accepted) return;
    settings_.priceAutoExtend = dialog.PriceAutoExtend();
    settings_.indAutoExtend = dialog.IndAutoExtend();
    // Saved once, after both values are set.
    if (save_) save_();
}

}  // namespace tickvane::chart

namespace tickvane::chart {

void DrawingDialogs::ShowChartMenu(ChartSurface& surface, QPoint point) {
    if (!chartMenu_) return;
    QWidget& widget = surface.SurfaceWidget();
    QMenu menu(&widget);
    // The items are asked for at each opening, so the menu shows the commands as they are now; an
    // entry with a null command is left out.
    for (const auto& [text, command] : chartMenu_()) {
        if (command == nullptr) continue;
        // The item triggers the real command but is a separate action, so the enabled state has to
        // be copied to it.
        QAction* item = menu.addAction(text, command, &QAction::trigger);
        item->setEnabled(command->isEnabled());
    }
    // `point` is in the widget's coordinates, while exec() wants screen ones.
    if (!menu.isEmpty()) menu.exec(widget.mapToGlobal(point));
}

}  // namespace tickvane::chart
