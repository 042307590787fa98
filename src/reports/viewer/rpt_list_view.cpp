/*
 * Shows one report at a time in a flat tree view and runs the chart, list and print commands on
 * its rows. ShowReport empties the list, asks for a day where the report needs one, loads the data
 * and hands it to Show, which fills the titles, the model and the column widths. The rows live in
 * the model, while shown_ keeps the rest of the report for printing. Two codes are kept apart:
 * currentCode_ steers the commands, and columnsCode_ says where changed widths are stored. Widths
 * must be saved before the model is emptied, so ClearList does that first.
 */
#include "reports/viewer/rpt_list_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include "marketdb/lists/list_writer.h"
#include "reports/db/catalogue.h"
#include "reports/print/printed_report_builder.h"
#include "reports/print/report_font.h"
#include "reports/print/report_pages.h"
#include "reports/viewer/engine/column_fit.h"
#include "reports/viewer/engine/column_sizes.h"
#include "reports/viewer/engine/report_tickers.h"
#include "reports/viewer/lectern_doc.h"
#include "reports/viewer/list_name_dlg.h"
#include "reports/viewer/select_date_dlg.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_requests.h"

namespace tickvane::reports::viewer {
namespace {

constexpr int kColumnMargin = 15;
constexpr int kHintMargin = 12;
constexpr std::string_view kChartProgram = "plotwise";
constexpr std::string_view kFundamentalsProgram = "balsheet";

QString ChooseHint() {
    return QStringLiteral("Choose a report in the tree at the left to show it here.");
}

QString BusyHint() {
    return QStringLiteral("The reports are being generated. They show here once the run ends.");
}

}  // namespace

CRptListView::CRptListView(CLecternDoc& document, QWidget* parent) : QTreeView(parent), document_(document) {
    setModel(&model_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // sectionResized also fires when SizeColumns sets widths itself. sizing_ filters those out, so
    // that computed widths are not stored as if the user had dragged them.
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!sizing_) widthsChanged_ = true;
    });
    connect(this, &QTreeView::doubleClicked, this, [this] {
        if (CanChart()) OnChart();
    });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CRptListView::SelectionChanged);
    connect(&document_, &CLecternDoc::Refreshing, this, &CRptListView::ClearList);
    LoadScreenFont();
    ClearList();
}

CRptListView::~CRptListView() = default;

// The same font goes to the cells, the headings and font_, from which SizeColumns measures. Were
// they to differ, the computed widths would not match the drawn text.
void CRptListView::LoadScreenFont() {
    font_ = print::FontOfLogFont(db::GetProfileFont(db::kScreenFont));
    setFont(font_);
    header()->setFont(font_);
    SizeColumns();
}

int CRptListView::LetterWidth() const {
    // At least 1, so that a font without a measurable X still gives a usable unit for turning
    // column sizes into pixels and back.
    return std::max(1, QFontMetrics(font_).horizontalAdvance(QLatin1Char('X')));
}

// Gives each column the larger of its heading and its stored size in letters, plus the margin.
// With letters 8 pixels wide, a size of 10 asks for 80; under a heading of 95 pixels the column
// becomes 95 + 15 = 110.
void CRptListView::SizeColumns() {
    sizing_ = true;
    const QFontMetrics metrics(font_);
    std::vector<ColumnRoom> columns;
    int total = 0;
    for (int i = 0; i < model_.columnCount(); ++i) {
        const db::ListColumn& column = model_.Columns()[static_cast<std::size_t>(i)];
        const int text = metrics.horizontalAdvance(shared::ToQString(column.heading));
        const int width = std::max(text, column.size * LetterWidth()) + kColumnMargin;
        // The least width starts equal to the full width, so a column cannot give up room unless
        // the pass below lowers it.
        columns.push_back({.width = width, .least = width});
        total += width;
    }
    // Wider than the list, the text columns give up what their texts do not use, so that every column shows.
    const int available = viewport()->width() - verticalScrollBar()->sizeHint().width();
    // Measuring each cell is costly, so it happens only when the columns do not fit. A viewport
    // that has no usable width yet skips it, and the total then serves as the room.
    if (available > 0 && total > available) {
        for (int i = 0; i < model_.columnCount(); ++i) {
            const db::ListColumn& column = model_.Columns()[static_cast<std::size_t>(i)];
            if (column.format > 0) continue;  // numbers keep their room
            int widest = metrics.horizontalAdvance(shared::ToQString(column.heading));
            for (int row = 0; row < model_.rowCount(); ++row)
                widest = std::max(widest, metrics.horizontalAdvance(shared::ToQString(model_.Cell(row, i))));
            auto& room = columns[static_cast<std::size_t>(i)];
            // The minimum keeps a long text from asking for more than the column had. At a width
            // of 200, a widest text of 90 gives a least width of 105, while one of 300 leaves it
            // at 200.
            room.least = std::min(room.width, widest + kColumnMargin);
        }
    }
    const std::vector<int> widths = FitColumns(columns, available > 0 ? available : total);
    for (int i = 0; i < model_.columnCount(); ++i) setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
    sizing_ = false;
}

