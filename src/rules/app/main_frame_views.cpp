/*
 * Builds the report tabs of the main window and keeps its commands, title and status text in step
 * with what is shown. ShowDocument throws away the old lists and makes one per document tab; each
 * list's model points straight at the report inside that tab, so the lists must be detached or
 * rebuilt when those reports go away. Header and list signals come back here, change the report
 * and mark the document modified. Most handlers ask CurrentReport and CurrentList what is in
 * front, and these answer for the test view while testMode_ is set. State changes end in
 * UpdateCommands, which derives the commands afresh from the document, the selection, busy_ and
 * lastHeaderColumn_.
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

// rulewright's main window: the report views and the state of the commands.
namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

// A report's list, which says what to do while it has no rows.
class ReportList : public QTreeView {
public:
    explicit ReportList(QString hint) : hint_(std::move(hint)) {}

protected:
    // The hint is painted over the finished, empty list. A scroll area shows its contents in its
    // viewport, so the painter has to be opened on that and not on the view. In a viewport of 300
    // by 200 the text gets a box of 252 by 144 that starts at 24, 32.
    void paintEvent(QPaintEvent* event) override {
        QTreeView::paintEvent(event);
        if (model() == nullptr || model()->rowCount() > 0) return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(24, 32, -24, -24),
                         Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap, hint_);
    }

private:
    QString hint_;
};

// Cuts the link between each list and the document's reports, so that a list still waiting to be
// deleted reads no report. The code page is no QTreeView and is passed over. The static_cast
// relies on the lists in these tabs having a ReportModel, as MakeReportList gives them.
void CMainFrame::DetachViews() {
    for (int i = 0; i < reportTabs_->count(); ++i) {
        if (auto* list = qobject_cast<QTreeView*>(reportTabs_->widget(i))) {
            static_cast<ReportModel*>(list->model())->SetReport(nullptr);
        }
    }
}

// The list keeps a pointer to tab.report, so the tab must stay where it is in memory for as long
// as the list is attached.
QTreeView* CMainFrame::MakeReportList(ReportTab& tab) {
    const QString hint =
        tab.kind == TabKind::Summary
            ? QStringLiteral("No ticker passed a report. Run All runs the reports and makes the Summary again.")
            : ToQString(EmptyReportHint(tab.title, ReportDate()));
    auto* list = new ReportList(hint);
    list->setRootIsDecorated(false);
    // With equal heights the view measures one row instead of all, which matters for long reports.
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A view does not own the model it is given; as the list's child the model is deleted with it.
    auto* model = new ReportModel(list);
    model->SetReport(&tab.report);
    list->setModel(model);
    QHeaderView* header = list->header();
    // A click on a title sorts by its column; a tree view's header takes no clicks unless told to.
    header->setSectionsClickable(true);
    // Only a rule's report lets its columns be dragged. The first column stays in front in both
    // kinds of tab.
    header->setSectionsMovable(tab.kind == TabKind::Report);
    header->setFirstSectionMovable(false);
    // A stretched last column would change its width with the window, and the resize handler would
    // then store that width in the report.
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The widths are set before the header is connected, so building a list does not mark the
    // document modified.
    for (std::size_t c = 0; c < tab.report.Columns().size(); ++c) {
        header->resizeSection(static_cast<int>(c), tab.report.Columns()[c].width);
    }
    // The model must already be set here: setModel gives the view a new selection model, and
    // ConnectReportList connects to that one.
    ConnectReportHeader(list, model);
    ConnectReportList(list);
    return list;
}

void CMainFrame::ConnectReportHeader(QTreeView* list, ReportModel* model) {
    QHeaderView* header = list->header();
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        Report* report = CurrentReport();
        if (report == nullptr) return;
        const std::optional<SortKey>& key = report->Primary();
        // A click on the column that is already the primary key turns its direction round. On
        // another column the sort starts descending, except for column 0, which starts ascending.
        // So two clicks on column 3 give descending, then ascending.
        const bool descending = key && key->column == static_cast<std::size_t>(column) ? !key->descending : column != 0;
        SortBy(column, descending, false);
    });
    connect(header, &QHeaderView::sectionResized, this, [this, list](int column, int, int width) {
        Report* report = CurrentReport();
        // Only the list in front may write a width, because CurrentReport is the report of that
        // list and of no other.
        if (report == nullptr || CurrentList() != list || static_cast<std::size_t>(column) >= report->Columns().size())
            return;
        ReportColumn changed = report->Columns()[static_cast<std::size_t>(column)];
        // Widths set from the report itself, as after a column move, end here and do not count as
        // a change.
        if (changed.width == width) return;
        changed.width = width;
        report->SetColumn(static_cast<std::size_t>(column), changed);
        document_.SetModified();
        UpdateCommands();
    });
    connect(header, &QHeaderView::sectionMoved, this, [this, header, model](int, int from, int to) {
        // The report keeps its own order: the header's move is undone and the report's columns moved.
        header->blockSignals(true);
        // Undoing the move keeps the header's visual and logical positions equal, so a section
        // number can be used directly as a column number of the report. Signals are blocked
        // because this move would otherwise call the handler again.
        header->moveSection(to, from);
        header->blockSignals(false);
        // Moves from or to position 0 are undone but not passed on, so column 0 of the report
        // stays first.
        if (Report* report = model->GetReport(); report != nullptr && from > 0 && to > 0) {
            report->MoveColumn(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
            document_.SetModified();
            model->Refresh();
            // The widths belong to the columns and have moved with them, so each section takes the
            // width of the column now in its place.
            for (std::size_t c = 0; c < report->Columns().size(); ++c) {
                header->resizeSection(static_cast<int>(c), report->Columns()[c].width);
            }
        }
        UpdateCommands();
    });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& at) {
        // The column commands and sort marks work on this column, also after the menu has closed.
        // It is -1 when the click was to the right of the last column.
        lastHeaderColumn_ = header->logicalIndexAt(at);
        QMenu menu;
        Actions& a = *actions_;
        menu.addActions({a.primaryUp, a.primaryDown, a.secondaryUp, a.secondaryDown});
        menu.addSeparator();
        if (CurrentReportTab() >= 0 &&
            document_.Tabs()[static_cast<std::size_t>(CurrentReportTab())].kind == TabKind::Report) {
            menu.addActions({a.insertColumn, a.newColumn, a.deleteColumn, a.renameColumn});
            menu.addSeparator();
        }
        menu.addAction(a.columnProperties);
        // Runs before the menu opens, so its entries are enabled and checked for the column just
        // clicked.
        UpdateCommands();
        menu.exec(header->mapToGlobal(at));
    });
}

void CMainFrame::ConnectReportList(QTreeView* list) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QTreeView::customContextMenuRequested, this, [this, list](const QPoint& at) {
        UpdateCommands();
        QMenu menu;
        Actions& a = *actions_;
        menu.addActions({a.runSingle, a.gotoRule, a.chartTicker, a.chartList});
        menu.addSeparator();
        menu.addAction(a.newBackTest);
        // The report's own menu offers its test without the view's check mark.
        QAction* viewTest = menu.addAction(QStringLiteral("&View Backtest"), a.testView, &QAction::trigger);
        // This entry is a separate action that triggers testView, so its enabled state has to be
        // copied by hand.
        viewTest->setEnabled(a.testView->isEnabled());
        menu.addActions({a.insertReport, a.renameReport, a.deleteReport, a.exportReport});
        menu.exec(list->viewport()->mapToGlobal(at));
    });
    connect(list, &QTreeView::doubleClicked, this, [this] { ChartTicker(); });
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommands(); });
}

// Rebuilds the tabs from document_. The models are detached first, since the old lists live on
// until the event loop deletes them.
void CMainFrame::ShowDocument() {
    DetachViews();
    // The Summary's columns are as wide as their titles in the lists' font.
    document_.SetTextWidth([](std::string_view text) {
        return QFontMetrics(QApplication::font("QTreeView")).horizontalAdvance(ToQString(text));
    });
    // While the tabs are taken out and put in, the current index does not match the document.
    // Blocking the signals keeps currentChanged from reaching handlers in that state;
    // UpdateCommands catches up at the end.
    reportTabs_->blockSignals(true);
    while (reportTabs_->count() > 0) {
        QWidget* page = reportTabs_->widget(0);
        reportTabs_->removeTab(0);
        // removeTab leaves the page alive. The code editor is used again, the lists are not.
        if (page != code_) page->deleteLater();
    }
    if (!document_.IsCodeHidden()) reportTabs_->addTab(code_, QStringLiteral("Rule Library"));
    code_->setVisible(!document_.IsCodeHidden());
    for (ReportTab& tab : document_.Tabs()) reportTabs_->addTab(MakeReportList(tab), ToQString(tab.title));
    reportTabs_->blockSignals(false);
    UpdateCommands();
}

// Turns the tab index into an index of document_.Tabs(), or -1 for the code page or no tab. With
// the code shown it takes the first place, so index 2 is report tab 1; with the code hidden index
// 2 is tab 2.
int CMainFrame::CurrentReportTab() const {
    const int index = reportTabs_->currentIndex();
    if (index < 0) return -1;
    // While a document is being replaced its tabs may not be shown yet: a tab it does not have is no report.
    const int tab = index - (document_.IsCodeHidden() ? 0 : 1);
    return tab >= 0 && static_cast<std::size_t>(tab) < document_.Tabs().size() ? tab : -1;
}

// Follows the same cases as CurrentReport, so that the list and the report always belong together.
// In the test view only the positions page has a list.
QTreeView* CMainFrame::CurrentList() const {
    if (testMode_) return testTabs_->currentWidget() == positions_ ? positions_ : nullptr;
    return CurrentReportTab() >= 0 ? qobject_cast<QTreeView*>(reportTabs_->currentWidget()) : nullptr;
}

// Gives null when no report is in front, which callers must check. The const is cast away because
// handlers change the report through this pointer.
Report* CMainFrame::CurrentReport() const {
    if (testMode_) return testTabs_->currentWidget() == positions_ ? const_cast<Report*>(&positionsReport_) : nullptr;
    const int tab = CurrentReportTab();
    if (tab < 0 || static_cast<std::size_t>(tab) >= document_.Tabs().size()) return nullptr;
    return const_cast<Report*>(&document_.Tabs()[static_cast<std::size_t>(tab)].report);
}

void CMainFrame::UpdateCommands() {
    EnableCommands();
    CheckSortCommands();
    // While a run is on, the line pane keeps the text it has.
    if (!busy_) ShowLinePane();
    code_->setReadOnly(busy_);
    dateBox_->setEnabled(!busy_);
    dateSpin_->setEnabled(!busy_);
    QString title = ToQString(document_.Title());
    if (document_.IsModified()) title += QStringLiteral(" *");
    setWindowTitle(title + QStringLiteral(" - ") + Caption());
}

void CMainFrame::EnableCommands() {
    Actions& a = *actions_;
    const int tab = CurrentReportTab();
    const bool isReport =
        !testMode_ && tab >= 0 && document_.Tabs()[static_cast<std::size_t>(tab)].kind == TabKind::Report;
    const bool isList = CurrentReport() != nullptr;
    const bool hidden = document_.IsCodeHidden();
    const bool reports = document_.ReportCount() > 0;
    const QTreeView* list = CurrentList();
    const bool selection = list != nullptr && list->selectionModel()->hasSelection();
    const bool rows = isList && !CurrentReport()->Rows().empty();
    const bool editing = !testMode_ && !hidden && reportTabs_->currentWidget() == code_;
    const bool codeSelected = editing && code_->textCursor().hasSelection();
    const BackTestDefinition* test =
        isReport ? document_.FindTestByRule(document_.Tabs()[static_cast<std::size_t>(tab)].title) : nullptr;
    // Each command has its condition here once, and the loop below applies busy_ to all of them. A
    // test is looked up by the report's title, so a report without one offers newBackTest and a
    // report with one offers testView.
    const std::pair<QAction*, bool> states[] = {
        {a.save, document_.IsModified()},
        {a.hide, reports && !hidden},
        {a.unhide, hidden},
        {a.undo, editing && code_->document()->isUndoAvailable()},
        {a.clear, codeSelected},
        {a.cut, codeSelected},
        {a.copy, codeSelected},
        {a.paste, editing},
        {a.builder, !hidden},
        {a.runAll, reports},
        {a.runSingle, isReport},
        {a.summary, reports},
        {a.cancel, busy_},
        {a.chartTicker, selection},
        {a.chartList, rows},
        {a.insertReport, !hidden && !testMode_},
        {a.deleteReport, !hidden && tab >= 0 && !testMode_},
        {a.renameReport, !hidden && isReport},
        {a.exportReport, isList},
        {a.newBackTest, isReport && test == nullptr},
        {a.newColumn, isReport && !hidden},
        {a.insertColumn, isReport && !hidden},
        {a.deleteColumn, isReport && !hidden && lastHeaderColumn_ > 0},
        {a.renameColumn, isReport && !hidden && lastHeaderColumn_ > 0},
        {a.columnProperties, isList && lastHeaderColumn_ >= 0},
        {a.gotoRule, isReport && !hidden},
        {a.testView, test != nullptr || testMode_},
        {a.reportView, testMode_},
        {a.editTest, currentTest_.has_value()},
        {a.deleteTest, currentTest_.has_value()},
        {a.runTest, currentTest_.has_value()},
    };
    // During a run everything is off but cancel, whose own condition is busy_, so it is off at all
    // other times.
    for (const auto& [action, enabled] : states) action->setEnabled(enabled && (!busy_ || action == a.cancel));
    a.reportView->setChecked(!testMode_);
    a.testView->setChecked(testMode_);
}

void CMainFrame::CheckSortCommands() {
    Actions& a = *actions_;
    const Report* report = CurrentReport();
    const bool onColumn = report != nullptr && lastHeaderColumn_ >= 0;
    for (QAction* action : {a.primaryUp, a.primaryDown, a.secondaryUp, a.secondaryDown}) {
        action->setEnabled(onColumn && !busy_);
    }
    // The four commands are disabled by now, and without a column there is no key to compare.
    if (!onColumn) return;
    // A missing key matches neither direction. With the primary sort descending on the clicked
    // column, only primaryDown of the primary pair is checked.
    const auto is = [&](const std::optional<SortKey>& key, bool descending) {
        return key && key->column == static_cast<std::size_t>(lastHeaderColumn_) && key->descending == descending;
    };
    a.primaryUp->setChecked(is(report->Primary(), false));
    a.primaryDown->setChecked(is(report->Primary(), true));
    a.secondaryUp->setChecked(is(report->Secondary(), false));
    a.secondaryDown->setChecked(is(report->Secondary(), true));
}

void CMainFrame::ShowLinePane() {
    if (const Report* report = CurrentReport()) {
        linePane_->setText(QStringLiteral("Items: %1").arg(report->Rows().size()));
    } else if (!testMode_ && reportTabs_->currentWidget() == code_) {
        // Qt counts blocks and positions from 0, so a cursor at the very start shows as Ln 1, Col
        // 1. A block is a line of the text, however often it wraps on the screen.
        const QTextCursor cursor = code_->textCursor();
        linePane_->setText(
            QStringLiteral("Ln %1, Col %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
    } else {
        linePane_->clear();
    }
}

}  // namespace tickvane::rules::app
