/*
 * Keeps the main and overlay series, their panes, the newest bar in view (`current_`) and the
 * cursor in step as data, period, indicators and zoom change. Scrolling and cursor moves run on
 * the main ticker's bars, also while the overlay's panes are up. Layout gives the panes their
 * rectangles and sets the bar step; Grid builds on both, and through it cursor visibility and hit
 * tests do too, so they need a Layout first. Whatever removes panes must also end a zoom whose
 * pane is gone.
 */
#include "chart/core/model/historical_chart.h"

#include <algorithm>

#include "chart/core/model/scale_levels.h"
#include "marketdb/calendar/date_text.h"

namespace tickvane::chart {
namespace {

// Without an indicator set nothing counts as charted, so DropUncharted then leaves just the price
// panes.
bool ChartsIndicator(const ChartIndicators* indicators, IndId id) {
    if (indicators == nullptr) return false;
    const ChartIndicator* indicator = indicators->At(id);
    return indicator != nullptr && indicators->IsCharted(id) && indicator->Placement() != IndicatorPlacement::None;
}

bool DropUncharted(std::vector<Pane>& panes, const ChartIndicators* indicators) {
    const auto removed = std::erase_if(
        panes, [&](const Pane& pane) { return !pane.IsPrice() && !ChartsIndicator(indicators, pane.indicatorId); });
    return removed > 0;
}

std::vector<drawings::BarKey> KeysOf(const PriceSeries& series) {
    std::vector<drawings::BarKey> keys;
    if (!series.HasData()) return keys;
    for (auto day = series.NearestBar(series.FirstDate(), +1); day;) {
        // Step may land on a day without a bar; NearestBar then goes on to the next day that has
        // one. The walk ends when either finds nothing.
        keys.push_back({*day});
        const auto next = series.Step(*day, +1);
        day = next ? series.NearestBar(*next, +1) : std::nullopt;
    }
    return keys;
}

int PriceLabelChars(const PriceSeries& series) {
    return WidestPriceLabel(series.Lowest(), series.Highest(), series.Facts().storage);
}

std::optional<IndId> PointAndFigureId(const ChartIndicators* indicators) {
    return indicators ? indicators->IdOf(kPointAndFigureNumber) : std::nullopt;
}

}  // namespace

void HistoricalChart::SetDrawings(std::vector<drawings::Attribute> main, std::vector<drawings::Attribute> overlay) {
    mainDrawings_ = std::move(main);
    overlayDrawings_ = std::move(overlay);
}

HistoricalChart::HistoricalChart(std::string name) : name_(std::move(name)) {
    // The price pane is there from the start and survives both DropUncharted and
    // RenumberIndicators, so ChangePeriod can use `panes_.front()`.
    panes_.push_back(Pane{});
}

void HistoricalChart::SetSeries(PriceSeries series, const ChartIndicators* indicators) {
    main_ = std::move(series);
    mainIndicators_ = indicators;
    mainKeys_ = KeysOf(main_);
    // A series without data leaves dates and panes alone, so they still stand when data comes
    // later.
    if (!main_.HasData()) return;
    const BusinessDay first = main_.FirstDate();
    const BusinessDay last = main_.LastDate();
    // A date outside the series goes to the last bar, even when it lies before the first.
    if (current_ < first || last < current_) current_ = last;
    if (cursor_ < first || last < cursor_) cursor_ = last;
    current_ = main_.OnGrid(current_);
    cursor_ = main_.OnGrid(cursor_);
    RemoveUnchartedPanes();
}

// Unlike SetSeries, this keeps the place on the time axis: a date outside the new series goes to
// the nearer end instead of the last bar.
void HistoricalChart::ChangePeriod(PriceSeries series, const ChartIndicators* indicators) {
    const bool weekly = series.IsWeekly();
    main_ = std::move(series);
    mainIndicators_ = indicators;
    mainKeys_ = KeysOf(main_);
    if (!main_.HasData()) return;
    if (weekly) {
        current_ = main_.Clamp(current_);
        cursor_ = main_.Clamp(cursor_);
    } else {
        BusinessDay last = main_.LastDate();
        // Back on daily bars, the view must not end later than the overlay's data.
        if (overlay_ && overlay_->HasData()) last = std::min(last, overlay_->LastDate());
        if (current_ >= last) current_ = last;
        current_ = main_.NearestBar(main_.Clamp(current_), -1).value_or(main_.LastDate());
        // Grid reads `current_`, so this has to follow its update. The cursor is then held between
        // the oldest and newest bars in view.
        const BusinessDay firstShown = Grid(panes_.front()).FirstVisible();
        cursor_ = main_.NearestBar(std::clamp(main_.Clamp(cursor_), firstShown, current_), -1).value_or(current_);
    }
    RemoveUnchartedPanes();
}

void HistoricalChart::SetOverlay(std::optional<PriceSeries> overlay, const ChartIndicators* indicators) {
    overlay_ = std::move(overlay);
    overlayIndicators_ = overlay_ ? indicators : nullptr;
    // The keys are rebuilt along with the series, so they never describe an earlier overlay.
    overlayKeys_ = overlay_ ? KeysOf(*overlay_) : std::vector<drawings::BarKey>{};
    if (!overlay_) {
        ResetOverlayPanes();
        return;
    }
    // Panes that the new overlay also charts are kept. None are added here; that is left to
    // ResetOverlayPanes.
    DropUncharted(overlayPanes_, overlayIndicators_);
    if (zoom_ && std::ranges::none_of(Panes(), &Pane::zoomed)) zoom_ = false;
}

// Rebuilds the overlay's panes from the main ticker's and brings the main panes up. An indicator
// pane is taken over, with its kind but not its zoom, where the overlay charts the same id.
void HistoricalChart::ResetOverlayPanes() {
    overlayPanes_.clear();
    mainPanesUp_ = true;
    if (!overlay_ || !separate_) return;
    overlayPanes_.push_back(Pane{});
    for (const Pane& pane : panes_) {
        if (!pane.IsPrice() && ChartsIndicator(overlayIndicators_, pane.indicatorId))
            overlayPanes_.push_back({.indicatorId = pane.indicatorId, .kind = pane.kind});
    }
}

void HistoricalChart::ToggleShownPanes() {
    mainPanesUp_ = !mainPanesUp_;
    if (!HasData() || !overlay_ || !overlay_->HasData()) return;
    const SliderRange common = Slider();
    // The current bar is settled before the cursor, whose upper limit it is.
    current_ = main_.NearestBar(main_.Clamp(std::clamp(current_, common.first, common.last)), -1).value_or(current_);
    cursor_ = main_.NearestBar(main_.Clamp(std::clamp(cursor_, common.first, current_)), -1).value_or(current_);
}

// True only with an overlay present, which is why Shown can dereference `overlay_` without a check
// of its own.
bool HistoricalChart::OverlayPanesUp() const {
    return overlay_ && separate_ && !mainPanesUp_;
}

const PriceSeries& HistoricalChart::Shown() const {
    return OverlayPanesUp() ? *overlay_ : main_;
}

const ChartIndicators* HistoricalChart::ShownIndicators() const {
    return OverlayPanesUp() ? overlayIndicators_ : mainIndicators_;
}

void HistoricalChart::AddIndicatorPanes(std::span<const IndId> ids) {
    if (!HasData()) return;
    const ChartIndicators* indicators = ShownIndicators();
    std::vector<Pane>& panes = Panes();
    for (const IndId id : ids) {
        if (!ChartsIndicator(indicators, id)) continue;
        // The check sees panes added earlier in this loop, so an id given twice still gets one
        // pane.
        if (std::ranges::any_of(panes, [&](const Pane& pane) { return pane.indicatorId == id; })) continue;
        const bool over = indicators->At(id)->Placement() == IndicatorPlacement::PricePane;
        panes.push_back({.indicatorId = id, .kind = over ? PaneKind::OverPrice : PaneKind::Own});
    }
}

// `moved` is indexed by the old id and holds the new one, or nothing for a removed indicator. With
// {0, nothing, 1} the pane of indicator 1 goes and that of 2 becomes 1. Ids outside the span count
// as removed.
void HistoricalChart::RenumberIndicators(std::span<const std::optional<IndId>> moved) {
    const auto now = [&](IndId id) {
        return id.Value() >= 0 && id.Index() < moved.size() ? moved[id.Index()] : std::nullopt;
    };
    for (std::vector<Pane>* panes : {&panes_, &overlayPanes_}) {
        // Panes without a new id must go first, because the loop below dereferences the result for
        // each one left.
        std::erase_if(*panes, [&](const Pane& pane) { return !pane.IsPrice() && !now(pane.indicatorId); });
        for (Pane& pane : *panes)
            if (!pane.IsPrice()) pane.indicatorId = *now(pane.indicatorId);
    }
    if (zoom_ && std::ranges::none_of(Panes(), &Pane::zoomed)) zoom_ = false;
}

bool HistoricalChart::RemoveUnchartedPanes() {
    const bool removed = DropUncharted(panes_, mainIndicators_);
    // Kept as a statement of its own so that the overlay's panes are cleaned even when a main pane
    // was removed.
    const bool overlayRemoved = overlay_ && DropUncharted(overlayPanes_, overlayIndicators_);
    if (zoom_ && std::ranges::none_of(Panes(), &Pane::zoomed)) zoom_ = false;
    return removed || overlayRemoved;
}

std::vector<IndId> HistoricalChart::ShownIndicatorIds() const {
    std::vector<IndId> ids;
    for (const Pane& pane : Panes())
        if (!pane.IsPrice()) ids.push_back(pane.indicatorId);
    return ids;
}

void HistoricalChart::Layout(Rect client, const TextMetrics& text, const ChartSettings& settings, bool printing) {
    client_ = client;
    text_ = text;
    step_ = settings.BarStep();
    // The right scale is sized for the shown ticker and the left for the other one, so the label
    // widths depend on which panes are up.
    flags_ = {.vScale = settings.vScale,
              .hScale = settings.hScale,
              .eventBar = settings.eventBar,
              .leftScale = SeparateScales(),
              .dateAxisAlways = printing,
              .zoomMode = zoom_,
              .pointAndFigureId = PointAndFigureId(mainIndicators_),
              .rightLabelChars = PriceLabelChars(Shown()),
              .leftLabelChars = overlay_ ? PriceLabelChars(OverlayPanesUp() ? main_ : *overlay_) : 0};
    LayoutPanes(panes_, client, text, flags_);
    LayoutPanes(overlayPanes_, client, text, flags_);
}

bool HistoricalChart::WidenRightScale(int labelChars) {
    if (!flags_.vScale || labelChars <= flags_.rightLabelChars) return false;
    const int pixels = ScaleWidth(labelChars, text_) - ScaleWidth(flags_.rightLabelChars, text_);
    // Recorded so that a second call with the same count changes nothing. The scale only grows
    // here; the next Layout sets the width afresh.
    flags_.rightLabelChars = labelChars;
    if (pixels <= 0) return false;
    // The `chart::` prefix is needed, as this member hides the free function of the same name that
    // widens a single pane.
    for (std::vector<Pane>* panes : {&panes_, &overlayPanes_})
        for (Pane& pane : *panes) chart::WidenRightScale(pane.rects, pixels, text_);
    return true;
}

void HistoricalChart::SetCurrentBar(BusinessDay day) {
    // Without data the day is stored unchecked; SetSeries brings it into range once there are
    // bars.
    current_ = HasData() ? main_.Clamp(day) : day;
}

BarGrid HistoricalChart::Grid(const Pane& pane) const {
    // Both tickers stand on the main ticker's bars, so the overlay cannot slide against the date axis over its gaps.
    return BarGrid(main_, current_, step_, pane.rects.plot.left, pane.rects.plot.right);
}

const Pane* HistoricalChart::CursorPane() const {
    const auto& panes = Panes();
    const auto zoomed = std::ranges::find_if(panes, &Pane::zoomed);
    // A zoomed pane may have another plot area than the first, so the cursor is measured in the
    // pane that is zoomed.
    if (zoom_ && zoomed != panes.end()) return &*zoomed;
    return panes.empty() ? nullptr : &panes.front();
}

std::optional<int> HistoricalChart::CursorX() const {
    const Pane* pane = CursorPane();
    if (pane == nullptr || !HasData()) return std::nullopt;
    return Grid(*pane).X(cursor_);
}

bool HistoricalChart::CursorVisible() const {
    const Pane* pane = CursorPane();
    const auto x = CursorX();
    // A bar exactly on the plot's left edge counts as out of view.
    return pane != nullptr && x && *x > pane->rects.plot.left;
}

void HistoricalChart::FitCursorIntoView() {
    const PriceSeries& shown = main_;
    // Scrolls back a step at a time until the cursor shows. If the next step would pass the
    // cursor, the cursor's bar becomes the newest in view. The guard ends the loop after 65536
    // steps.
    for (int guard = 0; !CursorVisible() && guard < 1 << 16; ++guard) {
        const auto before = shown.Step(current_, -1);
        if (!before || *before < cursor_) {
            current_ = cursor_;
            return;
        }
        current_ = *before;
    }
}

Moved HistoricalChart::MoveCursor(int direction) {
    const auto bar = NextCursorBar(direction);
    if (!bar) return Moved::Nothing;
    cursor_ = *bar;
    // Going forward, the view follows once the cursor passes its newest bar; going back, once the
    // cursor leaves it on the left.
    if (direction > 0 && cursor_ > current_) {
        current_ = cursor_;
        return Moved::Scrolled;
    }
    if (direction < 0 && !CursorVisible()) {
        FitCursorIntoView();
        return Moved::Scrolled;
    }
    return Moved::Cursor;
}

std::optional<BusinessDay> HistoricalChart::NextCursorBar(int direction) const {
    if (!HasData()) return std::nullopt;
    const auto next = main_.Step(cursor_, direction);
    // Searching on in the direction of the move carries the cursor across days without a bar.
    const auto bar = next ? main_.NearestBar(*next, direction) : std::nullopt;
    // With an overlay the cursor stays within the dates both tickers have.
    const SliderRange common = Slider();
    if (!bar || *bar < common.first || common.last < *bar) return std::nullopt;
    return bar;
}

bool HistoricalChart::CanMoveCursor(int direction) const {
    return NextCursorBar(direction).has_value();
}

Moved HistoricalChart::Page(int direction) {
    if (!HasData()) return Moved::Nothing;
    const PriceSeries& shown = main_;
    const BusinessDay target = shown.Clamp(current_ + direction * kPageBars);
    const auto bar = shown.NearestBar(target, +1);
    // With no bar at or after the target, the page ends on the last one.
    const BusinessDay landed = bar ? *bar : shown.LastDate();
    current_ = cursor_ = landed;
    return Moved::Scrolled;
}

Moved HistoricalChart::GoToDate(BusinessDay day) {
    if (!HasData()) return Moved::Nothing;
    const PriceSeries& shown = Shown();
    // A date after the last bar is refused, while one before the first is clamped and goes to the
    // first bar.
    if (shown.OnGrid(day) > shown.LastDate()) return Moved::Nothing;
    const auto bar = shown.NearestBar(shown.Clamp(day), +1);
    if (!bar) return Moved::Nothing;
    current_ = cursor_ = *bar;
    return Moved::Scrolled;
}

SliderRange HistoricalChart::Slider() const {
    SliderRange range{main_.FirstDate(), main_.LastDate()};
    if (overlay_ && overlay_->HasData()) {
        // The later start and the earlier end remain: days 100 to 500 and 200 to 600 give 200 to
        // 500.
        range.first = std::max(range.first, overlay_->FirstDate());
        range.last = std::min(range.last, overlay_->LastDate());
    }
    // Both limits move to the Friday of their week, so an overlay that ends on a Wednesday does
    // not cut off a weekly bar dated that Friday.
    if (main_.IsWeekly()) {
        range.first = marketdb::FridayOfWeek(range.first);
        range.last = marketdb::FridayOfWeek(range.last);
    }
    return range;
}

const Pane* HistoricalChart::PaneAt(int x, int y) const {
    if (!HasData()) return nullptr;
    for (const Pane& pane : Panes()) {
        if (pane.kind != PaneKind::Own || !pane.rects.plot.Contains(x, y)) continue;
        // The empty part of the plot to the left of the shown ticker's first bar is no hit.
        if (Grid(pane).BarAt(x) >= Shown().FirstDate()) return &pane;
    }
    return nullptr;
}

bool HistoricalChart::ToggleZoom(int x, int y) {
    auto& panes = Panes();
    // While zoomed, a call anywhere ends the zoom; the position matters just for starting one.
    if (zoom_) {
        for (Pane& pane : panes) pane.zoomed = false;
        zoom_ = false;
        return true;
    }
    // With fewer than two panes of their own there is nothing to enlarge one against.
    if (std::ranges::count_if(panes, [](const Pane& p) { return p.kind == PaneKind::Own; }) < 2) return false;
    for (Pane& pane : panes) {
        // The bounds are tested here, not just the plot as in PaneAt. The rectangles themselves
        // change at the next Layout, which reads `zoom_`.
        if (pane.kind == PaneKind::Own && pane.rects.Bounds().Contains(x, y)) {
            pane.zoomed = true;
            zoom_ = true;
            return true;
        }
    }
    return false;
}

std::string HistoricalChart::Title() const {
    if (!HasData()) return name_;
    // The symbol is that of the ticker whose panes are up, while the cursor date is common to
    // both.
    return Shown().Facts().symbol + " " + marketdb::bdate2str(cursor_);
}

}  // namespace tickvane::chart
