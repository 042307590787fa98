/*
 * Carries out the File commands: opening and saving documents, the recent files, export, handing
 * tickers to the chart program, and printing. Views hold pointers into document_, so a change of
 * document runs DetachViews, then the assignment, then ShowDocument. OpenDocument and NewDocument
 * do not ask about unsaved changes; callers go through MaySetAside first. Save and SaveAs both end
 * in SaveTo, and saving and printing first bring the editor's text into the document unless the
 * code is hidden.
 */
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <filesystem>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/lists/list_writer.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "reports/db/report_day.h"
#include "reports/viewer/engine/report_tickers.h"
#include "rules/app/code_font.h"
#include "rules/app/command_line.h"
#include "rules/app/main_frame.h"
#include "rules/app/main_frame_parts.h"
#include "rules/app/report_model.h"
#include "rules/app/report_pages.h"
#include "rules/app/rule_tools.h"
#include "rules/model/backtest_engine.h"
#include "rules/model/backtest_summary.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/print_job.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_requests.h"

// rulewright's main window: the File commands: documents, export, charts and printing.
namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

void CMainFrame::RememberFile(const platform::Path& path) {
    // One file reached by two spellings becomes one entry: "a/../b.rws" and "b.rws" give the same
    // text. The disk is not consulted, so a symbolic link counts as a file of its own.
    const std::string file = std::filesystem::absolute(path).lexically_normal().string();
    // Removing the name before inserting it moves a known file to the front without a duplicate:
    // A, B, C becomes C, A, B when C is opened.
    std::erase(recent_, file);
    recent_.insert(recent_.begin(), file);
    if (recent_.size() > static_cast<std::size_t>(kRecentFiles)) recent_.resize(kRecentFiles);
    ShowRecentFiles();
}

void CMainFrame::ShowRecentFiles() {
    for (QAction* action : recentActions_) {
        recentMenu_->removeAction(action);
        delete action;
    }
    recentActions_.clear();
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        // The ampersand makes the number the entry's access key; numbering starts at 1.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(ToQString(recent_[i])), this);
        // The handler keeps its own copy of the name, since opening a file reorders recent_ and an
        // index or reference would then point at another entry.
        const std::string file = recent_[i];
        connect(action, &QAction::triggered, this, [this, file] {
            if (MaySetAside()) OpenDocument(file);
        });
        // Inserting before the separator each time leaves the entries in the order of recent_,
        // newest on top.
        recentMenu_->insertAction(recentSeparator_, action);
        recentActions_.push_back(action);
    }
}

void CMainFrame::NewDocument() {
    DetachViews();
    document_ = RuleDocument();
    // With signals on, clearing the text would run the textChanged handler while the views are
    // still detached from the new document.
    code_->blockSignals(true);
    code_->clear();
    code_->blockSignals(false);
    dateBox_->SetDate(reports::db::DefaultReportDate());
    currentTest_.reset();
    SetTestMode(false);
    ShowDocument();
}

void CMainFrame::OpenDocument(const platform::Path& path) {
    std::string error;
    // The file is read into a separate object, so a failure leaves the open document and its views
    // untouched.
    std::optional<RuleDocument> opened = RuleDocument::Open(path, error);
    if (!opened) {
        QMessageBox::warning(
            this, Caption(),
            QStringLiteral("%1 cannot be opened.\n%2").arg(ToQString(path.string()), ToQString(error)));
        // Nothing is open yet when the constructor's document fails, so an empty one is set up.
        // Otherwise the present document stays.
        if (document_.GetPath().empty() && document_.Tabs().empty()) NewDocument();
        return;
    }
    DetachViews();
    document_ = std::move(*opened);
    RememberFile(path);
    code_->blockSignals(true);
    // Hidden code is kept out of the editor; it remains in document_ only.
    code_->setPlainText(document_.IsCodeHidden() ? QString() : EditorTextOfCode(document_.Code()));
    code_->blockSignals(false);
    // The date saved with the document wins over the default one.
    dateBox_->SetDate(document_.ReportDate().value_or(reports::db::DefaultReportDate()));
    currentTest_.reset();
    SetTestMode(false);
    (void)Compile();
    // The document is shown whatever Compile returned, so rules with errors can be opened and
    // mended.
    ShowDocument();
    // Selects the last tab: with the Rule Library and two reports, that is index 2.
    if (reportTabs_->count() > 0) reportTabs_->setCurrentIndex(reportTabs_->count() - 1);
}

