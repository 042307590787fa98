/*
 * Builds the commands for how a chart shows its ticker, and carries out the overlay dialog and the
 * showing and printing of expert rules. Commands made with ChartCommand or HistoricalCommand hand
 * their chart to the handler, while price style and spacing go through program_ and then redraw
 * all charts. The rules take one path for each kind of chart: the rating at the cursor and the
 * text of rules.txt are joined into a report. Both paths meet in PrintRulesReport, which writes
 * the file and prints it.
 */
#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>

#include "chart/app/chart_dialogs.h"
#include "chart/app/dialogs/chart_small_dialogs.h"
#include "chart/app/dialogs/er_scan_limits.h"
#include "chart/app/main_frame.h"
#include "chart/app/print/rules_printout.h"
#include "chart/app/realtime_frame.h"
#include "chart/core/model/expert_rules.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/replacement_file.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_requests.h"

namespace tickvane::chart {

using shared::ToQString;
using shared::ToStdString;

namespace {

// Read anew from the home directory on each request, so an edited file takes effect at the next
// one.
constexpr std::string_view kRulesFile = "rules.txt";
// The report replaces the one of the previous print-out.
constexpr std::string_view kRulesReportFile = "er.txt";

}  // namespace

// How a chart shows its ticker: period, bars, scale, overlay, cursor and the expert rules.
void CMainFrame::BuildViewActions() {
    BuildBarActions();
    actions_.log = Checkable(HistoricalCommand(
        QStringLiteral("&Log Scale"), QKeySequence(Qt::Key_L), [](HistoricalCommands& c) { c.ToggleLogScale(); },
        QStringLiteral("Logarithmic price scale")));
    actions_.zoom = ChartCommand(
        QStringLiteral("&Zoom"), QKeySequence(Qt::Key_Z), [](ChartWindow& c) { c.View().ToggleZoom(); },
        QStringLiteral("Zoom the pane under the mouse, or end the zoom"));
    actions_.overlay = HistoricalCommand(
        QStringLiteral("&Overlay..."), QKeySequence(Qt::Key_O), [this](HistoricalCommands& c) { OverlayDialog(c); },
        QStringLiteral("Draw another ticker over this chart"));
    actions_.switchPanes = HistoricalCommand(
        QStringLiteral("Switch &Main and Overlay"), {}, [](HistoricalCommands& c) { c.SwitchShownPanes(); },
        QStringLiteral("Show the other ticker's scale and indicators"));
    actions_.copy = ChartCommand(
        QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+Ins")),
        [](ChartWindow& c) { c.View().CopyToClipboard(); }, QStringLiteral("Copy the chart to the clipboard"));
    // The rating commands are built here too, so one call to this method fills the whole group.
    BuildRatingActions();
}

// The period, the drawing of the bars and their spacing.
void CMainFrame::BuildBarActions() {
    actions_.daily = Checkable(ChartCommand(
        QStringLiteral("&Daily"), {}, [this](ChartWindow& c) { SetPeriodOf(c, ChartPeriod::Daily); },
        QStringLiteral("Daily bars")));
    actions_.weekly = Checkable(ChartCommand(
        QStringLiteral("&Weekly"), {}, [this](ChartWindow& c) { SetPeriodOf(c, ChartPeriod::Weekly); },
        QStringLiteral("Weekly bars")));
    // Asks the chart for its present period and requests the other one, through the same
    // SetPeriodOf as the two menu items.
    actions_.toggleWeekly = Checkable(ChartCommand(
        QStringLiteral("Daily/Weekly"), QKeySequence(Qt::Key_W),
        [this](ChartWindow& c) { SetPeriodOf(c, c.View().IsWeekly() ? ChartPeriod::Daily : ChartPeriod::Weekly); },
        QStringLiteral("Switch between daily and weekly bars")));
    // The three price styles are plain commands, not chart commands: the style belongs to the
    // program and applies to all charts at once.
    actions_.candles = Checkable(Command(
        QStringLiteral("&Candlesticks"), {}, [this] { SetPriceStyle(PriceStyle::Candlesticks); },
        QStringLiteral("Draw candlesticks")));
    actions_.closeOnly = Checkable(Command(
        QStringLiteral("Close &Only"), {}, [this] { SetPriceStyle(PriceStyle::CloseOnly); },
        QStringLiteral("Draw a line of closes")));
    actions_.hiLo = Checkable(Command(
        QStringLiteral("&High-Low Bars"), {}, [this] { SetPriceStyle(PriceStyle::HiLoBars); },
        QStringLiteral("Draw high-low bars")));
    // The two spacing commands differ only in sign, one step down or up.
    actions_.narrower = Command(
        QStringLiteral("Narrower Bars"), {}, [this] { ChangeSpacing(-1); },
        QStringLiteral("Decrease horizontal spacing on chart"));
    actions_.wider = Command(
        QStringLiteral("Wider Bars"), {}, [this] { ChangeSpacing(+1); },
        QStringLiteral("Increase horizontal spacing on chart"));
}

// The cursor's scans for strong ratings, the fundamentals and the expert rules of the cursor bar.
void CMainFrame::BuildRatingActions() {
    // The sign gives the direction of the scan: -1 to the left, +1 to the right.
    actions_.scanLeft = HistoricalCommand(
        QStringLiteral("Scan Left"), QKeySequence(QStringLiteral("Ctrl+Left")),
        [](HistoricalCommands& c) { c.ScanRatings(-1); },
        QStringLiteral("Move the cursor left to the next strong expert rating"));
    actions_.scanRight = HistoricalCommand(
        QStringLiteral("Scan Right"), QKeySequence(QStringLiteral("Ctrl+Right")),
        [](HistoricalCommands& c) { c.ScanRatings(+1); },
        QStringLiteral("Move the cursor right to the next strong expert rating"));
    actions_.fundamentals = HistoricalCommand(
        QStringLiteral("&Fundamentals"), QKeySequence(Qt::Key_F),
        [this](HistoricalCommands& c) {
            // The callback is optional; while it is unset the command does nothing.
            if (fundamentals_) fundamentals_(this, c.Plot().Symbol());
        },
        QStringLiteral("Show the ticker's fundamental data"));
    actions_.printRules = HistoricalCommand(
        QStringLiteral("Print Expert Rules"), QKeySequence(Qt::Key_P),
        [this](HistoricalCommands& c) { PrintExpertRules(c); },
        QStringLiteral("Print the expert rules that fired on the cursor bar"));
    // Serves both kinds of chart. A chart with historical commands is tried first, then the
    // realtime cast; a chart that is neither is left alone.
    actions_.erRules = ChartCommand(
        QStringLiteral("&ER Rules"), QKeySequence(Qt::Key_Question),
        [this](ChartWindow& chart) {
            if (HistoricalCommands* historical = chart.Historical())
                ShowExpertRules(*historical);
            else if (auto* realtime = dynamic_cast<RealtimeChartWindow*>(&chart))
                ShowRealtimeRules(*realtime);
        },
        QStringLiteral("Show the expert rules that fired on the cursor bar"));
}

// Works on a copy of the chart's overlay look, so a cancelled dialog changes neither the chart nor
// the settings.
void CMainFrame::OverlayDialog(HistoricalCommands& chart) {
    OverlaySettings overlay = chart.OverlayLook();
    using platform::ColorItem;
    // Pairs the display name of a colour item with its current index and the default index.
    const auto entry = [](ColorItem item, int current) {
        return COverlayDlg::Entry{std::string(platform::GetQORSysColorName(item)), current,
                                  platform::GetDefQORSysColorIndex(item)};
    };
    // The order here is relied on below, where the colours are read back by position: 0 for the
    // high-low bars, 1 for the opens, 2 for the closes.
    std::vector<COverlayDlg::Entry> entries{entry(ColorItem::HiLoBars, overlay.hiLoColor),
                                            entry(ColorItem::Opens, overlay.openColor),
                                            entry(ColorItem::Closes, overlay.closeColor)};
    // The overlay now on the chart is offered first; without one, the ticker kept in the overlay
    // settings is.
    const std::string shown = chart.OverlaySymbol();
    COverlayDlg dialog(this, entries, ToQString(shown.empty() ? overlay.ticker : shown), overlay.scales);
    if (dialog.exec() != QDialog::Accepted) return;
    // Cuts the ticker to eight bytes: ABCDEFGHIJ becomes ABCDEFGH, while a shorter or empty one
    // stays whole.
    overlay.ticker = ToStdString(dialog.Ticker()).substr(0, 8);
    overlay.scales = dialog.Scales();
    overlay.hiLoColor = dialog.Entries()[0].current;
    overlay.openColor = dialog.Entries()[1].current;
    overlay.closeColor = dialog.Entries()[2].current;
    program_.Settings().overlay = overlay;  // the defaults of new charts
    chart.ApplyOverlay(overlay);
    UpdateCommands();
}

// Gives nullopt when the cursor bar has no rating or the rules cannot be read, and
// PrintExpertRules then prints nothing.
std::optional<std::string> CMainFrame::FiredRulesText(HistoricalCommands& chart) const {
    const auto rated = chart.RatingAtCursor();
    const auto rules = platform::ReadWholeFile(platform::InHome(kRulesFile));
    // Without rules.txt there is no print-out.
    if (!rated || !rules) return std::nullopt;
    // The day and the weekly flag come from the plot, the description and the rating from the
    // rated bar, so all of them describe the cursor's present position.
    return ExpertRulesReport({.rules = *rules,
                              .day = chart.Plot().CursorDate(),
                              .description = rated->description,
                              .weekly = chart.Plot().IsWeekly(),
                              .rating = rated->rating});
}

void CMainFrame::ShowExpertRules(HistoricalCommands& chart) {
    const auto rated = chart.RatingAtCursor();
    const auto rules = platform::ReadWholeFile(platform::InHome(kRulesFile));
    // Without rules.txt there is nothing the experts can say.
    if (!rated || !rules) return;
    // The dialog shows text made now, but its print callback goes to PrintExpertRules, which
    // fetches the rating and the rules again. The callback holds the chart by reference, so the
    // chart must still exist when it runs.
    CErDlg dialog(this, rated->description, ExpertsText(*rules, rated->rating),
                  [this, &chart] { PrintExpertRules(chart); });
    (void)dialog.exec();
}

void CMainFrame::PrintExpertRules(HistoricalCommands& chart) {
    if (const auto report = FiredRulesText(chart)) PrintRulesReport(*report);
}

// The counterpart of ShowExpertRules for live data. Here the description comes from the ticker, so
// a plot without one shows nothing.
void CMainFrame::ShowRealtimeRules(RealtimeChartWindow& chart) {
    const auto rating = chart.Plot().CursorRating();
    const auto rules = platform::ReadWholeFile(platform::InHome(kRulesFile));
    // Without rules.txt there is nothing the experts can say.
    if (!rating || !rules || chart.Plot().Ticker() == nullptr) return;
    // Opens modally; printing from it runs PrintRealtimeRules, which makes its own checks again.
    CErDlg dialog(this, chart.Plot().Ticker()->Description(), ExpertsText(*rules, *rating),
                  [this, &chart] { PrintRealtimeRules(chart); });
    (void)dialog.exec();
}

void CMainFrame::PrintRealtimeRules(RealtimeChartWindow& chart) {
    const RealtimePlot& plot = chart.Plot();
    const auto rating = plot.CursorRating();
    const auto rules = platform::ReadWholeFile(platform::InHome(kRulesFile));
    // Printing needs one thing more than showing: the plot's window, which supplies the cursor bar
    // for the report.
    if (!rating || !rules || plot.Ticker() == nullptr || plot.Window() == nullptr) return;
    PrintRulesReport(LiveRulesReport(*rules, plot.Window()->CursorBar(), plot.Ticker()->Description(), *rating));
}

// The shared end of both print paths: writes the report to the home directory, hands that file to
// the log viewer and tells the user how it went.
void CMainFrame::PrintRulesReport(const std::string& report) {
    const platform::Path output = platform::InHome(kRulesReportFile);
    // The viewer reads the file, not the string, so without a written file there is nothing to
    // hand over.
    if (!platform::ReplaceFile(output, report)) return;
    const QString title = QApplication::applicationDisplayName();
    const RulesPrintout printout = PrintThroughLogViewer(output, ToStdString(title));
    // A viewer that did not start and a print that failed are told apart, because only the second
    // points the user to the system messages.
    if (printout.result == RulesPrintResult::NotStarted) {
        shared::ReportNotStarted(*this, kLogViewer, kLogViewerTitle);
    } else if (printout.result == RulesPrintResult::Failed) {
        QMessageBox::warning(this, title,
                             QStringLiteral("The expert rules could not be printed. The system messages tell why."));
    } else if (printout.pdf) {
        // The exact file is named when it is known, the directory when only that is. A print-out
        // with neither leaves the status bar as it was.
        statusBar()->showMessage(
            QStringLiteral("The expert rules were printed to %1").arg(ToQString(printout.pdf->string())));
    } else if (printout.pdfDirectory) {
        statusBar()->showMessage(QStringLiteral("The expert rules were printed to a PDF file in %1")
                                     .arg(ToQString(printout.pdfDirectory->string())));
    }
}

void CMainFrame::SetPeriodOf(ChartWindow& chart, ChartPeriod period) {
    // A chart that keeps its period leaves the period of later charts alone.
    if (!chart.View().SetPeriod(period)) return;
    // Stored only after the chart has taken the period, so it is the period later charts start
    // with.
    program_.SetPeriod(period);
    UpdateCommands();
}

// The style is stored first, since the redraw draws with the stored one.
void CMainFrame::SetPriceStyle(PriceStyle style) {
    program_.SetPriceStyle(style);
    RedrawAllCharts();
}

// Takes a step relative to the present spacing, not a new value.
void CMainFrame::ChangeSpacing(int delta) {
    program_.ChangeSpacing(delta);
    RedrawAllCharts();
}

}  // namespace tickvane::chart
