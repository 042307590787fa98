#include "chart/core/render/realtime_painter.h"

#include <QImage>

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "support/chart/live_series_fixture.h"
#include "support/chart/plain_style.h"
#include "support/test_home.h"

namespace tickvane::chart::realtime {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;
using platform::ColorItem;

const marketdb::CalendarDay kTuesday = dmy_to_j(29, 12, 2026);
const QColor kBackground = tickvane::test::kPlainBackground;
const QColor kHiLo = tickvane::test::kPlainHiLo;
const QColor kCloses = tickvane::test::kPlainCloses;
const QColor kIndicator1(255, 255, 0);

ChartStyle PlainStyle() {
    ChartStyle style = tickvane::test::PlainStyle();
    style.items[static_cast<int>(ColorItem::Indicator1)] = kIndicator1;
    style.font = QFont(QStringLiteral("DejaVu Sans Mono"), 8);
    return style;
}

LiveBar Bar(int minutes, double high, double low, double close) {
    return {.time = {kTuesday, hms_to_t(10, minutes, 0)}, .open = close, .high = high, .low = low, .close = close};
}

class RealtimePainterTest : public testing::Test {
protected:
    RealtimePainterTest() {
        settings_.grids = false;
        settings_.vScale = false;
        settings_.hScale = false;
        settings_.lineCursor = false;
    }

    // A data area from (0, 20) to (120, 220) of an image 120 by 220.
    QImage Paint(const PaneToPaint& pane) {
        QImage image(120, 220, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        painted_ = PaintPane(painter, pane, {settings_, style_});
        return image;
    }

    const Regions regions_{.title = {0, 0, 120, 20}, .data = {0, 20, 120, 220}};
    tickvane::test::TestHome home_;
    ChartSettings settings_;
    ChartStyle style_ = PlainStyle();
    PaintedPane painted_;
};

TEST_F(RealtimePainterTest, HighLowBarsStandAtTheirPricesFromTheRightEdge) {
    // 10 to 20 fills the data area: 200 pixels for 10, so 20 a unit. Bar 0 (the newest) is centred 3 pixels left of
    // the right edge (6 / 2), at x 117; bar 1 at 111.
    const test::FixedSeries series({Bar(5, 20, 15, 16), Bar(10, 14, 10, 12)});
    const QImage image = Paint({.series = series, .regions = regions_});
    EXPECT_EQ(painted_.visibleBars, 2);
    EXPECT_EQ(painted_.range, (ValueRange{20, 10}));
    // The newest bar: 10 (y 220) to 14 (y 140).
    EXPECT_EQ(image.pixelColor(117, 150), kHiLo);
    EXPECT_EQ(image.pixelColor(117, 130), kBackground);
    // Its close tick at 12 (y 180) on the newer side, x 117 to 120.
    EXPECT_EQ(image.pixelColor(119, 180), kCloses);
    EXPECT_EQ(image.pixelColor(115, 180), kBackground);
    // The older bar: 15 (y 120) to 20 (y 20).
    EXPECT_EQ(image.pixelColor(111, 60), kHiLo);
    EXPECT_EQ(image.pixelColor(111, 160), kBackground);
}

TEST_F(RealtimePainterTest, AnOverlayLineTakesIndicatorColourOneAndWidensTheRange) {
    const test::FixedSeries series({Bar(5, 12, 11, 11), Bar(10, 12, 11, 12)});
    const test::TimedIndicator average(PlotClass::OneLine,
                                       {{series.GetBar(0)->time, {20, 0, 0}}, {series.GetBar(1)->time, {20, 0, 0}}});
    const QImage image = Paint({.series = series, .overlays = {&average}, .regions = regions_});
    // The overlay's flat 20 is widened to 19 .. 21 by its own ranger.
    EXPECT_EQ(painted_.range, (ValueRange{21, 11}));
    // 20 lies 9 of 10 units up the 200 pixels: y 40, from the newest bar's right edge to the older bar's middle
    // (x 111), in indicator colour 1 rather than the indicator's palette.
    EXPECT_EQ(image.pixelColor(114, 40), kIndicator1);
}

TEST_F(RealtimePainterTest, TitlesNameTheDaysInViewAndTheInterval) {
    const test::FixedSeries series({Bar(5, 12, 11, 11), Bar(10, 12, 11, 12)});
    EXPECT_EQ(PaneTitle({.series = series, .regions = regions_}, 2),
              "TEST - Test Corp. - " + marketdb::jdate2str(kTuesday) + " @ 5 min intervals");
    const test::FixedSeries empty({});
    EXPECT_EQ(PaneTitle({.series = empty, .regions = regions_}, 0),
              "TEST - Test Corp. - No data or invalid ticker name");
    const test::TimedIndicator named(PlotClass::OneLine, {});
    EXPECT_EQ(PaneTitle({.series = series, .indicator = &named, .regions = regions_}, 2), "Fixed");
}

TEST_F(RealtimePainterTest, AHiddenPaneDrawsNothing) {
    const test::FixedSeries series({Bar(5, 20, 10, 15)});
    const QImage image = Paint({.series = series, .regions = regions_, .mode = LayoutMode::Hidden});
    for (int x = 0; x < 120; x += 5)
        for (int y = 0; y < 220; y += 5) ASSERT_EQ(image.pixelColor(x, y), kBackground);
}

}  // namespace
}  // namespace tickvane::chart::realtime
