/*
 * Opens tickers of the market database and hands them out as TickerData for rules to read. Both
 * entry points open the ticker for reading; Open also loads its bars, while OpenWithBars takes
 * them from the caller. DataOf joins the two and attaches readers for the index and the open
 * interest, which do their work only when called.
 */
#include "rules/lang/market_tickers.h"

#include "indicators/ticker_bars.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/ticker.h"

namespace tickvane::rules {
namespace {

std::unique_ptr<marketdb::Ticker> OpenTicker(std::string_view symbol, bool weekly) {
    auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
    if (!ticker || ticker->isBad()) return nullptr;
    if (weekly && !ticker->SetWeekly(true)) return nullptr;
    return ticker;
}

// The open interest of each bar that ReadTickerBars keeps, in its order.
std::vector<float> ReadOpenInterest(marketdb::Ticker& ticker) {
    std::vector<float> interest;
    indicators::BusinessDay last = marketdb::kNoDate;
    for (const marketdb::tagPriceData& price : ticker.ReadBars(ticker.GetFirstDate(), ticker.GetLastDate())) {
        if (price.weekday == marketdb::Weekday::Holiday || price.close <= 0) continue;
        indicators::BusinessDay day = marketdb::ctbday(price.day);
        if (ticker.IsWeekly()) day = marketdb::FridayOfWeek(day);
        // Weekly prices are dated by their Friday, so a second price of a week already stored
        // falls on the same day and is skipped.
        if (!interest.empty() && last >= day) continue;
        last = day;
        interest.push_back(static_cast<float>(price.openInterest));
    }
    return interest;
}

// The ticker's data over `bars`, with the index that relative strength reads. The open interest is read for the
// ticker's own daily or weekly bars; other bars (live ones) have none.
std::unique_ptr<TickerData> DataOf(std::unique_ptr<marketdb::Ticker> ticker, indicators::BarSeries bars) {
    // These are read first because both `bars` and `ticker` are moved away below.
    const std::string index = ticker->GetRSIndex();
    const bool weekly = ticker->IsWeekly();
    const std::size_t count = bars.Size();
    const bool dated = bars.Period() != indicators::BarPeriod::Live;
    auto data =
        std::make_unique<TickerData>(ticker->GetSymbol(), std::move(bars), indicators::TraitsOf(*ticker), index);
    data->SetIndexSource([index, weekly, loaded = std::shared_ptr<const indicators::BarSeries>()]() mutable {
        // The closure keeps the index bars after the first successful call; a failed open leaves
        // `loaded` null and is tried again at the next call.
        if (!loaded) {
            if (auto indexTicker = OpenTicker(index, weekly)) {
                loaded = std::make_shared<const indicators::BarSeries>(indicators::ReadTickerBars(*indexTicker));
            }
        }
        return indicators::IndexBars{index, loaded};
    });
    // This pointer does not own the ticker; it relies on the ticker handed to `data` below staying
    // there.
    marketdb::Ticker* raw = ticker.get();
    data->SetOpenInterestReader([raw, count, dated] {
        std::vector<float> interest = dated ? ReadOpenInterest(*raw) : std::vector<float>{};
        // A list of another length cannot be matched to the bars, so it is replaced whole: 249
        // entries for 250 bars give 250 zeros.
        if (interest.size() != count) interest.assign(count, 0);
        return interest;
    });
    data->SetTicker(std::move(ticker));
    return data;
}

}  // namespace

std::unique_ptr<TickerData> MarketTickers::Open(std::string_view symbol, bool weekly) {
    std::unique_ptr<marketdb::Ticker> ticker = OpenTicker(symbol, weekly);
    if (!ticker) return nullptr;
    indicators::BarSeries bars = indicators::ReadTickerBars(*ticker);
    return DataOf(std::move(ticker), std::move(bars));
}

std::unique_ptr<TickerData> MarketTickers::OpenWithBars(std::string_view symbol, indicators::BarSeries bars) {
    std::unique_ptr<marketdb::Ticker> ticker = OpenTicker(symbol, bars.Period() == indicators::BarPeriod::Weekly);
    if (!ticker) return nullptr;
    return DataOf(std::move(ticker), std::move(bars));
}

}  // namespace tickvane::rules
