/*
 * Turns stored ticker records into the bar series that indicators compute on. ReadTickerBars is
 * the centre: it joins a market's breadth to its bars by date, and SetTicker, the
 * relative-strength cache and TrendCrossover read through it. Daily and weekly data share one
 * path; weekly dates are moved to the Friday of their week so that bars and breadth meet on the
 * same key. SetTicker hands over the bars and traits, then a callable that reads the index when it
 * is called.
 */
#include "indicators/ticker_bars.h"

#include <map>

#include "drawings/ticker_attributes.h"
#include "indicators/trend_crossover.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/ticker.h"
#include "platform/text.h"

namespace tickvane::indicators {
namespace {

using marketdb::ClassType;

// The field-mask bits of the tickers that carry an expert rating.
constexpr std::uint16_t kRatedMask = 0x40 | 0x80;

struct Breadth {
    float advances = 0, declines = 0, upVolume = 0, downVolume = 0, newHighs = 0, newLows = 0;
};

// The breadth of each bar's day; for weekly bars, the sum of the week's days.
std::map<BusinessDay, Breadth> ReadBreadthByBar(marketdb::Market& market, bool weekly) {
    std::map<BusinessDay, Breadth> byBar;
    for (const marketdb::tagMarketData& day : market.ReadBreadth(market.GetFirstDate(), market.GetLastDate())) {
        if (day.weekday == marketdb::Weekday::Holiday) continue;
        BusinessDay key = marketdb::ctbday(day.day);
        if (weekly) key = marketdb::FridayOfWeek(key);
        // A new key starts at zero, so a week builds up day by day: 900 advances on Monday and
        // 1100 on Tuesday give 2000 under that week's Friday.
        Breadth& sum = byBar[key];
        sum.advances += day.advancing;
        sum.declines += day.declining;
        sum.upVolume += static_cast<float>(day.advancingVolume);
        sum.downVolume += static_cast<float>(day.decliningVolume);
        sum.newHighs += day.newHighs;
        sum.newLows += day.newLows;
    }
    return byBar;
}

BarFields FieldsOf(marketdb::Ticker& ticker, bool market) {
    const std::uint16_t mask = ticker.GetEffectiveFieldMask();
    const bool fund = ticker.GetClass() == ClassType::MutualFund;
    // A fund gets neither high-low nor volume, whatever its mask says. A market gets volume even
    // when its mask lacks the bit.
    return {.highLow = !fund && (mask & marketdb::field_mask::kHighLow) != 0,
            .volume = !fund && (market || (mask & marketdb::field_mask::kVolume) != 0),
            .breadth = market};
}

// The relative-strength index of a ticker, read again only when its symbol or period changes.
class IndexCache {
public:
    // Only a reference is kept, so the ticker must outlive the cache and its copies.
    explicit IndexCache(marketdb::Ticker& ticker) : ticker_(ticker) {}

    IndexBars operator()() {
        const std::string symbol = ticker_.GetRSIndex();
        const bool weekly = ticker_.IsWeekly();
        if (symbol != loaded_.name || weekly != weekly_) {
            // The symbol is recorded with null bars before the read, so an index that cannot be
            // opened or is bad is not tried again until the symbol or period changes.
            loaded_ = {symbol, nullptr};
            weekly_ = weekly;
            if (auto index = marketdb::GetTicker(symbol, platform::OpenMode::Read); index && !index->isBad()) {
                // The index is read in the ticker's own period, so that weekly bars are set
                // against weekly ones.
                if (weekly) (void)index->SetWeekly(true);
                loaded_.bars = std::make_shared<const BarSeries>(ReadTickerBars(*index));
            }
        }
        return loaded_;
    }

private:
    marketdb::Ticker& ticker_;
    IndexBars loaded_;
    bool weekly_ = false;
};

}  // namespace

BarSeries ReadTickerBars(marketdb::Ticker& ticker) {
    // Null for a ticker that is not a market; it then gets an empty breadth map, and the lookup
    // below finds nothing.
    auto* market = dynamic_cast<marketdb::Market*>(&ticker);
    const bool weekly = ticker.IsWeekly();
    BarSeries bars(weekly ? BarPeriod::Weekly : BarPeriod::Daily, FieldsOf(ticker, market != nullptr));
    const std::map<BusinessDay, Breadth> breadth =
        market != nullptr ? ReadBreadthByBar(*market, weekly) : std::map<BusinessDay, Breadth>{};
    const std::vector<marketdb::tagPriceData> stored = ticker.ReadBars(ticker.GetFirstDate(), ticker.GetLastDate());
    bars.Reserve(stored.size());
    for (const marketdb::tagPriceData& price : stored) {
        if (price.weekday == marketdb::Weekday::Holiday || price.close <= 0) continue;
        BusinessDay day = marketdb::ctbday(price.day);
        if (weekly) day = marketdb::FridayOfWeek(day);
        // Keeps the days strictly ascending. A record for a day already reached is dropped, so of
        // two weekly records that fall in the same week the first one stays.
        if (!bars.Empty() && bars.Days().back() >= day) continue;
        Bar bar{.day = day,
                .open = price.open,
                .high = price.high,
                .low = price.low,
                .close = price.close,
                .volume = static_cast<float>(price.volume)};
        if (const auto found = breadth.find(day); found != breadth.end()) {
            const Breadth& b = found->second;
            bar.advances = b.advances;
            bar.declines = b.declines;
            bar.upVolume = b.upVolume;
            bar.downVolume = b.downVolume;
            bar.newHighs = b.newHighs;
            bar.newLows = b.newLows;
        }
        bars.Append(bar);
    }
    return bars;
}

TickerTraits TraitsOf(const marketdb::Ticker& ticker) {
    std::string type;
    for (char c : ticker.GetClassName()) {
        // Spaces go and letters are raised, so a class name such as "Mutual Fund" becomes the type
        // "MUTUALFUND".
        if (c != ' ') type.push_back(platform::ToUpper(c));
    }
    return {type, (ticker.GetEffectiveFieldMask() & kRatedMask) != 0, ticker.GetSymbol()};
}

void IndicatorLibrary::SetTicker(marketdb::Ticker* ticker) {
    if (ticker == nullptr || ticker->isBad()) {
        Reset();
        return;
    }
    SetBars(ReadTickerBars(*ticker), TraitsOf(*ticker));
    SetIndexSource(IndexCache(*ticker));
}

int TrendCrossover(marketdb::Ticker& ticker, BusinessDay from, BusinessDay to, BusinessDay* day, float* price) {
    drawings::TickerAttributes attributes(ticker.GetSymbol(), "atr");
    if (attributes.IsEmpty()) return 0;
    std::vector<const drawings::Attribute*> lines;
    drawings::AttributeCursor cursor;
    for (auto* a = attributes.GetFirstAttribute(cursor); a != nullptr; a = attributes.GetNextAttribute(cursor)) {
        // The search below follows these pointers while `attributes` is still in scope.
        lines.push_back(a);
    }
    const auto crossover = FindTrendCrossover(ReadTickerBars(ticker), lines, from, to);
    if (!crossover) return 0;
    // The outputs are written only for a crossover; when the result is 0 they keep the caller's
    // values.
    if (day != nullptr) *day = crossover->day;
    if (price != nullptr) *price = crossover->price;
    return crossover->direction;
}

}  // namespace tickvane::indicators
