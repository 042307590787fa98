/*
 * Turns the first column of a report into tickers, either as one joined text or as a list without
 * repeats. Both ways shorten a cell before using it, so two long cells with the same first eight
 * characters count as one list ticker.
 */
#include "reports/viewer/engine/report_tickers.h"

#include <algorithm>
#include <set>

#include "reports/db/catalogue.h"

namespace tickvane::reports::viewer {
namespace {

std::string Cut(std::string_view text, std::size_t most) {
    return std::string(text.substr(0, std::min(most, text.size())));
}

}  // namespace

bool HasTickers(int code) {
    return code != db::kMarketLogCode;
}

std::string ChartTickerText(std::span<const std::string> tickers) {
    std::string text;
    for (std::size_t i = 0; i < tickers.size() && i < kMostChartedTickers; ++i) {
        if (i > 0) text += ';';
        text += Cut(tickers[i], kLongestChartedTicker);
    }
    return text;
}

ListTickers TakeListTickers(std::span<const std::string> firstColumn, int limit) {
    ListTickers taken;
    std::set<std::string> seen;
    int count = 0;
    for (const std::string& cell : firstColumn) {
        // The limit counts rows taken, not distinct tickers: with limit 3 the cells A, A, B, C
        // give A and B.
        if (limit >= 1 && count >= limit) break;
        std::string ticker = Cut(cell, kLongestListTicker);
        if (ticker.empty()) continue;
        ++count;
        if (taken.first.empty()) taken.first = ticker;
        // The set keeps its own copy, so the string can be moved into the list afterwards.
        if (seen.insert(ticker).second) taken.tickers.push_back(std::move(ticker));
    }
    return taken;
}

}  // namespace tickvane::reports::viewer
