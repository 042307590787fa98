/*
 * Tests the drawings on a chart from the mouse to the list of drawings. Hit tests find the drawing
 * under a point, grips decide which part of it a press holds, and Drag works out where its points
 * go within the pane. The second half covers the text of prices, the settling of edited dates onto
 * the chart's bars and the rows that describe a drawing. The first tests use plain pixel geometry
 * and no chart.
 */
#include <gtest/gtest.h>

#include "chart/core/model/drawing_drag.h"
#include "chart/core/model/drawing_edit.h"
#include "chart/core/model/drawing_placement.h"
#include "marketdb/calendar/holidays.h"
#include "support/chart/chart_fixtures.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using drawings::Attribute;
using drawings::AttributeKind;
using test::Day;

// The box spans the two points, as it would for a painted line.
PlacedDrawing Line(PixelPoint a, PixelPoint b, std::size_t index = 0) {
    return {.index = index, .kind = AttributeKind::TrendLine, .first = a, .second = b, .box = SpanOf(a, b)};
}

// The spot lies five pixels from the left on the top edge, the middle column of the 11-pixel-wide
// boxes used below. Both points are the same, since a mark has one anchor.
PlacedDrawing Mark(Rect box, std::size_t index = 0) {
    const PixelPoint spot{box.left + 5, box.top};
    return {.index = index, .kind = AttributeKind::Bitmap, .first = spot, .second = spot, .box = box};
}

TEST(DrawingHits, ALineIsHitNearItsSegmentOnly) {
    const PlacedDrawing line = Line({10, 10}, {110, 60});
    EXPECT_TRUE(Hits(line, 60, 35));                     // on it
    EXPECT_TRUE(Hits(line, 60, 35 + kLineHitDistance));  // just within reach below
    // Five pixels below the line, but the distance counts at a right angle to it: about 4.5
    // pixels, still out of reach.
    EXPECT_FALSE(Hits(line, 60, 40));
    EXPECT_FALSE(Hits(line, 120, 65));  // on its prolongation, past the end
    // A line whose ends coincide has no direction, yet a point about 1.4 pixels away still hits
    // it. The distance must therefore not depend on dividing by the length.
    EXPECT_TRUE(Hits(Line({50, 20}, {50, 20}), 51, 21));
}

TEST(DrawingHits, TheFirstPaintedDrawingUnderThePointWins) {
    const std::vector<PlacedDrawing> placed{Mark({0, 0, 11, 13}, 4), Mark({5, 5, 16, 18}, 7), Line({0, 30}, {50, 30})};
    // The point lies in both marks, and the first in the list wins. The result is the position in
    // this list, not the index of 4 or 7 that the drawing carries.
    EXPECT_EQ(HitDrawing(placed, 8, 8), 0U);
    EXPECT_EQ(HitDrawing(placed, 14, 16), 1U);
    EXPECT_EQ(HitDrawing(placed, 25, 31), 2U);
    EXPECT_EQ(HitDrawing(placed, 30, 20), std::nullopt);
    EXPECT_EQ(HitDrawing({}, 0, 0), std::nullopt);
}

TEST(DrawingGrips, EndHandlesComeBeforeTheLine) {
    const PlacedDrawing line = Line({20, 80}, {120, 30});
    // At x = 22 the line itself runs at y = 79, one pixel away, so this point is also on the line.
    // If the line were tested first, its ends could not be taken hold of.
    EXPECT_EQ(GripAt(line, 22, 78, kDefaultHandleSize), Grip::FirstEnd);
    EXPECT_EQ(GripAt(line, 118, 32, kDefaultHandleSize), Grip::SecondEnd);
    EXPECT_EQ(GripAt(line, 70, 55, kDefaultHandleSize), Grip::Whole);
    EXPECT_EQ(GripAt(line, 70, 20, kDefaultHandleSize), Grip::None);
    // A mark has no handles: a press anywhere on it moves it.
    EXPECT_EQ(GripAt(Mark({0, 0, 11, 13}), 0, 0, kDefaultHandleSize), Grip::Whole);
}