void CRptListView::SaveColumnWidths() {
    // Without a report code there is nowhere to store the widths, and without a change or a column
    // there is nothing to store.
    if (columnsCode_ <= 0 || !widthsChanged_ || model_.columnCount() == 0) return;
    ColumnSizeChange change{.columnsCode = columnsCode_};
    for (int i = 0; i < model_.columnCount(); ++i)
        change.sizes.push_back(db::ColumnSizeOfWidth(columnWidth(i), LetterWidth()));
    // A failed store leaves the flag up, so a later call tries again, unless ClearList has dropped
    // the flag in between.
    if (StoreColumnSizes(document_.Databases(), change) == db::Status::Ok) widthsChanged_ = false;
}

void CRptListView::ClearList() {
    // Comes first because it needs the columns, their widths and columnsCode_, all of which are
    // reset below.
    SaveColumnWidths();
    model_.Clear();
    shown_ = {};
    ShowHint(ChooseHint());
    currentCode_ = 0;
    columnsCode_ = 0;
    widthsChanged_ = false;
}

bool CRptListView::ChooseDate(int code) {
    CSelectDateDlg dialog(code, document_.Databases(), this);
    return dialog.exec() == QDialog::Accepted;
}

// Each path starts from an empty list, so the old report's widths are stored and its rows are gone
// before anything else can fail or be declined. Hints are set after Show, because Show clears the
// hint.
void CRptListView::ShowReport(int folder, int code, db::ListChoice choice) {
    ClearList();
    if (busy_) {
        document_.SetTitles({});
        ShowHint(BusyHint());
        return;
    }
    auto& databases = document_.Databases();
    // A report that has been made asks for its day; declined, its columns show without rows.
    if (db::ReadsMarketLog(code) && db::HasReportDate(databases, code) && !ChooseDate(code)) {
        Show(db::LoadColumns(databases, code), folder, code, choice);
        ShowHint(QStringLiteral("Double-click the report in the tree to choose its day."));
        return;
    }
    db::LoadedReport report = db::LoadReport(databases, code, choice);
    // Both answers are taken before the report is moved into Show, after which its code and rows
    // can no longer be relied on.
    const bool made = report.code > 0;
    const bool empty = report.list.rows.empty();
    Show(std::move(report), folder, code, choice);
    // A report that was not made falls through to the second hint when a generation has run: the
    // run took place but left nothing to list.
    if (!made && !db::HasGenerationRun(databases, code)) {
        ShowHint(QStringLiteral("No generation has made this report yet. Generate makes it."));
    } else if (empty) {
        ShowHint(QStringLiteral("No ticker met this list's criteria in the last generation."));
    }
}

void CRptListView::SetBusy(bool busy) {
    busy_ = busy;
    // Rows already on screen stay; only an empty list changes its hint. This replaces a more
    // specific hint that ShowReport may have set.
    if (model_.rowCount() == 0) ShowHint(busy ? BusyHint() : ChooseHint());
}

void CRptListView::ShowHint(QString hint) {
    hint_ = std::move(hint);
    // The hint is painted on the viewport and is not a widget of its own, so a new text needs a
    // repaint.
    viewport()->update();
}

void CRptListView::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the hint lies on top of the empty list's background.
    QTreeView::paintEvent(event);
    if (model_.rowCount() > 0 || hint_.isEmpty()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect area = viewport()->rect().adjusted(kHintMargin, kHintMargin, -kHintMargin, -kHintMargin);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, hint_);
}

void CRptListView::Show(db::LoadedReport report, int folder, int code, db::ListChoice choice) {
    // The loaded code may be 0 while `code` is not. The ticker commands are then off, but the
    // columns can still be resized and stored.
    currentCode_ = report.code;
    currentFolder_ = folder;
    currentChoice_ = choice;
    hint_.clear();
    // Widths go to the headings that were read, also when the report has no rows to show.
    columnsCode_ = report.setup.columns.empty() ? 0 : code;
    // Runs before the moves below, while the report is still whole.
    UpdateTitles(report, choice);
    // The columns are copied because shown_ needs them as well; the rows are moved, so afterwards
    // they exist in the model alone.
    model_.SetReport(report.setup.columns, std::move(report.list.rows));
    shown_ = std::move(report);
    SizeColumns();
    // Whatever SizeColumns did, the widths now count as unchanged until the user drags one.
    widthsChanged_ = false;
    const int lines = db::HasStatisticsLine(currentCode_) ? 4 : 3;
    if (lines != titleLines_) {
        titleLines_ = lines;
        emit TitleLinesWanted(lines);
    }
    // A model reset clears the selection without a signal from the selection model, so listeners
    // are told here.
    emit SelectionChanged();
}

