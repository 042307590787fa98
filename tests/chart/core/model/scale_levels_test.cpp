#include "chart/core/model/scale_levels.h"

#include <gtest/gtest.h>

#include "chart/core/model/scale_fit.h"
#include "chart/core/model/value_scale.h"
#include "support/chart/chart_fixtures.h"

namespace tickvane::chart {
namespace {

using test::Day;

TEST(ScaleLevelsTest, FormatsLabelsByStorage) {
    struct Case {
        double value;
        StorageCode storage;
        const char* text;
    };
    const Case cases[] = {
        {12.5, StorageCode::TwoDecimals, "12.50"},     {-3.25, StorageCode::TwoDecimals, "(3.25)"},
        {46.08, StorageCode::FourDecimals, "46.0800"}, {250, StorageCode::Whole, "250"},
        {12345678, StorageCode::Whole, "12345678"},    {0.5, StorageCode::Fraction, "0.5"},
        {2500000, StorageCode::Fraction, "2500000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatLevel(c.value, c.storage), c.text) << c.value;
}

TEST(ScaleLevelsTest, LinearLabelsAreStepsApartAndInsideTheRange) {
    const LevelRequest request{
        .scale = {.maximum = 5000, .minimum = 1000, .factor = 100}, .plot = {0, 0, 60, 200}, .textHeight = 12};
    const auto levels = ScaleLevels(request);
    ASSERT_GE(levels.size(), 2U);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GE(levels[i - 1].y - levels[i].y, request.textHeight) << levels[i].label;  // upward, never crowded
        const double value = std::stod(levels[i].label);
        EXPECT_GE(value, 10.0);
        EXPECT_LE(value, 50.0);
    }
}

// Log levels run downward from the top, ever wider apart; a level gets a label once it lies a text height below
// the last label, so the lower part of the scale is labelled too.
// Its levels fall on the boxes: multiples of a box of 0.75, which no doubling of a storage step gives.
TEST(ScaleLevelsTest, ThePointAndFigureScaleStepsByTheBoxSize) {
    test::FixedIndicators indicators;
    test::FixedIndicator figure(PlotClass::PointAndFigure, IndicatorPlacement::OwnPane, {0, 0, 0},
                                kPointAndFigureNumber);
    figure.columns =
        FigureColumns{.box = 0.75F,
                      .columns = {{.low = 12, .high = 30, .start = Day(2, 1, 2001), .end = Day(9, 1, 2001)},
                                  {.low = 15, .high = 27, .start = Day(10, 1, 2001), .end = Day(19, 1, 2001)}}};
    indicators.Add(figure);
    HistoricalChart chart("TEST");
    chart.SetSeries(test::Run(Day(2, 1, 2001), std::vector<float>(20, 20.0F)), &indicators);
    const std::vector<IndId> ids = test::Ids({0});
    chart.AddIndicatorPanes(ids);
    chart.Layout({0, 0, 400, 600}, {}, ChartSettings{});
    FitScales(chart);
    const Pane& pane = chart.Panes()[1];
    const auto levels = ScaleLevels(RightScaleRequest(chart, pane, TextMetrics{}.height));
    ASSERT_GE(levels.size(), 2U);
    for (const ScaleLevel& level : levels) {
        const double boxes = std::stod(level.label) / 0.75;
        EXPECT_NEAR(boxes, std::round(boxes), 1e-6) << level.label;
    }
}

TEST(ScaleLevelsTest, LogLabelsFollowTheLastLabelByATextHeight) {
    RangeWalk walk;
    walk.Add(2);
    walk.Add(200);
    const LevelRequest request{.scale = FitPriceScale(walk, StorageCode::Whole, true),
                               .plot = {0, 0, 60, 300},
                               .textHeight = 12,
                               .storage = StorageCode::Whole,
                               .log = true};
    const auto levels = ScaleLevels(request);
    std::vector<const ScaleLevel*> labelled;
    for (const ScaleLevel& level : levels)
        if (!level.label.empty()) labelled.push_back(&level);
    ASSERT_GE(labelled.size(), 3U);
    EXPECT_LT(labelled.size(), levels.size());  // the crowded levels near the top stay bare
    EXPECT_EQ(labelled.back(), &levels.back());
    for (std::size_t i = 1; i < labelled.size(); ++i) {
        EXPECT_GE(labelled[i]->y - labelled[i - 1]->y, request.textHeight);
        EXPECT_LT(std::stod(labelled[i]->label), std::stod(labelled[i - 1]->label));
    }
}

// Prices stored with four decimals carry seven-character labels, wider than the X width of the scale; the overlay
// on its own scale puts the same labels on the left.
TEST(ScaleLevelsTest, EveryLabelFitsItsScale) {
    const TextMetrics text{.height = 12, .wideX = 49, .dateWidth = 96, .charWidth = 7};
    const auto fourDecimals = [](float base) {
        return test::Series({{Day(2, 1, 2001), base}, {Day(3, 1, 2001), base + 1.28F}}, ChartPeriod::Daily,
                            StorageCode::FourDecimals);
    };
    HistoricalChart chart("TEST");
    chart.SetSeries(fourDecimals(45.8F), nullptr);
    chart.SetOverlay(fourDecimals(45.8F), nullptr);
    chart.SetSeparateScales(true);
    chart.Layout({0, 0, 400, 300}, text, ChartSettings{});
    FitScales(chart);
    const Pane& price = chart.Panes().front();
    const auto check = [&](const ValueScale& scale, const Rect& strip, const char* side) {
        const auto levels = ScaleLevels({.scale = scale,
                                         .plot = price.rects.plot,
                                         .textHeight = text.height,
                                         .storage = StorageCode::FourDecimals});
        ASSERT_FALSE(levels.empty());
        for (const ScaleLevel& level : levels) {
            // One character of margin before the label, as the painter leaves.
            const int width = static_cast<int>(level.label.size() + 1) * text.charWidth;
            EXPECT_LE(width, strip.Width()) << side << " " << level.label;
        }
    };
    check(price.main, price.rects.rightScale, "right");
    check(price.overlay, price.rects.leftScale, "left");
}

// A fund's prices carry five-character labels, but its MACD swings around zero in sixteenths, so that its pane writes
// "(0.3125)": the right scale is as wide as the widest label of any pane, in every pane, and ends at the window's edge.
TEST(ScaleLevelsTest, AnIndicatorsWiderLabelsWidenTheRightScale) {
    const TextMetrics text{.height = 12, .wideX = 49, .dateWidth = 96, .charWidth = 7};
    const Rect client{0, 0, 400, 600};
    std::vector<float> closes;
    for (int i = 0; i < 40; ++i) closes.push_back(10.25F + 0.01F * static_cast<float>(i % 5));
    test::FixedIndicators indicators;
    indicators.Add(test::FixedIndicator(PlotClass::TwoLines, IndicatorPlacement::OwnPane, {-0.3125F, 0.21F, 0}));
    HistoricalChart chart("FUND");
    chart.SetSeries(test::Run(Day(2, 1, 2001), closes), &indicators);
    chart.AddIndicatorPanes(test::Ids({0}));
    chart.Layout(client, text, ChartSettings{});
    FitScales(chart);
    ASSERT_EQ(chart.Panes().size(), 2U);
    const Pane& price = chart.Panes()[0];
    const Pane& macd = chart.Panes()[1];
    const auto levels = ScaleLevels(
        {.scale = macd.main, .plot = macd.rects.plot, .textHeight = text.height, .storage = StorageCode::Fraction});
    ASSERT_TRUE(std::ranges::any_of(levels, [](const ScaleLevel& level) { return level.label == "(0.3125)"; }));
    for (const ScaleLevel& level : levels) {
        // One character of margin before the label, as the painter leaves.
        const int width = static_cast<int>(level.label.size() + 1) * text.charWidth;
        EXPECT_LE(width, macd.rects.rightScale.Width()) << level.label;
    }
    EXPECT_EQ(macd.rects.rightScale.right, client.right);
    EXPECT_EQ(price.rects.rightScale, (Rect{macd.rects.rightScale.left, price.rects.rightScale.top,
                                            macd.rects.rightScale.right, price.rects.rightScale.bottom}));
    EXPECT_EQ(price.rects.plot.right, macd.rects.plot.right);
}

}  // namespace
}  // namespace tickvane::chart
