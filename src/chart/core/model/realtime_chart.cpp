/*
 * Turns live bars and indicator values into pane geometry, y ranges, scale labels and time ticks.
 * LayoutPane divides a pane into regions, and PlotterRange finds the high and low of the bars in
 * view. Those two values feed Mapping, which converts between values and pixels, and the step,
 * label and grid functions. Labels and grid lines start from the same central value, so they must
 * be given the same high, low and step to coincide. The functions keep no state between calls.
 */
#include "chart/core/model/realtime_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/printf.h>

namespace tickvane::chart::realtime {

namespace {

constexpr double kLogicalLimit = 32767;
constexpr double kPriceWidening = 0.0625;
constexpr double kValueWidening = 1.0;

// A rectangle without size at a point: Contains is false everywhere and its height of 0 drops out
// of the layout sums.
Rect Empty(int x, int y) {
    return {x, y, x, y};
}

// Cuts toward zero, not downward: -3.7 gives -3. The value must fit an int.
int Trunc(double value) {
    return static_cast<int>(std::trunc(value));
}

// Rounds as the system's MulDiv does; -1 when the divisor is 0.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // The product is formed in double, so it cannot overflow an int. Halves go away from zero: 5 *
    // 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

// Folds values of the bars from `first` into a range that starts at the first bar's `start`. Bars without a value
// (NaN, a custom indicator's gaps) stay out; with no value at all the range is the default one.
template <typename Start, typename Fold>
ValueRange Walk(const LiveSeries& series, int first, int count, double widening, Start start, Fold fold) {
    const auto firstBar = series.GetBar(first);
    if (!firstBar) return {};
    ValueRange range;
    range.high = range.low = start(*firstBar);
    // A NaN start would survive every later comparison. The inverted infinite range lets the first
    // real value set both ends.
    if (std::isnan(range.high)) {
        range.high = -std::numeric_limits<double>::infinity();
        range.low = std::numeric_limits<double>::infinity();
    }
    for (int k = 0; k < count; ++k) {
        const auto bar = series.GetBar(first + k);
        if (!bar) break;
        fold(*bar, range);
    }
    // Still inverted means that no bar in view had a value.
    if (range.high < range.low) return {};
    // A flat range has no height to divide by. A constant price of 50 becomes 49.9375 to 50.0625.
    if (range.high == range.low) {
        range.high += widening;
        range.low -= widening;
    }
    return range;
}

void Fold(ValueRange& range, double value) {
    if (std::isnan(value)) return;
    range.high = std::max(range.high, value);
    range.low = std::min(range.low, value);
}

// Stretches a range that lies wholly on one side of zero until it reaches the zero line: 5 to 9
// becomes 0 to 9, and -9 to -5 becomes -9 to 0. It runs after Walk has widened a flat range, so a
// constant 5 gives 4 to 6 and then 0 to 6.
ValueRange WithZero(ValueRange range) {
    if (range.high < 0 && range.low < 0)
        range.high = 0;
    else if (range.high > 0 && range.low > 0)
        range.low = 0;
    return range;
}

}  // namespace

// Cuts strips off the area in a fixed order: the right scale first, then the time scale at the
// bottom and the title at the top; the data region gets what is left. A hidden pane returns empty
// rectangles, which no hit test finds.
Regions LayoutPane(const LayoutRequest& request, const LayoutTexts& texts) {
    Regions r;
    if (request.mode == LayoutMode::Hidden) return r;
    Rect area = request.mode == LayoutMode::Zoomed ? request.full : request.pane;

    r.rightScale = area;
    if (request.vScale)
        r.rightScale.left = std::max(area.left, area.right - texts.scale.width);
    else
        r.rightScale.left = area.right;
    r.leftScale = Empty(area.left, area.top);
    area.right = r.rightScale.left;

    r.timeScale = area;
    const bool timeScale = request.hScale && (request.pricePane || request.mode == LayoutMode::Zoomed);
    // One and a half text lines: a height of 12 gives 18 pixels. Without a time scale the strip
    // has no height and lies on the bottom edge.
    r.timeScale.top = timeScale ? std::max(area.top, area.bottom - 3 * texts.scale.height / 2) : area.bottom;
    r.eventStrip = Empty(area.left, area.bottom);

    r.title = area;
    r.title.bottom = std::min(area.bottom, area.top + texts.scale.height);
    const TextSize readout = request.pricePane ? texts.priceReadout : texts.indicatorReadout;
    r.readout = r.title;
    // The readout takes the right end of the title's strip; the title is shortened to its left
    // edge further down.
    r.readout.left = std::max(r.title.left, r.title.right - readout.width);

    // With these cuts the right scale has the same top and bottom as the data region, so a label
    // stands level with its value. They need the readout and time scale heights, hence their place
    // after both.
    r.rightScale.top += r.readout.Height();
    r.rightScale.bottom -= r.timeScale.Height() + r.eventStrip.Height();
    r.title.right = r.readout.left;

    r.data = area;
    r.data.top = r.title.bottom;
    r.data.bottom = r.timeScale.top - r.eventStrip.Height();
    return r;
}

// Right and bottom edges are exclusive, so a point on a shared edge belongs to one region only.
// The corners above and below the right scale belong to none and give None.
RegionKind HitTest(const Regions& regions, bool pricePane, int x, int y) {
    if (regions.data.Contains(x, y)) return pricePane ? RegionKind::PriceData : RegionKind::IndicatorData;
    if (regions.rightScale.Contains(x, y)) return pricePane ? RegionKind::PriceScale : RegionKind::IndicatorScale;
    if (regions.title.Contains(x, y)) return pricePane ? RegionKind::PriceTitle : RegionKind::IndicatorTitle;
    if (regions.timeScale.Contains(x, y)) return RegionKind::TimeScale;
    if (regions.leftScale.Contains(x, y)) return RegionKind::LeftScale;
    if (regions.readout.Contains(x, y)) return RegionKind::Readout;
    if (regions.eventStrip.Contains(x, y)) return RegionKind::EventStrip;
    return RegionKind::None;
}

int CountBarSlots(int dataWidth, int barWidth) {
    const int w = std::max(barWidth, 1);
    // Division rounded up: a width of 100 with bars of 7 gives 15, that is 14 whole bars and a cut
    // one. A width of 0 gives 0.
    return std::max(0, (std::max(dataWidth, 0) + w - 1) / w);
}

int CountVisibleBars(int dataWidth, int barWidth, int barCount, int firstVisible) {
    const int slots = CountBarSlots(dataWidth, barWidth);
    // A first visible bar at or past the end of the series gives 0, not a negative count.
    return std::max(0, std::min(slots, barCount - firstVisible));
}

// Grows the multiplier by powers of 2 or 10 until the range reaches the limit, steps back once,
// then shrinks it until both ends fit as well. For 100 to 0 in mode 10 it grows to 1000 and steps
// back to 100, which scales the range to 10000.
double ComputeScale(double high, double low, int mode) {
    // A range of 0 must not reach the growing loop, where its product would stay 0 and the loop
    // would never end.
    if (!std::isfinite(high) || !std::isfinite(low) || !(high > low)) {
        high = 100;
        low = 0;
    }
    const bool fractions = mode == 2;
    double s = fractions ? 1.0 / 256 : 0.0001;
    const double f = fractions ? 2 : 10;
    const double range = high - low;
    while (range * s < kLogicalLimit) s *= f;
    s /= f;
    // The ends can be far larger than their distance: 400.00 to 400.05 would allow 100000 by its
    // range, but 400.05 itself brings the scale down to 10.
    double m = std::max(std::fabs(high * s), std::fabs(low * s));
    while (m > kLogicalLimit) {
        m /= f;
        s /= f;
    }
    return s;
}

// The ends are scaled and truncated just as LogicalY does for values, so both lie on the same
// integer grid. Members are initialized in the order of their declaration, so scale_ must stay
// declared before lo_ and hi_, which use it.
Mapping::Mapping(Rect region, double high, double low, char priceFormat, int barWidth, int firstVisible)
    : region_(region),
      scale_(ComputeScale(high, low, ScaleMode(priceFormat))),
      lo_(Trunc(low * scale_)),
      hi_(Trunc(high * scale_)),
      barWidth_(std::max(barWidth, 1)),
      firstVisible_(firstVisible) {
    // Truncation can make a narrow range flat (400.00 to 400.05 at a scale of 10 gives 4000 twice).
    if (hi_ <= lo_) hi_ = lo_ + 1;
}

int Mapping::LogicalY(double value) const {
    return Trunc(value * scale_);
}

// Puts lo_ on the region's bottom and hi_ on its top. With a region from 0 to 200 and logical
// values from 0 to 10000, 2500 lands at 150. The constructor keeps hi_ above lo_, so the divisor
// is never 0.
double Mapping::DeviceY(int logicalY) const {
    const int height = std::max(1, region_.Height());
    return region_.bottom - static_cast<double>(logicalY - lo_) * height / (hi_ - lo_);
}

// The inverse of DeviceY, then of the scale: in the same region, 150 gives logical 2500, and at a
// scale of 100 the value 25. The fraction that LogicalY cut off is not recovered.
double Mapping::ValueAt(double deviceY) const {
    const int height = std::max(1, region_.Height());
    const double logical = lo_ + (region_.bottom - deviceY) * (hi_ - lo_) / height;
    return logical / scale_;
}

int Mapping::BarAt(int deviceX, int barCount) const {
    if (deviceX < region_.left || deviceX >= region_.right) return -1;
    // Counts whole bar widths leftward from the right edge. With the edge at 500, bars of 5 and
    // first visible bar 10, x = 488 gives 12 / 5 = 2 and so bar 12.
    const int bar = (region_.right - deviceX) / barWidth_ + firstVisible_;
    return bar >= barCount ? -1 : bar;
}

PlotterKind PricePlotter(PriceStyle style) {
    switch (style) {
        case PriceStyle::CloseOnly:
            return PlotterKind::CloseOnlyPrice;
        case PriceStyle::Candlesticks:
            return PlotterKind::CandlePrice;
        case PriceStyle::HiLoBars:
            break;
    }
    return PlotterKind::HiLoPrice;
}

// Several plot classes share one plotter, so drawing code that follows the result cannot tell an
// Alt class from its plain one.
PlotterKind IndicatorPlotter(const ChartIndicator* indicator) {
    if (!indicator) return PlotterKind::None;
    switch (indicator->Class()) {
        case PlotClass::OneLine:
            return PlotterKind::OneLine;
        case PlotClass::OneLineLevel:
            return PlotterKind::OneLineWithLevel;
        case PlotClass::TwoLines:
        case PlotClass::TwoLinesAlt:
            return PlotterKind::TwoLines;
        case PlotClass::TwoLinesLevel:
            return PlotterKind::TwoLinesWithLevel;
        case PlotClass::SecondAndThird:
        case PlotClass::SecondAndThirdAlt:
            return PlotterKind::SecondAndThird;
        case PlotClass::Histogram:
            return PlotterKind::Histogram;
        case PlotClass::Percent:
            return PlotterKind::RsiLine;
        case PlotClass::PercentOnData:
            return PlotterKind::TrinRsiLine;
        case PlotClass::Volume:
        case PlotClass::VolumeAlt:
            return PlotterKind::VolumeHistogram;
        case PlotClass::PointAndFigure:
        case PlotClass::PlusMinus:
            break;
    }
    return PlotterKind::None;
}

float IndicatorValue(const ChartIndicator& indicator, int slot, const LiveBar& bar) {
    return indicator.ValueAt(slot, marketdb::ctbday(bar.time.Day()), bar.time.Seconds());
}

float LevelValue(const ChartIndicator& indicator, int slot) {
    return indicator.Value(slot, BusinessDay(0));
}

// Chooses the start value and the slots to fold for each plotter and leaves the walk over the bars
// to Walk. Price plotters are settled in the first switch and work with a null indicator; the
// second switch is reached only with an indicator, which its lambdas dereference.
ValueRange PlotterRange(PlotterKind kind, const LiveSeries& series, const ChartIndicator* indicator, int first,
                        int count) {
    const auto close = [](const LiveBar& bar) { return bar.close; };
    const auto value = [indicator](int slot) {
        return [indicator, slot](const LiveBar& bar) { return double{IndicatorValue(*indicator, slot, bar)}; };
    };
    const auto foldSlots = [&](std::initializer_list<int> slots) {
        // The slots are copied into a vector because the returned lambda outlives the array behind
        // the initializer list.
        return [indicator, slots = std::vector<int>(slots)](const LiveBar& bar, ValueRange& range) {
            for (const int slot : slots) Fold(range, IndicatorValue(*indicator, slot, bar));
        };
    };
    switch (kind) {
        case PlotterKind::HiLoPrice:
        case PlotterKind::CandlePrice:
            // Starts from the first bar's close, then takes only highs and lows.
            return Walk(series, first, count, kPriceWidening, close, [](const LiveBar& bar, ValueRange& range) {
                range.high = std::max(range.high, bar.high);
                range.low = std::min(range.low, bar.low);
            });
        case PlotterKind::CloseOnlyPrice:
            return Walk(series, first, count, kPriceWidening, close,
                        [](const LiveBar& bar, ValueRange& range) { Fold(range, bar.close); });
        case PlotterKind::None:
        // The default range of 0 to 100 holds whatever the bars contain.
        case PlotterKind::RsiLine:
            return {};
        default:
            break;
    }
    if (!indicator) return {};
    switch (kind) {
        case PlotterKind::OneLine:
        case PlotterKind::OneLineWithLevel:
            return Walk(series, first, count, kValueWidening, value(0), foldSlots({0}));
        case PlotterKind::TrinRsiLine: {
            ValueRange range = Walk(series, first, count, kValueWidening, value(0), foldSlots({0}));
            // Slot 1 can only raise the top and slot 2 only lower the bottom, both read at the
            // first bar. Values from 40 to 60 with levels 70 and 30 give 30 to 70.
            if (const auto bar = series.GetBar(first)) {
                // The two level lines stay in view.
                range.high = std::max<double>(range.high, IndicatorValue(*indicator, 1, *bar));
                range.low = std::min<double>(range.low, IndicatorValue(*indicator, 2, *bar));
            }
            return range;
        }
        case PlotterKind::TwoLines:
        case PlotterKind::TwoLinesWithLevel:
            return Walk(series, first, count, kValueWidening, value(0), foldSlots({0, 1}));
        case PlotterKind::SecondAndThird:
            // Slot 0 is left out even as the start value, so it cannot stretch the range.
            return Walk(series, first, count, kValueWidening, value(1), foldSlots({1, 2}));
        case PlotterKind::Histogram:
            return WithZero(Walk(series, first, count, kValueWidening, value(0), foldSlots({0})));
        case PlotterKind::VolumeHistogram:
            return WithZero(Walk(series, first, count, kValueWidening, value(0), foldSlots({0, 1})));
        default:
            return {};
    }
}

int NearestInteger(double x) {
    const int whole = Trunc(x);
    // For positive x an exact half goes down: 2.5 gives 2 and 2.6 gives 3.
    return x - whole > 0.5 ? whole + 1 : whole;
}

// Enlarges the step until the range holds at most `factor` of them, then picks the middle multiple
// inside the range. For 100 to 0 with step 0.01 and factor 10 the step becomes 10, the multiples
// run from 0 to 10, and the result is 5 * 10 = 50.
double CentralTick(double high, double low, double step, double factor) {
    // Other steps or factors would never grow the step, and the loop below might not end.
    if (!(step > 0) || !(factor > 1)) return low;
    while (high - low > step * factor) step *= factor;
    const double up = std::floor(high / step);
    const double down = std::ceil(low / step);
    // The halving is an integer division, so with an even number of multiples the lower of the two
    // middle ones is taken.
    const double r = down == up ? up : down + static_cast<double>(NearestInteger(up - down) / 2);
    return r * step;
}

std::string TimeOfDayText(marketdb::TimeOfDay seconds) {
    const marketdb::Hms hms = marketdb::t_to_hms(seconds);
    if (hms.seconds != 0) return fmt::sprintf("%02d:%02d:%02d", hms.hours, hms.minutes, hms.seconds);
    return fmt::sprintf("%02d:%02d", hms.hours, hms.minutes);
}

namespace {

// Doubles the step until the whole steps in the range fit the capacity. A step of 1 over a range
// of 50 with capacity 10 goes to 2, 4 and 8, where 6 steps remain. An infinite range would never
// fit, so it returns the step as it came.
double DoubleWhile(double step, double range, int capacity) {
    if (!(range > 0) || !std::isfinite(range)) return step;
    while (Trunc(range / step) > capacity) step *= 2;
    return step;
}

std::string LabelText(double value, bool bracketNegative) {
    if (bracketNegative && value < 0) return fmt::sprintf("(%g)", -value);
    return fmt::sprintf("%g", value);
}

// Upward from `base` while at or below `high`, then downward from the value below it while at or above `low`.
template <typename Each>
void ForEachLevel(double base, double high, double low, double step, Each each) {
    // A step of 0 or less would never carry the value past the end of the range.
    if (!(step > 0)) return;
    for (double v = base; v <= high; v += step) each(v);
    for (double v = base - step; v >= low; v -= step) each(v);
}

}  // namespace

// Fractional prices start at 1/16; the others at 0.01 below a range of 1, at 0.1 up to 3 and at 1
// above that. Doubling then thins the labels: a range of 20 with capacity 8 goes from 1 to 4.
double PriceLabelStep(double high, double low, char priceFormat, int capacity) {
    const double range = high - low;
    double step = 0.1;
    if (priceFormat == 'F')
        step = 0.0625;
    else if (range > 3.0)
        step = 1.0;
    else if (range < 1.0)
        step = 0.01;
    return DoubleWhile(step, range, std::max(0, capacity));
}

double IndicatorLabelStep(double high, double low, int capacity) {
    const double range = high - low;
    // A tenth of the range cut to a whole number: 57 gives 5, and with capacity 8 it doubles to
    // 10. Positive ranges below 10 give 0 here and start from 0.1 instead.
    double step = Trunc(range * 0.1);
    if (step == 0) step = 0.1;
    return DoubleWhile(step, range, std::max(0, capacity));
}

std::vector<ScaleLabel> PriceScaleLabels(const Rect& region, double high, double low, char priceFormat, double step,
                                         int textHeight) {
    std::vector<ScaleLabel> labels;
    if (!(high > low)) return labels;
    const bool fractions = priceFormat == 'F';
    const double factor = fractions ? 2 : 10;
    const double base = CentralTick(high, low, fractions ? 0.03125 : 0.01, factor);
    // The factor, 2 or 10, doubles as the mode that ComputeScale expects.
    const double s = ComputeScale(high, low, static_cast<int>(factor));
    ForEachLevel(base, high, low, step, [&](double v) {
        // The low lies on the region's bottom and the high on its top. Half the text height is
        // taken off because y is the text's top, which centres the label on its value.
        const int y = region.bottom +
                      NearestInteger((v - low) * s * (region.top - region.bottom) / ((high - low) * s)) -
                      textHeight / 2;
        labels.push_back({v, y, LabelText(v, false)});
    });
    return labels;
}

std::vector<ScaleLabel> IndicatorScaleLabels(const Rect& region, double high, double low, double step, int textHeight) {
    std::vector<ScaleLabel> labels;
    if (!(high > low)) return labels;
    // A range across zero starts at 0, so zero gets a label and the others are multiples of the
    // step.
    const double base = low < 0 && 0 < high ? 0 : CentralTick(high, low, 0.01, 10);
    const double s = ComputeScale(high, low, 10);
    ForEachLevel(base, high, low, step, [&](double v) {
        // The value and both ends are truncated to logical units before the division, as Mapping
        // does, so labels follow the same integer grid as the drawn values.
        const int y =
            region.bottom +
            MulDiv(region.top - region.bottom, Trunc(v * s) - Trunc(low * s), Trunc(high * s) - Trunc(low * s)) -
            textHeight / 2;
        labels.push_back({v, y, LabelText(v, true)});
    });
    return labels;
}

// Uses the same base and walk as PriceScaleLabels, so with the same step the lines fall on the
// labelled values. A change to the base in one must be made in the other.
std::vector<double> PriceGridValues(double high, double low, char priceFormat, double step) {
    std::vector<double> values;
    const bool fractions = priceFormat == 'F';
    const double base = CentralTick(high, low, fractions ? 0.03125 : 0.01, fractions ? 2 : 10);
    ForEachLevel(base, high, low, step, [&](double v) { values.push_back(v); });
    return values;
}

// The counterpart of IndicatorScaleLabels: zero is the base when the range crosses it, so a grid
// line runs along zero.
std::vector<double> IndicatorGridValues(double high, double low, double step) {
    std::vector<double> values;
    const double base = low < 0 && 0 < high ? 0 : CentralTick(high, low, 0.01, 10);
    ForEachLevel(base, high, low, step, [&](double v) { values.push_back(v); });
    return values;
}

std::vector<TimeTick> TimeScaleTicks(const Rect& region, const LiveSeries& series, int firstVisible, int visibleCount,
                                     int barWidth, const std::function<int(const std::string&)>& textWidth) {
    std::vector<TimeTick> ticks;
    const auto first = series.GetBar(firstVisible);
    if (!first) return ticks;
    int index = series.IndexOf(first->time);
    if (index < 0) return ticks;
    const int w = std::max(barWidth, 1);
    // Starting far to the right lets the newest bar's label reach past the region's right edge.
    int labelLimit = 2 * region.right;
    // Goes one bar width left and one bar older at a time, until the left edge, the visible count
    // or the end of the series.
    for (int x = region.right - w / 2 + 1, drawn = 0; x > region.left && drawn < visibleCount; x -= w, ++drawn) {
        const auto bar = series.GetBar(index++);
        if (!bar) break;
        TimeTick tick{.x = x};
        tick.text = TimeOfDayText(bar->time.Seconds());
        const int half = textWidth(tick.text) / 2;
        if (x + half < labelLimit) {
            tick.labelled = true;
            tick.labelX = x - half;
            // Leaves a quarter of the label's width free before the next one. A label 40 wide at x
            // = 400 covers 380 to 420, and the next must end left of 370.
            labelLimit = x - half * 3 / 2;
        } else {
            // A bar whose label does not fit still gets its short tick.
            tick.text.clear();
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

CDateTime SnapToBarEnd(CDateTime moment, int interval) {
    // An interval of 0 would divide by zero below.
    if (moment.IsNone() || interval <= 0) return moment;
    int t = moment.Seconds();
    // Multiples count from the start of the day: with an interval of 300, 34210 leaves 10 and
    // moves to 34500, while 34200 stays.
    if (t % interval != 0) t = t - t % interval + interval;
    // An end exactly at midnight counts as second 0 of the next trading day, and anything beyond
    // midnight is carried over.
    if (t >= quotes::kSecondsPerDay) return {quotes::NextTradingDay(moment.Day()), t - quotes::kSecondsPerDay};
    return {moment.Day(), t};
}

}  // namespace tickvane::chart::realtime
