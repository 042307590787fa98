#include "chart/app/dialogs/chart_small_dialogs.h"
#include "chart/app/main_frame.h"
#include "chart/app/realtime_frame.h"
#include "chart/app/settings/color_dlg.h"
#include "chart/app/settings/ind_const_dlg.h"
#include "chart/app/settings/ind_select_dlg.h"
#include "chart/app/settings/intervals_dlg.h"
#include "chart/app/settings/plot_property_sheet.h"
#include "chart/app/settings/preferences_dlg.h"

namespace tickvane::chart {

// The shared settings, printing and the indicator selection.
void CMainFrame::BuildSettingsActions() {
    actions_.lineCursor = Command(
        tr("Line Cursor"), QKeySequence(Qt::Key_A), [this] { ToggleSetting(&ChartSettings::lineCursor); },
        tr("Switch between the line cursor and the marker"));
    actions_.grids = Command(
        tr("Grids"), QKeySequence(Qt::Key_G), [this] { ToggleSetting(&ChartSettings::grids); },
        tr("Show or hide the grid"));
    actions_.events = Command(
        tr("Events"), QKeySequence(Qt::Key_E),
        [this] {
            if (program_.NewsAvailable()) ToggleSetting(&ChartSettings::eventBar);
        },
        tr("Show or hide the news events"));
    actions_.settings = Command(
        tr("&Chart Settings..."), {}, [this] { ChartSettingsDialog(); },
        tr("Scales, grids, font and spacing of all charts"));
    actions_.erScan = Command(
        tr("&ER Scan Criteria..."), {}, [this] { ErScanCriteria(); }, tr("The expert ratings at which the scans stop"));
    actions_.goToDate = ChartCommand(
        tr("Go to Date"), QKeySequence(Qt::Key_D), [this](ChartWindow&) { GoToDateDialog(); },
        tr("Move every chart to a date"));
    BuildPrintCommands();
    actions_.saveIndicators = Command(
        tr("&Save Current Indicators"), {}, [this] { SaveCurrentIndicators(); },
        tr("Chart the active chart's indicators in new charts"));
}

void CMainFrame::ErScanCriteria() {
    CERScanDlg dialog(this, program_.Settings());
    if (dialog.exec() == QDialog::Accepted) panel_->ShowQuote();
}

void CMainFrame::GoToDateDialog() {
    ChartWindow* active = ActiveChart();
    if (active == nullptr) return;
    CDateDlg dialog(this, active->View().CursorDate());
    if (dialog.exec() != QDialog::Accepted || dialog.Date() == marketdb::kNoDate) return;
    for (ChartWindow* chart : Charts()) chart->View().GoToDate(dialog.Date());
    if (ChartWindow* chart = ActiveChart()) AttachPanel(chart);
    UpdateCommands();
}

void CMainFrame::ChartSettingsDialog() {
    CPreferences dialog(this, program_.Settings(), program_.NewsAvailable());
    if (dialog.exec() != QDialog::Accepted) return;
    RefreshAllCharts();
}

void CMainFrame::BuildSettingsCommands() {
    actions_.properties = Command(
        tr("&Properties..."), {},
        [this] {
            RealtimeChartWindow* realtime = ActiveRealtimeChart();
            CPlotPropertySheet sheet(program_.Settings(), program_.NewsAvailable(), refresh_, this,
                                     realtime != nullptr ? &realtime->Plot() : nullptr);
            (void)sheet.exec();
            panel_->ShowQuote();
        },
        tr("Spacing, font, colours and scan thresholds of all charts"));
    actions_.scaling = Command(
        tr("&Scaling..."), {},
        [this] {
            CIntervals dialog(this, program_.Settings());
            if (dialog.exec() == QDialog::Accepted) RefreshAllCharts();
        },
        tr("Set defaults for real-time chart horizontal scales"));
    actions_.colors = Command(
        tr("C&olors..."), {}, [this] { (void)RunChartColors(this, refresh_); }, tr("Colours of all charts"));
    actions_.constants = ChartCommand(
        tr("I&ndicator Constants..."), {},
        [this](ChartWindow& chart) {
            CIndConstDlg dialog(this, chart.Library(), -1);
            (void)dialog.exec();
            if (!dialog.Changed()) return;
            ReloadAllCharts();
            RefreshAllCharts();
            AttachPanel(&chart);
        },
        tr("Set indicator constants for this ticker type"));
    // The keypad's Enter as well as the main one; the menu names the first.
    actions_.constants->setShortcuts({QKeySequence(tr("Ctrl+Enter")), QKeySequence(tr("Ctrl+Return"))});
    for (const auto& [action, text, which] :
         {std::tuple{&FrameActions::charting, tr("&Charting..."), indicators::Selection::Charting},
          std::tuple{&FrameActions::printing, tr("&Printing..."), indicators::Selection::Printing}}) {
        actions_.*action = Command(text, {}, [this, which] {
            CDlgIndSelect dialog(this, which);
            if (dialog.exec() != QDialog::Accepted || which != indicators::Selection::Charting) return;
            RefreshAllCharts();
            AttachPanel(ActiveChart());
        });
    }
    actions_.split = HistoricalCommand(
        tr("Sp&lit..."), QKeySequence(Qt::Key_S),
        [this](HistoricalCommands& chart) {
            if (!chart.Split(this)) return;
            ReloadAllCharts();
            panel_->SetPlot(&chart.Plot());
        },
        tr("Apply a split or a distribution to the ticker's prices"));
}

void CMainFrame::SaveCurrentIndicators() {
    ChartWindow* chart = ActiveChart();
    if (chart == nullptr) return;
    std::vector<int> ids = chart->View().ShownIndicators();
    std::ranges::sort(ids);
    program_.Settings().indicators = ids;
}

void CMainFrame::ToggleSetting(bool ChartSettings::*setting) {
    program_.Settings().*setting = !(program_.Settings().*setting);
    RedrawAllCharts();
}

}  // namespace tickvane::chart
