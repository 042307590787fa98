#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "chart/app/chart_factory.h"
#include "chart/app/chart_program.h"
#include "chart/app/drawing/drawing_command_set.h"
#include "chart/app/explore_commands.h"
#include "chart/app/historical_commands.h"
#include "chart/app/main_frame_actions.h"
#include "chart/app/panel/control_panel.h"
#include "chart/app/settings/chart_refresh.h"
#include "chart/core/model/chart_requests.h"
#include "platform/messages.h"
#include "platform/programs.h"
#include "shared/shell/note_editor.h"
#include "shared/shell/placement_setting.h"

namespace tickvane::shared {
class MessageReceiver;
}

namespace tickvane::chart {
class ChartPrinting;
class FramePrintHost;
class RealtimeChartWindow;
}  // namespace tickvane::chart

// The main window of the chart program: up to twelve chart windows, their menus and toolbar, and every way that
// tickers arrive from other programs. Requests are queued and carried out in order while no dialog is open, so none
// of them can close a chart that a dialog or a print job is using.
namespace tickvane::chart {

// MIME types of ticker lists on the clipboard, in the order they are taken.
inline constexpr std::array<std::pair<std::string_view, ChartType>, 4> kTickerFormats{{
    {"application/x-tickvane-tickers", ChartType::Historical},
    {"application/x-tickvane-overlay", ChartType::Historical},
    {"application/x-tickvane-historical", ChartType::Historical},
    {"application/x-tickvane-realtime", ChartType::Realtime},
}};

// The question asked when the realtime quote service was lost.
inline constexpr std::string_view kReconnectQuestion = "A failure to reconnect has occurred.\nRetry?";
// The connection's status pane: "Disconnecting", "Connecting", "Connected" or "Disconnected".
[[nodiscard]] std::string_view ConnectionStateText(int status);
// A chart of a ticker in the database, which a change of the data reloads; realtime charts take their bars live.
[[nodiscard]] inline bool IsDatabaseChart(ChartWindow& chart) {
    return chart.View().Kind() == ChartType::Historical && !chart.ChartName().empty();
}

// Viewers that other libraries provide; nothing happens while one is unset.
using TickerViewer = std::function<void(QWidget* parent, const std::string& symbol)>;
using NewsViewer = std::function<void(QWidget* parent, const std::string& symbol, BusinessDay day)>;

// Where the main window's placement is kept.
[[nodiscard]] shared::PlacementSetting MainWindowPlacement();

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Charts are made by `factory`, for the kinds it offers.
    CMainFrame(ChartProgram& program, shared::MessageReceiver& messages, ChartFactory factory = ProgramChartFactory());
    ~CMainFrame() override;

    // Queues charts for a ';'-separated list, as the command line, a message or the clipboard gives it.
    void RequestCharts(const std::string& text, bool newWindows, ChartType type = ChartType::Historical);
    // Queues tickers that another program hands in: each opens a window of its own, and no chart is closed.
    void OpenTickers(const std::string& text, ChartType type = ChartType::Historical);
    // Carries out the queued requests now unless a dialog is open.
    void ProcessRequests();

    [[nodiscard]] int GetChartCount() const;
    [[nodiscard]] ChartWindow* ActiveChart() const;
    [[nodiscard]] std::vector<ChartWindow*> Charts() const;
    // The chart of that kind that shows the symbol; null when none does.
    [[nodiscard]] ChartWindow* FindChart(const std::string& symbol, ChartType kind = ChartType::Historical) const;

    void RedrawAllCharts();
    void RefreshAllCharts();
    void ReloadAllCharts();
    void AutoArrange();
    // The chart area changed size: the charts are arranged again, or moved and shrunk into it.
    void FitCharts();
    void Arrange(Arrangement arrangement);

    void SetFundamentalsViewer(TickerViewer viewer) { fundamentals_ = std::move(viewer); }
    void SetNewsViewer(NewsViewer viewer) { news_ = std::move(viewer); }

