// Imports of many price files, against sqlite3's own .import of the same rows into a table keyed on symbol and date.
//
//   benchmarks/transfer_benchmarks --benchmark_filter=Import
//
// TICKVANE_FULL_BENCHMARK=1 adds the full size: 5,000 files of 20 years, 25 million rows.
//
// The home is laid out (profile, data directories, report databases) before the clock starts, as sqlite3's
// database is created before its clock: the timed run pays only for the import.

#include <sys/resource.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/market_database.h"
#include "platform/profile.h"
#include "platform/progress.h"
#include "platform/system.h"
#include "support/child_process.h"
#include "support/test_home.h"
#include "transfer/engine/import_engine.h"

namespace tickvane::transfer {
namespace {

using tickvane::test::WriteFile;

// 20 years make 5,040 rows a file, so 250 files hold 1,260,000 rows.
constexpr int kDaysPerYear = 252;

std::string Lines(std::string_view lines) {
    std::string text;
    for (const char c : lines) text += c == '|' ? std::string("\r\n") : std::string(1, c);
    return text + "\r\n";
}

// Weekdays from 2 January 1995 on.
std::vector<std::string> TradingDates(int count) {
    std::vector<std::string> dates;
    // The loop counts in business-day numbers, which step over weekends, and turns each back into
    // a calendar date for the text.
    for (marketdb::BusinessDay day = marketdb::ctbday(marketdb::dmy_to_j(2, 1, 1995));
         static_cast<int>(dates.size()) < count; ++day) {
        const marketdb::Date date = marketdb::j_to_dmy(marketdb::cfbday(day));
        dates.push_back(fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day));
    }
    return dates;
}

// Files that look like a download of daily prices.
std::int64_t WriteFiles(const platform::Path& directory, int files, int rows) {
    const std::vector<std::string> dates = TradingDates(rows);
    std::string csv;
    for (int file = 0; file < files; ++file) {
        csv = "Date,Open,High,Low,Close,Volume\n";
        double price = 20 + file % 50;
        for (int row = 0; row < rows; ++row) {
            // The move is a multiple of 0.2%, from -1% to 1%. As 7 and 11 share no factor, any 11
            // rows in a run take each of the 11 moves once, so the price neither runs away nor
            // reaches zero: it loses about a tenth over 5,040 rows.
            price *= 1 + ((row * 7 + file) % 11 - 5) * 0.002;
            fmt::format_to(std::back_inserter(csv), "{},{:.6f},{:.6f},{:.6f},{:.6f},{}\n", dates[row], price,
                           price * 1.01, price * 0.99, price * 1.001, 100000 + (row * 37 + file) % 90000 * 100);
        }
        WriteFile(directory / fmt::format("T{:04}.csv", file), csv);
    }
    return std::int64_t{files} * rows;
}

// A first start lays out the home; writing the (empty) symbol list is the cheapest run that makes one.
bool LayOutHome(const platform::Path& work) {
    return tickvane::test::RunCommand({tickvane::test::ProgramPath("ferrex"), "l", "symbols.txt"}, work).status == 0;
}

// The largest memory of any one child process waited for so far, not their sum. Linux gives
// ru_maxrss in kilobytes, so dividing by 1024 makes megabytes. The figure never falls while the
// program runs.
double ChildrenPeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The seconds that sqlite3 takes to import the same files into a table keyed on symbol and date; 0 on failure.
double SqliteSeconds(const platform::Path& work, int files) {
    std::string script =
        "CREATE TABLE prices(symbol TEXT, date TEXT, open REAL, high REAL, low REAL, close REAL, "
        "volume INTEGER, PRIMARY KEY(symbol, date)) WITHOUT ROWID;\n.mode csv\n";
    // The price files carry no symbol, so each goes through a staging table and gets its symbol on
    // the way into prices. As staging already exists, .import would take the heading line for
    // data, hence the skip of 1.
    for (int file = 0; file < files; ++file) {
        script += fmt::format(
            "CREATE TEMP TABLE staging(date, open, high, low, close, volume);\n"
            ".import --skip 1 in/T{0:04}.csv staging\n"
            "INSERT INTO prices SELECT 'T{0:04}', * FROM staging;\nDROP TABLE staging;\n",
            file);
    }
    // One transaction holds the whole script, so that sqlite3 does not commit after each file's
    // INSERT.
    WriteFile(work / "import.sql", "BEGIN;\n" + script + "COMMIT;\n");
    // A database already there would make CREATE TABLE fail.
    std::filesystem::remove(work / "prices.db");
    const auto start = std::chrono::steady_clock::now();
    const auto result = tickvane::test::RunCommand({"sh", "-c", "sqlite3 prices.db < import.sql"}, work);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return result.status == 0 ? seconds.count() : 0;
}

void BM_ImportFiles(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const int years = static_cast<int>(state.range(1));
    tickvane::test::TestHome home;
    const platform::Path work = home.Outside();
    const std::int64_t rows = WriteFiles(work / "in", files, years * kDaysPerYear);
    WriteFile(home / "ferrex.ini", Lines("[NewFile]|BeginDate=25|StorageType=4"));
    WriteFile(home / "PVK/OHLCV.PVI", Lines("DOHLCV|2|0"));
    WriteFile(work / "imp.run", Lines("0|1|in/*.csv|OHLCV.PVI|*||00000"));
    // The 5,040 weekdays of prices end on 25 April 2014, before the day set here.
    const tickvane::test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:00");
    if (!LayOutHome(work)) {
        state.SkipWithError("the home could not be laid out");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        // The time is also kept here, summed over the passes, because the rate below needs it.
        // Only the child's run lies between the two readings.
        const auto start = std::chrono::steady_clock::now();
        const auto result = tickvane::test::RunCommand({tickvane::test::ProgramPath("ferrex"), "i", "imp.run"}, work);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.status != 0) state.SkipWithError(result.errors.c_str());
    }
    const double ferrexRate = static_cast<double>(rows) * static_cast<double>(state.iterations()) / seconds;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_s"] = ferrexRate;
    // Taken before sqlite3 runs, so that its memory at this size does not count.
    state.counters["peak_MB"] = ChildrenPeakMegabytes();
    const double sqliteSeconds = SqliteSeconds(work, files);
    const double sqliteRate = sqliteSeconds > 0 ? static_cast<double>(rows) / sqliteSeconds : 0;
    state.counters["sqlite_rows_per_s"] = sqliteRate;
    // Above 1 the import is the faster: with 2 seconds against 5 the figure is 2.5. A failed
    // sqlite3 run leaves both sqlite3 figures at 0.
    state.counters["times_sqlite"] = sqliteRate > 0 ? ferrexRate / sqliteRate : 0;
}

