/*
 * Writes the rows of a stock run to the report database. Each table has an array that pairs a
 * column name with a lambda fetching its value, and the INSERT text and the bound values are both
 * made from that array, so names and values keep the same order. WriteStockReport runs the whole
 * sequence in one transaction: the old rows are cleared, the breakouts replaced, then the stock,
 * action and signal rows inserted. The tables differ in how they take a duplicate row: StockRpts
 * logs it, TrendlineBreakout drops it quietly, and the others let the error end the run.
 */
#include "reports/generator/engine/stock_tables.h"

#include <array>

#include "reports/db/recordset.h"
#include "reports/generator/engine/insert_columns.h"
#include "reports/generator/engine/ticker_scan.h"

namespace tickvane::reports::generator {

namespace {

using db::Value;

constexpr std::string_view kStockLabel = "[StockRpts]";
// The ticker types whose breakout rows a stock run clears before it inserts its own. Rows of "G",
// "C" and "M" stay as they are. A row in report.breakouts with a type outside this list would be
// added without its old rows being deleted.
constexpr std::array<std::string_view, 3> kStockBreakoutTypes = {"S", "I", "F"};

// Signal days are business days, while the Date column is filled from a calendar day. Converting
// here keeps both kinds of date column in the same terms.
Value Day(BusinessDay day) {
    return marketdb::cfbday(day);
}

// The order of the entries sets the order of columns and values alike, so an entry can be moved
// freely, but the array size has to change when one is added or removed. The lambdas name Value as
// their return type so that fields of different types fit one signature. A column name need not
// match its field: UNote is filled from note.
constexpr std::array<Column<Dated<StockRow>>, 39> kStockColumns{{
    {"Date", [](const Dated<StockRow>& r) -> Value { return r.date; }},
    {"StockID", [](const Dated<StockRow>& r) -> Value { return r.row.stockId; }},
    {"Price", [](const Dated<StockRow>& r) -> Value { return r.row.price; }},
    {"Format", [](const Dated<StockRow>& r) -> Value { return TextOrNull(r.row.format); }},
    {"Volume", [](const Dated<StockRow>& r) -> Value { return r.row.volume; }},
    {"TS", [](const Dated<StockRow>& r) -> Value { return r.row.ts; }},
    {"DTS", [](const Dated<StockRow>& r) -> Value { return r.row.dts; }},
    {"UpER", [](const Dated<StockRow>& r) -> Value { return r.row.upER; }},
    {"DownER", [](const Dated<StockRow>& r) -> Value { return r.row.downER; }},
    {"PrChgST", [](const Dated<StockRow>& r) -> Value { return r.row.prChgST; }},
    {"PrChgLT", [](const Dated<StockRow>& r) -> Value { return r.row.prChgLT; }},
    {"VolChg", [](const Dated<StockRow>& r) -> Value { return r.row.volChg; }},
    {"VltyST", [](const Dated<StockRow>& r) -> Value { return r.row.vltyST; }},
    {"VltyLT", [](const Dated<StockRow>& r) -> Value { return r.row.vltyLT; }},
    {"RsrST", [](const Dated<StockRow>& r) -> Value { return r.row.rsrST; }},
    {"RsrLT", [](const Dated<StockRow>& r) -> Value { return r.row.rsrLT; }},
    {"MvsST", [](const Dated<StockRow>& r) -> Value { return TextOrNull(r.row.mvsST); }},
    {"MvsLT", [](const Dated<StockRow>& r) -> Value { return TextOrNull(r.row.mvsLT); }},
    {"MaxST", [](const Dated<StockRow>& r) -> Value { return TextOrNull(r.row.maxST); }},
    {"MaxLT", [](const Dated<StockRow>& r) -> Value { return TextOrNull(r.row.maxLT); }},
    {"PrGap", [](const Dated<StockRow>& r) -> Value { return r.row.prGap; }},
    {"HiLo", [](const Dated<StockRow>& r) -> Value { return TextOrNull(r.row.hiLo); }},
    {"PrVolDiv", [](const Dated<StockRow>& r) -> Value { return r.row.prVolDiv; }},
    {"SimVoltyST", [](const Dated<StockRow>& r) -> Value { return r.row.simVoltyST; }},
    {"SimVoltyLT", [](const Dated<StockRow>& r) -> Value { return r.row.simVoltyLT; }},
    {"VolChgWt", [](const Dated<StockRow>& r) -> Value { return r.row.volChgWt; }},
    {"PVDWt", [](const Dated<StockRow>& r) -> Value { return r.row.pvdWt; }},
    {"MASPctST", [](const Dated<StockRow>& r) -> Value { return r.row.masPctST; }},
    {"MASPctLT", [](const Dated<StockRow>& r) -> Value { return r.row.masPctLT; }},
    {"Description", [](const Dated<StockRow>& r) -> Value { return TextOrNull(r.row.description); }},
    {"UNote", [](const Dated<StockRow>& r) -> Value { return TextOrNull(r.row.note); }},
    {"VolAD", [](const Dated<StockRow>& r) -> Value { return r.row.volAD; }},
    {"VolADWt", [](const Dated<StockRow>& r) -> Value { return r.row.volADWt; }},
    {"GPrChg", [](const Dated<StockRow>& r) -> Value { return r.row.gPrChg; }},
    {"VolSpike", [](const Dated<StockRow>& r) -> Value { return r.row.volSpike; }},
    {"VolTrend", [](const Dated<StockRow>& r) -> Value { return r.row.volTrend; }},
    {"MFPersistence", [](const Dated<StockRow>& r) -> Value { return r.row.mfPersistence; }},
    {"PtFigure", [](const Dated<StockRow>& r) -> Value { return r.row.ptFigure; }},
    {"MASxover", [](const Dated<StockRow>& r) -> Value { return r.row.masXover; }},
}};

void InsertStocks(db::Database& database, marketdb::CalendarDay date, std::span<const StockRow> rows) {
    // The statement text depends on the column array alone, so it is built on the first call and
    // kept for later runs.
    static const std::string insert = InsertStatement("StockRpts", kStockColumns);
    // The stock ID is passed along so that the log can name the row that was left out; the loop
    // then goes on with the next stock.
    for (const auto& row : rows)
        InsertOrLogDuplicate(database, insert, ValuesOf(kStockColumns, {date, row}), row.stockId);
}

// ERDir has two values only: direction 1 is written as "U", and anything else, 0 and -1 alike, as
// "D".
constexpr std::array<Column<Dated<ActionRow>>, 7> kActionColumns{{
    {"Date", [](const Dated<ActionRow>& r) -> Value { return r.date; }},
    {"ALType", [](const Dated<ActionRow>& r) -> Value { return r.row.type; }},
    {"StockID", [](const Dated<ActionRow>& r) -> Value { return r.row.stockId; }},
    {"ER", [](const Dated<ActionRow>& r) -> Value { return r.row.rating; }},
    {"ERDir", [](const Dated<ActionRow>& r) -> Value { return std::string(r.row.direction == 1 ? "U" : "D"); }},
    {"VolInd", [](const Dated<ActionRow>& r) -> Value { return ValueOrNull(r.row.volumeIndicator); }},
    {"Weight", [](const Dated<ActionRow>& r) -> Value { return ValueOrNull(r.row.weight); }},
}};

// Unlike InsertStocks, nothing here catches a duplicate: a failed insert leaves the loop and
// undoes the whole transaction.
void InsertActions(db::Database& database, marketdb::CalendarDay date, std::span<const ActionRow> rows) {
    static const std::string insert = InsertStatement("ActionLists", kActionColumns);
    for (const auto& row : rows) db::Execute(database, insert, ValuesOf(kActionColumns, {date, row}));
}

// Date is the day of the report and SignalDate the day of the signal itself, so one report can
// hold signals of many days.
constexpr std::array<Column<Dated<SignalRow>>, 10> kSignalColumns{{
    {"Date", [](const Dated<SignalRow>& r) -> Value { return r.date; }},
    {"StockID", [](const Dated<SignalRow>& r) -> Value { return r.row.stockId; }},
    {"SignalDate", [](const Dated<SignalRow>& r) -> Value { return Day(r.row.signalDay); }},
    {"ER", [](const Dated<SignalRow>& r) -> Value { return r.row.rating; }},
    {"SignalPrice", [](const Dated<SignalRow>& r) -> Value { return TextOrNull(r.row.signalPrice); }},
    {"ConfirmedDate",
     [](const Dated<SignalRow>& r) -> Value {
         // A signal not yet confirmed has no day to convert and is stored as NULL. Null is wrapped
         // in a Value because both branches of the conditional need one type.
         return r.row.confirmedDay ? Day(*r.row.confirmedDay) : Value{db::Null{}};
     }},
    {"ConfirmedPrice", [](const Dated<SignalRow>& r) -> Value { return TextOrNull(r.row.confirmedPrice); }},
    {"ConfirmedGain", [](const Dated<SignalRow>& r) -> Value { return ValueOrNull(r.row.confirmedGain); }},
    {"Gain", [](const Dated<SignalRow>& r) -> Value { return r.row.gain; }},
    {"Signal", [](const Dated<SignalRow>& r) -> Value { return r.row.signal; }},
}};

// Called for daily reports only, after SignalReview was cleared under the same condition.
void InsertSignals(db::Database& database, marketdb::CalendarDay date, std::span<const SignalRow> rows) {
    static const std::string insert = InsertStatement("SignalReview", kSignalColumns);
    for (const auto& row : rows) db::Execute(database, insert, ValuesOf(kSignalColumns, {date, row}));
}

// TicType is also the column that ReplaceBreakouts deletes by, so each row's type should be among
// the types passed with it.
constexpr std::array<Column<Dated<BreakoutRow>>, 6> kBreakoutColumns{{
    {"Date", [](const Dated<BreakoutRow>& r) -> Value { return r.date; }},
    {"TickerID", [](const Dated<BreakoutRow>& r) -> Value { return r.row.tickerId; }},
    {"TicType", [](const Dated<BreakoutRow>& r) -> Value { return r.row.type; }},
    {"Price", [](const Dated<BreakoutRow>& r) -> Value { return TextOrNull(r.row.price); }},
    {"Description", [](const Dated<BreakoutRow>& r) -> Value { return TextOrNull(r.row.description); }},
    {"UNote", [](const Dated<BreakoutRow>& r) -> Value { return TextOrNull(r.row.note); }},
}};

}  // namespace

// The old rows go first, or the new ones could collide with them. With no rows the types are just
// cleared; with no types nothing is deleted. No transaction is opened here, so without the
// caller's a failure midway would leave the types cleared but only partly filled.
void ReplaceBreakouts(db::Database& database, std::span<const std::string_view> types, marketdb::CalendarDay date,
                      std::span<const BreakoutRow> rows) {
    for (const auto type : types) {
        db::Execute(database, "DELETE FROM TrendlineBreakout WHERE TicType = ?", std::vector<Value>{std::string(type)});
    }
    static const std::string insert = InsertStatement("TrendlineBreakout", kBreakoutColumns);
    for (const auto& row : rows) {
        // A ticker listed under two parents breaks out once.
        const auto error = db::Try([&] { db::Execute(database, insert, ValuesOf(kBreakoutColumns, {date, row})); });
        // The first row of a ticker stays and a later duplicate is skipped without a log entry.
        // Any other error is thrown on, so that the caller's transaction does not commit a partial
        // set.
        if (error && !db::IsDuplicate(*error)) throw db::DatabaseFailure{*error};
    }
}

db::Status WriteStockReport(db::Database& database, platform::Show show, const StockReport& report,
                            platform::Progress& progress) {
    // Attempt stands outside the transaction: a failure first leaves InTransaction, which undoes
    // the changes, and only then becomes the returned status.
    return db::Attempt(show, kStockLabel, [&] {
        db::InTransaction(database, [&] {
            progress.SetLine3("");
            progress.SetLine2("Clearing Data Bases...");
            progress.SetLine3("Data");
            db::Execute(database, "DELETE FROM StockRpts");
            db::Execute(database, "DELETE FROM WALstats");
            progress.SetLine3("Action Lists");
            db::Execute(database, "DELETE FROM ActionLists");
            // A weekly report leaves SignalReview untouched. This test and the one before
            // InsertSignals must stay alike: clearing alone would lose the signals, and inserting
            // alone would add to the old ones.
            if (report.daily) {
                progress.SetLine3("Signal Review");
                db::Execute(database, "DELETE FROM SignalReview");
            }
            progress.SetLine3("Trendline Breakouts");
            ReplaceBreakouts(database, kStockBreakoutTypes, report.date, report.breakouts);
            progress.SetLine2("");
            progress.SetLine3("");
            InsertStocks(database, report.date, report.rows);
            InsertActions(database, report.date, report.actions);
            if (report.daily) InsertSignals(database, report.date, report.signals);
            // WALstats was cleared above, so a report without stock rows leaves it empty rather
            // than holding the defaults -1, -1 and 0.
            if (!report.rows.empty()) {
                // These values are bound by position and must follow the column list of the
                // statement: Date, WAL, US, DBcount.
                const std::vector<Value> stats = {report.date, report.stats.wal, report.stats.us, report.stats.count};
                db::Execute(database, "INSERT INTO WALstats (Date, WAL, US, DBcount) VALUES (?, ?, ?, ?)", stats);
            }
        });
    });
}

}  // namespace tickvane::reports::generator
