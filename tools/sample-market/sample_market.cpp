#include "sample_market.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>

#include "marketdb/calendar/holidays.h"

namespace tickvane::sample {

namespace {

using marketdb::BusinessDay;
using marketdb::CalendarDay;

constexpr double kTradingDaysPerYear = 252;
constexpr int kDowMembers = 30;
constexpr double kDowStart = 10000;
constexpr double kSpxStart = 1000;
constexpr double kIndexCeiling = 30000;     // stored with two decimals, an index must stay below 32768
constexpr double kPriceCeiling = 3000;      // above it a stock's drift turns down, so no price leaves its storage
constexpr int kHighLowWindow = 250;         // a new high or low is one of the last year
constexpr double kMarketDeviation = 0.009;  // of the daily moves that all stocks share
constexpr double kSectorDeviation = 0.006;  // and of those that one sector shares
constexpr double kGapChance = 1.0 / 120;
constexpr double kSpikeChance = 1.0 / 80;
constexpr double kTrendChangeChance = 1.0 / 120;  // a stock's own trend lasts about half a year
constexpr std::string_view kMadeUp = "Made-up";   // leads every description, which holds 35 characters

struct SectorPlan {
    std::string_view symbol;
    std::string_view name;
    double drift;  // per year
    std::array<std::pair<std::string_view, std::string_view>, 3> groups;
};

constexpr std::array kSectorPlans{
    SectorPlan{"ENERGY", "Energy", 0.04, {{{"OILGAS", "Oil & Gas"}, {"PIPELINE", "Pipelines"}, {"COALMINE", "Coal"}}}},
    SectorPlan{
        "TECHNLGY", "Technology", 0.13, {{{"SOFTWARE", "Software"}, {"CHIPS", "Chips"}, {"HARDWARE", "Hardware"}}}},
    SectorPlan{"HEALTH", "Health Care", 0.08, {{{"PHARMA", "Pharma"}, {"BIOTECH", "Biotech"}, {"MEDTECH", "Devices"}}}},
    SectorPlan{"FINANCE", "Finance", 0.06, {{{"BANKS", "Banks"}, {"INSURERS", "Insurers"}, {"BROKERS", "Brokers"}}}},
    SectorPlan{"CONSUMER", "Consumer", 0.07, {{{"RETAIL", "Retail"}, {"FOODBEV", "Food & Drink"}, {"AUTOS", "Autos"}}}},
    SectorPlan{
        "INDUSTRY", "Industry", 0.05, {{{"MACHINES", "Machines"}, {"AEROSPCE", "Aerospace"}, {"RAILWAYS", "Rail"}}}},
    SectorPlan{"UTILITY", "Utilities", 0.03, {{{"POWER", "Power"}, {"WATER", "Water"}, {"GASUTIL", "Gas"}}}},
    SectorPlan{"MATERIAL", "Materials", 0.04, {{{"CHEMICAL", "Chemicals"}, {"METALS", "Metals"}, {"PAPER", "Paper"}}}},
};

// A group as the market holds it: its symbol, and the name its description and its stocks' descriptions give.
struct GroupPlace {
    std::string symbol;
    std::string name;
};

// The groups of each sector that has any, `groups` in all: a sector's groups of the plan first, then numbered ones
// named for the sector ("TECHN004", "Technology 4"). The plan's count gives the plan.
std::vector<std::vector<GroupPlace>> PlaceGroups(int groups) {
    const int sectors = std::min(groups, static_cast<int>(kSectorPlans.size()));
    std::vector<std::vector<GroupPlace>> places(static_cast<std::size_t>(sectors));
    for (int s = 0; s < sectors; ++s) {
        const SectorPlan& plan = kSectorPlans[static_cast<std::size_t>(s)];
        const int count = groups / sectors + (s < groups % sectors ? 1 : 0);
        for (int g = 0; g < count; ++g) {
            if (g < static_cast<int>(plan.groups.size())) {
                const auto& [symbol, name] = plan.groups[static_cast<std::size_t>(g)];
                places[static_cast<std::size_t>(s)].push_back({std::string(symbol), std::string(name)});
            } else {
                places[static_cast<std::size_t>(s)].push_back(
                    {fmt::format("{:.5}{:03}", plan.symbol, g + 1), fmt::format("{} {}", plan.name, g + 1)});
            }
        }
    }
    return places;
}

// The daily shocks that all stocks, or all of one sector, share.
struct CommonMoves {
    std::vector<double> market;
    std::vector<std::vector<double>> sector;  // by sector plan
};

class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    double Normal(double mean = 0, double deviation = 1) { return std::normal_distribution(mean, deviation)(engine_); }
    double Uniform(double low, double high) { return std::uniform_real_distribution(low, high)(engine_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    int Below(int n) { return std::uniform_int_distribution(0, n - 1)(engine_); }

private:
    std::mt19937_64 engine_;
};

double Cents(double price) {
    return std::round(price * 100) / 100;
}

CommonMoves MakeCommonMoves(Dice& dice, std::size_t days) {
    CommonMoves moves;
    for (std::size_t i = 0; i < days; ++i) moves.market.push_back(dice.Normal(0, kMarketDeviation));
    for (std::size_t s = 0; s < kSectorPlans.size(); ++s) {
        moves.sector.emplace_back();
        for (std::size_t i = 0; i < days; ++i) moves.sector.back().push_back(dice.Normal(0, kSectorDeviation));
    }
    return moves;
}

std::string NewStockSymbol(Dice& dice, std::set<std::string>& taken) {
    for (;;) {
        std::string symbol(static_cast<std::size_t>(3 + dice.Below(2)), 'A');
        for (char& letter : symbol) letter = static_cast<char>('A' + dice.Below(26));
        if (taken.insert(symbol).second) return symbol;
    }
}

std::string NewFundSymbol(Dice& dice, std::set<std::string>& taken) {
    for (;;) {
        std::string symbol(4, 'A');
        for (char& letter : symbol) letter = static_cast<char>('A' + dice.Below(26));
        symbol += 'X';
        if (taken.insert(symbol).second) return symbol;
    }
}

// A geometric random walk: the sector's drift and shocks, the market's, the stock's own trend of the months and its
// daily noise, opening gaps now and then, and volume that follows the size of the move, with spikes.
std::vector<SampleBar> WalkStock(Dice& dice, const std::vector<CalendarDay>& days, const CommonMoves& moves,
                                 std::size_t sector) {
    const double volatility = dice.Uniform(0.18, 0.45) / std::sqrt(kTradingDaysPerYear);
    const double beta = dice.Uniform(0.6, 1.4);
    // Less half the variance, so that the expected price, not the median one, grows at the sector's rate.
    const double variance =
        volatility * volatility + std::pow(beta * kMarketDeviation, 2) + kSectorDeviation * kSectorDeviation;
    const double drift = (kSectorPlans[sector].drift + dice.Normal(0, 0.04)) / kTradingDaysPerYear - variance / 2;
    const double baseVolume = std::exp(dice.Normal(std::log(600000), 0.8));
    double close = std::clamp(std::exp(dice.Normal(std::log(35), 0.6)), 4.0, 150.0);
    double trend = 0;
    std::vector<SampleBar> bars;
    bars.reserve(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (dice.Chance(kTrendChangeChance)) trend = dice.Normal(0, 0.25) / kTradingDaysPerYear;
        const double pull = close > kPriceCeiling ? -0.5 / kTradingDaysPerYear : 0;
        const double gap = dice.Chance(kGapChance) ? dice.Normal(0, 0.05) : 0;
        const double move =
            drift + trend + pull + beta * moves.market[i] + moves.sector[sector][i] + dice.Normal(0, volatility);
        const double open = Cents(close * std::exp(gap + dice.Normal(0, volatility * 0.3)));
        close = Cents(std::max(0.5, close * std::exp(gap + move)));
        const double high = Cents(std::max(open, close) * (1 + std::fabs(dice.Normal(0, volatility * 0.6))));
        const double low = Cents(std::min(open, close) * (1 - std::fabs(dice.Normal(0, volatility * 0.6))));
        double volume = baseVolume * std::exp(dice.Normal(0, 0.25)) * (1 + 8 * std::fabs(gap + move));
        if (dice.Chance(kSpikeChance)) volume *= dice.Uniform(3, 8);
        const auto shares = static_cast<std::int64_t>(volume / 100) * 100;
        bars.push_back(
            {days[i], open, std::max(high, close), std::max(0.01, low), close, std::max<std::int64_t>(shares, 100)});
    }
    return bars;
}

// Funds follow a mix of the market and one sector, calmer than a stock, and pay once a year in December: the price
// drops by the payment on the ex-day.
std::vector<SampleBar> WalkFund(Dice& dice, const std::vector<CalendarDay>& days, const CommonMoves& moves) {
    const std::size_t sector = static_cast<std::size_t>(dice.Below(static_cast<int>(kSectorPlans.size())));
    const double drift = (0.02 + kSectorPlans[sector].drift * 0.5) / kTradingDaysPerYear;
    const double yield = dice.Uniform(0.02, 0.06);
    double price = std::clamp(std::exp(dice.Normal(std::log(20), 0.4)), 8.0, 80.0);
    std::vector<SampleBar> bars;
    bars.reserve(days.size());
    // A market that opens after mid-December pays first in the next year.
    const marketdb::Date opening = marketdb::j_to_dmy(days.front());
    int paidYear = opening.month == 12 && opening.day >= 15 ? opening.year : 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const marketdb::Date date = marketdb::j_to_dmy(days[i]);
        price *= std::exp(drift + 0.8 * moves.market[i] + 0.4 * moves.sector[sector][i] + dice.Normal(0, 0.003));
        double distribution = 0;
        if (date.month == 12 && date.day >= 15 && paidYear != date.year) {
            paidYear = date.year;
            distribution = Cents(price * yield);
            price -= distribution;
        }
        price = Cents(std::max(1.0, price));
        bars.push_back({days[i], price, price, price, price, 0, distribution});
    }
    return bars;
}

// An index of the stocks: each bar the weighted sum of the members' bars over a divisor that starts the index at
// `start`, lowered as a whole if the index would leave its storage.
SampleTicker MakeIndex(std::string symbol, std::string description, const std::vector<SampleTicker>& members,
                       const std::vector<double>& weights, double start) {
    const std::size_t days = members.front().bars.size();
    std::vector<SampleBar> bars(days);
    for (std::size_t i = 0; i < days; ++i) {
        bars[i].day = members.front().bars[i].day;
        for (std::size_t m = 0; m < members.size(); ++m) {
            const SampleBar& bar = members[m].bars[i];
            bars[i].open += weights[m] * bar.open;
            bars[i].high += weights[m] * bar.high;
            bars[i].low += weights[m] * bar.low;
            bars[i].close += weights[m] * bar.close;
            bars[i].volume += bar.volume;
        }
    }
    double divisor = bars.front().close / start;
    const double highest = std::ranges::max(bars, {}, &SampleBar::high).high / divisor;
    if (highest > kIndexCeiling) divisor *= highest / kIndexCeiling;
    for (SampleBar& bar : bars) {
        for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close}) *price = Cents(*price / divisor);
    }
    return {std::move(symbol), std::move(description), {}, {}, std::move(bars)};
}

