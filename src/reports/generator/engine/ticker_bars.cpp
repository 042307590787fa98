/*
 * Turns a ticker's price file into a series of bars and answers questions about it. Open runs
 * ReadDays, which does the file reading, and then MakeBars, which works from memory and takes over
 * the open ticker. Breakout turns a number of bars into a span of days and asks HasTrendCrossover,
 * which consults the DrawingIndex before it loads any drawings.
 */
#include "reports/generator/engine/ticker_bars.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "indicators/trend_crossover.h"
#include "marketdb/calendar/price_text.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/master_list.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/text.h"
#include "reports/generator/engine/price_history.h"

namespace tickvane::reports::generator {

namespace {

// A market's breadth by calendar day; empty for other tickers.
std::map<std::int16_t, marketdb::tagMarketData> BreadthOf(marketdb::Ticker& ticker, marketdb::BusinessDay last) {
    std::map<std::int16_t, marketdb::tagMarketData> breadth;
    // The cast gives null for a ticker that is not a market, and the empty map then tells BarsOf
    // to make a series without breadth.
    auto* market = dynamic_cast<marketdb::Market*>(&ticker);
    if (market == nullptr) return breadth;
    for (const auto& day : market->ReadBreadth(ticker.GetFirstDate(), last)) {
        if (day.weekday != marketdb::Weekday::Holiday) breadth[day.day.Number()] = day;
    }
    return breadth;
}

// Whether the series carries breadth is settled once, by the map having any day at all. In such a
// series a day missing from the map still gets its bar, with the breadth fields left at their
// defaults.
indicators::BarSeries BarsOf(const TickerDays& days) {
    indicators::BarSeries bars(days.weekly ? indicators::BarPeriod::Weekly : indicators::BarPeriod::Daily,
                               {.breadth = !days.breadth.empty()});
    bars.Reserve(days.prices.size());
    for (const auto& price : days.prices) {
        // A holiday makes no bar, so positions in the series and in days.prices differ: five days
        // with one holiday give four bars.
        if (price.weekday == marketdb::Weekday::Holiday) continue;
        // The bar is dated by business day, but the breadth lookup below needs the calendar day of
        // the price record. A float keeps about seven digits, so large volumes are rounded.
        indicators::Bar bar{.day = marketdb::ctbday(price.day),
                            .open = price.open,
                            .high = price.high,
                            .low = price.low,
                            .close = price.close,
                            .volume = static_cast<float>(price.volume)};
        if (const auto found = days.breadth.find(price.day.Number()); found != days.breadth.end()) {
            const auto& b = found->second;
            bar.advances = b.advancing;
            bar.declines = b.declining;
            bar.upVolume = static_cast<float>(b.advancingVolume);
            bar.downVolume = static_cast<float>(b.decliningVolume);
            bar.newHighs = b.newHighs;
            bar.newLows = b.newLows;
        }
        bars.Append(bar);
    }
    return bars;
}

}  // namespace

// Public because std::make_unique has to call it; the OpenKey parameter is what keeps other code
// from doing so. The ticker must not be null, as Ticker and Format dereference it unchecked.
OpenedTicker::OpenedTicker(OpenKey /*key*/, const marketdb::SymDesc& record, std::unique_ptr<marketdb::Ticker> ticker,
                           indicators::BarSeries bars)
    : record_(record), ticker_(std::move(ticker)), bars_(std::move(bars)) {}

std::unique_ptr<OpenedTicker> OpenedTicker::Open(const marketdb::SymDesc& record, bool weekly,
                                                 marketdb::BusinessDay reportDay) {
    auto days = ReadDays(record, weekly, reportDay);
    return days ? MakeBars(std::move(*days)) : nullptr;
}

std::optional<TickerDays> OpenedTicker::ReadDays(const marketdb::SymDesc& record, bool weekly,
                                                 marketdb::BusinessDay reportDay) {
    auto ticker = marketdb::GetTicker(record, platform::OpenMode::Read);
    if (!ticker || ticker->isBad()) return std::nullopt;
    // The period is set before any date or bar is read, so that all of them come from the same
    // mode.
    if (ticker->IsWeekly() != weekly) (void)ticker->SetWeekly(weekly);
    // Days past the stored data read as zeros: the bars end with the data.
    const marketdb::BusinessDay data = std::min(reportDay, ticker->GetLastDate());
    // A weekly range runs to the end of the week that holds the last data: data ending on a
    // Wednesday gives that week's Friday, which can lie after the report day.
    const marketdb::BusinessDay last = weekly ? marketdb::FridayOfWeek(data) : data;
    TickerDays days{.record = record, .weekly = weekly};
    days.breadth = BreadthOf(*ticker, last);
    days.prices = ticker->ReadBars(ticker->GetFirstDate(), last);
    // Moved last, because the reads above still go through the local pointer.
    days.ticker = std::move(ticker);
    return days;
}

// The bars hold copies of the values, so the price and breadth records are freed on return, while
// the opened ticker lives on in the result.
std::unique_ptr<OpenedTicker> OpenedTicker::MakeBars(TickerDays days) {
    auto bars = BarsOf(days);
    return std::make_unique<OpenedTicker>(OpenKey{}, days.record, std::move(days.ticker), std::move(bars));
}

// Looks for the file only and does not open it, so true says nothing about its contents.
bool HasPriceFile(const marketdb::SymDesc& record) {
    return platform::QOR_Access(
        marketdb::TickerFileName(record.type, record.ticker, platform::ResolveDirectory(record.path)));
}

// A display type that matches no price format is shown with two decimals.
marketdb::PriceFormat OpenedTicker::Format() const {
    return marketdb::ToPriceFormat(static_cast<char>(ticker_->GetDisplayType()))
        .value_or(marketdb::PriceFormat::TwoDecimals);
}

std::string OpenedTicker::PriceText(float close) const {
    constexpr std::size_t kLongestPrice = 10;
    return marketdb::dbl2str(close, Format(), kLongestPrice);
}

void OpenedTicker::Feed(indicators::IndicatorLibrary& library) const {
    // Stocks are rated, and groups and sectors, whose ratings their sectors count.
    const auto type = record_.type;
    const bool rated =
        type == marketdb::ClassType::Stock || type == marketdb::ClassType::Group || type == marketdb::ClassType::Sector;
    library.SetBars(bars_, {.type = std::string(marketdb::ClassName(type)), .rated = rated});
}

// The set is filled once; drawings saved for a further ticker later are not noticed by this
// object.
DrawingIndex::DrawingIndex() {
    constexpr std::string_view kDrawingsExtension = ".ATR";
    for (const auto& name : platform::FindFiles(marketdb::MasterTableDirectory(), "*.atr")) {
        const std::string upper = platform::ToUpper(name);
        // The name must end in the extension for the cut to be right: "ibm.atr" becomes "IBM.ATR",
        // and 7 less 4 characters leave "IBM".
        symbols_.insert(upper.substr(0, upper.size() - kDrawingsExtension.size()));
    }
}

bool DrawingIndex::HasDrawings(std::string_view symbol) const {
    return symbols_.contains(platform::ToUpper(symbol));
}

bool OpenedTicker::HasTrendCrossover(marketdb::BusinessDay from, marketdb::BusinessDay to,
                                     const DrawingIndex& drawings) const {
    if (!drawings.HasDrawings(record_.ticker)) return false;
    drawings::TickerAttributes attributes(record_.ticker);
    if (attributes.IsEmpty()) return false;
    // These pointers are not owned here: they come from `attributes`, which has to stay alive
    // until the search is done.
    std::vector<const drawings::Attribute*> lines;
    drawings::AttributeCursor cursor;
    for (auto* attribute = attributes.GetFirstAttribute(cursor); attribute != nullptr;
         attribute = attributes.GetNextAttribute(cursor)) {
        lines.push_back(attribute);
    }
    return indicators::FindTrendCrossover(bars_, lines, from, to).has_value();
}

std::optional<BreakoutRow> OpenedTicker::Breakout(marketdb::BusinessDay day, int bars, std::string_view type,
                                                  float close, const DrawingIndex& drawings) const {
    // A day without a bar, such as a holiday or one past the stored data, gives no breakout.
    const auto last = bars_.IndexOf(day);
    if (!last) return std::nullopt;
    // The clamp comes before the cast, where -1 would turn into a huge count. When BarsBack finds
    // no such bar, the span starts at the first one.
    const auto from = PriceHistory::BarsBack(*last, static_cast<std::size_t>(std::max(bars, 0))).value_or(0);
    if (!HasTrendCrossover(bars_.Days()[from], day, drawings)) return std::nullopt;
    return BreakoutRow{.tickerId = record_.ticker,
                       .type = std::string(type),
                       .price = PriceText(close),
                       .description = record_.description,
                       .note = record_.urc};
}

}  // namespace tickvane::reports::generator
