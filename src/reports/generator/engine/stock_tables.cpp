#include "reports/generator/engine/stock_tables.h"

#include <array>

#include "reports/db/recordset.h"
#include "reports/generator/engine/ticker_scan.h"

namespace tickvane::reports::generator {

namespace {

using db::Value;

constexpr std::string_view kStockLabel = "[StockRpts]";
constexpr std::array<std::string_view, 3> kStockBreakoutTypes = {"S", "I", "F"};

Value Text(const std::string& text) {
    return text.empty() ? Value{db::Null{}} : Value{text};
}

Value Day(BusinessDay day) {
    return marketdb::cfbday(day);
}

constexpr std::string_view kInsertStock =
    "INSERT INTO StockRpts (Date, StockID, Price, Format, Volume, TS, DTS, UpER, DownER, PrChgST, PrChgLT, VolChg, "
    "VltyST, VltyLT, RsrST, RsrLT, MvsST, MvsLT, MaxST, MaxLT, PrGap, HiLo, PrVolDiv, SimVoltyST, SimVoltyLT, "
    "VolChgWt, PVDWt, MASPctST, MASPctLT, Description, UNote, VolAD, VolADWt, GPrChg, VolSpike, VolTrend, "
    "MFPersistence, PtFigure, MASxover) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

std::vector<Value> StockValues(marketdb::CalendarDay date, const StockRow& r) {
    return {date,         r.stockId,       r.price,       Text(r.format), r.volume,
            r.ts,         r.dts,           r.upER,        r.downER,       r.prChgST,
            r.prChgLT,    r.volChg,        r.vltyST,      r.vltyLT,       r.rsrST,
            r.rsrLT,      Text(r.mvsST),   Text(r.mvsLT), Text(r.maxST),  Text(r.maxLT),
            r.prGap,      Text(r.hiLo),    r.prVolDiv,    r.simVoltyST,   r.simVoltyLT,
            r.volChgWt,   r.pvdWt,         r.masPctST,    r.masPctLT,     Text(r.description),
            Text(r.note), r.volAD,         r.volADWt,     r.gPrChg,       r.volSpike,
            r.volTrend,   r.mfPersistence, r.ptFigure,    r.masXover};
}

void InsertStocks(db::Database& database, marketdb::CalendarDay date, std::span<const StockRow> rows) {
    for (const auto& row : rows) {
        const auto values = StockValues(date, row);
        const auto error = db::Try([&] { db::Execute(database, kInsertStock, values); });
        if (!error) continue;
        if (!db::IsDuplicate(*error)) throw db::DatabaseFailure{*error};
        platform::LogMessage(platform::Show::No, kDuplicateSymbolMessage, row.stockId);
    }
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
                                           Text(row.signalPrice),
                                           row.confirmedDay ? Day(*row.confirmedDay) : Value{db::Null{}},
                                           Text(row.confirmedPrice),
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
            date, row.tickerId, row.type, Text(row.price), Text(row.description), Text(row.note)};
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
