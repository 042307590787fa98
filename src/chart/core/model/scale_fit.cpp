/*
 * Fits the vertical scale of each pane to the bars in view and prepares the requests from which
 * scale labels are made. FitScales drives it: indicators are anchored, the price pane is fitted,
 * panes drawn over it copy its scales, and indicator panes with their own plot are fitted last.
 * Label width and visible bars depend on each other, so the fit is repeated after the right scale
 * widens. The main slot of a pane belongs to the ticker shown, the overlay slot to the other one.
 */
#include "chart/core/model/scale_fit.h"

#include <algorithm>
#include <cmath>

#include "chart/core/model/value_scale.h"

namespace tickvane::chart {
namespace {

void AddBar(RangeWalk& walk, const PriceSeries& series, BusinessDay day, double factor) {
    const PriceBar* bar = series.Find(day);
    // Days without a bar, gaps and zero prices add nothing. One zero side drops the whole bar, as
    // it would otherwise pull the range down to zero.
    if (bar == nullptr || bar->gap) return;
    const double high = ScaledPrice(series.DrawsHighLow() ? bar->high : bar->close, factor);
    const double low = ScaledPrice(series.DrawsHighLow() ? bar->low : bar->close, factor);
    if (high == 0 || low == 0) return;
    walk.Add(high);
    walk.Add(low);
}

void AddOverPriceValues(RangeWalk& walk, const HistoricalChart& chart, const ChartIndicators* indicators,
                        std::span<const PlacedBar> bars, double factor) {
    if (indicators == nullptr) return;
    for (const Pane& pane : chart.Panes()) {
        // Indicators drawn over the prices must fit into the same range, so their values widen it.
        // A value of zero is taken as no value.
        if (pane.kind != PaneKind::OverPrice) continue;
        const ChartIndicator* indicator = indicators->At(pane.indicatorId);
        if (indicator == nullptr) continue;
        for (const PlacedBar& bar : bars) {
            const double value = ScaledPrice(indicator->Value(0, bar.day), factor);
            if (value != 0) walk.Add(value);
        }
    }
}

// Walks the bars of the main ticker's grid, reading `series` at the same days. Every price is taken with the first
// series' factor, so that tickers stored in different units share one range of prices.
RangeWalk WalkPrices(const HistoricalChart& chart, std::span<const PlacedBar> bars,
                     std::initializer_list<const PriceSeries*> series, const ChartIndicators* indicators) {
    RangeWalk walk;
    // Reads the first element unconditionally, so the list must name at least one series.
    const double factor = StorageFactor(series.begin()[0]->Facts().storage);
    for (const PriceSeries* one : series)
        for (const PlacedBar& bar : bars) AddBar(walk, *one, bar.day, factor);
    AddOverPriceValues(walk, chart, indicators, bars, factor);
    return walk;
}

void FitPricePane(HistoricalChart& chart, Pane& price) {
    const BarGrid grid = chart.Grid(price);
    const PriceSeries& main = chart.Main();
    const PriceSeries* overlay = chart.Overlay();
    const bool log = chart.LogScale();
    const StorageCode code = main.Facts().storage;
    // With a shared scale both tickers go into one walk and the two slots are equal. With separate
    // scales each gets its own range, still over the days of the main ticker's grid.
    if (overlay != nullptr && !chart.SeparateScales()) {
        price.main =
            FitPriceScale(WalkPrices(chart, grid.Visible(), {&main, overlay}, chart.MainIndicators()), code, log);
        price.overlay = price.main;
    } else {
        price.main = FitPriceScale(WalkPrices(chart, grid.Visible(), {&main}, chart.MainIndicators()), code, log);
        if (overlay != nullptr)
            price.overlay = FitPriceScale(WalkPrices(chart, grid.Visible(), {overlay}, chart.OverlayIndicators()),
                                          overlay->Facts().storage, true);
    }
    // Fitting fills the slots as main ticker and overlay. The swap comes last, so that the main
    // slot ends up with the ticker whose panes are up.
    if (chart.OverlayPanesUp()) std::swap(price.main, price.overlay);
}

void FitIndicatorPane(const HistoricalChart& chart, Pane& pane) {
    const ChartIndicators* indicators = chart.ShownIndicators();
    const ChartIndicator* indicator = indicators ? indicators->At(pane.indicatorId) : nullptr;
    // Without an indicator, columns or a fitted scale, the pane keeps the scale it had.
    if (indicator == nullptr) return;
    const BarGrid grid = chart.Grid(pane);
    // Point-and-figure columns are not tied to the visible days, so their range comes from the
    // columns up to the current bar and the plot size.
    if (indicator->Class() == PlotClass::PointAndFigure) {
        if (const auto columns = indicator->Columns(chart.CurrentBar()))
            pane.main = FitFigureScale(*columns, pane.rects.plot, chart.Shown().Facts().storage);
        return;
    }
    std::vector<BusinessDay> days;
    days.reserve(grid.Visible().size());
    for (const PlacedBar& bar : grid.Visible()) days.push_back(bar.day);
    if (const auto scale = FitIndicatorScale(*indicator, days)) pane.main = *scale;
}

// Every pane's range for the bars now visible.
void FitPanes(HistoricalChart& chart) {
    // Anchoring goes first because the fits below read the indicators. It is repeated on every
    // fit, since a widened scale can change the first visible bar.
    AnchorIndicators(chart);
    auto& panes = chart.Panes();
    const auto price = std::ranges::find_if(panes, &Pane::IsPrice);
    if (price != panes.end()) {
        FitPricePane(chart, *price);
        for (Pane& pane : panes) {
            if (pane.kind != PaneKind::OverPrice) continue;
            pane.main = price->main;
            pane.overlay = price->overlay;
        }
    }
    for (Pane& pane : panes)
        if (pane.kind == PaneKind::Own && !pane.IsPrice()) FitIndicatorPane(chart, pane);
}

}  // namespace

ValueScale FitFigureScale(const FigureColumns& columns, const Rect& plot, StorageCode code) {
    RangeWalk walk;
    for (const FigureColumn& column : columns.columns) {
        walk.Add(column.high);
        walk.Add(column.low);
    }
    // A box size that is not positive becomes 1, and with no columns the range is 0 to one box, so
    // the divisions below never meet a zero.
    const double box = columns.box > 0 ? columns.box : 1.0;
    double high = walk.IsEmpty() ? box : walk.Maximum();
    double low = walk.IsEmpty() ? 0 : walk.Minimum();
    const auto count = static_cast<double>(columns.columns.size());
    const double height = std::max(plot.Height(), 1);
    // Boxes are as wide as they are high, so too many columns need smaller boxes and thus a longer
    // range. Take 40 to 50 with box 1, a plot 200 wide and 100 high, and 30 columns. Ten boxes of
    // 10 pixels need 300; after three rounds 37 to 53 gives 16 boxes of 6 pixels, needing 180. The
    // low end stops at 0, and one pixel per box ends the loop in any case.
    for (;;) {
        const double boxes = std::max(std::round((high - low) / box), 1.0);
        const double boxPixels = std::max(std::floor(height / boxes), 1.0);
        if (count * boxPixels <= plot.Width() || boxPixels <= 1.0) break;
        high += box;
        low = std::max(low - box, 0.0);
    }
    RangeWalk range;
    // The loop works in the columns' own units; the storage factor is applied only to the final
    // range.
    const double factor = StorageFactor(code);
    range.Add(ScaledPrice(high, factor));
    range.Add(ScaledPrice(low, factor));
    return FitPriceScale(range, code, false, false);
}

void AnchorIndicators(const HistoricalChart& chart) {
    const ChartIndicators* indicators = chart.ShownIndicators();
    // The check for panes also protects the use of the first pane further down.
    if (!chart.HasData() || indicators == nullptr || chart.Panes().empty()) return;
    const BusinessDay current = chart.CurrentBar();
    for (const IndNumber number : {kResistanceNumber, kSupportNumber, kPointAndFigureNumber}) {
        const auto id = indicators->IdOf(number);
        if (id && indicators->IsCharted(*id)) indicators->At(*id)->Anchor(BusinessDay(0), current);
    }
    const auto range = indicators->IdOf(kRangePositionNumber);
    // Unlike the three above, which start from day 0, this one starts at the first visible bar and
    // so depends on scrolling and plot width.
    if (range && indicators->IsCharted(*range))
        indicators->At(*range)->Anchor(chart.Grid(chart.Panes().front()).FirstVisible(), current);
}

bool WritesRightLabels(const HistoricalChart& chart, const Pane& pane) {
    // False only for an indicator pane with its own plot while the overlay's panes are up and the
    // scales are separate.
    return !(pane.kind == PaneKind::Own && !pane.IsPrice() && chart.OverlayPanesUp() && chart.SeparateScales());
}

LevelRequest RightScaleRequest(const HistoricalChart& chart, const Pane& pane, int textHeight) {
    const ChartIndicators* indicators = chart.ShownIndicators();
    const ChartIndicator* indicator = indicators ? indicators->At(pane.indicatorId) : nullptr;
    const bool figure = chart.Flags().IsPointAndFigure(pane.indicatorId);
    // The point-and-figure scale steps from its box size, so that its levels fall on the boxes.
    const auto columns = figure && indicator != nullptr ? indicator->Columns(chart.CurrentBar()) : std::nullopt;
    // Indicator panes other than point-and-figure take the Fraction storage code and never a log
    // scale. A box step of 0 stands for no usable box size.
    return {.scale = pane.main,
            .plot = pane.rects.plot,
            .textHeight = textHeight,
            .storage = pane.IsPrice() || figure ? chart.Shown().Facts().storage : StorageCode::Fraction,
            .tenSteps = indicator != nullptr && indicator->Number() == kTenStepIndicator,
            .boxStep = columns && columns->box > 0 ? columns->box * pane.main.factor : 0,
            .log = pane.IsPrice() && chart.LogScale()};
}

LevelRequest LeftScaleRequest(const HistoricalChart& chart, const Pane& pane, int textHeight) {
    const bool up = chart.OverlayPanesUp();
    // With the overlay's panes up, the other ticker is the main one. Without any other ticker the
    // storage falls back to two decimals.
    const PriceSeries* other = up ? &chart.Main() : chart.Overlay();
    // The main slot holds the shown ticker's numbers, the overlay slot the other's.
    return {.scale = pane.overlay,
            .plot = pane.rects.plot,
            .textHeight = textHeight,
            .storage = other ? other->Facts().storage : StorageCode::TwoDecimals,
            .log = chart.LogScale()};
}

int WidestRightLabel(const HistoricalChart& chart) {
    std::size_t widest = 0;
    for (const Pane& pane : chart.Panes()) {
        const Rect& plot = pane.rects.plot;
        if (pane.kind != PaneKind::Own || plot.IsEmpty() || !WritesRightLabels(chart, pane)) continue;
        // Width is counted in characters, and only levels inside the plot count. The result is 0
        // when no pane writes a label.
        for (const ScaleLevel& level : ScaleLevels(RightScaleRequest(chart, pane, chart.Metrics().height)))
            if (level.y >= plot.top && level.y <= plot.bottom) widest = std::max(widest, level.label.size());
    }
    return static_cast<int>(widest);
}

void FitScales(HistoricalChart& chart) {
    if (!chart.HasData()) return;
    FitPanes(chart);
    // The narrower plots show fewer bars, whose labels may be wider still; a scale only ever widens, so a few rounds
    // settle it.
    constexpr int kMaxWidenings = 4;
    // The pass count is tested before the scale is widened, so each widening is followed by a fit.
    // At most five fits run: the one above and one for each of four widenings.
    for (int pass = 0; pass < kMaxWidenings && chart.WidenRightScale(WidestRightLabel(chart)); ++pass) FitPanes(chart);
}

}  // namespace tickvane::chart