TEST(DrawingDrag, StaysWithinItsPane) {
    // The right and bottom edges lie outside the pane, so the last pixels a drawing can reach are
    // 209 and 109.
    const Rect pane{10, 10, 210, 110};
    const PlacedDrawing line = Line({50, 50}, {100, 80});
    const PlacedDrawing mark = Mark({40, 40, 51, 53});
    struct Case {
        const char* what;
        // Refers to the drawings above without copying them; they live as long as the list of
        // cases.
        const PlacedDrawing& drawing;
        Grip grip;
        PixelPoint to;  // the press is at (60, 60)
        DraggedPoints expected;
    };
    // A move shifts by the distance from the press and is cut short as a whole, so the shape is
    // kept: 140 down becomes 29, because the lower end at 80 may go no further than 109. An end
    // takes the mouse's own position instead. For a mark, the box and not the spot sets the limit:
    // the box can go 30 left from 40 to 10, so the spot moves from 45 to 15.
    const std::vector<Case> cases{
        {"a move inside", line, Grip::Whole, {70, 50}, {{60, 40}, {110, 70}}},
        {"a move stops at the left edge", line, Grip::Whole, {0, 60}, {{10, 50}, {60, 80}}},
        {"a move stops at the bottom", line, Grip::Whole, {60, 200}, {{50, 79}, {100, 109}}},
        {"an end follows the mouse", line, Grip::SecondEnd, {150, 20}, {{50, 50}, {150, 20}}},
        {"an end stops at the edge", line, Grip::FirstEnd, {300, -5}, {{209, 10}, {100, 80}}},
        {"a mark keeps its whole box inside", mark, Grip::Whole, {20, 60}, {{15, 40}, {15, 40}}},
        {"nothing held, nothing moves", line, Grip::None, {90, 90}, {{50, 50}, {100, 80}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Drag(c.drawing, c.grip, {60, 60}, c.to, pane), c.expected) << c.what;
}

TEST(DrawingReadout, PricesGetTheDigitsOfTheirFormat) {
    struct Case {
        double value;
        bool pricePane;
        bool whole;
        StorageCode format;
        const char* expected;
    };
    // The decimals follow the size of the price as well as its format: 12.34567 gets three with
    // TwoDecimals and five with FourDecimals. Trailing zeros are not filled in, so 0.5 stays
    // "0.5". Negative values stand in parentheses in the plain text, and a whole-number scale
    // rounds 57.6 to 58.
    const std::vector<Case> cases{
        {12.34567, true, false, StorageCode::TwoDecimals, "12.346"},
        {12.34567, true, false, StorageCode::FourDecimals, "12.34567"},
        {1234.5678, true, false, StorageCode::FourDecimals, "1234.568"},  // at most seven digits
        {0.5, true, false, StorageCode::TwoDecimals, "0.5"},
        {12.5, true, false, StorageCode::Fraction, "12.50"},  // other formats keep the plain text
        // Nothing to take the logarithm of: the plain text.
        {0, true, false, StorageCode::TwoDecimals, "0.00"},
        {-3, true, false, StorageCode::FourDecimals, "(3.00)"},
        {-3, false, false, StorageCode::TwoDecimals, "(3.00)"},
        {57.6, false, true, StorageCode::TwoDecimals, "58"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadoutValue(c.value, c.pricePane, c.whole, c.format), c.expected) << c.value;
}

class SettledDrawing : public testing::Test {
protected:
    void SetUp() override {
        // Mondays to Fridays from 12/15/2014 to 12/31/2014, the 25th a holiday; closes 100, 101, ...
        std::vector<std::pair<marketdb::BusinessDay, float>> closes;
        // The close rises by one for each bar and not for each day, so the holiday leaves no jump:
        // 12/24 closes at 107 and 12/26 at 108.
        float close = 100;
        for (marketdb::BusinessDay day = Day(15, 12, 2014); day <= Day(31, 12, 2014); ++day)
            if (!marketdb::isBdayHoliday(day)) closes.emplace_back(day, close++);
        chart.SetSeries(test::Series(closes), nullptr);
    }

    tickvane::test::TestHome home;
    HistoricalChart chart{"TEST"};
};

TEST_F(SettledDrawing, DatesMoveOntoTheDataAndTheLineIsNormalized) {
    // Given with the later end first. Both dates need moving, and the ends then change places;
    // each price has to travel with its own date.
    Attribute line = Attribute::Line({.day = Day(5, 1, 2015), .price = 7}, {.day = Day(25, 12, 2014), .price = 3});
    SettleEditedDrawing(line, chart, chart.Shown());
    EXPECT_EQ(line.Date(0), Day(24, 12, 2014));  // the holiday gave way to the day before
    EXPECT_EQ(line.Price(0), 3);
    EXPECT_EQ(line.Date(1), Day(31, 12, 2014));  // no later than the last bar
    EXPECT_EQ(line.Price(1), 7);
    EXPECT_EQ(line.GetRefPrice(), 107);  // the close of 12/24
    EXPECT_EQ(line.GetDataClass(), 1);

    Attribute early = Attribute::Arrow({.day = Day(1, 12, 2014), .price = 5}, drawings::ArrowDirection::Up);
    SettleEditedDrawing(early, chart, chart.Shown());
    // A date before the data moves forward to the first bar, since there is no earlier one to fall
    // back on. The reference price is the close of that bar.
    EXPECT_EQ(early.Date(0), Day(15, 12, 2014));
    EXPECT_EQ(early.GetRefPrice(), 100);
}

TEST_F(SettledDrawing, RowsNameThePaneTheKindTheDateAndThePrice) {
    Attribute line = Attribute::Line({.day = Day(16, 12, 2014), .price = 101.5F}, {.day = Day(18, 12, 2014)});
    // Each column is padded to 15 characters, the last one too. The date and price are those of
    // the first point.
    EXPECT_EQ(DrawingRowText(line, nullptr), "PricePlot      Trend Line     12/16/14       101.50         ");
    Attribute gone = Attribute::Label({.day = Day(16, 12, 2014), .price = 2}, "x");
    (void)gone.SetIndClass(77);
    // The first 30 characters are the first two columns. No indicators are passed in, so class 77
    // cannot be found and the row says so instead of failing.
    EXPECT_EQ(DrawingRowText(gone, nullptr).substr(0, 30), "Obsolete Ind.  Text           ");
}

}  // namespace
}  // namespace tickvane::chart
