/*
 * Builds a LoadedReport from a report code: the code is looked up, headings and title lines are
 * read, the generation date is checked, and one of three loaders then fills the rows according to
 * the report's layout. The steps share the LoadedReport they are handed and the CRptDatabases
 * holder, whose period and open databases carry over from one call to the next. A loader signals
 * failure by putting the code back to 0, while a report that was read but has no rows keeps its
 * code. Headings must come before rows, since the formats of the cells are taken from the heading
 * setup.
 */
#include "reports/db/report_loader.h"

#include <algorithm>
#include <array>

#include "reports/db/catalogue.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/market_log_recordsets.h"

namespace tickvane::reports::db {

namespace {

// Shares no code with HasGroupStatistics, so a report gets one kind of statistics line at most; a
// code added to both would get the signal ratio, which AddStatistics tests first.
bool HasSignalRatio(int code) {
    return code == 39 || code == 54;
}

bool HasGroupStatistics(int code) {
    return code == 15 || code == 134 || code == 138 || code == 140;
}

// Takes the title lines from the log itself, replacing the ones ReadHeadings stored; on failure
// those stay. It sets no report title, unlike the other two loaders. The database is closed on
// both outcomes, after HeaderLines has been read.
void LoadMarketLog(CRptDatabases& databases, HeaderLayout layout, LoadedReport& report) {
    CMarketLog log;
    log.SetDatabase(databases.GetMarketLogDb());
    if (log.FillReportList(databases.GetShowErrors(), report.list, report.code, layout) != Status::Ok) {
        report.code = 0;
    } else {
        report.titleLines = log.HeaderLines();
    }
    databases.CloseMarketLogDb();
}

void LoadSectorRotation(CRptDatabases& databases, LoadedReport& report) {
    CSectorRotation rotation;
    rotation.SetDatabase(databases.GetMarketLogDb());
    const auto formats = report.setup.Formats();
    if (rotation.FillReportList(databases.GetShowErrors(), report.list, report.code, formats) == Status::Ok) {
        report.title = rotation.GetReportTitle();
    } else {
        report.code = 0;
    }
    databases.CloseMarketLogDb();
}

// Runs after the list has been read, because the recordset supplies the row count and the date
// text. A failure here leaves the report standing with its code and rows; the line just stays
// empty, as both format methods clear their text before they query.
void AddStatistics(CRptDatabases& databases, const ReportRecordset& recordset, const ReportDefinition& definition,
                   LoadedReport& report) {
    if (recordset.RowsRead() == 0) return;
    const platform::Show show = databases.GetShowErrors();
    if (HasSignalRatio(definition.code)) {
        CSelectedDate selected;
        selected.SetDatabase(databases.GetReportDb());
        // The list's date is stored before the ratio is queried, and a failure to store it ends
        // the step without a line.
        if (selected.StoreDate(show, recordset.ReportDateText()) != Status::Ok) return;
        CWALsignal signal;
        signal.SetDatabase(databases.GetReportDb());
        (void)signal.FormatSignalRatio(show, definition.code, definition.period, report.statistics);
    } else if (HasGroupStatistics(definition.code)) {
        CGSStats stats;
        stats.SetDatabase(databases.GetReportDb());
        (void)stats.FormatStats(show, definition.code, definition.period, report.statistics);
    }
}

// The expert-rating reports select by the rating criterion of the next generation.
Status FillRatingList(CRptDatabases& databases, const ReportDefinition& definition, bool upper,
                      std::span<const int> formats, CStockERRpt& recordset, ReportList& list) {
    const platform::Show show = databases.GetShowErrors();
    CRptCriteriaSet criteria;
    criteria.SetDatabase(databases.GetCatalogDb());
    std::string comparison;
    int threshold = 0;
    // The list's WHERE clause is built from this comparison and threshold, so without them there
    // is nothing to select by.
    if (criteria.GetERCriterion(show, definition.code, upper, comparison, threshold) != Status::Ok) {
        return Status::Failed;
    }
    recordset.SetDatabase(databases.GetReportDb());
    return recordset.FillReportList(show, list, definition.code, upper, definition.period, formats, comparison,
                                    threshold);
}

void LoadList(CRptDatabases& databases, const ReportDefinition& definition, ListChoice choice, LoadedReport& report) {
    // The report itself and its upper list read the same rows: Report and Upper both give true,
    // and Lower alone gives false.
    const bool upper = choice != ListChoice::Lower;
    // The holder serves one period at a time. Going from a daily to a weekly report closes the
    // database before the period changes; a second weekly report finds the period equal and skips
    // both steps.
    if (databases.GetPeriod() != definition.period) {
        databases.CloseReportDb();
        databases.SetPeriod(definition.period);
    }
    // The holder has said why; every recordset on the closed database would only say it again.
    if (!databases.GetReportDb().IsOpen()) {
        report.code = 0;
        return;
    }
    const auto formats = report.setup.Formats();
    std::unique_ptr<ReportRecordset> recordset;
    Status status = Status::Failed;
    if (definition.layout == LayoutId::StockERRpt) {
        // Created by its own type because its fill also needs a comparison and a threshold. It
        // joins the others as a ReportRecordset afterwards, for the title and the statistics.
        auto rating = std::make_unique<CStockERRpt>();
        status = FillRatingList(databases, definition, upper, formats, *rating, report.list);
        recordset = std::move(rating);
    } else {
        recordset = MakeReportRecordset(definition.layout);
        recordset->SetDatabase(databases.GetReportDb());
        status = recordset->FillReportList(databases.GetShowErrors(), report.list, definition.code, upper,
                                           definition.period, formats);
    }
    if (status != Status::Ok) {
        report.code = 0;
        return;
    }
    // An empty list is no failure: the title becomes kNoData, AddStatistics returns at once and
    // the code stays as it was.
    report.title = recordset->GetReportTitle();
    AddStatistics(databases, *recordset, definition, report);
}

}  // namespace

bool HasStatisticsLine(int code) {
    return HasSignalRatio(code) || HasGroupStatistics(code);
}

namespace {

// The status is dropped and callers test just the text, so a lookup that leaves it empty counts as
// a report without a date, whatever the reason.
std::string ReportDate(CRptDatabases& databases, const ReportDefinition& definition) {
    CRptDateSet dates;
    dates.SetDatabase(databases.GetCatalogDb());
    std::string date;
    (void)dates.GetReportDate(databases.GetShowErrors(), static_cast<int>(definition.folder), definition.code, date);
    return date;
}

void ReadHeadings(CRptDatabases& databases, int code, LoadedReport& report) {
    CColumnHeadings headings;
    headings.SetDatabase(databases.GetCatalogDb());
    (void)headings.SetupColumns(databases.GetShowErrors(), code, report.setup);
    report.titleLines = report.setup.titles;
}

}  // namespace

bool HasReportDate(CRptDatabases& databases, int code) {
    const ReportDefinition* definition = FindReport(code);
    // The order matters: an unknown code is answered before the catalogue database is asked for,
    // and the pointer is followed only once it is known not to be null.
    return definition != nullptr && databases.GetCatalogDb().IsOpen() && !ReportDate(databases, *definition).empty();
}

bool HasGenerationRun(CRptDatabases& databases, int code) {
    if (HasReportDate(databases, code)) return true;
    const ReportDefinition* definition = FindReport(code);
    if (definition == nullptr || definition->layout != LayoutId::Trendline) return false;
    // The stock, group/sector and fund runs of the period look for the breakouts.
    const bool weekly = definition->period == Period::Weekly;
    // A weekly trend-line report looks up its code under WeeklyStock, WeeklyGroup and
    // WeeklyMutual. The search ends at the first folder that has a date, since one run is enough.
    const std::array sets{weekly ? Folder::WeeklyStock : Folder::DailyStock,
                          weekly ? Folder::WeeklyGroup : Folder::DailyGroup,
                          weekly ? Folder::WeeklyMutual : Folder::DailyMutual};
    CRptDateSet dates;
    dates.SetDatabase(databases.GetCatalogDb());
    return std::ranges::any_of(sets, [&](Folder folder) {
        std::string date;
        return dates.GetReportDate(databases.GetShowErrors(), static_cast<int>(folder), code, date) == Status::Ok &&
               !date.empty();
    });
}

LoadedReport LoadColumns(CRptDatabases& databases, int code) {
    LoadedReport report;
    if (FindReport(code) == nullptr || !databases.GetCatalogDb().IsOpen()) return report;
    ReadHeadings(databases, code, report);
    return report;
}

// The caller owns the result and must allow for null, which MarketLog, SectorRotation and a value
// outside the enum give. LoadReport sends those two layouts to their own loaders, so LoadList does
// not ask for them. As the switch has no default label, a compiler can warn when a new LayoutId
// lacks a case.
std::unique_ptr<ReportRecordset> MakeReportRecordset(LayoutId layout) {
    using enum LayoutId;
    switch (layout) {
        case StockRpt4ColA:
            return std::make_unique<CStockRpt4ColA>();
        case StockRpt4ColB:
            return std::make_unique<CStockRpt4ColB>();
        case StockRpt5Col:
            return std::make_unique<CStockRpt5Col>();
        case StockRpt6Col:
            return std::make_unique<CStockRpt6Col>();
        case StockERRpt:
            return std::make_unique<CStockERRpt>();
        case SigRvwRpt:
            return std::make_unique<CSigRvwRpt>();
        case Trendline:
            return std::make_unique<CTrendline>();
        case GroupRpt4Col:
            return std::make_unique<CGroupRpt4Col>();
        case GroupRpt5Col:
            return std::make_unique<CGroupRpt5Col>();
        case SectorRpt3Col:
            return std::make_unique<CSectorRpt3Col>();
        case SectorRpt4Col:
            return std::make_unique<CSectorRpt4Col>();
        case ROIRpts:
            return std::make_unique<CROIRpts>();
        case GSAnalysis:
            return std::make_unique<CGSAnalysis>();
        case Mutual2ColRpt:
            return std::make_unique<CMutual2ColRpt>();
        case Mutual3ColRpt:
            return std::make_unique<CMutual3ColRpt>();
        case Mutual6ColRpt:
            return std::make_unique<CMutual6ColRpt>();
        case Mutual7ColRpt:
            return std::make_unique<CMutual7ColRpt>();
        case MutualVARRpt:
            return std::make_unique<CMutualVARRpt>();
        case MutualROIRpt:
            return std::make_unique<CMutualROIRpt>();
        case MutualRankingRpt:
            return std::make_unique<CMutualRankingRpt>();
        case MarketLog:
        case SectorRotation:
            return nullptr;
    }
    return nullptr;
}

LoadedReport LoadReport(CRptDatabases& databases, int code, ListChoice choice, std::optional<marketdb::CalendarDay> day,
                        HeaderLayout layout) {
    LoadedReport report;
    const platform::Show show = databases.GetShowErrors();
    const ReportDefinition* definition = FindReport(code);
    if (definition == nullptr) return report;
    if (!databases.GetCatalogDb().IsOpen()) return report;

    // Read before the date check, so that a report without data still comes back with its columns
    // and title lines.
    ReadHeadings(databases, code, report);
    if (ReportDate(databases, *definition).empty()) {
        report.title = kNoData;
        return report;
    }
    const bool ofMarketLog = definition->database == ReportFile::MarketLog;
    if (ofMarketLog && !databases.GetMarketLogDb().IsOpen()) return report;
    // Set before the loaders run, because they pass it on to their fills or reset it to 0 on
    // failure. The returns above leave the 0 that the report began with.
    report.code = code;
    // A given day has to be stored before the list is read. When that fails, the database is
    // closed here, since the loaders that otherwise close it are not reached.
    if (ofMarketLog && day) {
        CSelectedDate selected;
        selected.SetDatabase(databases.GetMarketLogDb());
        if (selected.StoreDay(show, *day) != Status::Ok) {
            databases.CloseMarketLogDb();
            report.code = 0;
            return report;
        }
    }
    switch (definition->layout) {
        case LayoutId::MarketLog:
            LoadMarketLog(databases, layout, report);
            break;
        case LayoutId::SectorRotation:
            LoadSectorRotation(databases, report);
            break;
        default:
            // Unlike the two market log loaders, this one leaves its database open when it is
            // done, so the next report of the same period can go on using it.
            LoadList(databases, *definition, choice, report);
            break;
    }
    return report;
}

}  // namespace tickvane::reports::db
