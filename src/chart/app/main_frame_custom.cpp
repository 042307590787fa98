#include "chart/app/main_frame.h"
#include "chart/app/settings/custom_ind_dlg.h"
#include "chart/core/model/custom_indicators.h"

namespace tickvane::chart {

// Custom indicators: functions of rule documents charted as indicators.
void CMainFrame::BuildCustomIndicatorCommands() {
    actions_.rwsIndicators = Command(
        tr("&RWS Indicators..."), {},
        [this] {
            CStartCustInd dialog(this);
            if (dialog.exec() != QDialog::Accepted) return;
            RegisterCustomIndicators();
            ReloadAllCharts();
            RefreshAllCharts();
            AttachPanel(ActiveChart());
        },
        tr("Define Custom RWS Indicator"));
}

}  // namespace tickvane::chart
