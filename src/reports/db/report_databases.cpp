/*
 * Opens the report databases on demand, puts a clean copy in place of a period's database, and
 * checks constants against their limits. The three getters go through Opened, which returns an
 * open database at once and otherwise tries to open it, noting and reporting a failure. They
 * return a reference even then, so the caller learns of it from IsOpen, or from the
 * DatabaseFailure that its first query throws.
 */
#include "reports/db/report_databases.h"

#include "platform/errors.h"
#include "platform/lock_file.h"
#include "platform/replacement_file.h"
#include "reports/db/database_error.h"

namespace tickvane::reports::db {

CRptDatabases::CRptDatabases(Period period, platform::Show show, LabelStyle labels)
    : period_(period), show_(show), labels_(labels) {}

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
    // The file is not compared: after SetPeriod alone, GetReportDb still returns the database of
    // the earlier period, because report_ is open.
    if (database.IsOpen()) return database;
    if (auto error = database.Open(GetReportDbPath(file), access, KeyTable(file))) {
        failed_ = true;
        ReportDaoError(show_, Label(file, labels_), *error);
    }
    return database;
}

bool ResetFromCleanCopy(Period period) {
    const ReportFile live = ReportFileOf(period);
    const ReportFile copy = period == Period::Daily ? ReportFile::DailyClean : ReportFile::WeeklyClean;
    const platform::Path target = GetReportDbPath(live);
    const platform::Path clean = GetReportDbPath(copy);
    // Taken before the copy is checked and in scope until the return, so it spans both the check
    // and the replacement.
    const platform::LockFile lock(LockPathOf(target), platform::LockKind::Exclusive);
    if (!lock) {
        ReportDaoError(platform::Show::No, Label(live),
                       {kErrorFileLocked, "The database is in use by another program and cannot be reset."});
        return false;
    }
    {
        // The copy is read like any database first, so that a damaged one never takes the place of the live one.
        Database check;
        // `check` lives only in this block, so its hold on the copy ends before ReplaceWithCopy
        // reads the file.
        if (auto error = check.Open(clean, Access::Shared, KeyTable(copy))) {
            ReportDaoError(platform::Show::No, Label(copy), *error);
            return false;
        }
    }
    if (!platform::ReplaceWithCopy(clean, target)) {
        ReportDaoError(platform::Show::No, Label(live),
                       {kErrorCannotOpen, fmt::format("The clean copy '{}' could not be written over '{}'.",
                                                      clean.string(), target.string())});
        return false;
    }
    return true;
}

std::optional<std::string> ConstantLimitsWarning(int kind, int value, int high, int low) {
    // Both limits are included: with low 1 and high 10, the values 1 and 10 pass and 11 gives the
    // warning. The parameters take `high` before `low`; if they are swapped, every value warns
    // unless the two are equal.
    if (low <= value && value <= high) return std::nullopt;
    const std::string_view prefix = kind == 1000 ? "Stock" : kind == 1001 ? "Group" : kind == 1002 ? "Sector" : "";
    return fmt::format("{} value exceeds high or low limits.\nData will be ignored.", prefix);
}

bool CheckConstantLimits(int kind, int value, int high, int low) {
    const auto warning = ConstantLimitsWarning(kind, value, high, low);
    if (!warning) return true;
    platform::StringMessageBox({}, *warning, platform::BoxStyle::Warning);
    return false;
}

}  // namespace tickvane::reports::db
