#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "chart/core/model/historical_chart.h"
#include "chart/core/model/library_indicators.h"
#include "drawings/ticker_attributes.h"
#include "indicators/indicator_library.h"
#include "marketdb/tickers/ticker.h"

// The document of one historical chart: its ticker, read-only, with the ticker's indicators, an optional overlay
// ticker with its own, and the chart model over both.
namespace tickvane::chart {

// What opening an overlay came to, with the message to show, if any.
struct OverlayOutcome {
    bool shown = false;
    std::string message;
};

inline constexpr std::string_view kNoDataInTicker = "No data found in ticker.";
inline constexpr std::string_view kNoCommonDates = "The two tickers do not share any common dates.";
inline constexpr std::string_view kAdjustingDate = "Adjusting plot date to accomodate overlaid ticker.";

class ChartDocument {
public:
    explicit ChartDocument(std::string name);
    ChartDocument(const ChartDocument&) = delete;
    ChartDocument& operator=(const ChartDocument&) = delete;
    ~ChartDocument();

    // Opens the ticker in `period`. False when no ticker of that symbol exists; a ticker without bars gives a chart
    // without data. The symbol must already be a valid one.
    [[nodiscard]] bool LoadTicker(std::string_view symbol, ChartPeriod period);
    // Reads the ticker's file again in `period` (the program's, as for any ticker that is loaded), keeping the scroll
    // position where it still lies within the data.
    [[nodiscard]] bool Reload(ChartPeriod period);
    // False when there is no ticker, the period is already shown, or the ticker cannot give it.
    [[nodiscard]] bool SetPeriod(ChartPeriod period);
    // An empty symbol removes the overlay.
    OverlayOutcome SetOverlay(std::string_view symbol);

    [[nodiscard]] bool HasTicker() const { return ticker_ != nullptr; }
    [[nodiscard]] bool HasData() const { return chart_.HasData(); }
    [[nodiscard]] const std::string& Symbol() const { return symbol_; }
    [[nodiscard]] ChartPeriod Period() const { return period_; }
    [[nodiscard]] marketdb::Ticker* MainTicker() { return ticker_.get(); }
    [[nodiscard]] const marketdb::Ticker* ShownTicker() const;
    [[nodiscard]] HistoricalChart& Chart() { return chart_; }
    [[nodiscard]] const HistoricalChart& Chart() const { return chart_; }
    [[nodiscard]] indicators::IndicatorLibrary& Library() { return library_; }
    [[nodiscard]] const std::string& OverlaySymbol() const { return overlaySymbol_; }
    // The shown ticker's daily bars, read anew when the chart shows weeks.
    [[nodiscard]] PriceSeries ShownDaily();
    // The drawings of the shown ticker; null without a ticker.
    [[nodiscard]] drawings::TickerAttributes* ShownAttributes();
    // After the drawings changed: the chart takes them again.
    void RefreshDrawings();
    // What to tell the user of a drawings file that cannot be read, the first time a chart of this document shows
    // that ticker (its own or the overlay's); nothing after that, or when the file is sound.
    [[nodiscard]] std::optional<std::string> TakeUnreadableDrawingsNotice();
    // The same text whenever the shown ticker's drawings file cannot be read: a new drawing is refused with it.
    [[nodiscard]] std::optional<std::string> UnreadableDrawingsRefusal() const;
    // Drops what was drawn on the shown ticker since its drawings were last stored, by reading its file anew.
    void DiscardUnstoredDrawings();

    // The expert rating of the cursor bar by the indicators in use; a ticker that is not rated has no fired rules and
    // rates 0 - 0. Nothing without data.
    [[nodiscard]] std::optional<indicators::ExpertRating> Rating() const;
    // Moves the cursor bar by bar in `direction` until the rating reaches `up` or `down`, or the data ends. Scrolled
    // when the chart had to scroll to follow the cursor.
    Moved ScanRatings(int direction, int up, int down);
    // The chart's title, with the rating when a rule fired.
    [[nodiscard]] std::string Title() const;

private:
    struct Overlay {
        std::unique_ptr<marketdb::Ticker> ticker;
        std::unique_ptr<indicators::IndicatorLibrary> library;
        std::unique_ptr<LibraryIndicators> indicators;
        std::unique_ptr<drawings::TickerAttributes> attributes;
    };

    void Bind(marketdb::Ticker& ticker, indicators::IndicatorLibrary& library, LibraryIndicators& view);
    [[nodiscard]] OverlayOutcome CheckOverlayDates(const PriceSeries& overlay);
    void RereadOverlay();

    std::string symbol_;
    ChartPeriod period_ = ChartPeriod::Daily;
    std::unique_ptr<marketdb::Ticker> ticker_;
    std::unique_ptr<drawings::TickerAttributes> attributes_;
    indicators::IndicatorLibrary library_;
    LibraryIndicators indicators_{library_};
    std::optional<Overlay> overlay_;
    std::string overlaySymbol_;
    std::set<std::string> drawingsNoticed_;  // tickers whose unreadable drawings were told of
    HistoricalChart chart_;
};

// The bars of a ticker in its period, and what a chart shows of it.
[[nodiscard]] PriceSeries ReadSeries(marketdb::Ticker& ticker);
// The bars as the indicators compute over them.
[[nodiscard]] indicators::BarSeries ToBarSeries(const PriceSeries& series);

}  // namespace tickvane::chart
