#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "drawings/ticker_attributes.h"
#include "indicators/bar_series.h"
#include "indicators/indicator_library.h"
#include "marketdb/calendar/price_text.h"
#include "marketdb/tickers/sym_desc.h"
#include "marketdb/tickers/ticker.h"
#include "reports/generator/engine/stock_tables.h"

// One ticker opened for a report run: its master record, its price file and its bars up to the report day.
namespace tickvane::reports::generator {

// The tickers that have chart drawings, found once for a run, so that a ticker without any costs no file lookup.
class DrawingIndex {
public:
    DrawingIndex();
    [[nodiscard]] bool HasDrawings(std::string_view symbol) const;

private:
    std::set<std::string> symbols_;  // upper case
};

// A ticker's price file opened and its days read up to the report day: what opening a ticker reads from files, so
// that its bars can be made on another thread.
struct TickerDays {
    marketdb::SymDesc record;
    std::unique_ptr<marketdb::Ticker> ticker;
    bool weekly = false;
    std::vector<marketdb::tagPriceData> prices;
    std::map<std::int16_t, marketdb::tagMarketData> breadth;  // a market's, by calendar day; empty for others
};

class OpenedTicker {
public:
    // Nothing when the price file cannot be opened; the caller logs it.
    [[nodiscard]] static std::unique_ptr<OpenedTicker> Open(const marketdb::SymDesc& record, bool weekly,
                                                            marketdb::BusinessDay reportDay);
    // Open in two steps: the files are read by ReadDays, and MakeBars reads none.
    [[nodiscard]] static std::optional<TickerDays> ReadDays(const marketdb::SymDesc& record, bool weekly,
                                                            marketdb::BusinessDay reportDay);
    [[nodiscard]] static std::unique_ptr<OpenedTicker> MakeBars(TickerDays days);

    [[nodiscard]] const marketdb::SymDesc& Record() const { return record_; }
    [[nodiscard]] marketdb::Ticker& Ticker() { return *ticker_; }
    [[nodiscard]] const indicators::BarSeries& Bars() const { return bars_; }
    [[nodiscard]] marketdb::PriceFormat Format() const;

    // The close as the ticker shows its prices.
    [[nodiscard]] std::string PriceText(float close) const;

    // Hands the bars to the library, with the expert rating for stocks, groups and sectors.
    void Feed(indicators::IndicatorLibrary& library) const;

    // The latest trend-line breakout of the close in (from, to], over the ticker's chart drawings.
    // The breakout row, of `type`, when a drawn trend line was crossed within the `bars` bars up to `day`; `close` is
    // the day's close.
    [[nodiscard]] std::optional<BreakoutRow> Breakout(marketdb::BusinessDay day, int bars, std::string_view type,
                                                      float close, const DrawingIndex& drawings) const;
    [[nodiscard]] bool HasTrendCrossover(marketdb::BusinessDay from, marketdb::BusinessDay to,
                                         const DrawingIndex& drawings) const;

    // Only Open makes one.
    class OpenKey {
        friend class OpenedTicker;
        OpenKey() = default;
    };
    OpenedTicker(OpenKey, const marketdb::SymDesc& record, std::unique_ptr<marketdb::Ticker> ticker,
                 indicators::BarSeries bars);

private:
    marketdb::SymDesc record_;
    std::unique_ptr<marketdb::Ticker> ticker_;
    indicators::BarSeries bars_;
};

// Whether the record's price file is there, so that a ticker that cannot be opened is damaged rather than gone: a
// run that leaves out a damaged ticker finishes, but does not count as a success.
[[nodiscard]] bool HasPriceFile(const marketdb::SymDesc& record);

// The message of a member whose price file cannot be opened.
inline constexpr std::string_view kTickerUnreadableMessage = "%s cannot be opened; it is left out of the reports.";

}  // namespace tickvane::reports::generator
