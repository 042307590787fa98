#include "reports/viewer/rpt_list_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrinter>

#include "reports/db/catalogue.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/market_log_recordsets.h"
#include "reports/print/criteria_text.h"
#include "reports/print/report_font.h"
#include "reports/print/report_pages.h"
#include "reports/viewer/engine/print_choice.h"
#include "reports/viewer/engine/report_tickers.h"
#include "reports/viewer/lectern_doc.h"
#include "reports/viewer/list_name_dlg.h"
#include "reports/viewer/select_date_dlg.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_requests.h"

namespace tickvane::reports::viewer {
namespace {

constexpr int kColumnMargin = 15;
constexpr int kMarketLog = 11;
constexpr int kSectorRotation = 28;
constexpr std::string_view kChartProgram = "plotwise";
constexpr std::string_view kFundamentalsProgram = "balsheet";
constexpr std::string_view kNoData = "No Data";

bool AsksForDate(int code) {
    return code == kMarketLog || code == kSectorRotation;
}

// The reports whose title carries a statistics line.
bool HasExtraLine(int code) {
    switch (code) {
        case 15:
        case 39:
        case 54:
        case 134:
        case 138:
        case 140:
            return true;
        default:
            return false;
    }
}

// The columns and the date line of a report whose rows are not read.
db::LoadedReport ColumnsOnly(db::CRptDatabases& databases, int code, std::string title) {
    db::LoadedReport report;
    db::CColumnHeadings headings;
    headings.SetDatabase(databases.GetCatalogDb());
    (void)headings.SetupColumns(databases.GetShowErrors(), code, report.setup);
    report.titleLines = report.setup.titles;
    report.title = std::move(title);
    return report;
}

bool HasReportDate(db::CRptDatabases& databases, int folder, int code) {
    db::CRptDateSet dates;
    dates.SetDatabase(databases.GetCatalogDb());
    std::string date;
    (void)dates.GetReportDate(databases.GetShowErrors(), folder, code, date);
    return !date.empty();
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
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!sizing_) widthsChanged_ = true;
    });
    connect(this, &QTreeView::doubleClicked, this, [this] {
        if (CanChart()) OnChart();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CRptListView::SelectionChanged);
    connect(&document_, &CLecternDoc::Refreshing, this, &CRptListView::ClearList);
    LoadScreenFont();
}

CRptListView::~CRptListView() {
    SaveColumnWidths();
}

void CRptListView::LoadScreenFont() {
    font_ = print::FontOfLogFont(db::GetProfileFont(db::kScreenFont));
    setFont(font_);
    header()->setFont(font_);
    SizeColumns();
}

int CRptListView::LetterWidth() const {
    return std::max(1, QFontMetrics(font_).horizontalAdvance(QLatin1Char('X')));
}

void CRptListView::SizeColumns() {
    sizing_ = true;
    const QFontMetrics metrics(font_);
    for (int i = 0; i < model_.columnCount(); ++i) {
        const db::ListColumn& column = model_.Columns()[static_cast<std::size_t>(i)];
        const int text = metrics.horizontalAdvance(QString::fromStdString(column.heading));
        setColumnWidth(i, std::max(text, column.size * LetterWidth()) + kColumnMargin);
    }
    sizing_ = false;
}

void CRptListView::SaveColumnWidths() {
    if (columnsCode_ <= 0 || !widthsChanged_ || model_.columnCount() == 0) return;
    std::vector<int> sizes;
    for (int i = 0; i < model_.columnCount(); ++i)
        sizes.push_back(db::ColumnSizeOfWidth(columnWidth(i), LetterWidth()));
    db::CColumnHeadings headings;
    auto& databases = document_.Databases();
    headings.SetDatabase(databases.GetCatalogDb());
    if (headings.SaveColumnSizes(databases.GetShowErrors(), columnsCode_, sizes) == db::Status::Ok) {
        widthsChanged_ = false;
    }
}

void CRptListView::ClearList() {
    SaveColumnWidths();
    model_.Clear();
    currentCode_ = 0;
    columnsCode_ = 0;
    widthsChanged_ = false;
}

bool CRptListView::ChooseDate(int code) {
    CSelectDateDlg dialog(code, document_.Databases(), this);
    return dialog.exec() == QDialog::Accepted;
}

