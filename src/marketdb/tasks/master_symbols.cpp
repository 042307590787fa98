/*
 * Reads the master table once and keeps the symbols whose stored class equals the one asked for,
 * without looking at the record's active flag.
 */
#include "marketdb/tasks/master_symbols.h"

#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"

namespace tickvane::marketdb {

std::vector<std::string> LoadSymbolsForDialog(ClassType type) {
    const platform::QuietLibErrors quiet;
    MasterList master(OpenMode::Read);
    std::vector<std::string> symbols;
    if (master.isBad()) return symbols;
    for (const SymDesc& record : master.AllTickers()) {
        if (record.type == type) symbols.push_back(record.ticker);
    }
    return symbols;
}

}  // namespace tickvane::marketdb
