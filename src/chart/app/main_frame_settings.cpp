/*
 * Builds the commands that change what all charts share and runs the dialogs behind them. The
 * Build methods only fill actions_; the work happens later, in the handlers. Changes go into the
 * one settings object held by program_ or into the indicator library, and the charts are then
 * redrawn, refreshed, or reloaded and refreshed, depending on how deep the change goes. The
 * control panel comes last, because it reads its lists and quote from the chart as it then stands.
 */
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
        QStringLiteral("Line Cursor"), QKeySequence(Qt::Key_A), [this] { ToggleSetting(&ChartSettings::lineCursor); },
        QStringLiteral("Switch between the line cursor and the marker"));
    actions_.grids = Command(
        QStringLiteral("Grids"), QKeySequence(Qt::Key_G), [this] { ToggleSetting(&ChartSettings::grids); },
        QStringLiteral("Show or hide the grid"));
    actions_.events = Command(
        QStringLiteral("Events"), QKeySequence(Qt::Key_E),
        [this] {
            // Without news the key does nothing, and the stored setting keeps its value.
            if (program_.NewsAvailable()) ToggleSetting(&ChartSettings::eventBar);
        },
        QStringLiteral("Show or hide the news events"));
    actions_.settings = Command(
        QStringLiteral("&Chart Settings..."), {}, [this] { ChartSettingsDialog(); },
        QStringLiteral("Scales, grids, font and spacing of all charts"));
    actions_.erScan = Command(
        QStringLiteral("&ER Scan Criteria..."), {}, [this] { ErScanCriteria(); },
        QStringLiteral("The expert ratings at which the scans stop"));
    // The handler ignores the chart it is given: GoToDateDialog looks up the active one itself and
    // then moves them all.
    actions_.goToDate = ChartCommand(
        QStringLiteral("Go to Date"), QKeySequence(Qt::Key_D), [this](ChartWindow&) { GoToDateDialog(); },
        QStringLiteral("Move every chart to a date"));
    BuildPrintCommands();
    actions_.saveIndicators = Command(
        QStringLiteral("&Save Current Indicators"), {}, [this] { SaveCurrentIndicators(); },
        QStringLiteral("Chart the active chart's indicators in new charts"));
}

void CMainFrame::ErScanCriteria() {
    CERScanDlg dialog(this, program_.Settings());
    // The panel colours the rating by the scan thresholds, so it has to compare again once they
    // may have changed.
    if (dialog.exec() == QDialog::Accepted) panel_->ShowQuote();
}

void CMainFrame::GoToDateDialog() {
    ChartWindow* active = ActiveChart();
    if (active == nullptr) return;
    // The dialog opens on the cursor date of the active chart.
    CDateDlg dialog(this, active->View().CursorDate());
    // An accepted dialog without a date is treated like a cancelled one.
    if (dialog.exec() != QDialog::Accepted || dialog.Date() == marketdb::kNoDate) return;
    for (ChartWindow* chart : Charts()) chart->View().GoToDate(dialog.Date());
    // The active chart is looked up again after the modal dialog, and attaching it makes the panel
    // read the quote at the new date.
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
        QStringLiteral("&Properties..."), {},
        [this] {
            RealtimeChartWindow* realtime = ActiveRealtimeChart();
            // The sheet gets refresh_ to update the charts itself, and the realtime plot only if
            // such a chart is active, otherwise null.
            CPlotPropertySheet sheet(program_.Settings(), program_.NewsAvailable(), refresh_, this,
                                     realtime != nullptr ? &realtime->Plot() : nullptr);
            (void)sheet.exec();
            // Runs however the sheet was closed, since the sheet's result is not looked at.
            panel_->ShowQuote();
        },
        QStringLiteral("Spacing, font, colours and scan thresholds of all charts"));
    actions_.scaling = Command(
        QStringLiteral("&Scaling..."), {},
        [this] {
            CIntervals dialog(this, program_.Settings());
            if (dialog.exec() == QDialog::Accepted) RefreshAllCharts();
        },
        QStringLiteral("Set defaults for real-time chart horizontal scales"));
    actions_.colors = Command(
        QStringLiteral("C&olors..."), {}, [this] { (void)RunChartColors(this, refresh_); },
        QStringLiteral("Colours of all charts"));
    actions_.constants = ChartCommand(
        QStringLiteral("I&ndicator Constants..."), {},
        [this](ChartWindow& chart) {
            // No single indicator is named here, unlike in the panel's EditConstants, which passes
            // the one listed in the row.
            CIndConstDlg dialog(this, chart.Library(), indicators::kNoIndicator);
            (void)dialog.exec();
            // Changed() decides, not the way the dialog was closed.
            if (!dialog.Changed()) return;
            // The order matters: the indicators are reloaded with the new constants, the charts
            // are refreshed from them, and only then does the panel fill its lists.
            ReloadAllCharts();
            RefreshAllCharts();
            AttachPanel(&chart);
        },
        QStringLiteral("Set indicator constants for this ticker type"));
    // The keypad's Enter as well as the main one; the menu names the first.
    actions_.constants->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Enter")), QKeySequence(QStringLiteral("Ctrl+Return"))});
    // Two commands from one table: the member pointer says which action to fill, and the handler
    // keeps its own copy of the selection kind.
    for (const auto& [action, text, which] :
         {std::tuple{&FrameActions::charting, QStringLiteral("&Charting..."), indicators::Selection::Charting},
          std::tuple{&FrameActions::printing, QStringLiteral("&Printing..."), indicators::Selection::Printing}}) {
        actions_.*action = Command(text, {}, [this, which] {
            CDlgIndSelect dialog(this, which);
            // The selection for printing changes nothing on the screen, so only the charting one
            // goes on to refresh.
            if (dialog.exec() != QDialog::Accepted || which != indicators::Selection::Charting) return;
            RefreshAllCharts();
            AttachPanel(ActiveChart());
        });
    }
    actions_.split = HistoricalCommand(
        QStringLiteral("Sp&lit..."), QKeySequence(Qt::Key_S),
        [this](HistoricalCommands& chart) {
            // A split that was not carried out leaves charts and panel as they are.
            if (!chart.Split(this)) return;
            ReloadAllCharts();
            // Setting the same plot again makes the panel rebuild its lists and quote from the
            // reloaded prices.
            panel_->SetPlot(&chart.Plot());
        },
        QStringLiteral("Apply a split or a distribution to the ticker's prices"));
}

void CMainFrame::SaveCurrentIndicators() {
    ChartWindow* chart = ActiveChart();
    if (chart == nullptr) return;
    std::vector<IndId> ids = chart->View().ShownIndicators();
    // Sorted by id, so the stored list does not depend on the order in which the chart reports
    // them.
    std::ranges::sort(ids);
    // Replaces the earlier selection as a whole. No open chart is redrawn.
    program_.Settings().indicators = ids;
}

// Flips whichever flag the member pointer names: with &ChartSettings::grids, true becomes false
// and the charts are redrawn without fetching anything anew here.
void CMainFrame::ToggleSetting(bool ChartSettings::*setting) {
    program_.Settings().*setting = !(program_.Settings().*setting);
    RedrawAllCharts();
}

}  // namespace tickvane::chart