    // Where the frame's warnings go instead of message boxes, when set.
    void SetWarningSink(std::function<void(const std::string&)> sink) { tell_ = std::move(sink); }
    // Answers the question whether to connect again to a lost quote service instead of a message box, when set.
    void SetRetrySink(std::function<bool()> sink) { retry_ = std::move(sink); }
    // Every realtime chart asks the service to send its ticker's bars again.
    void ReconnectRealtimeCharts();

    // The system ends the program: save, then close every window as the user would.
    void EndSession();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Request {
        std::vector<std::string> tickers;
        bool newWindows = true;
        ChartType type = ChartType::Historical;
        bool handedIn = false;        // by another program, through OpenTickers
        std::function<void()> after;  // runs once the charts are open
    };

    void QueueTickers(const std::string& text, Request request);

    void Placed();
    void BuildPanel();
    void BuildActions();
    void BuildChartActions();
    void BuildViewActions();
    void BuildBarActions();
    void BuildRatingActions();
    void BuildSettingsActions();
    void BuildWindowActions();
    void BuildMenus();
    void BuildWindowMenu(QMenu& window);
    void BuildToolBar();
    // The commands of a chart's right-click menu, with its texts.
    [[nodiscard]] std::vector<std::pair<QString, QAction*>> ChartMenuItems();
    void RestoreBars();
    void BuildStatusBar();
    void BuildRealtimeCommands();
    void BuildIntervalMenu(QMenu& menu);
    void UpdateIntervalMenu();
    void BuildConnectionPanes();
    void UpdateConnectionPanes();
    [[nodiscard]] RealtimeChartWindow* ActiveRealtimeChart() const;
    void ToggleConnection();
    // The service asked to be connected again: done without asking.
    void ReconnectSilently();
    // The connection was lost: the user is asked whether to connect again, and asked again while it fails.
    void AskReconnect();
    [[nodiscard]] bool AskRetry();
    QAction* Command(const QString& text, const QKeySequence& key, const std::function<void()>& run,
                     const QString& tip = {});
    QAction* ChartCommand(const QString& text, const QKeySequence& key, const std::function<void(ChartWindow&)>& run,
                          const QString& tip = {});
    // A command that only a historical chart offers: disabled while another kind of chart is active.
    QAction* HistoricalCommand(const QString& text, const QKeySequence& key,
                               const std::function<void(HistoricalCommands&)>& run, const QString& tip = {});
    void UpdateCommands();

    void OpenCharts(const Request& request);
    ChartWindow* OpenChart(const std::string& symbol, ChartType type);
    bool ChangeActiveTicker(const std::string& symbol, ChartType type);
    void Activate(ChartWindow& chart);
    void SetActivePlot(ChartWindow* chart);
    // The control panel shows the chart, of whatever kind; nothing for null.
    void AttachPanel(ChartWindow* chart);
    void PassKeyToPanel(int key);
    void ChartClosed(const QObject* chart);
    void ShowLimitMessage();
    // The report of the rules that fired on the chart's cursor bar; nothing for a ticker without ratings.
    [[nodiscard]] std::optional<std::string> FiredRulesText(HistoricalCommands& chart) const;
    void ShowExpertRules(HistoricalCommands& chart);
    void ShowRealtimeRules(RealtimeChartWindow& chart);
    void PrintRealtimeRules(RealtimeChartWindow& chart);
    // Writes the report to er.txt and prints it through the message log viewer.
    void PrintRulesReport(const std::string& report);
    void BuildPrintCommands();
    void ErScanCriteria();
    void GoToDateDialog();
    // What to do first, shown while no chart is open.
    void BuildEmptyHint();
    // Writes settings, placement, bars and recent tickers. False when the file could not be written.
    [[nodiscard]] bool SaveLayout();
    void ShowUnknownTicker(const std::string& symbol);
    void Tell(const std::string& text);

