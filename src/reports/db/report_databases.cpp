#include "reports/db/report_databases.h"

#include "platform/errors.h"
#include "platform/lock_file.h"
#include "platform/replacement_file.h"
#include "reports/db/database_error.h"

namespace tickvane::reports::db {

CRptDatabases::CRptDatabases(Period period, platform::Show show) : period_(period), show_(show) {}

CRptDatabases::~CRptDatabases() {
    CloseAll();
}

Database& CRptDatabases::GetReportDb() {
    return Opened(report_, ReportFileOf(period_), Access::Exclusive);
}

Database& CRptDatabases::GetCatalogDb() {
    return Opened(catalog_, ReportFile::Catalog, Access::Shared);
}

Database& CRptDatabases::GetMarketLogDb() {
    return Opened(marketLog_, ReportFile::MarketLog, Access::Exclusive);
}

void CRptDatabases::CloseAll() {
    report_.Close();
    catalog_.Close();
    marketLog_.Close();
}

Database& CRptDatabases::Opened(Database& database, ReportFile file, Access access) {
    if (database.IsOpen()) return database;
    if (auto error = database.Open(GetReportDbPath(file), access)) {
        failed_ = true;
        ReportDaoError(show_, Label(file), *error);
    }
    return database;
}

bool ResetFromCleanCopy(Period period) {
    const ReportFile live = ReportFileOf(period);
    const platform::Path target = GetReportDbPath(live);
    const platform::Path clean =
        GetReportDbPath(period == Period::Daily ? ReportFile::DailyClean : ReportFile::WeeklyClean);
    const platform::LockFile lock(LockPathOf(target), platform::LockKind::Exclusive);
    if (!lock) {
        ReportDaoError(platform::Show::No, Label(live),
                       {kErrorFileLocked, "The database is in use by another program and cannot be reset."});
        return false;
    }
    return platform::ReplaceWithCopy(clean, target);
}

bool CheckConstantLimits(int kind, int value, int high, int low) {
    if (low <= value && value <= high) return true;
    const std::string_view prefix = kind == 1000 ? "Stock" : kind == 1001 ? "Group" : kind == 1002 ? "Sector" : "";
    platform::StringMessageBox({}, fmt::format("{} value exceeds high or low limits.\nData will be ignored.", prefix),
                               platform::BoxStyle::Warning);
    return false;
}

}  // namespace tickvane::reports::db
