#pragma once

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

class OpenedTicker {
public:
    // Nothing when the price file cannot be opened; the caller logs it.
    [[nodiscard]] static std::unique_ptr<OpenedTicker> Open(const marketdb::SymDesc& record, bool weekly,
                                                            marketdb::BusinessDay reportDay);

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
