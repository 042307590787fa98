/*
 * Lets the control panel read and change a historical or a realtime chart through one interface.
 * Each adapter watches its plot without owning it, and once the plot is gone the queries answer
 * with null, empty, zero or a default format. The historical adapter goes through the plot's
 * document and uses the chart's cursor bar directly, while the realtime one finds the cursor again
 * on each call as a day and time. Pane changes end in a new layout when something really changed.
 */
#include "chart/app/panel/panel_chart.h"

#include <QPointer>
#include <algorithm>

#include "chart/core/view/historical_plot.h"
#include "chart/core/view/realtime_plot.h"
#include "marketdb/calendar/days.h"
#include "marketdb/tickers/ticker.h"

namespace tickvane::chart {
namespace {

// Bits of a ticker's field mask, telling which prices it has besides the close. A mask of 0x01
// gives an open but no high and low; 0x03 gives all of them.
constexpr std::uint16_t kOpenBit = 0x01;
constexpr std::uint16_t kHighLowBit = 0x02;

class HistoricalPanelChart final : public PanelChart {
public:
    explicit HistoricalPanelChart(HistoricalPlot& plot) : plot_(&plot) {}

    [[nodiscard]] QWidget* Widget() const override { return plot_.data(); }
    // Tests the pointer first, as the other queries do, because the panel may still ask after the
    // plot was destroyed.
    [[nodiscard]] bool HasTicker() const override { return plot_ && plot_->Document().HasTicker(); }
    [[nodiscard]] bool HasData() const override { return plot_ && plot_->Document().HasData(); }
    [[nodiscard]] std::string Symbol() const override { return plot_ ? plot_->Document().Symbol() : std::string(); }
    [[nodiscard]] indicators::IndicatorLibrary* Library() const override {
        return plot_ ? &plot_->Document().Library() : nullptr;
    }
    [[nodiscard]] std::vector<IndId> ShownIndicators() const override {
        return plot_ ? plot_->ShownIndicators() : std::vector<IndId>();
    }
    // HasData() also proves that the plot is alive, so the members that start with it dereference
    // `plot_` without a test of their own.
    [[nodiscard]] bool OverlayPanesUp() const override {
        return HasData() && plot_->Document().Chart().OverlayPanesUp();
    }
    [[nodiscard]] std::optional<QuoteTexts> Quote() const override {
        if (!HasData()) return std::nullopt;
        const ChartDocument& document = plot_->Document();
        const marketdb::Ticker* ticker = document.ShownTicker();
        // Without a shown ticker the mask is 0, so the quote is built with neither open nor high
        // and low.
        const std::uint16_t mask = ticker ? ticker->GetEffectiveFieldMask() : 0;
        return QuoteOf(document.Chart().Shown(), document.Chart().CursorBar(),
                       {.highLow = (mask & kHighLowBit) != 0, .open = (mask & kOpenBit) != 0});
    }
    [[nodiscard]] bool Rated() const override { return HasData() && plot_->Document().Chart().Shown().Facts().rated; }
    // Rated() includes HasData(), which keeps the document access behind it valid. An unrated
    // chart gives no rating without asking the document.
    [[nodiscard]] std::optional<indicators::ExpertRating> Rating() const override {
        return Rated() ? plot_->Document().Rating() : std::nullopt;
    }
    [[nodiscard]] float Value(const indicators::Indicator& indicator) const override {
        return plot_ ? indicator.UserValue1(plot_->Document().Chart().CursorBar()) : 0.0F;
    }
    [[nodiscard]] indicators::SignalState Signal(const indicators::Indicator& indicator) const override {
        return plot_ ? indicator.GetSignal(plot_->Document().Chart().CursorBar()) : indicators::SignalState{};
    }
    // The format follows the storage of the shown series, so without data there is nothing to
    // derive it from and two decimals are used.
    [[nodiscard]] marketdb::PriceFormat PriceFormat() const override {
        return HasData() ? FormatOf(plot_->Document().Chart().Shown().Facts().storage)
                         : marketdb::PriceFormat::TwoDecimals;
    }
    bool ShowPanes(PanelList list, std::span<const IndId> listed, std::span<const IndId> shown) override {
        // The pane vector is edited directly in the chart, behind the plot's back, so the plot
        // must be told to refresh its layout. An unchanged selection returns before that.
        if (!plot_ || !ShowIndicatorPanes(plot_->Document().Chart(), list, listed, shown)) return false;
        plot_->RefreshLayout();
        return true;
    }

private:
    // Becomes null by itself when the widget is destroyed; a plain pointer would dangle here.
    QPointer<HistoricalPlot> plot_;
};

class RealtimePanelChart final : public PanelChart {
public:
    explicit RealtimePanelChart(RealtimePlot& plot) : plot_(&plot) {}

