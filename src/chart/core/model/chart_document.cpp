/*
 * Ties a ticker's stored bars to the indicators, the drawings and the chart model, for the main
 * ticker and for an optional overlay. Bars are read from the ticker in its current period, go
 * through Bind into an indicator library, and then reach the chart together with the view of that
 * library. Loading, changing the period and setting an overlay all follow that order, so the
 * period must be set on the ticker first. Methods about the shown ticker pick the overlay while
 * its panes are up and the main ticker otherwise.
 */
#include "chart/core/model/chart_document.h"

#include <fmt/printf.h>

#include "indicators/ticker_bars.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"

namespace tickvane::chart {
namespace {

using marketdb::ClassType;
namespace mask = marketdb::field_mask;

constexpr std::uint16_t kRatedBits = 0x40 | 0x80;

// One of the two rated bits is enough to count as rated. A mutual fund is reported without volume
// even when its fields include it.
TickerFacts FactsOf(const marketdb::Ticker& ticker) {
    const std::uint16_t fields = ticker.GetEffectiveFieldMask();
    return {.symbol = ticker.GetSymbol(),
            .description = ticker.GetDescription(),
            .storage = static_cast<StorageCode>(ticker.GetStorageType()),
            .hasHighLow = (fields & mask::kHighLow) != 0,
            .rated = (fields & kRatedBits) != 0,
            .hasVolume = (fields & mask::kVolume) != 0 && ticker.GetClass() != ClassType::MutualFund};
}

// Gives the class name in capitals without spaces, the form Bind passes to the library. The cast
// to unsigned char is needed because toupper is undefined for negative values.
std::string TypeName(ClassType type) {
    std::string name(marketdb::ClassName(type));
    std::erase(name, ' ');
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Copies the attributes themselves, not the set's pointers; a null set, as when there is no
// overlay, gives an empty list.
std::vector<drawings::Attribute> CopyOf(drawings::TickerAttributes* set) {
    std::vector<drawings::Attribute> copies;
    if (set == nullptr) return copies;
    for (const drawings::Attribute* one : set->All()) copies.push_back(*one);
    return copies;
}

}  // namespace

PriceSeries ReadSeries(marketdb::Ticker& ticker) {
    const TickerFacts facts = FactsOf(ticker);
    const ChartPeriod period = ticker.IsWeekly() ? ChartPeriod::Weekly : ChartPeriod::Daily;
    // A bad ticker or a reversed date range still gives a series with the ticker's facts, only
    // without bars.
    if (ticker.isBad() || ticker.GetLastDate() < ticker.GetFirstDate()) return PriceSeries(facts, period, {});
    const auto stored = ticker.ReadBars(ticker.GetFirstDate(), ticker.GetLastDate());
    std::vector<PriceBar> bars;
    bars.reserve(stored.size());
    for (const marketdb::tagPriceData& bar : stored) {
        // A week past the data comes as an empty bar on its Friday (one without a trading day inside the data is a
        // holiday already); like a day without data it is no bar, so a chart's first and last bars are the ticker's
        // own, not the room before and after them.
        const bool empty = bar.open == 0 && bar.high == 0 && bar.low == 0 && bar.close == 0 && bar.volume == 0;
        const bool gap = bar.weekday == marketdb::Weekday::Holiday || (ticker.IsWeekly() && empty);
        bars.push_back({.day = marketdb::ctbday(bar.day),
                        .gap = gap,
                        .open = bar.open,
                        .high = bar.high,
                        .low = bar.low,
                        .close = bar.close,
                        .volume = static_cast<double>(bar.volume)});
    }
    return PriceSeries(facts, period, std::move(bars));
}

// Gaps are dropped, so the indicators see trading bars side by side: a Friday is followed directly
// by Monday.
indicators::BarSeries ToBarSeries(const PriceSeries& series) {
    indicators::BarSeries bars(series.IsWeekly() ? indicators::BarPeriod::Weekly : indicators::BarPeriod::Daily,
                               {.highLow = series.DrawsHighLow(), .volume = series.Facts().hasVolume});
    if (!series.HasData()) return bars;
    for (BusinessDay day = series.FirstDate(); day <= series.LastDate(); day += series.StepDays()) {
        const PriceBar* bar = series.Find(day);
        if (bar == nullptr || bar->gap) continue;
        bars.Append({.day = bar->day,
                     .open = bar->open,
                     .high = bar->high,
                     .low = bar->low,
                     .close = bar->close,
                     .volume = static_cast<float>(bar->volume)});
        // Leaves before the step is added, so no day past the last date is computed.
        if (day == series.LastDate()) break;
    }
    return bars;
}

ChartDocument::ChartDocument(std::string name) : chart_(std::move(name)) {}

ChartDocument::~ChartDocument() = default;

// Brings `library` and `view` up to date with the ticker in the period it has now. It does not
// give the chart its series; the callers do that next.
void ChartDocument::Bind(marketdb::Ticker& ticker, indicators::IndicatorLibrary& library, LibraryIndicators& view) {
    const PriceSeries series = ReadSeries(ticker);
    // A market's bars carry its breadth, which the advance-decline indicators read.
    const bool market = dynamic_cast<marketdb::Market*>(&ticker) != nullptr;
    // Custom indicators may have come or gone since the library was built. The overlay's library moves its ids in
    // step with the main one, whose reload carries the panes of both.
    const std::vector<std::optional<IndId>> moved = library.ReloadIndicators();
    // Renumbering for the overlay's library too would apply the same moves to the panes twice.
    if (&library == &library_) chart_.RenumberIndicators(moved);
    // A market is read again through ReadTickerBars because a PriceBar has no place for breadth.
    if (series.HasData())
        library.SetBars(
            market ? indicators::ReadTickerBars(ticker) : ToBarSeries(series),
            {.type = TypeName(ticker.GetClass()), .rated = series.Facts().rated, .symbol = ticker.GetSymbol()});
    else
        library.Reset();
    // The view is refreshed last, when the library has its final indicators and bars.
    view.Refresh();
}

// The former ticker is replaced even when the new one cannot be opened. A ticker that opens but is
// bad is kept and returns true, with an empty chart and period_ unchanged.
bool ChartDocument::LoadTicker(std::string_view symbol, ChartPeriod period) {
    std::unique_ptr<marketdb::Ticker> ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
    chart_.SetName(std::string(symbol));
    if (ticker && !ticker->isBad()) {
        ticker->SetWeekly(period == ChartPeriod::Weekly);
        period_ = period;
    }
    ticker_ = std::move(ticker);
    symbol_ = ticker_ ? ticker_->GetSymbol() : std::string(symbol);
    attributes_ = ticker_ ? std::make_unique<drawings::TickerAttributes>(symbol_) : nullptr;
    if (!ticker_) {
        library_.Reset();
        indicators_.Refresh();
        chart_.SetSeries(PriceSeries{}, &indicators_);
        return false;
    }
    // Bind comes first because the chart receives the indicators along with the series, and both
    // must describe the same bars.
    Bind(*ticker_, library_, indicators_);
    chart_.SetSeries(ReadSeries(*ticker_), &indicators_);
    RereadOverlay();
    RefreshDrawings();
    return true;
}

void ChartDocument::RefreshDrawings() {
    chart_.SetDrawings(CopyOf(attributes_.get()), CopyOf(overlay_ ? overlay_->attributes.get() : nullptr));
}

namespace {

std::string UnreadableDrawingsText(const drawings::TickerAttributes& set) {
    return "The drawings of " + set.Symbol() + " cannot be read; " + set.FilePath().string() +
           " is left as it is, and no drawing can be added to it.";
}

}  // namespace

// Gives at most one notice per call, the main ticker's before the overlay's, so a second call is
// needed when both files are unreadable.
std::optional<std::string> ChartDocument::TakeUnreadableDrawingsNotice() {
    for (const drawings::TickerAttributes* set : {attributes_.get(), overlay_ ? overlay_->attributes.get() : nullptr}) {
        // The insert must stay last: it records the symbol, and only an unreadable set may be
        // recorded.
        if (set != nullptr && set->WasUnreadable() && drawingsNoticed_.insert(set->Symbol()).second)
            return UnreadableDrawingsText(*set);
    }
    return std::nullopt;
}

std::optional<std::string> ChartDocument::UnreadableDrawingsRefusal() const {
    const drawings::TickerAttributes* set =
        chart_.OverlayPanesUp() && overlay_ ? overlay_->attributes.get() : attributes_.get();
    if (set == nullptr || !set->WasUnreadable()) return std::nullopt;
    return UnreadableDrawingsText(*set);
}

// The set is replaced by a new object, so pointers got earlier from ShownAttributes are no longer
// valid.
void ChartDocument::DiscardUnstoredDrawings() {
    std::unique_ptr<drawings::TickerAttributes>& set =
        chart_.OverlayPanesUp() && overlay_ ? overlay_->attributes : attributes_;
    if (set) set = std::make_unique<drawings::TickerAttributes>(set->Symbol());
    RefreshDrawings();
}

drawings::TickerAttributes* ChartDocument::ShownAttributes() {
    if (chart_.OverlayPanesUp() && overlay_) return overlay_->attributes.get();
    return attributes_.get();
}

bool ChartDocument::Reload(ChartPeriod period) {
    // LoadTicker takes a view and assigns symbol_, so it is given a copy that does not change
    // under it.
    const std::string symbol = symbol_;
    return LoadTicker(symbol, period);
}

bool ChartDocument::SetPeriod(ChartPeriod period) {
    if (!ticker_ || ticker_->isBad() || period_ == period) return false;
    // period_ and the chart change only after the ticker has accepted the period.
    if (!ticker_->SetWeekly(period == ChartPeriod::Weekly) || ticker_->isBad()) return false;
    period_ = period;
    Bind(*ticker_, library_, indicators_);
    chart_.ChangePeriod(ReadSeries(*ticker_), &indicators_);
    RereadOverlay();
    return true;
}

void ChartDocument::RereadOverlay() {
    if (!overlay_) return;
    // The overlay follows the main ticker's period, also after a reload.
    overlay_->ticker->SetWeekly(period_ == ChartPeriod::Weekly);
    Bind(*overlay_->ticker, *overlay_->library, *overlay_->indicators);
    chart_.SetOverlay(ReadSeries(*overlay_->ticker), overlay_->indicators.get());
}

// Besides checking, this may move the chart's current bar and cursor, so it is not a plain query.
// It runs before the overlay is installed.
OverlayOutcome ChartDocument::CheckOverlayDates(const PriceSeries& overlay) {
    if (!overlay.HasData()) return {false, std::string(kNoDataInTicker)};
    const PriceSeries& main = chart_.Main();
    // Ranges that share just one day pass: a main ticker ending on the day the overlay starts is
    // accepted.
    if (!main.HasData() || main.LastDate() < overlay.FirstDate() || overlay.LastDate() < main.FirstDate())
        return {false, std::string(kNoCommonDates)};
    // With an overlay ending on 20 June and the current bar on 25 June, the chart goes back to 20
    // June.
    if (chart_.CurrentBar() > overlay.LastDate()) {
        chart_.SetCurrentBar(overlay.LastDate());
        chart_.SetCursorBar(chart_.CurrentBar());
        return {true, std::string(kAdjustingDate)};
    }
    if (chart_.CurrentBar() < overlay.FirstDate()) {
        // Moves to the last day both ranges cover, not to the overlay's start: with main data to
        // December, an overlay from June to September and the current bar in March, it goes to
        // September.
        chart_.SetCurrentBar(std::min(main.LastDate(), overlay.LastDate()));
        chart_.SetCursorBar(chart_.CurrentBar());
        return {true, std::string(kAdjustingDate)};
    }
    return {true, {}};
}

// The new overlay is built in a local and moved in at the end, so each early return after the
// empty-symbol case leaves the present overlay in place. A symbol that is invalid or cannot be
// opened gives no message, and `shown` then tells whether an overlay is still up.
OverlayOutcome ChartDocument::SetOverlay(std::string_view symbol) {
    if (symbol.empty()) {
        overlay_.reset();
        overlaySymbol_.clear();
        chart_.SetOverlay(std::nullopt, nullptr);
        RefreshDrawings();
        return {};
    }
    if (!marketdb::IsValidSymbol(symbol)) return {overlay_.has_value(), {}};
    std::unique_ptr<marketdb::Ticker> ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
    if (!ticker || ticker->isBad()) return {overlay_.has_value(), {}};
    // Set before the dates are checked, so that both series are compared in the same period.
    ticker->SetWeekly(period_ == ChartPeriod::Weekly);
    OverlayOutcome outcome = CheckOverlayDates(ReadSeries(*ticker));
    if (!outcome.shown) return outcome;
    Overlay overlay{.ticker = std::move(ticker), .library = std::make_unique<indicators::IndicatorLibrary>()};
    // The view is built on the library behind the unique_ptr, whose address stays the same when
    // the Overlay is moved.
    overlay.indicators = std::make_unique<LibraryIndicators>(*overlay.library);
    overlay.attributes = std::make_unique<drawings::TickerAttributes>(overlay.ticker->GetSymbol());
    overlay_ = std::move(overlay);
    overlaySymbol_ = overlay_->ticker->GetSymbol();
    RereadOverlay();
    // Follows RereadOverlay, which gives the chart the overlay's series.
    chart_.ResetOverlayPanes();
    RefreshDrawings();
    return outcome;
}

PriceSeries ChartDocument::ShownDaily() {
    marketdb::Ticker* ticker = chart_.OverlayPanesUp() && overlay_ ? overlay_->ticker.get() : ticker_.get();
    // Without a ticker, or when it is already daily, the chart's own series is returned and no
    // file is read.
    if (ticker == nullptr || !ticker->IsWeekly()) return chart_.Shown();
    // Weekly mode is off for the read only.
    (void)ticker->SetWeekly(false);
    PriceSeries daily = ReadSeries(*ticker);
    (void)ticker->SetWeekly(true);
    return daily;
}

const marketdb::Ticker* ChartDocument::ShownTicker() const {
    if (chart_.OverlayPanesUp() && overlay_) return overlay_->ticker.get();
    return ticker_.get();
}

// The cursor bar is the chart's single one; only the library changes with the panes shown.
std::optional<indicators::ExpertRating> ChartDocument::Rating() const {
    if (!chart_.HasData()) return std::nullopt;
    const auto& library = chart_.OverlayPanesUp() && overlay_ ? *overlay_->library : library_;
    return library.Expert_Rating(chart_.CursorBar());
}

// The cursor moves before the first test, so calling again from a hit goes on to the next one.
// Without a hit it stays at the end of the data. An unrated ticker leaves the cursor where it was.
Moved ChartDocument::ScanRatings(int direction, int up, int down) {
    if (!chart_.HasData() || !chart_.Shown().Facts().rated) return Moved::Nothing;
    Moved moved = Moved::Nothing;
    for (Moved step = chart_.MoveCursor(direction); step != Moved::Nothing; step = chart_.MoveCursor(direction)) {
        // Once a step has scrolled, the result stays Scrolled, even if later steps did not scroll.
        if (moved != Moved::Scrolled) moved = step;
        const auto rating = Rating();
        // Either side is enough: with limits 3 and 3, a rating of 1 - 3 stops the scan.
        if (rating && (rating->up >= up || rating->down >= down)) break;
    }
    return moved;
}

std::string ChartDocument::Title() const {
    std::string title = chart_.Title();
    // The rating must have fired rules and the ticker must be rated; 3 up and 1 down then adds "
    // (3 - 1)".
    if (const auto rating = Rating(); rating && !rating->rules.empty() && chart_.Shown().Facts().rated)
        title += fmt::sprintf(" (%d - %d)", rating->up, rating->down);
    return title;
}

}  // namespace tickvane::chart
