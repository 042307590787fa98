#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "chart/core/model/scale_fit.h"
#include "chart/core/render/chart_renderer.h"
#include "support/chart/chart_fixtures.h"
#include "support/chart/plain_style.h"

namespace tickvane::chart {
namespace {

using platform::ColorItem;
using test::Day;

const QColor kBackground = tickvane::test::kPlainBackground;
const QColor kHiLo = tickvane::test::kPlainHiLo;
const QColor kCloses = tickvane::test::kPlainCloses;
const QColor kTrendlines(255, 255, 0);

ChartStyle PlainStyle() {
    ChartStyle style = tickvane::test::PlainStyle();
    style.items[static_cast<int>(ColorItem::Opens)] = kCloses;
    style.items[static_cast<int>(ColorItem::Trendlines)] = kTrendlines;
    return style;
}

// Two bars in whole units, 19..21 and 29..31, in a plot from y 14 to y 134: ten pixels a unit, no widening (a
// hundredth of the span of 12 truncates to 0). The current bar's centre is at 151 - 6 / 2 + 1 = 149.
class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        chart.SetSeries(
            test::Series({{Day(2, 1, 2001), 20}, {Day(3, 1, 2001), 30}}, ChartPeriod::Daily, StorageCode::Whole),
            nullptr);
        settings.grids = false;
    }

    QImage Paint() {
        chart.Layout({0, 0, 200, 152}, text, settings);
        FitScales(chart);
        QImage image(200, 152, QImage::Format_RGB32);
        QPainter painter(&image);
        const ChartStyle style = PlainStyle();
        ChartRenderer(chart, settings, style).Paint(painter);
        return image;
    }

    HistoricalChart chart{"TEST"};
    ChartSettings settings;
    // 3/2 of a text height of 12 is the date strip (18), the title 14.
    const TextMetrics text{.height = 12, .wideX = 49, .dateWidth = 96, .charWidth = 7};
};

TEST_F(RenderTest, BarsStandAtTheirPricesOnALinearScale) {
    const QImage image = Paint();
    ASSERT_EQ(chart.Panes().front().rects.plot, (Rect{0, 14, 151, 134}));
    // The current bar: its high-low line at 149 - 3 = 146, its close tick from there to 149.
    EXPECT_EQ(image.pixelColor(146, 14), kHiLo);
    EXPECT_EQ(image.pixelColor(146, 34), kHiLo);
    EXPECT_NE(image.pixelColor(146, 12), kHiLo);
    EXPECT_NE(image.pixelColor(146, 36), kHiLo);
    EXPECT_EQ(image.pixelColor(148, 24), kCloses);
    // The bar before it, one step left.
    EXPECT_EQ(image.pixelColor(140, 114), kHiLo);
    EXPECT_EQ(image.pixelColor(140, 134), kHiLo);
    EXPECT_EQ(image.pixelColor(142, 124), kCloses);
}

TEST_F(RenderTest, BarsStandAtTheirPricesOnALogScale) {
    chart.SetLogScale(true);
    const QImage image = Paint();
    // y = 134 - 120 * log2(p / 19) / log2(31 / 19): 31 at 14, 29 at 30.3, the close of 30 at 22.0.
    EXPECT_EQ(image.pixelColor(146, 14), kHiLo);
    EXPECT_EQ(image.pixelColor(146, 30), kHiLo);
    EXPECT_NE(image.pixelColor(146, 32), kHiLo);
    EXPECT_EQ(image.pixelColor(148, 22), kCloses);
    EXPECT_EQ(image.pixelColor(140, 134), kHiLo);
}

