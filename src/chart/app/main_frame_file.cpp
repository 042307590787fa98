/*
 * Builds the commands for opening, noting and printing charts, and carries out those that name
 * tickers. The lambdas made here run only when a command is triggered, so they look up the chart,
 * the settings and the drawing tools as they are at that moment. Typed and recent tickers go on to
 * RequestCharts, the market list to OpenTickers. The market list is not kept in the window but
 * read from the suite's profile at each use. The recent tickers live in recent_, and every change
 * to them here is followed by a rebuild of their menu, which BuildMenus must have made before.
 */
#include <QMessageBox>

#include "chart/app/chart_dialogs.h"
#include "chart/app/dialogs/chart_small_dialogs.h"
#include "chart/app/frame_print_host.h"
#include "chart/app/main_frame.h"
#include "chart/app/settings/ind_select_dlg.h"
#include "chart/core/model/note_file.h"
#include "chart/core/model/recent_tickers.h"
#include "chart/core/model/ticker_history.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_requests.h"

namespace tickvane::chart {

using shared::ToQString;
using shared::ToStdString;

namespace {

// The suite's main program, which holds the Quick Launch window.
constexpr std::string_view kQuickLaunchProgram = "winruv32";

// The profile's field for the market indices holds 128 characters with its end.
constexpr int kMaxMarketText = 127;

}  // namespace

// Opening, reading and noting tickers.
void CMainFrame::BuildChartActions() {
    actions_.ticker = Command(
        QStringLiteral("Chart &Ticker...\tCtrl+O"), QKeySequence(QStringLiteral("Ctrl+O")), [this] { ChartTicker(); },
        QStringLiteral("Chart one or more tickers"));
    // Drops the tab and the key's name from the text given above. The key itself stays, since
    // setText leaves a shortcut alone.
    actions_.ticker->setText(QStringLiteral("Chart &Ticker..."));
    actions_.market = Command(
        QStringLiteral("&Market Chart"), QKeySequence(QStringLiteral("Ctrl+M")), [this] { MarketChart(); },
        QStringLiteral("Chart the market indices"));
    actions_.indices = Command(
        QStringLiteral("&Market Indices..."), {}, [this] { MarketIndices(); },
        QStringLiteral("Edit the list of market indices"));
    actions_.quickLaunch = Command(
        QStringLiteral("&Quick Launch Menu"), {},
        [this] {
            if (!shared::StartOrActivate(kQuickLaunchProgram)) shared::ReportNotStarted(*this, kQuickLaunchProgram);
        },
        QStringLiteral("Start the suite's Quick Launch window, or bring it forward"));
    // Qt sends each chart window a close event, so a window that refuses it stays open.
    actions_.closeAll = Command(
        QStringLiteral("C&lose All"), QKeySequence(Qt::Key_F5), [this] { mdi_->closeAllSubWindows(); },
        QStringLiteral("Close every chart"));
    actions_.refresh = ChartCommand(
        QStringLiteral("&Refresh Data"), QKeySequence(Qt::Key_R),
        [this](ChartWindow& chart) {
            // A ticker whose file went leaves its chart open without data.
            (void)chart.View().Reload(program_.Period());
            // A reload can gain or lose the chart's data, and the enabled commands depend on that.
            UpdateCommands();
        },
        QStringLiteral("Read the ticker's data again"));
    actions_.notes = ChartCommand(
        QStringLiteral("&Notes"), QKeySequence(QStringLiteral("Alt+N")),
        [this](ChartWindow& chart) { ShowNotes(chart); }, QStringLiteral("Open the ticker's notes"));
}

// Asks for tickers and hands them to RequestCharts. The chosen mode and type become the defaults
// of the next dialog; a cancelled dialog or an empty text leaves settings and history untouched.
void CMainFrame::ChartTicker() {
    ChartWindow* active = ActiveChart();
    CInputDialog dialog(this, ToQString(ReadTickerHistory()), GetChartCount(),
                        static_cast<OpenAs>(program_.Settings().openMode),
                        active ? std::optional(active->View().Kind()) : std::nullopt,
                        factory_.Offers(ChartType::Realtime), program_.Settings().chartType);
    if (dialog.exec() != QDialog::Accepted) return;
    const CInputDialog::Choice choice = dialog.Result();
    if (choice.text.isEmpty()) return;
    program_.Settings().openMode = static_cast<int>(choice.openAs);
    program_.Settings().chartType = choice.type;
    (void)SaveTickerHistory(ToStdString(choice.text));
    // With no active chart there is none to reuse, so the tickers get new windows whatever the
    // dialog's choice was.
    const bool newWindows = choice.openAs == OpenAs::NewChart || active == nullptr;
    RequestCharts(ToStdString(choice.text), newWindows, choice.type);
}

void CMainFrame::MarketChart() {
    const platform::IniFile profile = platform::SuiteProfile();
    // A profile without the entry charts NYSE.
    const std::string market = profile.GetString("WINRUV32", "MARKET", "NYSE").substr(0, kMaxMarketText);
    OpenTickers(market);
}

void CMainFrame::MarketIndices() {
    platform::IniFile profile = platform::SuiteProfile();
    const QString market = ToQString(profile.GetString("WINRUV32", "MARKET", "NYSE").substr(0, kMaxMarketText));
    // The dialog is given 128, the size of the field with its end, while the text itself is held
    // to 127 characters.
    CMktIndicesDlg dialog(this, market, kMaxMarketText + 1);
    if (dialog.exec() != QDialog::Accepted) return;
    // MarketChart reads the profile again, so a stored list counts from the next market chart on,
    // and a failed write leaves it with the old one.
    if (!profile.Set("WINRUV32", "MARKET", ToStdString(dialog.Indices())))
        QMessageBox::warning(this, ToQString(kMessageCaption),
                             QStringLiteral("The market indices could not be saved."));
}

// The order matters: ChartPrinting is built on the host, so the host and its two callbacks are set
// up first.
void CMainFrame::BuildPrintCommands() {
    printHost_ = std::make_unique<FramePrintHost>(*this, program_);
    printHost_->SetLibraryChooser([this] {
        CDlgIndSelect dialog(this, indicators::Selection::Printing);
        (void)dialog.exec();
    });
    // Asked for at each use, and null while there are no drawing tools.
    printHost_->SetToolbox([this]() -> QWidget* { return drawing_ ? drawing_->Toolbox() : nullptr; });
    printing_ = std::make_unique<ChartPrinting>(*this, program_.Settings(), program_.Style(), *printHost_);
    // A plain command, as printing a list needs no chart. Preview and quick print are chart
    // commands.
    actions_.print = Command(
        QStringLiteral("&Print..."), QKeySequence::Print, [this] { printing_->Print(); },
        QStringLiteral("Print the chart, every chart or a list"));
    actions_.printPreview = ChartCommand(
        QStringLiteral("Print Pre&view"), {}, [this](ChartWindow&) { printing_->PrintPreview(); },
        QStringLiteral("Show the printed pages of the chart"));
    actions_.quickPrint = ChartCommand(
        QStringLiteral("&Quick Print"), {}, [this](ChartWindow&) { printing_->QuickPrint(); },
        QStringLiteral("Print chart using saved options, bypass Print dialog"));
    actions_.pageSetup = Command(
        QStringLiteral("Page Set&up..."), {}, [this] { shared::ShowPageSetup(this); },
        QStringLiteral("Paper, orientation and margins"));
}

// Opens the notes of the chart's symbol, so XYZ has XYZ.txt in the first local notes directory.
// Without such a directory, or with a symbol that cannot serve as a file name, nothing happens.
void CMainFrame::ShowNotes(ChartWindow& chart) {
    const platform::Path directory = platform::FirstLocalPath(platform::GetNotePaths());
    const std::string symbol = chart.View().Symbol();
    if (directory.empty() || !platform::IsSafeFileName(symbol)) return;
    const platform::Path file = directory / (symbol + ".txt");
    // Editors are kept by chart window. A handle that has gone null counts as no editor, and the
    // start below replaces it.
    if (const auto editor = notes_.find(&chart); editor != notes_.end() && !editor->second.isNull()) {
        editor->second->raise();
        editor->second->activateWindow();
        return;
    }
    // Made at once, so that the notes pane shows them as the ticker's from now on.
    (void)EnsureNoteFile(file);
    if (shared::NotepadHandle editor = shared::StartNotepad(file)) notes_[&chart] = editor;
    // Needed even if no editor started, since the file may be new and the pane goes by the file.
    UpdatePanes();
}

void CMainFrame::AddRecentTicker(const std::string& symbol) {
    // The qualifier is needed: without it the name finds this member, which hides the free
    // function.
    chart::AddRecentTicker(recent_, symbol);
    UpdateRecentMenu();
}

// Reads the settings file to which SaveLayout writes the list.
void CMainFrame::LoadRecentTickers() {
    recent_ = ReadRecentTickers(platform::IniFile(platform::InHome(kSettingsFile)).Contents());
    UpdateRecentMenu();
}

void CMainFrame::UpdateRecentMenu() {
    recentMenu_->clear();
    int number = 1;
    for (const std::string& symbol : recent_) {
        // The ampersand makes the number the entry's key, as in "&1 XYZ". The lambda holds its own
        // copy of the symbol, because recent_ can change before the entry is chosen.
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(ToQString(symbol)), this,
                               [this, symbol] { RequestCharts(symbol, true); });
    }
    recentMenu_->setEnabled(!recent_.empty());
}

}  // namespace tickvane::chart