void CRptListView::UpdateTitles(const db::LoadedReport& report, db::ListChoice choice) {
    TitleLines titles;
    titles[1] = report.title;
    titles[3] = report.statistics;
    if (report.code == db::kMarketLogCode) {
        for (std::size_t i = 0; i < 3; ++i) titles[i] = report.titleLines[i];
    } else {
        // The name shows also over a report without data.
        titles[0] = report.titleLines[0];
        if (choice == db::ListChoice::Upper) titles[2] = report.titleLines[1];
        if (choice == db::ListChoice::Lower) titles[2] = report.titleLines[2];
    }
    document_.SetTitles(std::move(titles));
}

bool CRptListView::HasSelection() const {
    return selectionModel()->hasSelection();
}

bool CRptListView::HasRows() const {
    return model_.rowCount() > 0;
}

bool CRptListView::CanChart() const {
    return HasSelection() && HasTickers(currentCode_);
}

bool CRptListView::CanBuildList() const {
    return HasRows() && HasTickers(currentCode_);
}

std::vector<std::string> CRptListView::SelectedTickers() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    // selectedRows promises no order, so the rows are sorted from top to bottom. OnFundamentals
    // relies on this to get the topmost ticker.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::string> tickers;
    for (const QModelIndex& row : rows) tickers.push_back(model_.Cell(row.row(), 0));
    return tickers;
}

void CRptListView::OnChart() {
    if (!CanChart()) return;
    const std::string text = ChartTickerText(SelectedTickers());
    if (!shared::StartOrActivateThenPost(kChartProgram, platform::QORMSG_SHOWTICKER, text)) {
        shared::ReportNotStarted(*this, kChartProgram);
    }
}

void CRptListView::OnFundamentals() {
    if (!CanChart()) return;
    const std::vector<std::string> tickers = SelectedTickers();
    // CanChart has made sure of a selection, so there is a first ticker. Only that one is sent,
    // cut to the longest length allowed.
    const std::string ticker = tickers.front().substr(0, kLongestChartedTicker);
    if (!shared::StartOrActivateThenPost(kFundamentalsProgram, platform::QORMSG_SHOWTICKER, ticker)) {
        shared::ReportNotStarted(*this, kFundamentalsProgram);
    }
}

void CRptListView::OnBuildReportList() {
    if (!CanBuildList()) return;
    CListNameDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::string name = dialog.Name();
    // With a page limit the list holds as many tickers as the printed pages have rows, laid out as they print;
    // rows without a ticker do not count.
    const print::PrintedReport printed = PrintedReport();
    const int limit =
        printed.pageLimit < 1 ? 0 : print::PrintedRowCount(printed, shared::ProgramPrinter().pageLayout());
    std::vector<std::string> firstColumn;
    // A limit of 0 has two meanings: no page limit, or a page limit under which no row prints. In
    // the second case the first column stays empty, so no ticker is offered to the list.
    if (printed.pageLimit < 1 || limit > 0)
        for (int row = 0; row < model_.rowCount(); ++row) firstColumn.push_back(model_.Cell(row, 0));
    const ListTickers taken = TakeListTickers(firstColumn, limit);
    // The list is written before the chart program hears of it, since the message carries just the
    // name.
    if (!marketdb::WriteTickerList(name, taken.tickers)) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(),
                             QStringLiteral("The list, %1, could not be written.").arg(shared::ToQString(name)));
        return;
    }
    // Without a ticker the list has still been written, but there is nothing to chart and no
    // program is started.
    if (taken.first.empty()) return;
    if (!shared::StartOrActivateThenPost(kChartProgram, platform::QORMSG_EXPLORELIST, name)) {
        shared::ReportNotStarted(*this, kChartProgram);
        return;
    }
    // Posted after the list message, and only once the program has been reached, so that the list
    // comes first and then its first ticker.
    platform::PostQORMessage(platform::QORMSG_SHOWTICKER, taken.first);
}

print::PrintedReport CRptListView::PrintedReport() {
    auto& databases = document_.Databases();
    // The columns print as wide as they show, and the rows as the model holds them.
    db::LoadedReport shown = shown_;
    // shown_ lost its rows to the model in Show, so this copy gets them back below, and its sizes
    // are taken from the widths on screen, also those not yet stored.
    shown.setup.columns = model_.Columns();
    for (int i = 0; i < model_.columnCount(); ++i) {
        shown.setup.columns[static_cast<std::size_t>(i)].size = db::ColumnSizeOfWidth(columnWidth(i), LetterWidth());
    }
    shown.list.rows = model_.Rows();
    // Without a shown report there is no code to look up, and the default options apply.
    const print::PrintChoice choice =
        currentCode_ > 0 ? print::GetPrintChoice(databases, currentCode_) : print::PrintChoice{};
    return print::BuildPrintedReport(databases, shown, currentFolder_, currentChoice_, choice);
}

void CRptListView::OnPrint() {
    // The print options come from the databases, which the generator holds while busy.
    if (busy_) return;
    SaveColumnWidths();
    print::ReportPages pages(PrintedReport());
    // The job is named for the report, whatever its first title line says.
    const db::ReportDefinition* report = db::FindReport(currentCode_);
    (void)shared::PrintWithDialog(this, report != nullptr ? report->name : std::string("QOR Reports"), pages);
}

}  // namespace tickvane::reports::viewer