bool CMainFrame::SaveTo(const platform::Path& path) {
    if (!document_.IsCodeHidden()) SyncCode();
    // The date in the date box is stored with the document, and OpenDocument puts it back.
    document_.SetReportDate(ReportDate());
    const bool saved =
        document_.Save(path, rules_, tickers_, [this](const rules::CompileMessage& m) { CompileMessage(m); });
    // A failed save may come from the rules or from the file. Compile errors already go through
    // the callback above, so this box appears only when the rules compile and the cause must lie
    // elsewhere.
    if (!saved && rules_.RVMCompile(document_.Code(), {})) {
        QMessageBox::warning(this, Caption(), QStringLiteral("%1 could not be saved.").arg(ToQString(path.string())));
    }
    UpdateCommands();
    return saved;
}

bool CMainFrame::Save() {
    if (document_.GetPath().empty()) return SaveAs();
    return SaveTo(document_.GetPath());
}

bool CMainFrame::SaveAs() {
    // Code that does not compile cannot be saved: that is said before a name is asked for.
    if (!document_.IsCodeHidden()) SyncCode();
    if (!Compile()) return false;
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), ToQString(document_.Title()),
                                                QStringLiteral("Rulewright Files (*.rws)"));
    // A cancelled dialog counts as not saved, which makes MaySetAside keep the document.
    if (file.isEmpty()) return false;
    if (!file.contains(QLatin1Char('.'))) file += QStringLiteral(".rws");
    return SaveTo(ToStdString(file));
}

bool CMainFrame::MaySetAside() {
    if (busy_) return false;
    if (!document_.IsModified()) return true;
    const auto answer =
        QMessageBox::question(this, Caption(), QStringLiteral("Save changes to %1?").arg(ToQString(document_.Title())),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    // No lets the changes go. Yes goes on only if the save succeeds: a cancelled Save As or a
    // failed write returns false, and the document stays open.
    return answer == QMessageBox::No || Save();
}

void CMainFrame::Export() {
    Report* report = CurrentReport();
    if (report == nullptr) return;
    // In test view the suggested name is the test's, in report view the text of the tab shown.
    const QString name = testMode_ ? ToQString(currentTest_ ? currentTest_->testName : std::string())
                                   : reportTabs_->tabText(reportTabs_->currentIndex());
    QString filter;
    QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export To"), name,
        QStringLiteral("Comma Delimited (*.csv);;Space Delimited (*.prn);;Tab Delimited (*.txt)"), &filter);
    if (file.isEmpty()) return;
    platform::Path path = ToStdString(file);
    // The chosen filter matters only for a name without an extension: "Highs" with the
    // space-delimited filter becomes "Highs.PRN", while "Highs.csv" stays as typed.
    if (!path.has_extension()) {
        path += filter.startsWith(QStringLiteral("Comma"))   ? ".CSV"
                : filter.startsWith(QStringLiteral("Space")) ? ".PRN"
                                                             : ".TXT";
    }
    // The format follows from the file's extension, not from the filter. An extension with no
    // format is refused before anything is written.
    const std::optional<ExportFormat> format = ExportFormatOf(path);
    if (!format) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Invalid export format specified"));
        return;
    }
    if (!ExportReport(*report, path, *format)) {
        QMessageBox::warning(
            this, Caption(),
            QStringLiteral("%1 could not be written; nothing was exported.").arg(ToQString(path.string())));
    }
}

