#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fundamentals/data/rule_fundamentals.h"
#include "rules/app/rule_dialogs.h"
#include "rules/lang/market_tickers.h"
#include "rules/lang/rule_engine.h"
#include "rules/model/rule_document.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeView;

namespace tickvane::shared {
class CFmtDateEdit;
}

namespace tickvane::rules::app {

class ReportModel;

// The rule code is kept as the file holds it, one byte a character with CR LF line ends; the editor has line feeds.
[[nodiscard]] std::string CodeOfEditorText(const QString& text);
[[nodiscard]] QString EditorTextOfCode(std::string_view code);

// What an empty report of `rule` says: how to fill it, or, when the report date lies after the newest prices (or
// there are none), which day the data ends on, since a run on that date finds no ticker at all.
[[nodiscard]] std::string EmptyReportHint(std::string_view rule, marketdb::BusinessDay reportDate);

// The rule studio's window: the Rule Library and a tab for each report in report view, a back test's summary and
// positions in test view. It holds the open document and the rule engine the document runs on.
class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(std::optional<platform::Path> document, bool runAtStart);
    ~CMainFrame() override;

    // A second start with a document opens it here, once the open one may be set aside; with /e it runs and saves.
    void TakeCommandLine(const platform::Path& document, bool run);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Actions;

    void BuildCodePane();
    void BuildTestViews();
    void ReadSettings();
    void ConnectViews();
    void BuildActions();
    void BuildFileActions();
    void BuildCodeActions();
    void BuildReportActions();
    void BuildColumnActions();
    void BuildViewAndTestActions();
    void SetActionIcons();
    void BuildMenus();
    void BuildToolBars();
    // The report date and the arrows beside it that step it by business days.
    void AddDateBox(QToolBar& bar);
    // The report views show the document's reports; they let go of them before the reports change place.
    void DetachViews();
    void ShowDocument();
    // A report's list with its header's sorting, moving and menus.
    [[nodiscard]] QTreeView* MakeReportList(ReportTab& tab);
    // Sorting, widths, moving and the column menu of a report's header.
    void ConnectReportHeader(QTreeView* list, ReportModel* model);
    // The list's menu, double click and selection.
    void ConnectReportList(QTreeView* list);
    void UpdateCommands();
    void EnableCommands();
    void CheckSortCommands();
    // The status pane beside the messages: the editor's line and column, or the rows of the report shown.
    void ShowLinePane();
    [[nodiscard]] bool Compile();
    [[nodiscard]] bool SaveTo(const platform::Path& path);
    [[nodiscard]] bool Save();
    [[nodiscard]] bool SaveAs();
    [[nodiscard]] bool MaySetAside();
    void OpenDocument(const platform::Path& path);
    void NewDocument();
    // The four files opened or saved last, on the File menu.
    void RememberFile(const platform::Path& path);
    void ShowRecentFiles();
    void RunReports(std::optional<std::size_t> only);
    void MakeSummary();
    void InsertReport();
    void RenameReport();
    void DeleteReport();
    void AddColumns(bool afterCurrent);
    void RenameColumn();
    void DeleteColumn();
    void ColumnProperties();
    void SortBy(int column, std::optional<bool> descending, bool secondary);
    void Export();
    void ChartTicker();
    void ChartList();
    void Print(bool preview);
    void HideCode();
    void UnhideCode();
    void EditProperties();
    void NewBackTest();
    void EditTest();
    void RunTest();
    void DeleteTest();
    void ShowTest(const BackTestDefinition& test);
    void SetTestMode(bool test);
    void BeginProgress(int total);
    void EndProgress();
    [[nodiscard]] RunHooks ProgressHooks();
    // The document's index of the report shown; -1 for the code or none.
    [[nodiscard]] int CurrentReportTab() const;
    [[nodiscard]] QTreeView* CurrentList() const;
    [[nodiscard]] Report* CurrentReport() const;
    [[nodiscard]] marketdb::BusinessDay ReportDate() const;
    void CompileMessage(const rules::CompileMessage& message);
    void SyncCode();

    MarketTickers tickers_;
    fundamentals::RuleFundamentals fundamentals_;
    RuleEngine rules_;
    RuleDocument document_;
    std::unique_ptr<Actions> actions_;
    QTabWidget* reportTabs_ = nullptr;
    QTabWidget* testTabs_ = nullptr;
    QPlainTextEdit* code_ = nullptr;
    QTableWidget* testSummary_ = nullptr;
    QTreeView* positions_ = nullptr;
    ReportModel* positionsModel_ = nullptr;
    Report positionsReport_;
    std::optional<BackTestDefinition> currentTest_;
    shared::CFmtDateEdit* dateBox_ = nullptr;
    QSpinBox* dateSpin_ = nullptr;
    int spinPosition_ = 0;
    QProgressBar* progress_ = nullptr;
    QLabel* linePane_ = nullptr;
    QMenu* testMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recentActions_;
    std::vector<std::string> recent_;
    std::vector<QMenu*> reportMenus_;
    QToolBar* codeBar_ = nullptr;
    QToolBar* reportBar_ = nullptr;
    QToolBar* testBar_ = nullptr;
    int lastHeaderColumn_ = -1;
    bool busy_ = false;
    bool cancel_ = false;
    bool testMode_ = false;
    PrintChoices printChoices_;
    std::string browserTicker_;
    marketdb::BusinessDay browserDate_ = marketdb::kNoDate;
};

}  // namespace tickvane::rules::app
