/*
 * Writes tickers, composites and lists into the market database for tests to work on. The
 * constructor prepares the database, and each step opens what it needs, writes it and returns the
 * builder for chaining. The builder itself holds no data, so the steps share only what is stored:
 * Reference, for instance, needs a ticker that an earlier step created. A failed step throws and
 * leaves the earlier ones in place.
 */
#include "support/market/market_builder.h"

#include <stdexcept>

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/market_database.h"
#include "marketdb/tickers/ticker.h"

namespace tickvane::test {

std::vector<double> StraightCloses(double from, double step, int bars) {
    std::vector<double> closes;
    // Multiplying, rather than adding the step again and again, keeps rounding errors from piling
    // up. From 10 with step 0.5, three bars give 10, 10.5 and 11.
    for (int i = 0; i < bars; ++i) closes.push_back(from + step * i);
    return closes;
}

using marketdb::OpenMode;

namespace {

void Require(bool done, const std::string& what) {
    if (!done) throw std::runtime_error(what);
}

}  // namespace

std::vector<tagPriceData> BarsFromCloses(BusinessDay first, const std::vector<double>& closes, std::uint32_t volume) {
    std::vector<tagPriceData> bars;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const BusinessDay day = first + static_cast<int>(i);
        const auto close = static_cast<float>(closes[i]);
        tagPriceData bar{.weekday = marketdb::bdaywk(day), .day = marketdb::cfbday(day)};
        // A bar without data keeps its date and its place in the list, so the bars after it stay
        // on their own days. A close of 100 gives a high of about 101 and a low of about 99.
        if (close != 0) {
            bar.open = close;
            bar.high = close * 1.01F;
            bar.low = close * 0.99F;
            bar.close = close;
            bar.volume = volume;
        }
        bars.push_back(bar);
    }
    return bars;
}

MarketBuilder::MarketBuilder() {
    if (!marketdb::PrepareMarketDatabase()) throw std::runtime_error("the market database could not be prepared");
}

MarketBuilder& MarketBuilder::Ticker(const std::string& symbol, ClassType type, const std::vector<tagPriceData>& bars,
                                     const std::string& description) {
    if (bars.empty()) throw std::invalid_argument("a ticker needs bars: " + symbol);
    // Only the first bar's day is used. The others are stored on the business days that follow,
    // whatever day they carry, so the bars must be consecutive.
    const BusinessDay first = marketdb::ctbday(bars.front().day);
    {
        marketdb::Ticker ticker(symbol, OpenMode::Create, type);
        if (ticker.isBad()) throw std::runtime_error("cannot create " + symbol);
        // Other classes keep the storage type they were created with.
        if (type == ClassType::Stock || type == ClassType::Warrant)
            Require(ticker.SetStorageType(marketdb::StorageType::TwoDecimals), "cannot set the storage of " + symbol);
        Require(ticker.SetFirstDate(first), "cannot set the first date of " + symbol);
        ticker.SetDescription(description.empty() ? symbol + " test ticker" : description);
        ticker.SetActive(true);
        for (std::size_t i = 0; i < bars.size(); ++i) ticker.Prices()[first + static_cast<int>(i)] = bars[i];
        // The last date is inclusive: three bars end at first + 2.
        const BusinessDay last = first + static_cast<int>(bars.size()) - 1;
        Require(ticker.SetLastDate(last) && ticker.SetLastInterdayDate(last), "cannot set the last dates of " + symbol);
        // Closed by hand so that a failed write is reported here.
        if (!ticker.Close()) throw std::runtime_error("cannot write " + symbol);
    }
    return *this;
}

MarketBuilder& MarketBuilder::Stock(const std::string& symbol, BusinessDay first, const std::vector<double>& closes) {
    return Ticker(symbol, ClassType::Stock, BarsFromCloses(first, closes));
}

MarketBuilder& MarketBuilder::Fund(const std::string& symbol, BusinessDay first, const std::vector<double>& closes) {
    std::vector<tagPriceData> bars = BarsFromCloses(first, closes, 0);
    // Works from right to left, so low and high both take the close; the open already equals it.
    for (tagPriceData& bar : bars) bar.high = bar.low = bar.close;
    return Ticker(symbol, ClassType::MutualFund, bars);
}

MarketBuilder& MarketBuilder::Index(const std::string& symbol, BusinessDay first, const std::vector<double>& closes) {
    return Ticker(symbol, ClassType::Index, BarsFromCloses(first, closes));
}

MarketBuilder& MarketBuilder::Reference(const std::string& symbol, const std::string& reference) {
    marketdb::Ticker ticker(symbol, OpenMode::ReadWrite);
    if (ticker.isBad()) throw std::runtime_error("cannot open " + symbol);
    ticker.SetRefTicker(reference);
    if (!ticker.Close()) throw std::runtime_error("cannot write " + symbol);
    return *this;
}

MarketBuilder& MarketBuilder::Group(const std::string& symbol, ClassType type, BusinessDay first) {
    marketdb::Ticker group(symbol, OpenMode::Create, type);
    if (group.isBad()) throw std::runtime_error("cannot create " + symbol);
    // Without a date the group keeps the first date it got on creation. No prices or last dates
    // are set.
    if (first != marketdb::kNoDate) Require(group.SetFirstDate(first), "cannot set the first date of " + symbol);
    group.SetDescription(symbol + " test composite");
    group.SetActive(true);
    if (!group.Close()) throw std::runtime_error("cannot write " + symbol);
    return *this;
}

MarketBuilder& MarketBuilder::List(const std::string& name, const std::vector<ListLink>& links) {
    marketdb::UserList list(name, OpenMode::Create);
    if (list.isBad()) throw std::runtime_error("cannot create the list " + name);
    std::int16_t order = 1;
    for (const ListLink& link : links) {
        // One count runs through all parents. If the first link goes under A and the next two
        // under B, B's children get orders 2 and 3, which still keeps them in the given order.
        if (!list.SetParentChild(link.parent, link.child, link.active, order++))
            throw std::runtime_error("cannot link " + link.child + " under " + link.parent);
    }
    return *this;
}

}  // namespace tickvane::test
