#include "chart/core/model/realtime_chart.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/chart/live_series_fixture.h"
#include "support/test_home.h"

namespace tickvane::chart::realtime {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;
using test::FixedSeries;
using test::TimedIndicator;

const marketdb::CalendarDay kTuesday = dmy_to_j(29, 12, 2026);

LiveBar Bar(int hours, int minutes, double high, double low, double close, marketdb::CalendarDay day = kTuesday) {
    return {.time = {day, hms_to_t(hours, minutes, 0)}, .open = close, .high = high, .low = low, .close = close};
}

// "XXXXXXX" is 70 by 12, the readouts 150 and 110 wide.
const LayoutTexts kTexts{.scale = {70, 12}, .priceReadout = {150, 12}, .indicatorReadout = {110, 12}};

TEST(RealtimeLayout, CutsAPaneIntoItsRegions) {
    const Rect pane{0, 0, 600, 300};
    const Regions price = LayoutPane({.pane = pane, .full = pane}, kTexts);
    EXPECT_EQ(price.rightScale, (Rect{530, 12, 600, 282}));
    EXPECT_EQ(price.timeScale, (Rect{0, 282, 530, 300}));  // 3/2 of 12
    EXPECT_EQ(price.title, (Rect{0, 0, 380, 12}));
    EXPECT_EQ(price.readout, (Rect{380, 0, 530, 12}));
    EXPECT_EQ(price.data, (Rect{0, 12, 530, 282}));
    EXPECT_TRUE(price.leftScale.IsEmpty());
    EXPECT_TRUE(price.eventStrip.IsEmpty());

    // An indicator pane has a time scale only when zoomed, and then fills the whole area.
    const Rect full{0, 0, 600, 900};
    const Regions indicator = LayoutPane({.pane = pane, .full = full, .pricePane = false}, kTexts);
    EXPECT_EQ(indicator.data, (Rect{0, 12, 530, 300}));
    EXPECT_EQ(indicator.readout, (Rect{420, 0, 530, 12}));
    const Regions zoomed =
        LayoutPane({.pane = pane, .full = full, .pricePane = false, .mode = LayoutMode::Zoomed}, kTexts);
    EXPECT_EQ(zoomed.timeScale, (Rect{0, 882, 530, 900}));
    EXPECT_EQ(LayoutPane({.pane = pane, .full = full, .mode = LayoutMode::Hidden}, kTexts), Regions{});

    // Without either scale the data area spans the pane's width and reaches its bottom.
    const Regions bare = LayoutPane({.pane = pane, .full = pane, .vScale = false, .hScale = false}, kTexts);
    EXPECT_EQ(bare.data, (Rect{0, 12, 600, 300}));
    EXPECT_EQ(bare.readout, (Rect{450, 0, 600, 12}));

    EXPECT_EQ(HitTest(price, true, 10, 100), RegionKind::PriceData);
    EXPECT_EQ(HitTest(price, true, 550, 100), RegionKind::PriceScale);
    EXPECT_EQ(HitTest(price, true, 10, 5), RegionKind::PriceTitle);
    EXPECT_EQ(HitTest(price, true, 400, 5), RegionKind::Readout);
    EXPECT_EQ(HitTest(price, true, 10, 290), RegionKind::TimeScale);
    EXPECT_EQ(HitTest(indicator, false, 10, 100), RegionKind::IndicatorData);
    EXPECT_EQ(HitTest(price, true, 590, 295), RegionKind::None);
}

TEST(RealtimeScale, KeepsScaledValuesJustBelowTheLogicalLimit) {
    // 0.0001 to 0.0002: 10^-4 × 10^9 passes 32767, so one step back, 10^8.
    EXPECT_DOUBLE_EQ(ComputeScale(0.0002, 0.0001, 10), 1e8);
    // 1000 to 2000: the range needs 100, but 2000 × 100 exceeds the limit, so 10.
    EXPECT_DOUBLE_EQ(ComputeScale(2000, 1000, 10), 10);
    // Fractions step by two from 1/256: 10 to 12 needs 2^14, and 12 × 2^14 > 32767, so 2^11.
    EXPECT_DOUBLE_EQ(ComputeScale(12, 10, 2), 2048);
    // A flat or broken range is taken as 0 to 100, and the call ends.
    EXPECT_DOUBLE_EQ(ComputeScale(5, 5, 10), ComputeScale(100, 0, 10));
    EXPECT_DOUBLE_EQ(ComputeScale(std::nan(""), 1, 2), ComputeScale(100, 0, 2));
}

TEST(RealtimeScale, MapsValuesAndBarsIntoTheRegion) {
    const Rect region{0, 0, 100, 200};
    // 10 to 20 at a scale of 1000: lo 10000 and hi 20000, 50 units a pixel.
    const Mapping mapping(region, 20, 10, 'D', 6, 3);
    EXPECT_DOUBLE_EQ(mapping.Scale(), 1000);
    EXPECT_DOUBLE_EQ(mapping.DeviceYOf(10), 200);
    EXPECT_DOUBLE_EQ(mapping.DeviceYOf(20), 0);
    EXPECT_DOUBLE_EQ(mapping.DeviceYOf(15), 100);
    EXPECT_EQ(mapping.DeviceX(6), 94);
    // x 99 is 1 pixel from the right: bar 0 of the view, index 3; x 94 is 6 pixels left, index 4.
    EXPECT_EQ(mapping.BarAt(99, 10), 3);
    EXPECT_EQ(mapping.BarAt(94, 10), 4);
    EXPECT_EQ(mapping.BarAt(94, 4), -1);
    EXPECT_EQ(mapping.BarAt(100, 10), -1);

    // Truncation that makes a range flat is widened by one unit.
    const Mapping narrow(region, 400.05, 400.0, 'D', 6, 0);
    EXPECT_GT(narrow.Hi(), narrow.Lo());
    EXPECT_TRUE(std::isfinite(narrow.DeviceYOf(400.02)));

    EXPECT_EQ(CountBarSlots(100, 6), 17);
    EXPECT_EQ(CountVisibleBars(100, 6, 50, 40), 10);
    EXPECT_EQ(CountVisibleBars(100, 6, 50, 0), 17);
    EXPECT_EQ(CountBarSlots(100, 0), 100);
}

TEST(RealtimeRangers, FoldTheBarsInViewAndWidenAFlatRange) {
    const FixedSeries one({Bar(10, 5, 10.5, 10.25, 10.5)});
    EXPECT_EQ(PlotterRange(PlotterKind::HiLoPrice, one, nullptr, 0, 1), (ValueRange{10.5, 10.25}));
    EXPECT_EQ(PlotterRange(PlotterKind::CloseOnlyPrice, one, nullptr, 0, 1), (ValueRange{10.5625, 10.4375}));
    // A count of 0 gives the first bar's close, widened.
    EXPECT_EQ(PlotterRange(PlotterKind::CandlePrice, one, nullptr, 0, 0), (ValueRange{10.5625, 10.4375}));

    const FixedSeries three({Bar(10, 5, 9, 8, 8.5), Bar(10, 10, 12, 11, 11), Bar(10, 15, 11, 10, 10)});
    // From the newest: two bars take 10 to 12; more than the series holds stops at its oldest bar.
    EXPECT_EQ(PlotterRange(PlotterKind::HiLoPrice, three, nullptr, 0, 2), (ValueRange{12, 10}));
    EXPECT_EQ(PlotterRange(PlotterKind::HiLoPrice, three, nullptr, 0, 10), (ValueRange{12, 8}));
    EXPECT_EQ(PlotterRange(PlotterKind::HiLoPrice, three, nullptr, 1, 10), (ValueRange{12, 8}));

    const CDateTime t1{kTuesday, hms_to_t(10, 5, 0)}, t2{kTuesday, hms_to_t(10, 10, 0)},
        t3{kTuesday, hms_to_t(10, 15, 0)};
    const TimedIndicator flat(PlotClass::OneLine, {{t1, {50, 0, 0}}, {t2, {50, 0, 0}}, {t3, {50, 0, 0}}});
    EXPECT_EQ(PlotterRange(PlotterKind::OneLine, three, &flat, 0, 3), (ValueRange{51, 49}));

    const TimedIndicator trin(PlotClass::PercentOnData, {{t1, {40, 0, 0}}, {t2, {60, 0, 0}}, {t3, {50, 70, 30}}});
    EXPECT_EQ(PlotterRange(PlotterKind::TrinRsiLine, three, &trin, 0, 3), (ValueRange{70, 30}));
    EXPECT_EQ(PlotterRange(PlotterKind::RsiLine, three, &trin, 0, 3), (ValueRange{100, 0}));

    const TimedIndicator positive(PlotClass::Histogram, {{t1, {3, 4, 0}}, {t2, {5, 1, 0}}, {t3, {4, 2, 0}}});
    EXPECT_EQ(PlotterRange(PlotterKind::Histogram, three, &positive, 0, 3), (ValueRange{5, 0}));
    EXPECT_EQ(PlotterRange(PlotterKind::VolumeHistogram, three, &positive, 0, 3), (ValueRange{5, 0}));
    EXPECT_EQ(PlotterRange(PlotterKind::SecondAndThird, three, &positive, 0, 3), (ValueRange{4, 0}));
    EXPECT_EQ(PlotterRange(PlotterKind::None, three, nullptr, 0, 3), (ValueRange{100, 0}));

    // Bars without a value stay out of the range, also the first; none at all gives the default range.
    const float gap = std::nanf("");
    const TimedIndicator gaps(PlotClass::TwoLines, {{t1, {gap, 45, 0}}, {t2, {40, gap, 0}}, {t3, {60, 50, 0}}});
    EXPECT_EQ(PlotterRange(PlotterKind::OneLine, three, &gaps, 0, 3), (ValueRange{60, 40}));
    EXPECT_EQ(PlotterRange(PlotterKind::TwoLines, three, &gaps, 0, 3), (ValueRange{60, 40}));
    const TimedIndicator none(PlotClass::OneLine, {{t1, {gap, 0, 0}}, {t2, {gap, 0, 0}}, {t3, {gap, 0, 0}}});
    EXPECT_EQ(PlotterRange(PlotterKind::OneLine, three, &none, 0, 3), ValueRange{});
}

TEST(RealtimeRangers, PlottersFollowThePriceStyleAndThePlotClass) {
    EXPECT_EQ(PricePlotter(PriceStyle::CloseOnly), PlotterKind::CloseOnlyPrice);
    EXPECT_EQ(PricePlotter(PriceStyle::Candlesticks), PlotterKind::CandlePrice);
    EXPECT_EQ(PricePlotter(PriceStyle::HiLoBars), PlotterKind::HiLoPrice);
    const std::pair<PlotClass, PlotterKind> cases[] = {
        {PlotClass::OneLine, PlotterKind::OneLine},
        {PlotClass::OneLineLevel, PlotterKind::OneLineWithLevel},
        {PlotClass::TwoLinesAlt, PlotterKind::TwoLines},
        {PlotClass::SecondAndThirdAlt, PlotterKind::SecondAndThird},
        {PlotClass::Percent, PlotterKind::RsiLine},
        {PlotClass::PercentOnData, PlotterKind::TrinRsiLine},
        {PlotClass::VolumeAlt, PlotterKind::VolumeHistogram},
        {PlotClass::PointAndFigure, PlotterKind::None},
        {PlotClass::PlusMinus, PlotterKind::None},
    };
    for (const auto& [plotClass, kind] : cases) {
        const TimedIndicator indicator(plotClass, {});
        EXPECT_EQ(IndicatorPlotter(&indicator), kind) << static_cast<int>(plotClass);
    }
    EXPECT_EQ(IndicatorPlotter(nullptr), PlotterKind::None);
}

TEST(RealtimeLabels, StepsAndCentralTicksAsTheScalesUseThem) {
    EXPECT_DOUBLE_EQ(PriceLabelStep(12, 10, 'D', 10), 0.2);
    EXPECT_DOUBLE_EQ(PriceLabelStep(12, 10, 'D', 3), 0.8);
    EXPECT_DOUBLE_EQ(PriceLabelStep(110, 100, 'D', 10), 1);
    EXPECT_DOUBLE_EQ(PriceLabelStep(10.5, 10, 'D', 100), 0.01);
    EXPECT_DOUBLE_EQ(PriceLabelStep(12, 10, 'F', 8), 0.25);  // 2 / 0.0625 = 32, then 16, then 8
    EXPECT_DOUBLE_EQ(IndicatorLabelStep(60, -40, 10), 10);
    EXPECT_DOUBLE_EQ(IndicatorLabelStep(5, 0, 10), 0.8);  // 0.1 doubled until 5 / step <= 10

    EXPECT_EQ(NearestInteger(2.5), 2);
    EXPECT_EQ(NearestInteger(2.51), 3);
    EXPECT_EQ(NearestInteger(-2.7), -2);
    // 10 to 12 by 0.01 × 10: step 1 (2 > 0.1 × 10... up to 1), u = 12, d = 10, 10 + 2 / 2 = 11.
    EXPECT_DOUBLE_EQ(CentralTick(12, 10, 0.01, 10), 11);

    const auto labels = IndicatorScaleLabels({0, 0, 50, 100}, 60, -40, 20, 10);
    std::vector<std::string> texts;
    for (const auto& label : labels) texts.push_back(label.text);
    EXPECT_THAT(texts, testing::ElementsAre("0", "20", "40", "60", "(20)", "(40)"));
    // 0 lies 40 % of the way up from the bottom: 100 - 40, less half the text height.
    EXPECT_EQ(labels[0].y, 55);
    EXPECT_THAT(IndicatorGridValues(60, -40, 20), testing::ElementsAre(0, 20, 40, 60, -20, -40));

    EXPECT_EQ(TimeOfDayText(hms_to_t(10, 0, 0)), "10:00");
    EXPECT_EQ(TimeOfDayText(hms_to_t(10, 0, 30)), "10:00:30");
}

TEST(RealtimeLabels, TimeLabelsNeverOverlap) {
    std::vector<LiveBar> bars;
    for (int i = 0; i < 40; ++i) bars.push_back(Bar(10, i, 1, 1, 1));
    const FixedSeries series(bars, 60);
    // Bars 6 pixels wide and labels 30: after a label at x, the next may end no further right than x - 22.5.
    const auto ticks = TimeScaleTicks({0, 0, 120, 18}, series, 0, 20, 6, [](const std::string&) { return 30; });
    ASSERT_EQ(ticks.size(), 20u);
    EXPECT_EQ(ticks[0].x, 118);
    EXPECT_TRUE(ticks[0].labelled);
    EXPECT_EQ(ticks[0].text, "10:39");
    EXPECT_EQ(ticks[0].labelX, 103);
    int previousLeft = 1000;
    int labelled = 0;
    for (const TimeTick& tick : ticks) {
        if (!tick.labelled) continue;
        ++labelled;
        EXPECT_LE(tick.labelX + 30, previousLeft + 15) << tick.x;
        previousLeft = tick.labelX;
    }
    EXPECT_GT(labelled, 2);
    EXPECT_LT(labelled, 10);
}

TEST(RealtimeLabels, DrawingPointsSnapToTheirBarsEnd) {
    const tickvane::test::TestHome home;
    EXPECT_EQ(SnapToBarEnd({kTuesday, hms_to_t(10, 3, 0)}, 300), (CDateTime{kTuesday, hms_to_t(10, 5, 0)}));
    EXPECT_EQ(SnapToBarEnd({kTuesday, hms_to_t(10, 5, 0)}, 300), (CDateTime{kTuesday, hms_to_t(10, 5, 0)}));
    // 23:58 on five minutes is midnight, 00:00 of the next trading day (not January 1980).
    EXPECT_EQ(SnapToBarEnd({kTuesday, hms_to_t(23, 58, 0)}, 300), (CDateTime{kTuesday + 1, 0}));
    EXPECT_EQ(SnapToBarEnd({dmy_to_j(8, 1, 2027), hms_to_t(23, 58, 0)}, 300), (CDateTime{dmy_to_j(11, 1, 2027), 0}));
}

}  // namespace
}  // namespace tickvane::chart::realtime