    void OnQORMessage(const platform::QORMessage& message);
    void OnDataChanged(const std::string& text);
    void OnListChanged(const std::string& text);
    void OnCopyData(const std::string& bytes);
    void OnOverlayTicker(const std::string& text);
    void OnClipboardChanged();

    void ChartTicker();
    void MarketChart();
    void MarketIndices();
    void ChartSettingsDialog();
    void OverlayDialog(HistoricalCommands& chart);
    void SaveCurrentIndicators();
    void BuildSettingsCommands();
    void BuildCustomIndicatorCommands();
    void ShowNotes(ChartWindow& chart);
    // Closes the note editor started for `chart`, if any, and forgets it.
    void CloseNotes(const QObject* chart);
    void PrintExpertRules(HistoricalCommands& chart);
    void SetPeriodOf(ChartWindow& chart, ChartPeriod period);
    void SetPriceStyle(PriceStyle style);
    void ChangeSpacing(int delta);
    void ToggleSetting(bool ChartSettings::*setting);

    void AddRecentTicker(const std::string& symbol);
    void LoadRecentTickers();
    void UpdateRecentMenu();
    void UpdatePanes();

    ChartProgram& program_;
    shared::MessageReceiver& messages_;
    QMdiArea* mdi_ = nullptr;
    ExploreCommands* explore_ = nullptr;  // the frame's child
    ChartFactory factory_;
    QPointer<QWidget> active_;  // the chart last activated; a dialog's focus leaves it
    bool busy_ = false;
    bool quiet_ = false;  // while several tickers open: one that fails says nothing
    std::deque<Request> requests_;
    bool processing_ = false;
    bool placed_ = false;
    std::vector<QAction*> chartActions_;       // enabled only while the active chart has data
    std::vector<QAction*> historicalActions_;  // and only while it is a historical one
    std::vector<QMenu*> chartMenus_;
    QAction* statusAction_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    FrameActions actions_;
    QMenu* recentMenu_ = nullptr;
    std::vector<std::string> recent_;
    QLabel* emptyHint_ = nullptr;
    QLabel* tagPane_ = nullptr;
    QLabel* tickerPane_ = nullptr;
    QLabel* notesPane_ = nullptr;
    std::function<void(const std::string&)> tell_;
    std::function<bool()> retry_;
    bool reconnecting_ = false;  // while the user is asked about a lost connection
    QLabel* serverPane_ = nullptr;
    QLabel* connectionPane_ = nullptr;
    QMenu* intervalMenu_ = nullptr;
    TickerViewer fundamentals_;
    NewsViewer news_;
    std::map<const QObject*, shared::NotepadHandle> notes_;
    DrawingCommandSet* drawing_ = nullptr;
    ChartRefresh refresh_;
    CCtrlPanel* panel_ = nullptr;
    std::unique_ptr<FramePrintHost> printHost_;
    std::unique_ptr<ChartPrinting> printing_;
};

// The record that outside controllers send: a command, then a show value or a ticker.
struct ChartCopyData {
    std::int32_t command = 0;
    std::int32_t show = 0;
    std::string ticker;
};
inline constexpr std::size_t kCopyDataSize = 84;
// The record's commands. Other values do nothing.
inline constexpr std::int32_t kQuitCommand = 0;
inline constexpr std::int32_t kShowCommand = 1;
inline constexpr std::int32_t kChartTickerCommand = 3;
// Draws the ticker over the active historical chart, or charts it when there is none. Its number keeps clear of the
// record's first commands.
inline constexpr std::int32_t kOverlayTickerCommand = 1225;
[[nodiscard]] ChartCopyData ReadChartCopyData(std::string_view bytes);
// The record of `data`'s command with its ticker, or with its show value for kShowCommand.
[[nodiscard]] std::string WriteChartCopyData(const ChartCopyData& data);

}  // namespace tickvane::chart
