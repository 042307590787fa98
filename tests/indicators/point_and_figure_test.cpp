#include "indicators/point_and_figure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "indicators/indicator_library.h"
#include "series_fixture.h"

namespace tickvane::indicators {
namespace {

using ::testing::ElementsAre;

// Boxes of one dollar up to $1000, a three-box reversal, on closes.
PointAndFigureSettings DollarBoxes() {
    return PointAndFigureSettings::FromConstants(std::vector<std::int32_t>{100, 1000, 100, 1000, 100, 1000, 20, 3, 0});
}

// Up to 13, a reversal down to 9, and up again past the first column's top.
const std::vector<float> kCloses{10, 11, 12, 13, 12, 11, 10, 9, 10, 11, 12, 13, 14};

TEST(PointAndFigure, BoxSizesFollowThePriceTiers) {
    const PointAndFigureSettings defaults;
    EXPECT_FLOAT_EQ(defaults.BoxSize(4.99F), 0.25F);
    EXPECT_FLOAT_EQ(defaults.BoxSize(5), 0.5F);
    EXPECT_FLOAT_EQ(defaults.BoxSize(19.99F), 0.5F);
    EXPECT_FLOAT_EQ(defaults.BoxSize(20), 1);
    EXPECT_FLOAT_EQ(defaults.BoxSize(100), 2);  // 2 % above the last tier
    EXPECT_FLOAT_EQ(defaults.BoxSize(250), 5);
    EXPECT_EQ(PointAndFigureSettings::FromConstants(std::vector<std::int32_t>{0, -4}).constants,
              PointAndFigureSettings::kDefaults);
}

TEST(PointAndFigure, ColumnsExtendFirstThenReverse) {
    const BarSeries bars = test::FromCloses(kCloses);
    const PointAndFigureChart chart = BuildPointAndFigure(bars, DollarBoxes(), 1, 0, bars.Size() - 1);
    ASSERT_EQ(chart.columns.size(), 3U);
    const auto& newest = chart.columns[0];
    EXPECT_EQ(newest.direction, ColumnDirection::Rising);
    EXPECT_EQ(newest.low, 10);
    EXPECT_EQ(newest.high, 14);
    EXPECT_EQ(chart.columns[1].direction, ColumnDirection::Falling);
    EXPECT_EQ(chart.columns[1].low, 9);
    EXPECT_EQ(chart.columns[1].high, 12);
    EXPECT_EQ(chart.columns[2].high, 13);
    EXPECT_EQ(chart.columns[2].start, bars.Days()[0]);
    EXPECT_EQ(chart.columns[1].start, bars.Days()[6]);
    EXPECT_EQ(chart.BoxCount(9, 14), 5);
    EXPECT_EQ(chart.firstDay, bars.Days()[0]);
    EXPECT_THAT(PointAndFigureEndPrices(bars, DollarBoxes(), 1),
                ElementsAre(10, 11, 12, 13, 13, 13, 10, 9, 9, 9, 12, 13, 14));
}

TEST(PointAndFigure, BreakoutIsTheFirstPassOfThePreviousTop) {
    const BarSeries bars = test::FromCloses(kCloses);
    const std::size_t last = bars.Size() - 1;
    EXPECT_EQ(PointAndFigureBreakout(bars, DollarBoxes(), last, 1), 1);
    EXPECT_EQ(PointAndFigureBreakout(bars, DollarBoxes(), last - 1, 1), 0);  // 13 only equals the top
    EXPECT_EQ(PointAndFigureBreakout(bars, DollarBoxes(), last - 1, 12), 0);
    // Later bars never count: the same answer with or without them.
    const BarSeries longer = test::FromCloses({10, 11, 12, 13, 12, 11, 10, 9, 10, 11, 12, 13, 14, 15, 16, 10, 5});
    EXPECT_EQ(PointAndFigureBreakout(longer, DollarBoxes(), last - 1, 1), 0);
    EXPECT_EQ(PointAndFigureBreakout(longer, DollarBoxes(), last, 1), 1);
    EXPECT_EQ(PointAndFigureBreakout(longer, DollarBoxes(), last + 2, 3), 1);
    // The fall to 5 passes the bottom of the falling column before, 9.
    EXPECT_EQ(PointAndFigureBreakout(longer, DollarBoxes(), longer.Size() - 1, 1), -1);
}

TEST(PointAndFigure, IndicatorGivesEndPricesAndTheBreakout) {
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    library.SetBars(test::FromCloses(kCloses), {});
    Indicator& figure = *library.GetIndicator(IndNumber(kPointAndFigureNumber));
    figure.SetConstantValues(DollarBoxes().constants);
    const BusinessDay last = library.Bars().Days().back();
    EXPECT_EQ(figure.Value(last), 14);
    EXPECT_EQ(figure.GetSignal(last), SignalState::Positive);
    EXPECT_EQ(PointAndFigureBreakout(figure, last, 0), 1);
    EXPECT_EQ(PointAndFigureBreakout(*library.GetIndicator(IndNumber(11)), last, 1), 0);
    figure.SetAnchor(library.Bars().Days()[2], library.Bars().Days()[8]);
    const PointAndFigureChart chart = PointAndFigureOf(figure);
    ASSERT_EQ(chart.columns.size(), 2U);  // 12 up to 13, then down to 9
    EXPECT_EQ(chart.firstDay, library.Bars().Days()[2]);
    EXPECT_EQ(chart.columns[0].low, 9);
}

// A reversal that itself passes the previous column's extreme is the breakout; the extension after it is not.
TEST(PointAndFigure, ReversalThatPassesThePreviousExtremeBreaksOut) {
    struct Case {
        std::vector<float> closes;
        int signal;
    };
    const std::vector<Case> cases{
        {{10, 11, 12, 13, 12, 11, 10, 15, 16}, 1},   // down to 10, then straight up past 13
        {{16, 15, 14, 13, 14, 15, 16, 11, 10}, -1},  // up to 16, then straight down past 13
    };
    for (const Case& c : cases) {
        const BarSeries bars = test::FromCloses(c.closes);
        const std::size_t reversal = 7;
        EXPECT_EQ(PointAndFigureBreakout(bars, DollarBoxes(), reversal, 1), c.signal);
        EXPECT_EQ(PointAndFigureBreakout(bars, DollarBoxes(), reversal + 1, 1), 0);
        EXPECT_EQ(PointAndFigureBreakout(bars, DollarBoxes(), reversal + 1, 2), c.signal);
    }
}

// The marker shows the column's direction on every bar of it, also on bars that add no box.
TEST(PointAndFigure, SignalFollowsTheColumnDirection) {
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    // Up to 13, down to 9, then bars that neither extend nor reverse the falling column.
    library.SetBars(test::FromCloses({10, 11, 12, 13, 12, 11, 10, 9, 10, 11, 10, 10}), {});
    Indicator& figure = *library.GetIndicator(IndNumber(kPointAndFigureNumber));
    figure.SetConstantValues(DollarBoxes().constants);
    const auto days = library.Bars().Days();
    for (std::size_t i = 9; i < days.size(); ++i) {
        EXPECT_EQ(figure.GetSignal(days[i]), SignalState::Negative) << "bar " << i;
        EXPECT_EQ(figure.Value(days[i]), 9);
    }
}

// With an anchor start, the value, the marker and the drawn columns all start from it.
TEST(PointAndFigure, AnchorStartIsWhereTheValueStarts) {
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    // From the first bar: one rising column to 13. From the anchor at 13: a falling column to 11.
    library.SetBars(test::FromCloses({10, 10, 10, 10, 10, 10, 10, 11, 12, 13, 12, 11}), {});
    Indicator& figure = *library.GetIndicator(IndNumber(kPointAndFigureNumber));
    figure.SetConstantValues(DollarBoxes().constants);
    const auto days = library.Bars().Days();
    EXPECT_EQ(figure.Value(days.back()), 13);
    EXPECT_EQ(figure.GetSignal(days.back()), SignalState::Positive);
    figure.SetAnchor(days[9], days.back());
    const PointAndFigureChart chart = PointAndFigureOf(figure);
    ASSERT_FALSE(chart.columns.empty());
    EXPECT_EQ(chart.columns[0].direction, ColumnDirection::Falling);
    EXPECT_EQ(figure.Value(days.back()), chart.columns[0].EndPrice());
    EXPECT_EQ(figure.Value(days.back()), 11);
    EXPECT_EQ(figure.Value(days[0]), 13);  // before the anchor: the first charted bar's value
    EXPECT_EQ(figure.GetSignal(days.back()), SignalState::Negative);
}

}  // namespace
}  // namespace tickvane::indicators
