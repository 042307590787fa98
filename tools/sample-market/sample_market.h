#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"

// A made-up market: stocks in groups and sectors, funds with yearly distributions, the indices DJIA and SPX of the
// stocks, and the breadth of those stocks. Everything follows from the options, so one seed gives one market.
namespace tickvane::sample {

// Three named groups in each of eight sectors. More groups add numbered ones to each sector.
inline constexpr int kPlannedGroups = 24;

struct SampleOptions {
    int stocks = 200;
    int funds = 20;
    int years = 10;
    int groups = kPlannedGroups;  // spread over the sectors in turn; fewer than the sectors leaves some out
    std::uint64_t seed = 1;
    marketdb::BusinessDay lastDay;  // the last trading day of the market
};

struct SampleBar {
    marketdb::CalendarDay day;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    std::int64_t volume = 0;  // shares
    double distribution = 0;  // a fund's payment per share on its ex-day
};

struct SampleTicker {
    std::string symbol;
    std::string description;
    std::string sector;  // stocks only
    std::string group;   // stocks only
    std::vector<SampleBar> bars;
};

struct SampleGroup {
    std::string symbol;
    std::string sector;
    std::string description;
};

struct SampleSector {
    std::string symbol;
    std::string description;
};

// One breadth series of the market, named as the import reads it ("NYADVI"), with its value on each day.
struct BreadthSeries {
    std::string symbol;
    std::vector<std::pair<marketdb::CalendarDay, std::int64_t>> values;
};

struct SampleMarket {
    std::vector<marketdb::CalendarDay> days;  // the trading days, oldest first
    std::vector<SampleSector> sectors;
    std::vector<SampleGroup> groups;
    std::vector<SampleTicker> stocks;
    std::vector<SampleTicker> funds;
    std::vector<SampleTicker> indices;
    std::vector<BreadthSeries> breadth;
};

// The trading days of the `years` years up to `last`: weekdays that are no holiday.
[[nodiscard]] std::vector<marketdb::CalendarDay> TradingDays(marketdb::BusinessDay last, int years);

// At least one stock and one year; funds may be none.
[[nodiscard]] SampleMarket MakeSampleMarket(const SampleOptions& options);

}  // namespace tickvane::sample