void CRptListView::ShowReport(int folder, int code, db::ListChoice choice) {
    ClearList();
    if (busy_) {
        document_.SetTitles({});
        return;
    }
    auto& databases = document_.Databases();
    if (AsksForDate(code) && db::FindReport(code) != nullptr) {
        if (!HasReportDate(databases, folder, code)) {
            Show(ColumnsOnly(databases, code, std::string(kNoData)), folder, code, choice);
            return;
        }
        if (!ChooseDate(code)) {
            Show(ColumnsOnly(databases, code, {}), folder, code, choice);
            return;
        }
    }
    Show(db::LoadReport(databases, code, choice), folder, code, choice);
}

void CRptListView::Show(db::LoadedReport report, int folder, int code, db::ListChoice choice) {
    currentCode_ = report.code;
    currentFolder_ = folder;
    // Widths go to the headings that were read, also when the report has no rows to show.
    columnsCode_ = report.setup.columns.empty() ? 0 : code;
    UpdateTitles(report, choice);
    model_.SetReport(std::move(report.setup.columns), std::move(report.list.rows));
    SizeColumns();
    widthsChanged_ = false;
    const int lines = HasExtraLine(currentCode_) ? 4 : 3;
    if (lines != titleLines_) {
        titleLines_ = lines;
        emit TitleLinesWanted(lines);
    }
    emit SelectionChanged();
}

void CRptListView::UpdateTitles(const db::LoadedReport& report, db::ListChoice choice) {
    TitleLines titles;
    titles[1] = report.title;
    titles[3] = report.statistics;
    if (report.code == kMarketLog) {
        for (std::size_t i = 0; i < 3; ++i) titles[i] = report.titleLines[i];
    } else if (report.code > 0) {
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
    auto& databases = document_.Databases();
    const PrintChoice choice = GetPrintChoice(databases, currentCode_);
    print::PrintedReport report;
    report.font = db::GetProfileFont(db::kPrinterFont);
    report.margins = db::GetProfileMargins();
    report.columns = model_.Columns();
    const int rowsPerPage = print::MeasureRowsPerPage(report, shared::ProgramPrinter().pageLayout());
    std::vector<std::string> firstColumn;
    for (int row = 0; row < model_.rowCount(); ++row) firstColumn.push_back(model_.Cell(row, 0));
    const int limit = print::RowsOnPages(model_.rowCount(), rowsPerPage, choice.pages);
    const ListTickers taken = TakeListTickers(firstColumn, choice.pages < 1 ? 0 : limit);
    if (!WriteReportList(name, taken.tickers)) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(),
                             QStringLiteral("The list, %1, could not be written.").arg(QString::fromStdString(name)));
        return;
    }
    if (taken.first.empty()) return;
    if (!shared::StartOrActivateThenPost(kChartProgram, platform::QORMSG_EXPLORELIST, name)) {
        shared::ReportNotStarted(*this, kChartProgram);
        return;
    }
    platform::PostQORMessage(platform::QORMSG_SHOWTICKER, taken.first);
}

print::PrintedReport CRptListView::PrintedReport() {
    auto& databases = document_.Databases();
    print::PrintedReport report;
    const TitleLines& titles = document_.Titles();
    std::copy(titles.begin(), titles.end(), report.titleLines.begin());
    if (currentCode_ == kMarketLog) {
        db::CMarketLog log;
        log.SetDatabase(databases.GetMarketLogDb());
        if (log.PrintLog(databases.GetShowErrors()) == db::Status::Ok) {
            std::copy(log.HeaderLines().begin(), log.HeaderLines().end(), report.titleLines.begin());
            report.headerAsIs = true;
        }
        databases.CloseMarketLogDb();
    }
    report.columns = model_.Columns();
    for (int i = 0; i < model_.columnCount(); ++i) {
        report.columns[static_cast<std::size_t>(i)].size = db::ColumnSizeOfWidth(columnWidth(i), LetterWidth());
    }
    report.rows = model_.Rows();
    const PrintChoice choice = currentCode_ > 0 ? GetPrintChoice(databases, currentCode_) : PrintChoice{};
    if (choice.criteria && print::PrintsCriteria(currentCode_)) {
        report.criteria = print::BuildCriteriaText(databases, currentCode_, currentFolder_);
    }
    report.pageLimit = choice.pages;
    report.font = db::GetProfileFont(db::kPrinterFont);
    report.margins = db::GetProfileMargins();
    return report;
}

void CRptListView::OnPrint() {
    if (busy_) return;
    SaveColumnWidths();
    print::ReportPages pages(PrintedReport());
    // The job is named for the report, whatever its first title line says.
    const db::ReportDefinition* report = db::FindReport(currentCode_);
    (void)shared::PrintWithDialog(this, report != nullptr ? report->name : std::string("QOR Reports"), pages);
}

}  // namespace tickvane::reports::viewer
