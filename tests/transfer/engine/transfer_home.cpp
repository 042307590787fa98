/*
 * Sets up a home directory with a market database and settings, and runs imports and exports in it
 * from text given by a test. Run lines are first written to a file, because the engines take a
 * path, and Bars then reads back what an import stored.
 */
#include "transfer_home.h"

#include <stdexcept>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market_database.h"
#include "platform/profile.h"
#include "platform/progress.h"
#include "transfer/engine/export_engine.h"
#include "transfer/engine/import_engine.h"

namespace tickvane::transfer::test {

TransferHome::TransferHome() {
    // By now the members have set up the home and the fixed time, which this and the database
    // preparation run under.
    platform::ReadQorParms();
    if (!marketdb::PrepareMarketDatabase()) throw std::runtime_error("cannot prepare the market database");
    Settings("[NewFile]|BeginDate=30|StorageType=4");
}

void TransferHome::Settings(std::string_view lines) const {
    WriteFile(home_ / "ferrex.ini", Lines(lines));
}

void TransferHome::Spec(std::string_view name, std::string_view lines) const {
    WriteFile(home_ / "PVK" / name, Lines(lines));
}

platform::Path TransferHome::RunFile(std::string_view name, std::string_view lines) const {
    const platform::Path path = Outside(name);
    WriteFile(path, Lines(lines));
    return path;
}

void TransferHome::Source(std::string_view name, std::string_view contents) const {
    WriteFile(Outside(name), contents);
}

bool TransferHome::Import(std::string_view runLines) const {
    platform::QuietProgress progress;
    return transfer::Import(RunFile("imp.run", runLines), progress);
}

bool TransferHome::Export(std::string_view runLines) const {
    platform::QuietProgress progress;
    return transfer::Export(RunFile("exp.run", runLines), progress);
}

std::vector<marketdb::tagPriceData> TransferHome::Bars(std::string_view symbol) const {
    const auto ticker = marketdb::GetTicker(symbol, marketdb::OpenMode::Read);
    // A ticker that is missing or bad gives an empty list, so a test can't tell the two apart
    // here.
    if (!ticker || ticker->isBad()) return {};
    std::vector<marketdb::tagPriceData> bars = ticker->ReadBars(ticker->GetFirstDate(), ticker->GetLastDate());
    // The range read from first to last date can hold days marked as holidays; they are dropped so
    // that tests count days with data.
    std::erase_if(bars, [](const marketdb::tagPriceData& bar) { return bar.weekday == marketdb::Weekday::Holiday; });
    return bars;
}

}  // namespace tickvane::transfer::test
