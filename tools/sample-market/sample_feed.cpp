/*
 * Writes a generated market as a data feed that runs through its last day, and makes a shortened
 * copy of the same market for the import. WriteSampleFeed turns each ticker into CSV text and
 * hands it to Write, which makes the folder and reports a failure; after the first failure no
 * further file is written. It has to be given the full market, because it counts the feed's days
 * back from the end of market.days. WithoutLastDays cuts by the same feedDays, so as long as some
 * days remain, the import ends just before the feed's first new day.
 */
#include "sample_feed.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/options/option_codes.h"
#include "platform/file.h"
#include "platform/replacement_file.h"

namespace tickvane::sample {

namespace {

// PricesCsv prints the ratio in the Split column as a literal 2, so a change here has to be made
// there as well.
constexpr double kSplitRatio = 2;
constexpr double kDistribution = 0.5;
constexpr std::size_t kExtraStocks = 5;

using marketdb::ToIsoDate;

// Makes the file's folder first, since nothing else here creates the subfolders of the feed. A
// failure of either step goes to standard error and comes back as false, which callers chain with
// &&.
bool Write(const platform::Path& path, std::string_view contents) {
    if (!platform::MakeDirectory(path.parent_path()) ||
        !platform::ReplaceFile(path, contents, platform::Durability::Cached)) {
        std::fprintf(stderr, "sample-market: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// With a split on `splitDay`, which the file names in its Split column, every price is on the scale of the new
// shares: those from that day on as traded, the earlier ones adjusted as a provider adjusts them. The market's own
// series, which the import holds, stays on the scale of the old shares.
std::string PricesCsv(const SampleTicker& ticker, std::optional<marketdb::CalendarDay> splitDay, bool fund,
                      std::optional<marketdb::CalendarDay> distributionDay) {
    std::string text = "Date,Open,High,Low,Close,Volume,Split,Distribution\n";
    // A split makes the factor 1 / 2 = 0.5: a close of 80.00 is written as 40.00 and a volume of
    // 1000 as 1000 / 0.5 = 2000, so price times volume stays the same. Bars from the split day on
    // are scaled too, because the market's series is on the old scale throughout.
    const double factor = splitDay ? 1 / kSplitRatio : 1;
    for (const SampleBar& bar : ticker.bars) {
        const double volume = static_cast<double>(bar.volume) / factor;
        // On distributionDay the fixed amount replaces whatever the bar holds; on other days the
        // bar's own amount stands. The column is filled only for funds and amounts above zero, and
        // funds get a volume of 0.
        const double distribution = distributionDay && bar.day == *distributionDay ? kDistribution : bar.distribution;
        text += fmt::format("{},{:.2f},{:.2f},{:.2f},{:.2f},{:.0f},{},{}\n", ToIsoDate(bar.day), bar.open * factor,
                            bar.high * factor, bar.low * factor, bar.close * factor, fund ? 0.0 : volume,
                            splitDay && bar.day == *splitDay ? "2" : "",
                            fund && distribution > 0 ? fmt::format("{:.2f}", distribution) : "");
    }
    return text;
}

std::string BreadthCsv(const SampleMarket& market) {
    // The series of the import, by the statistics' names of the feed.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kColumns{{{"HIGHS", "NYHIGHS"},
                                                                                     {"LOWS", "NYLOWS"},
                                                                                     {"ADVI", "NYADVI"},
                                                                                     {"DECI", "NYDECI"},
                                                                                     {"UNCI", "NYUNCI"},
                                                                                     {"AVOL", "NYAVOL"},
                                                                                     {"DVOL", "NYDVOL"},
                                                                                     {"UVOL", "NYUVOL"}}};
    // Collecting by day merges the series into one row a day and sorts the rows by date. A new row
    // starts with zeros, so a series that lacks a day shows 0 there.
    std::map<marketdb::CalendarDay, std::array<std::int64_t, 8>> rows;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        for (const BreadthSeries& series : market.breadth) {
            if (series.symbol != kColumns[c].second) continue;
            for (const auto& [day, value] : series.values) rows[day][c] = value;
        }
    }
    std::string text = "Date";
    for (const auto& [column, series] : kColumns) text += fmt::format(",{}", column);
    text += '\n';
    for (const auto& [day, values] : rows) {
        text += ToIsoDate(day);
        for (const std::int64_t value : values) text += fmt::format(",{}", value);
        text += '\n';
    }
    return text;
}

// The third Friday of the month after `day`.
marketdb::CalendarDay NextExpiry(marketdb::CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    // December wraps around: 12 % 12 + 1 = 1 with the year raised by one, while November gives 11
    // % 12 + 1 = 12 in the same year.
    const int month = date.month % 12 + 1;
    const int year = date.year + (date.month == 12 ? 1 : 0);
    return marketdb::cfbday(marketdb::Get3rdFridayDate(month, year));
}

// The stock needs at least one bar, since the last one is read at once.
bool WriteStockExtras(const SampleTicker& stock, const platform::Path& feed, std::size_t number) {
    const SampleBar& last = stock.bars.back();
    // The 60th bar from the end, or the first when there are 60 or fewer; the test keeps the
    // unsigned subtraction from wrapping around.
    const SampleBar& earlier = stock.bars[stock.bars.size() > 60 ? stock.bars.size() - 60 : 0];
    // Field numbers of the usual fundamentals set: earnings per share, dividend, book value per share.
    const std::string fundamentals = fmt::format(
        "Date,Field,Value\n{0},1,{2:.2f}\n{0},2,{3:.2f}\n{0},3,{4:.2f}\n{1},1,{5:.2f}\n", ToIsoDate(last.day),
        ToIsoDate(earlier.day), last.close / 15, last.close / 60, last.close / 3, earlier.close / 16);
    const marketdb::CalendarDay expiry = NextExpiry(last.day);
    const int month = marketdb::j_to_dmy(expiry).month;
    // Rounds to the nearest multiple of 5 but not below 10, so that the strike one step lower
    // stays positive. A close of 47.30 gives round(9.46) * 5 = 45, and with it strikes of 40, 45
    // and 50 if NormaliseStrike leaves 45 as it is.
    const double strike = marketdb::NormaliseStrike(std::max(10.0, std::round(last.close / 5) * 5));
    std::string options = "Symbol,Expiry,Strike,Date,Open,High,Low,Close,Volume,OpenInterest\n";
    for (int step = -1; step <= 1; ++step) {
        const double price = strike + 5 * step;
        const char strikeCode = marketdb::StrikeCode(price);
        const char call = marketdb::MonthCode(month, true);
        const char put = marketdb::MonthCode(month, false);
        for (const char monthCode : {call, put}) {
            const std::string symbol = stock.symbol + monthCode + strikeCode;
            // A row without date and prices lists the contract itself; its quotes for up to five
            // last bars follow.
            options += fmt::format("{},{},{:.2f},,,,,,,\n", symbol, ToIsoDate(expiry), price);
            for (std::size_t i = stock.bars.size() > 5 ? stock.bars.size() - 5 : 0; i < stock.bars.size(); ++i) {
                const SampleBar& bar = stock.bars[i];
                // The gain from exercising at that close, at least 0.05, plus 1. With a close of
                // 47.30 and a strike of 45 the call gets 2.30 + 1 = 3.30 and the put 0.05 + 1 =
                // 1.05.
                const double value = std::max(0.05, monthCode == call ? bar.close - price : price - bar.close) + 1;
                options += fmt::format("{},{},{:.2f},{},{:.2f},{:.2f},{:.2f},{:.2f},{},{}\n", symbol, ToIsoDate(expiry),
                                       price, ToIsoDate(bar.day), value, value * 1.05, value * 0.95, value,
                                       100 + i % 50, 1000 + i % 300);
            }
        }
    }
    // The id ties a headline to its article: it fills the Id column of the first headline and
    // names the text file, ABC01.txt for a symbol ABC with number 1. The second headline has no
    // article and leaves its Id empty.
    const std::string id = fmt::format("{}{:02}", stock.symbol, number);
    const std::string news = fmt::format(
        "Date,Time,Headline,Id\n{},09:35,\"{} reports quarterly results\",{}\n{},14:10,{} names a new chairman,\n",
        ToIsoDate(last.day), stock.description, id, ToIsoDate(earlier.day), stock.description);
    // The amount is a quarter of the earnings per share in the fundamentals: a close of 60 gives
    // 60 / 15 = 4.00 there and 60 / 60 = 1.00 here.
    const std::string article = fmt::format(
        "A MADE-UP ARTICLE about a made-up company.\n\n{} reported quarterly results today. Earnings per share came to "
        "${:.2f}.\n",
        stock.description, last.close / 60);
    return Write(feed / "fundamentals" / (stock.symbol + ".csv"), fundamentals) &&
           Write(feed / "options" / (stock.symbol + ".csv"), options) &&
           Write(feed / "news" / (stock.symbol + ".csv"), news) && Write(feed / "articles" / (id + ".txt"), article);
}

}  // namespace

SampleMarket WithoutLastDays(const SampleMarket& market, int feedDays) {
    SampleMarket imported = market;
    // When there is nothing to cut, or no day would be left, the copy is returned at full length.
    if (feedDays <= 0 || static_cast<std::size_t>(feedDays) >= market.days.size()) return imported;
    // With 10 days and 3 feed days, index 10 - 3 - 1 = 6 is the last day kept, and 7 days remain.
    const marketdb::CalendarDay last = market.days[market.days.size() - static_cast<std::size_t>(feedDays) - 1];
    imported.days.resize(market.days.size() - static_cast<std::size_t>(feedDays));
    for (auto* tickers : {&imported.stocks, &imported.funds, &imported.indices}) {
        // Bars go by date and not by count, so a ticker with fewer bars than the market has days
        // loses only those after the last day kept.
        for (SampleTicker& ticker : *tickers)
            std::erase_if(ticker.bars, [&](const SampleBar& bar) { return bar.day > last; });
    }
    for (BreadthSeries& series : imported.breadth) {
        std::erase_if(series.values, [&](const auto& value) { return value.first > last; });
    }
    return imported;
}

bool WriteSampleFeed(const SampleMarket& market, int feedDays, const platform::Path& directory) {
    const platform::Path feed = std::filesystem::absolute(directory) / "feed";
    // Without this limit, more feed days than trading days would make the unsigned subtraction
    // below wrap around.
    feedDays = std::min(feedDays, static_cast<int>(market.days.size()));
    const std::size_t firstFeedDay = market.days.size() - static_cast<std::size_t>(feedDays);
    // The split needs a second feed day to fall on. With 10 days and 3 feed days, firstFeedDay is
    // 7 and the split lies at index 8, one new day after the feed begins.
    const std::optional<marketdb::CalendarDay> splitDay =
        feedDays >= 2 ? std::optional(market.days[firstFeedDay + 1]) : std::nullopt;
    bool written = true;
    for (std::size_t i = 0; i < market.stocks.size() && written; ++i) {
        written = Write(feed / "prices" / (market.stocks[i].symbol + ".csv"),
                        PricesCsv(market.stocks[i], i == 0 ? splitDay : std::nullopt, false, std::nullopt));
    }
    for (std::size_t i = 0; i < market.funds.size() && written; ++i) {
        written = Write(
            feed / "prices" / (market.funds[i].symbol + ".csv"),
            PricesCsv(market.funds[i], std::nullopt, true, i == 0 ? std::optional(market.days.back()) : std::nullopt));
    }
    for (const SampleTicker& index : market.indices) {
        written = written &&
                  Write(feed / "prices" / (index.symbol + ".csv"), PricesCsv(index, std::nullopt, false, std::nullopt));
    }
    written = written && Write(feed / "breadth" / "NYSE.csv", BreadthCsv(market));
    std::size_t extras = 0;
    for (const SampleTicker& stock : market.stocks) {
        if (extras == kExtraStocks || !written) break;
        // Skipped stocks do not count towards kExtraStocks; extras rises only for a stock that is
        // written, which numbers them from 1.
        if (stock.symbol.size() > 3) continue;
        written = WriteStockExtras(stock, feed, ++extras);
    }
    return written;
}

}  // namespace tickvane::sample