// One new day for each of many tickers, in one file.
void BM_AppendOneDay(benchmark::State& state) {
    const int tickers = static_cast<int>(state.range(0));
    tickvane::test::TestHome home;
    const platform::Path work = home.Outside();
    // Twenty weekdays of history, 2 to 27 January 1995, so that the day added below, 1 February,
    // is later than all of them.
    WriteFiles(work / "in", tickers, 20);
    WriteFile(home / "ferrex.ini", Lines("[NewFile]|BeginDate=25|StorageType=4"));
    WriteFile(home / "PVK/OHLCV.PVI", Lines("DOHLCV|2|0"));
    WriteFile(home / "PVK/SDOHLCV.PVI", Lines("SDOHLCV|2|0"));
    WriteFile(work / "imp.run", Lines("0|1|in/*.csv|OHLCV.PVI|*||00000"));
    const tickvane::test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:00");
    if (tickvane::test::RunCommand({tickvane::test::ProgramPath("ferrex"), "i", "imp.run"}, work).status != 0) {
        state.SkipWithError("the history could not be imported");
        return;
    }
    std::string day;
    // One file holds all the tickers, so each line begins with the symbol, spelt as in the names
    // of the history files.
    for (int t = 0; t < tickers; ++t) day += fmt::format("T{:04},1995-02-01,20.5,21,20,20.75,123400\n", t);
    WriteFile(work / "day.csv", day);
    WriteFile(work / "day.run", Lines("0|0|day.csv|SDOHLCV.PVI|||00000"));
    for (auto _ : state) {
        const auto result = tickvane::test::RunCommand({tickvane::test::ProgramPath("ferrex"), "i", "day.run"}, work);
        if (result.status != 0) state.SkipWithError(result.errors.c_str());
    }
}

void ImportSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({250, 20})->Args({1000, 20});
    if (platform::GetEnvironment("TICKVANE_FULL_BENCHMARK")) benchmark->Args({5000, 20});
}

// Real time is used because the work is done in child processes, whose processor time is not this
// program's own. There is one pass only: a second would import rows that the home already holds.
BENCHMARK(BM_ImportFiles)->Apply(ImportSizes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AppendOneDay)->Arg(5000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace tickvane::transfer

BENCHMARK_MAIN();
