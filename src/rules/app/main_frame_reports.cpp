/*
 * Runs the reports and edits their tabs, columns, sort order and rule code. Edits that need a rule
 * or field first compile the document into rules_, then let the user pick from it, change the
 * document and bring the display up to date. A run is enclosed by BeginProgress and EndProgress,
 * while the hooks from ProgressHooks handle window events so that cancel_ can change under way.
 * Because commands can thus arrive during a run, busy_ guards against starting another. While the
 * code is hidden the editor is empty, and the document holds the one copy of the code.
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

// rulewright's main window: running, editing and showing the reports.
namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

// Hands on what the box holds, which can be kNoDate; the arrows beside the box test for that value
// too.
marketdb::BusinessDay CMainFrame::ReportDate() const {
    return dateBox_->GetDate();
}

// A compile reads the document's copy, not the editor, so a caller that wants the text on the
// screen compiled calls this first. It must not run while the code is hidden, as it would store
// the emptied editor's text.
void CMainFrame::SyncCode() {
    document_.SetCode(CodeOfEditorText(code_->toPlainText()));
}

// Shows the message in a modal box and, once that is closed, selects the line it refers to. Lines
// count from 1; zero or less means that the message has no place in the code.
void CMainFrame::CompileMessage(const rules::CompileMessage& message) {
    // The line number is filled in before the message text, so a percent sign followed by a digit
    // in the text is not taken for a placeholder.
    QMessageBox box(message.kind == CompileMessage::Kind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    Caption(),
                    message.line > 0 ? QStringLiteral("Line %1: %2").arg(message.line).arg(ToQString(message.text))
                                     : ToQString(message.text),
                    QMessageBox::Ok, this);
    box.exec();
    if (document_.IsCodeHidden() || message.line <= 0) return;
    reportTabs_->setCurrentIndex(0);
    QTextCursor cursor(code_->document()->findBlockByNumber(message.line - 1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    code_->setTextCursor(cursor);
    code_->setFocus();
}

// Messages appear one by one while the compile is still going on. Callers stop when the result is
// false and need not report the errors again.
bool CMainFrame::Compile() {
    return document_.Compile(rules_, [this](const rules::CompileMessage& message) { CompileMessage(message); });
}

// Needs a matching EndProgress, which deletes the bar and clears busy_.
void CMainFrame::BeginProgress(int total) {
    busy_ = true;
    // Clears a cancel left from an earlier run, which would otherwise stop this one at its first
    // check.
    cancel_ = false;
    progress_ = new QProgressBar;
    // At least 1, because a QProgressBar with the range 0 to 0 shows an endless busy animation.
    // RunReports starts with 1, and the progress hook sets the real total later.
    progress_->setRange(0, std::max(1, total));
    progress_->setMaximumWidth(width() / 3);
    statusBar()->addWidget(progress_);
    UpdateCommands();
}

RunHooks CMainFrame::ProgressHooks() {
    // The window stays alive during a run: events are handled before each ticker, Cancel among them.
    return {.cancelled =
                [this] {
                    // Events are handled before the flag is read, so a click on Cancel that is
                    // already waiting counts at once.
                    QApplication::processEvents();
                    return cancel_;
                },
            .progress =
                [this](int done, int total) {
                    // Redraws at multiples of ten: in a run over 57 tickers the bar last moves at
                    // 50. The null test covers a call made while no bar exists.
                    if (progress_ != nullptr && done % 10 == 0) {
                        progress_->setMaximum(total);
                        progress_->setValue(done);
                    }
                },
            .current = [this](const std::string& symbol) { linePane_->setText(ToQString(symbol)); }};
}

void CMainFrame::EndProgress() {
    // removeWidget takes the bar out of the status bar but does not delete it, so the delete has
    // to follow. Resetting the pointer keeps the hook's null test valid.
    statusBar()->removeWidget(progress_);
    delete progress_;
    progress_ = nullptr;
    busy_ = false;
    linePane_->clear();
    UpdateCommands();
}

// An empty argument runs all reports, an index just that one.
void CMainFrame::RunReports(std::optional<std::size_t> only) {
    // The run handles window events, so this command can arrive again before the first run has
    // returned.
    if (busy_) return;
    if (!document_.IsCodeHidden()) SyncCode();
    if (!Compile()) return;
    // Remembered because ShowDocument below shows the document anew; the user then returns to the
    // same tab.
    const int current = reportTabs_->currentIndex();
    BeginProgress(1);
    const RunHooks hooks = ProgressHooks();
    const RunOutcome outcome = document_.RunReports(rules_, only, ReportDate(), hooks);
    EndProgress();
    if (outcome == RunOutcome::NoMasterTable) {
        QMessageBox::warning(this, Caption(), QStringLiteral("The master table cannot be read: no report was run."));
    }
    // The flag now tells how the run ended: a Cancel that came too late to stop it is dropped.
    cancel_ = outcome == RunOutcome::Cancelled;
    ShowDocument();
    reportTabs_->setCurrentIndex(current);
}

void CMainFrame::MakeSummary() {
    if (busy_) return;
    if (!document_.MakeSummary()) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate tab names not allowed"));
        return;
    }
    ShowDocument();
    // The summary is the last tab, so with five tabs this selects index 4.
    reportTabs_->setCurrentIndex(reportTabs_->count() - 1);
}

void CMainFrame::InsertReport() {
    if (!document_.IsCodeHidden()) SyncCode();
    if (!Compile()) return;
    const std::optional<std::string> rule = PickRule(this, rules_);
    if (!rule) return;
    // The new report goes right after the current one: tab 2 gives position 3. With no report tab
    // current, -1 gives position 0.
    const std::size_t position = static_cast<std::size_t>(std::max(0, CurrentReportTab() + 1));
    if (!document_.InsertReport(*rule, position)) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate tab names not allowed"));
        return;
    }
    ShowDocument();
    // The visible code tab takes index 0 and shifts the reports by one: position 3 is then tab 4,
    // but stays 3 while the code is hidden.
    reportTabs_->setCurrentIndex(static_cast<int>(position) + (document_.IsCodeHidden() ? 0 : 1));
}

void CMainFrame::RenameReport() {
    const int tab = CurrentReportTab();
    if (tab < 0 || !Compile()) return;
    const std::optional<std::string> rule = PickRule(this, rules_);
    // Picking the rule the tab already has ends here, with no change and no warning about a
    // duplicate.
    if (!rule || *rule == document_.Tabs()[static_cast<std::size_t>(tab)].title) return;
    if (!document_.RenameTab(static_cast<std::size_t>(tab), *rule)) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate tab names not allowed"));
        return;
    }
    reportTabs_->setTabText(reportTabs_->currentIndex(), ToQString(*rule));
    UpdateCommands();
}

void CMainFrame::DeleteReport() {
    const int tab = CurrentReportTab();
    if (tab < 0) return;
    if (QMessageBox::question(this, QStringLiteral("Delete Report"), QStringLiteral("Are you sure?")) !=
        QMessageBox::Yes) {
        return;
    }
    const int index = reportTabs_->currentIndex();
    document_.RemoveTab(static_cast<std::size_t>(tab));
    ShowDocument();
    // After the last of four tabs is deleted, index 3 is cut to 2; from elsewhere the tab that
    // moved up is selected.
    reportTabs_->setCurrentIndex(std::min(index, reportTabs_->count() - 1));
}

void CMainFrame::AddColumns(bool afterCurrent) {
    Report* report = CurrentReport();
    if (report == nullptr || !Compile()) return;
    // Tested before the picker opens, so a full report does not make the user choose fields in
    // vain.
    if (report->Columns().size() >= kMostColumns - 1) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Max Columns Reached"));
        return;
    }
    const std::vector<ColumnItem> items = PickFields(this, rules_, false);
    if (items.empty()) return;
    // With the header at column 2 the new columns start at position 3. Without a current column
    // they go to the end.
    const std::size_t position = afterCurrent && lastHeaderColumn_ >= 0
                                     ? static_cast<std::size_t>(lastHeaderColumn_) + 1
                                     : report->Columns().size();
    const QFontMetrics metrics(font());
    const std::size_t before = report->Columns().size();
    const ColumnsRefused refused = InsertItemColumns(
        *report, position, items, [&](std::string_view text) { return metrics.horizontalAdvance(ToQString(text)); });
    // The two refusals are independent, and other items of the same choice may still have gone in.
    if (refused.duplicate) QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate column names not allowed"));
    if (refused.tooMany) QMessageBox::warning(this, Caption(), QStringLiteral("Too many columns"));
    // The column count shows whether anything was added. If it is unchanged, the document is not
    // marked as modified.
    if (report->Columns().size() == before) return;
    document_.SetModified();
    const int index = reportTabs_->currentIndex();
    ShowDocument();
    reportTabs_->setCurrentIndex(index);
}

void CMainFrame::RenameColumn() {
    Report* report = CurrentReport();
    // Column 0 can be neither renamed nor deleted, though ColumnProperties does accept it.
    if (report == nullptr || lastHeaderColumn_ <= 0 || !Compile()) return;
    const std::vector<ColumnItem> picked = PickFields(this, rules_, true);
    if (picked.empty()) return;
    const auto position = static_cast<std::size_t>(lastHeaderColumn_);
    // Works on a copy, so width and format carry over to the new item; SetColumn writes it back.
    ReportColumn column = report->Columns()[position];
    if (column.code == picked[0].code && column.name == picked[0].name) return;
    // A column counts as a duplicate when both code and name match; an equal name with another
    // code is allowed.
    if (std::ranges::any_of(report->Columns(), [&](const ReportColumn& c) {
            return c.code == picked[0].code && c.name == picked[0].name;
        })) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Duplicate column names not allowed"));
        return;
    }
    column.code = picked[0].code;
    column.name = picked[0].name;
    // The low four bits of the code tell how the item is shown: 0x23 gives 3. Text gets alignment
    // 0 and the other kinds 1.
    column.alignment = (column.code & 0x0F) == kShowText ? 0 : 1;
    report->SetColumn(position, column);
    document_.SetModified();
    const int index = reportTabs_->currentIndex();
    ShowDocument();
    reportTabs_->setCurrentIndex(index);
}

void CMainFrame::DeleteColumn() {
    Report* report = CurrentReport();
    if (report == nullptr || lastHeaderColumn_ <= 0) return;
    if (QMessageBox::question(this, QStringLiteral("Delete Column"), QStringLiteral("Are you sure?")) !=
        QMessageBox::Yes) {
        return;
    }
    report->RemoveColumn(static_cast<std::size_t>(lastHeaderColumn_));
    document_.SetModified();
    const int index = reportTabs_->currentIndex();
    ShowDocument();
    reportTabs_->setCurrentIndex(index);
}

void CMainFrame::ColumnProperties() {
    Report* report = CurrentReport();
    if (report == nullptr || lastHeaderColumn_ < 0) return;
    const auto position = static_cast<std::size_t>(lastHeaderColumn_);
    ReportColumn column = report->Columns()[position];
    const ColumnChoice now{.width = column.width,
                           .decimals = column.format & column_format::kDecimals,
                           .fraction = (column.format & column_format::kFraction) != 0};
    const std::optional<ColumnChoice> chosen = EditColumn(this, now, (column.code & 0x0F) == kShowDecimals);
    if (!chosen) return;
    // The format is rebuilt from decimals and fraction alone, which drops its other bits. A change
    // of width by itself therefore leaves the format untouched.
    if (chosen->decimals != now.decimals || chosen->fraction != now.fraction) {
        column.format = static_cast<std::uint8_t>(chosen->decimals | (chosen->fraction ? column_format::kFraction : 0));
    }
    column.width = chosen->width;
    report->SetColumn(position, column);
    // positionsReport_ belongs to the window, not to the document, so changing it does not mark
    // the document as modified.
    if (report != &positionsReport_) document_.SetModified();
    if (QTreeView* list = CurrentList()) {
        list->header()->resizeSection(lastHeaderColumn_, column.width);
        // The cast is unchecked and relies on the list's model being a ReportModel.
        static_cast<ReportModel*>(list->model())->Refresh();
    }
    UpdateCommands();
}

// An empty direction means ascending. A secondary sort keeps the primary key: with column 1 as
// primary, a call for column 3 orders by 1 and then by 3.
void CMainFrame::SortBy(int column, std::optional<bool> descending, bool secondary) {
    Report* report = CurrentReport();
    QTreeView* list = CurrentList();
    if (report == nullptr || list == nullptr || column < 0) return;
    const SortKey key{static_cast<std::size_t>(column), descending.value_or(false)};
    if (secondary) {
        report->SetSort(report->Primary(), key);
    } else {
        report->SetSort(key);
    }
    report->SortRows();
    if (report != &positionsReport_) document_.SetModified();
    static_cast<ReportModel*>(list->model())->Refresh();
    UpdateCommands();
}

void CMainFrame::HideCode() {
    // The editor is cleared further down, so its latest text must reach the document first.
    SyncCode();
    if (!Compile()) return;
    const std::optional<std::string> password = AskPassword(this, true);
    if (!password) return;
    document_.HideCode(*password);
    // Blocked signals keep the clearing from being reported as a change of the text.
    code_->blockSignals(true);
    code_->clear();
    code_->blockSignals(false);
    ShowDocument();
}

void CMainFrame::UnhideCode() {
    const std::optional<std::string> password = AskPassword(this, false);
    if (!password) return;
    if (!document_.UnhideCode(*password)) {
        QMessageBox::warning(this, Caption(), QStringLiteral("Incorrect Password"));
        return;
    }
    // Filling the editor again is not an edit either, so its signals stay blocked meanwhile.
    code_->blockSignals(true);
    code_->setPlainText(EditorTextOfCode(document_.Code()));
    code_->blockSignals(false);
    ShowDocument();
    // The code tab is back at index 0, and the user lands on the code just revealed.
    reportTabs_->setCurrentIndex(0);
}

void CMainFrame::EditProperties() {
    // An empty result leaves the document's tickers as they were.
    if (const std::optional<TickerUniverse> chosen = EditUniverse(this, document_.Universe())) {
        document_.SetUniverse(*chosen);
        UpdateCommands();
    }
}

}  // namespace tickvane::rules::app
