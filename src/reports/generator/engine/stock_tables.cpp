#include "reports/generator/engine/stock_tables.h"

#include <array>

#include "reports/db/recordset.h"
#include "reports/generator/engine/insert_columns.h"
#include "reports/generator/engine/ticker_scan.h"

namespace tickvane::reports::generator {

namespace {

using db::Value;

constexpr std::string_view kStockLabel = "[StockRpts]";
constexpr std::array<std::string_view, 3> kStockBreakoutTypes = {"S", "I", "F"};

Value Day(BusinessDay day) {
    return marketdb::cfbday(day);
}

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
    static const std::string insert = InsertStatement("StockRpts", kStockColumns);
    for (const auto& row : rows)
        InsertOrLogDuplicate(database, insert, ValuesOf(kStockColumns, {date, row}), row.stockId);
}

void InsertActions(db::Database& database, marketdb::CalendarDay date, std::span<const ActionRow> rows) {
    for (const auto& row : rows) {
        const std::vector<Value> values = {date,
                                           row.type,
                                           row.stockId,
                                           row.rating,
                                           std::string(row.direction == 1 ? "U" : "D"),
                                           row.volumeIndicator ? Value{*row.volumeIndicator} : Value{db::Null{}},
                                           row.weight ? Value{*row.weight} : Value{db::Null{}}};
        db::Execute(database,
                    "INSERT INTO ActionLists (Date, ALType, StockID, ER, ERDir, VolInd, Weight) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    values);
    }
}

void InsertSignals(db::Database& database, marketdb::CalendarDay date, std::span<const SignalRow> rows) {
    for (const auto& row : rows) {
        const std::vector<Value> values = {date,
                                           row.stockId,
                                           Day(row.signalDay),
                                           row.rating,
                                           TextOrNull(row.signalPrice),
                                           row.confirmedDay ? Day(*row.confirmedDay) : Value{db::Null{}},
                                           TextOrNull(row.confirmedPrice),
                                           row.confirmedGain ? Value{*row.confirmedGain} : Value{db::Null{}},
                                           row.gain,
                                           row.signal};
        db::Execute(database,
                    "INSERT INTO SignalReview (Date, StockID, SignalDate, ER, SignalPrice, ConfirmedDate, "
                    "ConfirmedPrice, ConfirmedGain, Gain, Signal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    values);
    }
}

}  // namespace

void ReplaceBreakouts(db::Database& database, std::span<const std::string_view> types, marketdb::CalendarDay date,
                      std::span<const BreakoutRow> rows) {
    for (const auto type : types) {
        db::Execute(database, "DELETE FROM TrendlineBreakout WHERE TicType = ?", std::vector<Value>{std::string(type)});
    }
    for (const auto& row : rows) {
        const std::vector<Value> values = {
            date, row.tickerId, row.type, TextOrNull(row.price), TextOrNull(row.description), TextOrNull(row.note)};
        // A ticker listed under two parents breaks out once.
        const auto error = db::Try([&] {
            db::Execute(database,
                        "INSERT INTO TrendlineBreakout (Date, TickerID, TicType, Price, Description, UNote) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        values);
        });
        if (error && !db::IsDuplicate(*error)) throw db::DatabaseFailure{*error};
    }
}

db::Status WriteStockReport(db::Database& database, platform::Show show, const StockReport& report,
                            platform::Progress& progress) {
    return db::Attempt(show, kStockLabel, [&] {
        db::InTransaction(database, [&] {
            progress.SetLine3("");
            progress.SetLine2("Clearing Data Bases...");
            progress.SetLine3("Data");
            db::Execute(database, "DELETE FROM StockRpts");
            db::Execute(database, "DELETE FROM WALstats");
            progress.SetLine3("Action Lists");
            db::Execute(database, "DELETE FROM ActionLists");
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
            if (!report.rows.empty()) {
                const std::vector<Value> stats = {report.date, report.stats.wal, report.stats.us, report.stats.count};
                db::Execute(database, "INSERT INTO WALstats (Date, WAL, US, DBcount) VALUES (?, ?, ?, ?)", stats);
            }
        });
    });
}

}  // namespace tickvane::reports::generator
