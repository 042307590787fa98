#pragma once

#include <optional>
#include <string>

#include "platform/log.h"
#include "reports/db/database.h"
#include "reports/db/database_files.h"

namespace tickvane::reports::db {

// The report databases of one program: the report database of the current period and the market log, both held
// exclusively, and the catalogue, shared. Each opens on its first request and stays open until it is closed; a
// failed open is logged (and shown with Show::Yes) as message 35 with the database's label, and the next request
// tries again. Close them all before another program rebuilds them.
class CRptDatabases {
public:
    explicit CRptDatabases(Period period = Period::Daily, platform::Show show = platform::Show::Yes,
                           LabelStyle labels = LabelStyle::Viewer);
    CRptDatabases(const CRptDatabases&) = delete;
    CRptDatabases& operator=(const CRptDatabases&) = delete;
    ~CRptDatabases();

    // Open unless the open failed.
    [[nodiscard]] Database& GetReportDb();
    [[nodiscard]] Database& GetCatalogDb();
    [[nodiscard]] Database& GetMarketLogDb();

    void CloseReportDb() { report_.Close(); }
    void CloseCatalogDb() { catalog_.Close(); }
    void CloseMarketLogDb() { marketLog_.Close(); }
    void CloseAll();

    // Only stores the period: close the report database first, so that the next request opens the other one.
    void SetPeriod(Period period) { period_ = period; }
    [[nodiscard]] Period GetPeriod() const { return period_; }

    void SetShowErrors(platform::Show show) { show_ = show; }
    [[nodiscard]] platform::Show GetShowErrors() const { return show_; }

    // Whether any open has failed since construction.
    [[nodiscard]] bool HasFailedToOpen() const { return failed_; }

private:
    Database& Opened(Database& database, ReportFile file, Access access);

    Period period_;
    platform::Show show_;
    LabelStyle labels_;
    Database report_;
    Database catalog_;
    Database marketLog_;
    bool failed_ = false;
};

// Writes the clean copy of the period's report database over it, as one replacement of the file, while no other
// program holds it. A copy that is missing or is not a report database replaces nothing. False, with the reason
// logged, if it could not.
[[nodiscard]] bool ResetFromCleanCopy(Period period);

// Nothing when `value` lies within the limits; otherwise the warning to show, naming the kind (1000 stock, 1001
// group, 1002 sector).
[[nodiscard]] std::optional<std::string> ConstantLimitsWarning(int kind, int value, int high, int low);

// Whether `value` lies within the limits; otherwise shows ConstantLimitsWarning's text in a box. For windows that
// have not yet taken the text to show it themselves.
[[nodiscard]] bool CheckConstantLimits(int kind, int value, int high, int low);

}  // namespace tickvane::reports::db