std::vector<SampleTicker> MakeIndices(Dice& dice, const std::vector<SampleTicker>& stocks) {
    std::vector<double> shares;
    for (std::size_t i = 0; i < stocks.size(); ++i) shares.push_back(std::exp(dice.Normal(std::log(2e8), 1.0)));
    const std::size_t dowCount = std::min<std::size_t>(kDowMembers, stocks.size());
    const std::vector<SampleTicker> dow(stocks.begin(), stocks.begin() + static_cast<std::ptrdiff_t>(dowCount));
    std::vector<SampleTicker> indices;
    indices.push_back(MakeIndex("DJIA", fmt::format("{} index of {} stocks (price)", kMadeUp, dowCount), dow,
                                std::vector<double>(dowCount, 1.0), kDowStart));
    indices.push_back(
        MakeIndex("SPX", fmt::format("{} index of all stocks (value)", kMadeUp), stocks, shares, kSpxStart));
    return indices;
}

// Counts the days on which a stock closes above every close of the year before, and below: each window's highest
// and lowest closes stay at the fronts of two queues, so that every day costs the same whatever the window.
void CountNewHighsAndLows(std::span<const SampleBar> bars, std::vector<std::int64_t>& highs,
                          std::vector<std::int64_t>& lows) {
    constexpr auto kWindow = static_cast<std::size_t>(kHighLowWindow);
    std::deque<std::size_t> highest;  // days of the window whose closes fall from the front
    std::deque<std::size_t> lowest;   // and rise
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double close = bars[i].close;
        if (i >= kWindow) {
            if (close > bars[highest.front()].close) ++highs[i];
            if (close < bars[lowest.front()].close) ++lows[i];
        }
        while (!highest.empty() && bars[highest.back()].close <= close) highest.pop_back();
        while (!lowest.empty() && bars[lowest.back()].close >= close) lowest.pop_back();
        highest.push_back(i);
        lowest.push_back(i);
        if (highest.front() + kWindow <= i) highest.pop_front();
        if (lowest.front() + kWindow <= i) lowest.pop_front();
    }
}

