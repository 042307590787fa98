#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/model/chart_indicators.h"
#include "chart/core/model/chart_settings.h"
#include "chart/core/model/pane.h"
#include "quotes/bars/live_series.h"

// The geometry and arithmetic of realtime chart panes: where their regions lie, how values and bars map to pixels,
// the y range of the bars in view and the labels of the scales. Bars run from right to left, the newest in view (the
// first visible bar) at the right edge; indices count from the newest bar of the series.
namespace tickvane::chart::realtime {

using quotes::CDateTime;
using quotes::LiveBar;
using quotes::LiveSeries;

enum class LayoutMode {
    Normal = 0,
    Zoomed = 1,  // the pane alone fills the whole pane area
    Hidden = 2,  // another pane is zoomed
};

// The region kinds that hit tests report.
enum class RegionKind {
    None = 0,
    Region = 1,
    PriceTitle = 3,
    IndicatorTitle = 4,
    Readout = 5,
    EventStrip = 6,
    TimeScale = 7,
    VerticalScale = 8,
    PriceScale = 10,
    IndicatorScale = 11,
    LeftScale = 12,
    PriceData = 14,
    IndicatorData = 15,
};

struct TextSize {
    int width = 0;
    int height = 0;
};

// The chart font's extents of the texts that size the regions.
struct LayoutTexts {
    TextSize scale;             // "XXXXXXX"
    TextSize priceReadout;      // "XX/XXXXX:XXXXXXXXX.XX"
    TextSize indicatorReadout;  // "XX/XX/XXXXXXX.XX"
};

inline constexpr const char* kScaleTemplate = "XXXXXXX";
inline constexpr const char* kPriceReadoutTemplate = "XX/XXXXX:XXXXXXXXX.XX";
inline constexpr const char* kIndicatorReadoutTemplate = "XX/XX/XXXXXXX.XX";

struct Regions {
    Rect title;
    Rect readout;
    Rect rightScale;
    Rect leftScale;  // always empty
    Rect timeScale;
    Rect eventStrip;  // always empty
    Rect data;

    friend bool operator==(const Regions&, const Regions&) = default;
};

struct LayoutRequest {
    Rect pane;
    Rect full;  // the whole pane area, which a zoomed pane fills
    bool pricePane = true;
    LayoutMode mode = LayoutMode::Normal;
    bool vScale = true;
    bool hScale = true;
};

[[nodiscard]] Regions LayoutPane(const LayoutRequest& request, const LayoutTexts& texts);

// The region under a point, in the order hit tests try them.
[[nodiscard]] RegionKind HitTest(const Regions& regions, bool pricePane, int x, int y);

// Bars that fit the data area's width, whole or cut, at least one for any width; and of those, the ones the series
// holds from `firstVisible` on.
[[nodiscard]] int CountBarSlots(int dataWidth, int barWidth);
[[nodiscard]] int CountVisibleBars(int dataWidth, int barWidth, int barCount, int firstVisible);

// The multiplier that turns values into logical units: the scaled range lies just below 32767 and no scaled value
// exceeds it. `mode` is 2 for fractional prices, 10 for the others. A range that is empty or not a number is taken as
// 0 to 100.
[[nodiscard]] double ComputeScale(double high, double low, int mode);
[[nodiscard]] inline int ScaleMode(char priceFormat) {
    return priceFormat == 'F' ? 2 : 10;
}

// Values and bars of one region in pixels. Logical x counts pixels leftward from the region's right edge, bar k of the
// view (k = index - first visible) spanning k × w to (k + 1) × w; logical y is the value times the scale, truncated.
class Mapping {
public:
    Mapping(Rect region, double high, double low, char priceFormat, int barWidth, int firstVisible);

    [[nodiscard]] double Scale() const { return scale_; }
    [[nodiscard]] int Lo() const { return lo_; }
    [[nodiscard]] int Hi() const { return hi_; }
    [[nodiscard]] const Rect& Region() const { return region_; }
    [[nodiscard]] int BarWidth() const { return barWidth_; }

    // The logical y of a value.
    [[nodiscard]] int LogicalY(double value) const;
    [[nodiscard]] double DeviceY(int logicalY) const;
    [[nodiscard]] double DeviceYOf(double value) const { return DeviceY(LogicalY(value)); }
    [[nodiscard]] int DeviceX(int logicalX) const { return region_.right - logicalX; }

