/*
 * Times the showing of a report, from choosing it to the painted list. A test home is made first,
 * then the databases in it, then the stock rows and the record of their run; the document and the
 * view are built on these, all outside the clock.
 */
#include <QApplication>
#include <cstdlib>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include "platform/profile.h"
#include "reports/db/database_builder.h"
#include "reports/db/date_recordsets.h"
#include "reports/viewer/lectern_doc.h"
#include "reports/viewer/rpt_list_view.h"
#include "support/benchmark_main.h"
#include "support/test_home.h"

namespace tickvane::reports::viewer {
namespace {

// A short price change whose lower list holds `count` stocks.
void FillStocks(int count) {
    // Opened without the flag that creates a file, so the databases must have been made before
    // this is called.
    SQLite::Database database(db::GetReportDbPath(db::ReportFile::Daily).string(), SQLite::OPEN_READWRITE);
    // One transaction serves all the rows, as each INSERT would otherwise be committed by itself.
    SQLite::Transaction transaction(database);
    for (int i = 0; i < count; ++i) {
        // The change runs from -1 to -100 and then starts again: row 250 gets -51.
        database.exec(
            fmt::format("INSERT INTO StockRpts (Date, StockID, Format, TS, DTS, PrChgST, MaxST, Description) "
                        "VALUES ('2014-12-31', 'S{}', '12.50', 1.5, 0.5, {}, 'U', 'A stock')",
                        i, -1 - i % 100));
    }
    transaction.commit();
    db::CRptDateSet dates;
    (void)dates.RecordRun(platform::Show::No, false, "S", marketdb::dmy_to_j(31, 12, 2014), false, false);
}

// From choosing the report in the tree to the list painted on the screen.
void BM_ShowReport(benchmark::State& state) {
    const test::TestHome home;
    platform::ReadQorParms();
    (void)db::CreateMissingDatabases(db::ReportDirectory());
    FillStocks(static_cast<int>(state.range(0)));
    CLecternDoc document;
    document.Databases().SetShowErrors(platform::Show::No);
    CRptListView list(document);
    list.resize(1200, 800);
    list.show();
    for (auto _ : state) {
        list.ShowReport(1000, 29, db::ListChoice::Lower);
        // repaint paints at once, where update would wait for an event loop that does not run
        // here.
        list.viewport()->repaint();
        benchmark::DoNotOptimize(list.Model().rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShowReport)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickvane::reports::viewer

int main(int argc, char** argv) {
    return tickvane::test::RunBenchmarks<QApplication>(argc, argv);
}