// Advancing, declining and unchanged issues and their volumes, the total volume, and new highs and lows of the
// last year, as the import reads the breadth of the market with the code NY. Days with a value of 0 are left out.
std::vector<BreadthSeries> MakeBreadth(const std::vector<SampleTicker>& stocks, const std::vector<CalendarDay>& days) {
    constexpr std::array kNames{"NYADVI", "NYDECI", "NYUNCI",  "NYAVOL", "NYDVOL",
                                "NYUVOL", "NYTVOL", "NYHIGHS", "NYLOWS"};
    std::vector<std::int64_t> highs(days.size());
    std::vector<std::int64_t> lows(days.size());
    for (const SampleTicker& stock : stocks) CountNewHighsAndLows(stock.bars, highs, lows);
    std::vector<BreadthSeries> series;
    for (const char* name : kNames) series.push_back({name, {}});
    for (std::size_t i = 1; i < days.size(); ++i) {
        std::array<std::int64_t, kNames.size()> value{};
        for (const SampleTicker& stock : stocks) {
            const SampleBar& bar = stock.bars[i];
            const double before = stock.bars[i - 1].close;
            const std::size_t side = bar.close > before ? 0 : bar.close < before ? 1 : 2;
            ++value[side];
            value[3 + side] += bar.volume;
            value[6] += bar.volume;
        }
        value[7] = highs[i];
        value[8] = lows[i];
        for (std::size_t s = 0; s < series.size(); ++s) {
            if (value[s] > 0) series[s].values.emplace_back(days[i], value[s]);
        }
    }
    return series;
}

}  // namespace