TEST_F(RenderTest, CandlesAreHollowWhenTheyRise) {
    settings.style = PriceStyle::Candlesticks;
    std::vector<PriceBar> bars{{.day = Day(3, 1, 2001), .gap = false, .open = 20, .high = 31, .low = 19, .close = 30}};
    chart.SetSeries(PriceSeries({.storage = StorageCode::Whole}, ChartPeriod::Daily, bars), nullptr);
    const QImage image = Paint();
    // A bar step of 12, centre 151 - 6 + 1 = 146: the body from 146 - 12 + 1 + 2 = 137 to 146 + 1 - 2 = 145, between
    // the close (24) and the open (124).
    EXPECT_EQ(image.pixelColor(137, 60), kHiLo);
    EXPECT_EQ(image.pixelColor(141, 60), kBackground);
    EXPECT_EQ(image.pixelColor(141, 24), kHiLo);
    EXPECT_EQ(image.pixelColor(141, 124), kHiLo);
    // The wick at 146 - 6 = 140 above the body.
    EXPECT_EQ(image.pixelColor(140, 16), kHiLo);
    EXPECT_NE(image.pixelColor(140, 12), kHiLo);
}

TEST_F(RenderTest, DrawingsStandOnTheirBarsAndPrices) {
    // From the close of the first bar (x 143, y 124) to that of the current bar (x 149, y 24).
    const auto line = drawings::Attribute::Line({Day(2, 1, 2001), 0, 20}, {Day(3, 1, 2001), 0, 30});
    const auto later = drawings::Attribute::Line({Day(4, 1, 2001), 0, 20}, {Day(5, 1, 2001), 0, 30});
    const auto hidden = drawings::Attribute::Label({Day(29, 12, 2000), 0, 25}, "XXXXXXXXXXXXXXXXXXXX");
    chart.SetDrawings({line, later, hidden}, {});
    const std::vector<drawings::Attribute> stored = chart.Drawings(true);
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(143, 120), kTrendlines);
    EXPECT_EQ(image.pixelColor(146, 74), kTrendlines);
    EXPECT_EQ(image.pixelColor(149, 24), kTrendlines);
    // Painting leaves the stored lines as they were.
    ASSERT_EQ(chart.Drawings(true).size(), stored.size());
    EXPECT_EQ(chart.Drawings(true)[0].Point(0), stored[0].Point(0));
    EXPECT_EQ(chart.Drawings(true)[0].Point(1), stored[0].Point(1));
    // A line that starts after the current bar, and a text whose day is off screen, leave no pixel.
    int painted = 0;
    for (int y = 14; y < 134; ++y)
        for (int x = 0; x < 151; ++x) painted += image.pixelColor(x, y) == kTrendlines ? 1 : 0;
    EXPECT_LE(painted, 110);
}

