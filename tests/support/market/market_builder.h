#pragma once

#include <string>
#include <vector>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/class_type.h"
#include "marketdb/tickers/price_data.h"
#include "support/test_home.h"

// Fills a test home's market database:
//
//     test::TestHome home;
//     test::MarketBuilder market;
//     market.Stock("IBM", first, {10, 10.5, 11}).Stock("MSFT", first, {20, 19})
//           .Group("COMPUTER").Sector("TECH")
//           .List("SECTORS", {{"SECTORS", "TECH"}, {"TECH", "COMPUTER"}, {"COMPUTER", "IBM"}, {"COMPUTER", "MSFT"}});
//
// Every step writes through the market database's own classes, and throws when it fails.
namespace tickvane::test {

using marketdb::BusinessDay;
using marketdb::ClassType;
using marketdb::tagPriceData;

// Bars from closes, one per business day from `first`: open the close, high 1 % above, low 1 % below, and the volume.
// A close of 0 is a day without data.
std::vector<tagPriceData> BarsFromCloses(BusinessDay first, const std::vector<double>& closes,
                                         std::uint32_t volume = 1000);

struct ListLink {
    std::string parent;
    std::string child;
    bool active = true;
};

// `bars` closes from `from`, each `step` above the one before.
[[nodiscard]] std::vector<double> StraightCloses(double from, double step, int bars);

class MarketBuilder {
public:
    // Gives the home of the process (a TestHome) its master table and the market NYSE.
    MarketBuilder();

    // A ticker of any price class with these bars, from the first bar's day on.
    MarketBuilder& Ticker(const std::string& symbol, ClassType type, const std::vector<tagPriceData>& bars,
                          const std::string& description = {});
    MarketBuilder& Stock(const std::string& symbol, BusinessDay first, const std::vector<double>& closes);
    // A fund's bars hold its price in open, low and close, and in high too; its volume holds distributions: none.
    MarketBuilder& Fund(const std::string& symbol, BusinessDay first, const std::vector<double>& closes);
    MarketBuilder& Index(const std::string& symbol, BusinessDay first, const std::vector<double>& closes);

    // Makes `reference` the ticker that an existing `symbol` is compared with.
    MarketBuilder& Reference(const std::string& symbol, const std::string& reference);

    // An empty composite, to be computed; its first date is today unless given.
    MarketBuilder& Group(const std::string& symbol, ClassType type = ClassType::Group,
                         BusinessDay first = marketdb::kNoDate);
    MarketBuilder& Sector(const std::string& symbol) { return Group(symbol, ClassType::Sector); }

    // A new list: links under the list's own name form its first level. Orders count up in the given order.
    MarketBuilder& List(const std::string& name, const std::vector<ListLink>& links);
};

}  // namespace tickvane::test
