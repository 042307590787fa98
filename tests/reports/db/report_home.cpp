#include "report_home.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "reports/db/database_builder.h"

namespace tickvane::reports::db {

ReportHome::ReportHome() {
    platform::ReadQorParms();
    EXPECT_TRUE(CreateMissingDatabases(ReportDirectory()));
}

platform::Path ReportHome::PathOf(ReportFile file) const {
    return GetReportDbPath(file);
}

void ReportHome::Run(ReportFile file, std::string_view sql) const {
    SQLite::Database database(PathOf(file).string(), SQLite::OPEN_READWRITE);
    database.exec(std::string(sql));
}

}  // namespace tickvane::reports::db

namespace tickvane::reports::db {

std::string ReportHome::Query(ReportFile file, std::string_view sql) const {
    SQLite::Database database(PathOf(file).string(), SQLite::OPEN_READONLY);
    return database.execAndGet(std::string(sql)).getString();
}

}  // namespace tickvane::reports::db