TEST_F(RenderTest, WithoutDataOnlyTheTitleIsPainted) {
    chart.SetSeries(PriceSeries{}, nullptr);
    const QImage image = Paint();
    for (int y = 20; y < 134; y += 7)
        for (int x = 0; x < 151; x += 5) ASSERT_EQ(image.pixelColor(x, y), kBackground) << x << "," << y;
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

// Each chart paints its overlay in its own colours, not in the program's defaults for new charts.
TEST_F(RenderTest, OverlayUsesTheColoursOfItsChart) {
    const QColor own(255, 0, 255);
    chart.SetOverlay(
        test::Series({{Day(2, 1, 2001), 30}, {Day(3, 1, 2001), 20}}, ChartPeriod::Daily, StorageCode::Whole), nullptr);
    chart.SetSeparateScales(true);
    settings.overlay.hiLoColor = 1;
    OverlaySettings look = settings.overlay;
    look.hiLoColor = 5;
    chart.SetOverlayLook(look);
    ChartStyle style = PlainStyle();
    style.palette[5] = own;
    chart.Layout({0, 0, 200, 152}, text, settings);
    FitScales(chart);
    QImage image(200, 152, QImage::Format_RGB32);
    QPainter painter(&image);
    ChartRenderer(chart, settings, style).Paint(painter);
    // The overlay's current bar, 19..21 on its own scale, at the bottom of the plot below the main bar.
    EXPECT_EQ(image.pixelColor(146, 116), own);
    EXPECT_EQ(image.pixelColor(146, 16), kHiLo);
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

// The overlay's crosses are in the Closes colour, whatever the overlay's close colour is.
TEST_F(RenderTest, OverlayCrossesUseTheClosesColour) {
    settings.style = PriceStyle::Candlesticks;
    chart.SetSeparateScales(true);
    chart.SetOverlay(
        test::Series({{Day(2, 1, 2001), 30}, {Day(3, 1, 2001), 20}}, ChartPeriod::Daily, StorageCode::Whole), nullptr);
    chart.ResetOverlayPanes();
    const QImage image = Paint();
    // The overlay's current bar, 19..21 on its own scale: a close of 20 at y 124, the cross from x 136 to 146 with its
    // upright at 140, left of the main ticker's bar of the day before.
    EXPECT_EQ(image.pixelColor(138, 124), kCloses);
    EXPECT_EQ(image.pixelColor(140, 118), kCloses);
}

// On a printer of two colours the level of two lines with a level is in Indicator Color 3.
TEST_F(RenderTest, PrintedInTwoColoursALevelTakesTheThirdIndicatorColour) {
    test::FixedIndicators indicators;
    indicators.Add({PlotClass::TwoLinesLevel, IndicatorPlacement::OwnPane, {10, 20, 15}});
    chart.SetSeries(
        test::Series({{Day(2, 1, 2001), 20}, {Day(3, 1, 2001), 30}}, ChartPeriod::Daily, StorageCode::Whole),
        &indicators);
    const std::vector<IndId> ids = test::Ids({0});
    chart.AddIndicatorPanes(ids);
    ChartStyle style = PlainStyle();
    style.printing = true;
    style.monochrome = true;
    const QColor third(0, 200, 200);
    style.items[static_cast<int>(ColorItem::Indicator3)] = third;
    chart.Layout({0, 0, 200, 300}, text, settings, true);
    FitScales(chart);
    QImage image(200, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    ChartRenderer(chart, settings, style).Paint(painter);
    const Rect& plot = chart.Panes()[1].rects.plot;
    int level = 0;
    for (int y = plot.top; y <= plot.bottom; ++y)
        for (int x = plot.left; x < plot.right; ++x) level += image.pixelColor(x, y) == third ? 1 : 0;
    EXPECT_GE(level, plot.Width() - 1);
}

// The leftmost bar shown is the first of March: its tick and letter mark it, as they would anywhere else.
TEST_F(RenderTest, TheLeftmostBarOpensItsMonth) {
    chart.SetSeries(test::Run(Day(1, 2, 2001), std::vector<float>(60, 20.0F)), nullptr);
    chart.Layout({0, 0, 200, 152}, text, settings);
    const Pane& price = chart.Panes().front();
    for (BusinessDay current = Day(1, 3, 2001); current < Day(1, 2, 2001) + 60; ++current) {
        chart.SetCurrentBar(current);
        if (chart.Grid(price).Visible().back().day == Day(1, 3, 2001)) break;
    }
    ASSERT_EQ(chart.Grid(price).Visible().back().day, Day(1, 3, 2001));
    const int x = chart.Grid(price).Visible().back().x;
    const QImage image = Paint();
    const QColor axis(0, 0, 255);
    EXPECT_EQ(image.pixelColor(x, price.rects.bottomStrip.top + 3), axis);
}

// Beside two scales each level of the right scale has an arrow head at the plot's right edge, left of which no bar
// reaches; one shared scale has none.
TEST_F(RenderTest, LevelsPointAtTheirScaleOnlyBesideTwoScales) {
    const auto arrowRows = [&](bool separate) {
        chart.SetSeparateScales(separate);
        chart.SetOverlay(
            test::Series({{Day(2, 1, 2001), 25}, {Day(3, 1, 2001), 26}}, ChartPeriod::Daily, StorageCode::Whole),
            nullptr);
        chart.ResetOverlayPanes();
        const QImage image = Paint();
        const Rect& plot = chart.Panes().front().rects.plot;
        int rows = 0;
        for (int y = plot.top; y <= plot.bottom; ++y) rows += image.pixelColor(plot.right - 1, y) == kHiLo ? 1 : 0;
        return rows;
    };
    EXPECT_GE(arrowRows(true), 2);
    EXPECT_EQ(arrowRows(false), 0);
}

}  // namespace
}  // namespace tickvane::chart