    // The bar index under a device x, or -1 past the series or outside the region.
    [[nodiscard]] int BarAt(int deviceX, int barCount) const;
    // The device x of a bar's centre, also for one outside the region.
    [[nodiscard]] int CentreX(int index) const { return DeviceX((index - firstVisible_) * barWidth_ + barWidth_ / 2); }
    // The value at a device y.
    [[nodiscard]] double ValueAt(double deviceY) const;

private:
    Rect region_;
    double scale_;
    int lo_;
    int hi_;
    int barWidth_;
    int firstVisible_;
};

// The y range of one series over the bars in view.
struct ValueRange {
    double high = 100;
    double low = 0;

    friend bool operator==(const ValueRange&, const ValueRange&) = default;
};

// How a pane draws its series: the price style, or by the indicator's plot class.
enum class PlotterKind {
    None,
    HiLoPrice,
    CandlePrice,
    CloseOnlyPrice,
    OneLine,
    OneLineWithLevel,
    TwoLines,
    TwoLinesWithLevel,
    SecondAndThird,
    Histogram,
    RsiLine,
    TrinRsiLine,
    VolumeHistogram,
};

[[nodiscard]] PlotterKind PricePlotter(PriceStyle style);
// None for a class without a realtime drawing (point and figure, plus-minus) or no indicator.
[[nodiscard]] PlotterKind IndicatorPlotter(const ChartIndicator* indicator);

// An indicator's value `slot` (0 to 2) at a bar.
[[nodiscard]] float IndicatorValue(const ChartIndicator& indicator, int slot, const LiveBar& bar);
// A level line's value: `slot` of day 0.
[[nodiscard]] float LevelValue(const ChartIndicator& indicator, int slot);

// The range of the bars from `first` on, `count` of them; the walk ends quietly where the series does. The first bar
// must exist. A flat range is widened: by 1/16 for prices, by 1 for indicator values.
[[nodiscard]] ValueRange PlotterRange(PlotterKind kind, const LiveSeries& series, const ChartIndicator* indicator,
                                      int first, int count);

// The label texts and steps of the scales.
[[nodiscard]] int NearestInteger(double x);
[[nodiscard]] double CentralTick(double high, double low, double step, double factor);
[[nodiscard]] std::string TimeOfDayText(marketdb::TimeOfDay seconds);
// The value between two labels: `capacity` labels fit the scale.
[[nodiscard]] double PriceLabelStep(double high, double low, char priceFormat, int capacity);
[[nodiscard]] double IndicatorLabelStep(double high, double low, int capacity);

struct ScaleLabel {
    double value = 0;
    int y = 0;  // the text's top
    std::string text;
};
// The labels of a right scale, upward from a central value and then downward from the one below it.
[[nodiscard]] std::vector<ScaleLabel> PriceScaleLabels(const Rect& region, double high, double low, char priceFormat,
                                                       double step, int textHeight);
[[nodiscard]] std::vector<ScaleLabel> IndicatorScaleLabels(const Rect& region, double high, double low, double step,
                                                           int textHeight);
// The values of the grid lines, in the order they are drawn.
[[nodiscard]] std::vector<double> PriceGridValues(double high, double low, char priceFormat, double step);
[[nodiscard]] std::vector<double> IndicatorGridValues(double high, double low, double step);

struct TimeTick {
    int x = 0;
    bool labelled = false;  // a long tick with a label, else a short tick
    int labelX = 0;
    std::string text;
};
// The ticks of the time scale, from the newest bar in view leftward; labels never overlap.
[[nodiscard]] std::vector<TimeTick> TimeScaleTicks(const Rect& region, const LiveSeries& series, int firstVisible,
                                                   int visibleCount, int barWidth,
                                                   const std::function<int(const std::string&)>& textWidth);

// A drawing's point moved to the end of the bar that holds it: t goes up to the next multiple of the interval, and
// past midnight to the next trading day. The moment itself when it already is such an end.
[[nodiscard]] CDateTime SnapToBarEnd(CDateTime moment, int interval);

}  // namespace tickvane::chart::realtime
