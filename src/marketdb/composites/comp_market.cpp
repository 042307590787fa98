/*
 * Turns the daily bars of a market's stocks into the market's stored breadth. ComputeAllMarkets
 * gathers the market records and hands each symbol to ComputeMarket, which fixes the day range,
 * picks the stocks and lets CountStock add each one to a vector with one DayCounts per day.
 * ToBreadth then narrows the counted days to the stored field sizes. No breadth is set before all
 * stocks are through, so a cancel halfway leaves the market's days as they were.
 */
#include "marketdb/composites/comp_market.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"

namespace tickvane::marketdb {

namespace {

// Counts of one day, kept wide until they are stored.
struct DayCounts {
    std::int64_t advancing = 0, declining = 0, unchanged = 0;
    std::int64_t newHighs = 0, newLows = 0;
    std::int64_t advancingVolume = 0, decliningVolume = 0, unchangedVolume = 0;
    bool any = false;
};

bool HasData(const tagPriceData& bar) {
    return bar.close > 0 && bar.weekday != Weekday::Holiday;
}

// Adds one stock's days from `first` to `last`; `bars` begin a year of business days before `first`.
void CountStock(std::span<const tagPriceData> bars, BusinessDay barsFrom, BusinessDay first,
                std::vector<DayCounts>& counts) {
    // Empty until the first day with data, so a stock's first bar is never counted: it has nothing
    // to be compared with.
    std::optional<float> previousClose;
    for (std::size_t index = 0; index < bars.size(); ++index) {
        const tagPriceData& bar = bars[index];
        const BusinessDay day = barsFrom + static_cast<int>(index);
        if (!HasData(bar)) continue;
        // Days before `first` only feed previousClose and the window below. The index stays in
        // range because the caller cuts the bars at its last day.
        if (day >= first && previousClose) {
            DayCounts& today = counts[static_cast<std::size_t>(day - first)];
            today.any = true;
            if (bar.close > *previousClose) {
                ++today.advancing;
                today.advancingVolume += bar.volume;
            } else if (bar.close < *previousClose) {
                ++today.declining;
                today.decliningVolume += bar.volume;
            } else {
                ++today.unchanged;
                today.unchangedVolume += bar.volume;
            }
            float highest = 0;
            float lowest = std::numeric_limits<float>::max();
            bool seen = false;
            // The window counts positions, holidays included, and leaves out the day itself; near
            // the start of the bars it is shorter.
            const std::size_t start = index >= kYearOfBusinessDays ? index - kYearOfBusinessDays : 0;
            for (std::size_t before = start; before < index; ++before) {
                if (!HasData(bars[before])) continue;
                seen = true;
                highest = std::max(highest, bars[before].high);
                lowest = std::min(lowest, bars[before].low);
            }
            // The comparison is strict: after a highest high of 52, another 52 is no new high, but
            // 52.5 is. Without `seen`, an empty window would make any price above 0 a new high.
            if (seen && bar.high > highest) ++today.newHighs;
            if (seen && bar.low < lowest) ++today.newLows;
        }
        // Moves on only at days with data, so the day after a holiday is compared with the last
        // close before it.
        previousClose = bar.close;
    }
}

template <typename Field>
Field Capped(std::int64_t value) {
    // Compared while still 64 bits wide, so a large count stops at the limit and does not wrap:
    // 40000 in a 16-bit field becomes 32767.
    return static_cast<Field>(std::min<std::int64_t>(value, std::numeric_limits<Field>::max()));
}

tagMarketData ToBreadth(const DayCounts& counts, BusinessDay day) {
    tagMarketData data;
    data.weekday = bdaywk(day);
    data.day = cfbday(day);
    data.advancing = Capped<std::int16_t>(counts.advancing);
    data.declining = Capped<std::int16_t>(counts.declining);
    data.unchanged = Capped<std::int16_t>(counts.unchanged);
    // Added up wide and capped last: 20000 + 15000 + 1000 gives 32767 here, while the three parts
    // are stored exactly.
    data.totalIssues = Capped<std::int16_t>(counts.advancing + counts.declining + counts.unchanged);
    data.newHighs = Capped<std::int16_t>(counts.newHighs);
    data.newLows = Capped<std::int16_t>(counts.newLows);
    data.advancingVolume = Capped<std::int32_t>(counts.advancingVolume);
    data.decliningVolume = Capped<std::int32_t>(counts.decliningVolume);
    data.unchangedVolume = Capped<std::int32_t>(counts.unchangedVolume);
    data.totalVolume = Capped<std::int32_t>(counts.advancingVolume + counts.decliningVolume + counts.unchangedVolume);
    return data;
}

}  // namespace

CompMarket::CompMarket(platform::Progress* progress, CompMode mode, BusinessDay from, BusinessDay to)
    : progress_(progress), mode_(mode), from_(from), to_(to) {}

bool CompMarket::ComputeAllMarkets() {
    std::vector<SymDesc> markets;
    {
        const platform::QuietLibErrors quiet;
        MasterList master(OpenMode::Read);
        if (master.isBad()) return false;
        for (SymDesc& record : master.AllTickers()) {
            if (record.type == ClassType::Market) markets.push_back(std::move(record));
        }
    }
    bool succeeded = true;
    // The call stands before `succeeded`, since && would otherwise skip every market after the
    // first failure.
    for (const SymDesc& market : markets) succeeded = ComputeMarket(market.ticker) && succeeded;
    return succeeded;
}

bool CompMarket::ComputeMarket(std::string_view symbol) {
    Market market(symbol, OpenMode::ReadWrite);
    if (market.isBad()) {
        platform::LogStringMessage("%s: failed to open file", symbol);
        return false;
    }
    // Source 'D': the breadth comes from outside.
    if (market.GetSourceFlag()) return true;
    // `to_` applies in every mode but never reaches past the last trading day; `from_` counts in
    // Range alone.
    const BusinessDay last = std::min(to_ == kNoDate ? LastTradingDay() : to_, LastTradingDay());
    BusinessDay first = market.GetFirstDate();
    if (mode_ == CompMode::Range && from_ != kNoDate) first = std::max(first, from_);
    if (mode_ == CompMode::SinceUpdate) first = std::max(first, market.GetDataLastInterdayDate() + 1);
    if (last < first) return true;

    std::vector<SymDesc> stocks;
    {
        const platform::QuietLibErrors quiet;
        MasterList master(OpenMode::Read);
        if (master.isBad()) return false;
        for (SymDesc& record : master.AllTickers()) {
            // A record without a market code has the one its symbol suggests, as its ticker does.
            const bool ofMarket = DefaultMarketCode(record.ticker, record.market) == market.GetMarket();
            if (record.type == ClassType::Stock && record.active && ofMarket) {
                stocks.push_back(std::move(record));
            }
        }
    }
    if (progress_ != nullptr) progress_->SetLine1(fmt::format("Computing {}...", market.GetSymbol()));
    std::vector<DayCounts> counts(static_cast<std::size_t>(last - first + 1));
    // One day more than a year, so that the window of `first` itself can be full.
    const BusinessDay barsFrom = first - (kYearOfBusinessDays + 1);
    std::int64_t done = 0;
    for (const SymDesc& stock : stocks) {
        if (progress_ != nullptr) {
            progress_->SetPosition(done++, static_cast<std::int64_t>(stocks.size()));
            if (progress_->Canceled()) return false;
        }
        const platform::QuietLibErrors quiet;
        Ticker ticker(stock, OpenMode::Read);
        if (ticker.isBad()) continue;
        // A younger stock starts at its own first date; CountStock gets the same `from`, since it
        // derives each day from the bar's position.
        const BusinessDay from = std::max(barsFrom, ticker.GetFirstDate());
        CountStock(ticker.ReadBars(from, std::min(last, ticker.GetLastDate())), from, first, counts);
    }
    for (BusinessDay day = first; day <= last; ++day) {
        const DayCounts& today = counts[static_cast<std::size_t>(day - first)];
        if (!today.any) continue;
        market.Breadth()[day] = ToBreadth(today, day);
        // The last dates move forward only, so computing an old range again does not pull them
        // back.
        if (market.GetLastDate() < day) (void)market.SetLastDate(day);
        if (market.GetLastInterdayDate() < day) (void)market.SetLastInterdayDate(day);
    }
    market.Breadth().Flush();
    if (!market.Close()) {
        platform::LogStringMessage("%s: the computed breadth could not be written", market.GetSymbol());
        return false;
    }
    return true;
}

}  // namespace tickvane::marketdb
