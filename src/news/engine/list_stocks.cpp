/*
 * Each call makes its own table objects and keeps nothing for the next one. Reading walks the
 * master table and asks the list about each stock, while both edits look up the list's top node
 * first and change the links directly below it. A name without a list path, or a list that is bad,
 * gives an empty result, 0 or false.
 */
#include "news/engine/list_stocks.h"

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"

namespace tickvane::news {

std::vector<ListedStock> StocksOfList(std::string_view list) {
    std::vector<ListedStock> stocks;
    if (list.empty() || !marketdb::ListPath(list)) return stocks;
    marketdb::UserList members(list, platform::OpenMode::Read);
    marketdb::MasterList master(platform::OpenMode::Read);
    if (members.isBad() || master.isBad()) return stocks;
    // The walk goes over the master table and not the list, so the result takes the table's order
    // and a stock held under several nodes still appears once per master entry.
    for (const marketdb::SymDesc& ticker : master.AllTickers()) {
        marketdb::NODEKEEPER node;
        if (!ticker.ticker.empty() && ticker.type == marketdb::ClassType::Stock &&
            members.FindSymbol(ticker.ticker, node)) {
            stocks.push_back({ticker.ticker, ticker.description});
        }
    }
    return stocks;
}

std::string TopOfList(std::string_view list) {
    if (!marketdb::ListPath(list)) return {};
    marketdb::UserList members(list, platform::OpenMode::Read);
    marketdb::NODEKEEPER top;
    if (members.isBad() || !members.TopSymbol(top)) return {};
    return top.symbol;
}

int InsertIntoList(std::string_view list, const std::vector<std::string>& tickers) {
    if (!marketdb::ListPath(list)) return 0;
    marketdb::UserList members(list, platform::OpenMode::ReadWrite);
    marketdb::NODEKEEPER top;
    if (members.isBad() || !members.TopSymbol(top)) return 0;
    int added = 0;
    for (const std::string& ticker : tickers) {
        // A ticker that is empty or turned down is passed over and the rest are still tried, so
        // the count may be lower than the number given.
        if (!ticker.empty() && members.SetParentChild(top.symbol, ticker, true, 0)) ++added;
    }
    return added;
}

bool RemoveFromList(std::string_view list, std::string_view ticker) {
    if (!marketdb::ListPath(list)) return false;
    marketdb::UserList members(list, platform::OpenMode::ReadWrite);
    marketdb::NODEKEEPER top;
    if (members.isBad() || !members.TopSymbol(top)) return false;
    return members.DelParentChild(top.symbol, ticker);
}

}  // namespace tickvane::news