void CMainFrame::ChartTicker() {
    Report* report = CurrentReport();
    QTreeView* list = CurrentList();
    if (report == nullptr || list == nullptr) return;
    QModelIndexList rows = list->selectionModel()->selectedRows();
    // The selection need not come in row order, so it is sorted to match the list: choosing row 7
    // and then row 2 gives row 2's symbol first.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::string> symbols;
    for (const QModelIndex& row : rows) symbols.push_back(report->Rows()[static_cast<std::size_t>(row.row())].symbol);
    const std::string tickers = reports::viewer::ChartTickerText(symbols);
    // No text means there is no ticker to show, and the chart program is not started for nothing.
    if (tickers.empty()) return;
    if (!shared::StartOrActivateThenPost(kChartProgram, platform::QORMSG_SHOWTICKER, tickers)) {
        shared::ReportNotStarted(*this, kChartProgram);
        return;
    }
    // A position is charted from the day it was entered.
    if (report == &positionsReport_ && list->currentIndex().isValid()) {
        const std::string day = report->CellText(static_cast<std::size_t>(list->currentIndex().row()), 2);
        // Sent after the ticker, and only when the cell holds a text of eight characters; anything
        // else is not passed on as a date.
        if (day.size() == 8) platform::PostQORMessage(platform::QORMSG_SETDATE, day);
    }
}

void CMainFrame::ChartList() {
    Report* report = CurrentReport();
    QTreeView* list = CurrentList();
    if (report == nullptr || list == nullptr || report->Rows().empty()) return;
    const int selected = static_cast<int>(list->selectionModel()->selectedRows().size());
    const std::optional<ChartListChoice> choice = AskChartList(this, selected < 2);
    if (!choice) return;
    std::vector<std::string> symbols;
    // Walking the report's rows instead of the selection keeps the symbols in the order shown,
    // with no sorting needed.
    for (std::size_t row = 0; row < report->Rows().size(); ++row) {
        if (choice->all || list->selectionModel()->isRowSelected(static_cast<int>(row), {})) {
            symbols.push_back(report->Rows()[row].symbol);
        }
    }
    const reports::viewer::ListTickers taken = reports::viewer::TakeListTickers(symbols, 0);
    const std::vector<std::string>& tickers = taken.tickers;
    // The list is written before the chart program hears of it, because the message carries only
    // the list's name.
    if (!marketdb::WriteTickerList(choice->name, tickers)) {
        QMessageBox::warning(this, Caption(),
                             QStringLiteral("The list, %1, could not be written.").arg(ToQString(choice->name)));
        return;
    }
    // An empty list is still written, but there is nothing to chart.
    if (tickers.empty()) return;
    if (!shared::StartOrActivateThenPost(kChartProgram, platform::QORMSG_EXPLORELIST, choice->name)) {
        shared::ReportNotStarted(*this, kChartProgram);
        return;
    }
    // Follows the list message, so the list is asked for first and then its ticker to show.
    platform::PostQORMessage(platform::QORMSG_SHOWTICKER, taken.first);
}

void CMainFrame::Print(bool preview) {
    if (!document_.IsCodeHidden()) SyncCode();
    const ReportPages::Options options{.highlightRows = printChoices_.highlight,
                                       .largeFonts = printChoices_.largeFonts};
    // A back test prints the report shown; the reports print all together unless asked to print only the one shown.
    std::vector<ReportPages::Printed> test;
    if (testMode_ && currentTest_) {
        test.push_back({.name = currentTest_->testName, .report = &positionsReport_});
    }
    std::optional<int> only;
    // CurrentReportTab gives -1 while the Rule Library is shown, so the value can be set and yet
    // name no report.
    if (printChoices_.selectedOnly) only = CurrentReportTab();
    ReportPages pages = testMode_ ? ReportPages(document_.Title(), marketdb::bdate2str(ReportDate()), options, test)
                                  : ReportPages(document_, marketdb::bdate2str(ReportDate()), options, only);
    if (preview) {
        QPrintPreviewDialog dialog(&shared::ProgramPrinter(), this);
        // The dialog asks for the pages again when its print settings change, so each request gets
        // a new job. Capturing locals by reference works because exec does not return until the
        // dialog is closed.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* printer) {
            shared::PrintJob job(document_.Title());
            (void)job.PaintPreview(*printer, pages);
        });
        dialog.exec();
        return;
    }
    const shared::PrintOutcome outcome = shared::PrintWithDialog(this, document_.Title(), pages);
    // Only a failure is reported; other outcomes, such as a cancelled dialog, end without a
    // message.
    if (outcome.result == shared::PrintResult::Failed) {
        QMessageBox::warning(this, Caption(), ToQString(outcome.error));
    }
}

}  // namespace tickvane::rules::app
