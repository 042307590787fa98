#pragma once

#include <QMainWindow>
#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "fundamentals/data/report_file.h"
#include "platform/messages.h"

class QAction;
class QLabel;
class QStackedWidget;

namespace tickvane::shared {
class CColumnListBox;
class CGaugeProgressDlg;
class MessageReceiver;
}  // namespace tickvane::shared

namespace tickvane::fundamentals {

// The fundamentals program's window: the report of the current strategy, its tickers and their overall ratings,
// and the commands that edit the strategy, import and rank data, clear, print and chart.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(shared::MessageReceiver& messages, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The report list as it stands: its tickers in order, and which are selected.
    [[nodiscard]] std::vector<std::string> ReportTickers() const;
    // Selects the tickers of a ';'-separated text that the report holds; false when it holds none of them.
    bool SelectTickers(std::string_view text);
    // The selected tickers joined by ';', at most `limit`; says so when more are selected.
    [[nodiscard]] std::string GetSelectedTickers(int limit);
    // Reads the report of the current strategy again.
    void LoadReport();

    void OnQORMessage(const platform::QORMessage& message);

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The longest ticker that the list finds as it is typed and that a command takes.
    static constexpr int kTickerLength = 8;

    struct Actions {
        QAction* specifyStrategy = nullptr;
        QAction* viewFundamentals = nullptr;
        QAction* printFundamentals = nullptr;
        QAction* rerank = nullptr;
        QAction* clear = nullptr;
        QAction* processScanFile = nullptr;
        QAction* preferences = nullptr;
        QAction* chartTickers = nullptr;
        QAction* communications = nullptr;
        QAction* quickLaunch = nullptr;
        QAction* exit = nullptr;
        QAction* locate = nullptr;
        QAction* remove = nullptr;
        QAction* buildList = nullptr;
        QAction* chartList = nullptr;
    };

    void CreateActions();
    void CreateMenus();
    void UpdateCommands();
    void ReturnFocusToList();
    void ShowContextMenu(QPoint place);
    void ReadStrategy();
    void WriteStrategyLine();
    [[nodiscard]] int FindReportItem(std::string_view ticker) const;
    void ShowTicker(const std::string& ticker);
    void TypeTicker(QChar first);
    void SetTaskRunning(shared::CGaugeProgressDlg* progress);

    void SpecifyStrategy();
    void ProcessScanFile();
    void ViewFundamentals();
    void PrintFundamentals();
    void Rerank();
    void ClearFundamentals();
    void ChartTickers();
    void BuildList();
    void RemoveTickers();
    void LocateTicker();
    void Preferences();
    void ChartList();

    Actions actions_;
    QToolBar* toolbar_ = nullptr;
    QLabel* strategyLine_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    shared::CColumnListBox* list_ = nullptr;
    QMenu* contextMenu_ = nullptr;

    std::string strategy_;
    std::string description_;
    bool fieldsSelected_ = false;
    bool scanFileFields_ = false;
    std::optional<Report> report_;
    std::vector<ReportLine> shown_;  // the report's lines that were not removed
    QPointer<shared::CGaugeProgressDlg> task_;
    bool quitPending_ = false;
};

}  // namespace tickvane::fundamentals