std::vector<CalendarDay> TradingDays(BusinessDay last, int years) {
    const marketdb::Date end = marketdb::j_to_dmy(marketdb::cfbday(last));
    const BusinessDay first = marketdb::ctbday(marketdb::dmy_to_j(end.day, end.month, end.year - years)) + 1;
    std::vector<CalendarDay> days;
    for (BusinessDay day = first; day <= last; ++day) {
        if (!marketdb::isBdayHoliday(day)) days.push_back(marketdb::cfbday(day));
    }
    return days;
}

SampleMarket MakeSampleMarket(const SampleOptions& options) {
    if (options.stocks < 1 || options.funds < 0 || options.years < 1 || options.groups < 1) {
        throw std::invalid_argument("a sample market needs at least one stock, one group and one year");
    }
    Dice dice(options.seed);
    SampleMarket market;
    market.days = TradingDays(options.lastDay, options.years);
    std::set<std::string> taken{"DJIA", "SPX", "NYSE"};
    const std::vector<std::vector<GroupPlace>> places = PlaceGroups(options.groups);
    for (std::size_t sector = 0; sector < places.size(); ++sector) {
        const SectorPlan& plan = kSectorPlans[sector];
        taken.emplace(plan.symbol);
        market.sectors.push_back({std::string(plan.symbol), fmt::format("{} sector ({})", kMadeUp, plan.name)});
        for (const GroupPlace& group : places[sector]) {
            taken.emplace(group.symbol);
            market.groups.push_back(
                {group.symbol, std::string(plan.symbol), fmt::format("{} group ({})", kMadeUp, group.name)});
        }
    }
    const CommonMoves moves = MakeCommonMoves(dice, market.days.size());
    for (int i = 0; i < options.stocks; ++i) {
        const std::size_t sector = static_cast<std::size_t>(i) % places.size();
        const std::vector<GroupPlace>& groups = places[sector];
        const GroupPlace& group = groups[static_cast<std::size_t>(dice.Below(static_cast<int>(groups.size())))];
        SampleTicker stock{NewStockSymbol(dice, taken), fmt::format("{} stock ({})", kMadeUp, group.name),
                           std::string(kSectorPlans[sector].symbol), group.symbol,
                           WalkStock(dice, market.days, moves, sector)};
        market.stocks.push_back(std::move(stock));
    }
    for (int i = 0; i < options.funds; ++i) {
        market.funds.push_back(
            {NewFundSymbol(dice, taken), fmt::format("{} fund", kMadeUp), {}, {}, WalkFund(dice, market.days, moves)});
    }
    market.indices = MakeIndices(dice, market.stocks);
    market.breadth = MakeBreadth(market.stocks, market.days);
    return market;
}

}  // namespace tickvane::sample
