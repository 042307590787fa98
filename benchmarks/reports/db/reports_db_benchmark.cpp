/*
 * Times the creation of the report databases in fresh directories and the loading of one stock
 * report from a daily database filled beforehand. Each benchmark works in its own test home, and
 * the filling stays outside the timed loop. For the load, the rows are committed first, then the
 * run's date is recorded, and only then are the databases opened for reading.
 */
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include "platform/profile.h"
#include "reports/db/database_builder.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_loader.h"
#include "support/test_home.h"

namespace tickvane::reports::db {
namespace {

// A first start makes all six databases with their views and seed rows.
void BM_CreateDatabases(benchmark::State& state) {
    const test::TestHome home;
    int run = 0;
    for (auto _ : state) {
        // Each iteration gets a directory of its own, 0, 1, 2 and so on, so that none finds the
        // databases of the one before.
        benchmark::DoNotOptimize(CreateMissingDatabases(home.Outside() / std::to_string(run++)));
    }
}
BENCHMARK(BM_CreateDatabases)->Unit(benchmark::kMillisecond);

// A night's stock table, each stock in one of 150 groups, read as the viewer reads a price change list.
void BM_LoadStockReport(benchmark::State& state) {
    const test::TestHome home;
    platform::ReadQorParms();
    (void)CreateMissingDatabases(ReportDirectory());
    {
        SQLite::Database database(GetReportDbPath(ReportFile::Daily).string(), SQLite::OPEN_READWRITE);
        // One transaction spans all inserts. Without it SQLite would commit each statement on its
        // own, 9,000 of them for 3,000 stocks.
        SQLite::Transaction transaction(database);
        for (int i = 0; i < state.range(0); ++i) {
            const std::string symbol = "S" + std::to_string(i);
            const std::string group = "G" + std::to_string(i % 150);
            // The price change runs from -100 to 99 and then repeats: stock 0 gets -100, stock 150
            // gets 50.
            database.exec(
                fmt::format("INSERT INTO StockRpts (Date, StockID, Format, TS, DTS, PrChgST, Description) "
                            "VALUES ('2014-12-31', '{}', '12.50', 1.5, 0.5, {}, 'A stock')",
                            symbol, (i % 200) - 100));
            database.exec(
                fmt::format("INSERT OR IGNORE INTO GroupRpt (Date, GroupID, TS, RecType) "
                            "VALUES ('2014-12-31', '{}', 1, 'G')",
                            group));
            database.exec(fmt::format("INSERT INTO GroupRptSub VALUES ('2014-12-31', '{}', '{}')", group, symbol));
        }
        // A transaction destroyed without this commit rolls its rows back.
        transaction.commit();
    }
    CRptDateSet dates;
    (void)dates.RecordRun(platform::Show::No, false, "S", marketdb::dmy_to_j(31, 12, 2014), false, false);
    CRptDatabases databases(Period::Daily, platform::Show::No);
    for (auto _ : state) {
        const LoadedReport report = LoadReport(databases, 29, ListChoice::Upper);
        benchmark::DoNotOptimize(report.list.rows.size());
    }
    // Half of the stocks count as items, 1,500 an iteration for 3,000.
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}
BENCHMARK(BM_LoadStockReport)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickvane::reports::db
BENCHMARK_MAIN();
