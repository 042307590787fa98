#include "chart/app/main_frame.h"
#include "chart/app/settings/custom_ind_dlg.h"

namespace tickvane::chart {

// Custom indicators: functions of rule documents charted as indicators.
void CMainFrame::BuildCustomIndicatorCommands() {
    actions_.rwsIndicators = Command(
        QStringLiteral("&RWS Indicators..."), {},
        [this] {
            CStartCustInd dialog(this);
            // Every change is stored as it is made, so the charts take them however the dialog is closed.
            (void)dialog.exec();
            program_.ReloadCustomIndicators();
            ReloadAllCharts();
            RefreshAllCharts();
            AttachPanel(ActiveChart());
        },
        QStringLiteral("Define Custom RWS Indicator"));
}

}  // namespace tickvane::chart