    [[nodiscard]] QWidget* Widget() const override { return plot_.data(); }
    [[nodiscard]] bool HasTicker() const override { return plot_ && plot_->Ticker() != nullptr; }
    [[nodiscard]] bool HasData() const override { return plot_ && plot_->HasData(); }
    [[nodiscard]] std::string Symbol() const override {
        return HasTicker() ? std::as_const(*plot_).Ticker()->Symbol() : std::string();
    }
    [[nodiscard]] indicators::IndicatorLibrary* Library() const override { return plot_ ? &plot_->Library() : nullptr; }
    [[nodiscard]] std::vector<IndId> ShownIndicators() const override {
        return plot_ ? plot_->ShownIndicators() : std::vector<IndId>();
    }
    // The cursor's bar may have left the series, when the history was sent again or the interval changed: then
    // there is no quote, rather than one read from nothing.
    [[nodiscard]] std::optional<QuoteTexts> Quote() const override {
        const auto cursor = Cursor();
        if (!cursor) return std::nullopt;
        return LiveQuoteOf(*std::as_const(*plot_).Ticker(), *cursor);
    }
    // A realtime chart's rating is computed with its indicators but not shown.
    [[nodiscard]] bool Rated() const override { return false; }
    [[nodiscard]] std::optional<indicators::ExpertRating> Rating() const override { return std::nullopt; }
    // The indicator is asked by day and seconds instead of by bar index. Without a cursor the
    // value is 0, which a caller can't tell from a real zero.
    [[nodiscard]] float Value(const indicators::Indicator& indicator) const override {
        const auto cursor = Cursor();
        return cursor ? indicator.UserValue1(marketdb::ctbday(cursor->Day()), cursor->Seconds()) : 0.0F;
    }
    [[nodiscard]] indicators::SignalState Signal(const indicators::Indicator& indicator) const override {
        const auto cursor = Cursor();
        return cursor ? indicator.GetSignalAtTime(marketdb::ctbday(cursor->Day()), cursor->Seconds())
                      : indicators::SignalState{};
    }
    // Needs a ticker but no data, so the format is already right before the first bars are there.
    [[nodiscard]] marketdb::PriceFormat PriceFormat() const override {
        return HasTicker() ? LiveFormatOf(*std::as_const(*plot_).Ticker()) : marketdb::PriceFormat::TwoDecimals;
    }
    // Works through the plot's own add and remove calls, one id at a time. With 3 and 5 listed, 5
    // selected and 3 on the chart, 3 is removed and 5 added. Without data nothing is touched and
    // the result is false.
    bool ShowPanes(PanelList list, std::span<const IndId> listed, std::span<const IndId> shown) override {
        if (!HasData()) return false;
        bool changed = false;
        for (const IndId id : listed) {
            const bool wanted = std::ranges::find(shown, id) != shown.end();
            // Read afresh for each id, since the previous round may have changed the set. It also
            // serves as the state to compare with after the call.
            const std::vector<IndId> before = plot_->ShownIndicators();
            const bool has = std::ranges::find(before, id) != before.end();
            // An id already in the wanted state is skipped, so selecting it again neither adds a
            // second pane nor counts as a change.
            if (wanted == has) continue;
            if (list == PanelList::OverPrices && wanted) plot_->AddPriceOverlay(id);
            if (list == PanelList::OverPrices && !wanted) plot_->RemovePriceOverlay(id);
            if (list == PanelList::OwnPanes && wanted) plot_->AddIndicatorPane(id);
            if (list == PanelList::OwnPanes && !wanted) plot_->RemoveIndicatorPane(id);
            // Compares the outcome instead of trusting the call, so an add or remove that left the
            // indicators as they were is not reported.
            changed = changed || plot_->ShownIndicators() != before;
        }
        // Layout and repaint wait until the loop is over, so a selection that changes several ids
        // costs one of each.
        if (changed) {
            plot_->LayoutCharts();
            plot_->update();
        }
        return changed;
    }

private:
    // The single place that decides whether there is a bar to read: it takes data, a window and a
    // cursor in that window. Quote, value and signal all go through it and fall back together when
    // one is missing.
    [[nodiscard]] std::optional<quotes::CDateTime> Cursor() const {
        if (!HasData()) return std::nullopt;
        const realtime::RealtimeWindow* window = plot_->Window();
        if (window == nullptr || !window->HasCursor()) return std::nullopt;
        return window->CursorBar();
    }

    QPointer<RealtimePlot> plot_;
};

}  // namespace

// The caller owns the adapter but not the plot, and the adapter may outlive it.
std::unique_ptr<PanelChart> PanelChartOf(HistoricalPlot& plot) {
    return std::make_unique<HistoricalPanelChart>(plot);
}

std::unique_ptr<PanelChart> PanelChartOf(RealtimePlot& plot) {
    return std::make_unique<RealtimePanelChart>(plot);
}

}  // namespace tickvane::chart
