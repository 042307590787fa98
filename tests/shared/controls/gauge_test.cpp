#include <QImage>

#include <gtest/gtest.h>

#include "shared/controls/cqor_gauge.h"
#include "shared/controls/gauge_fill.h"

namespace tickvane::shared {
namespace {

TEST(GaugeFill, SplitsTheBarAtTheFraction) {
    struct Case {
        std::int32_t range, position;
        int width;
        std::optional<int> percent, filled;
    };
    const Case cases[] = {
        {200, 50, 400, 25, 100},                 // a quarter
        {200, 300, 400, 150, 600},               // beyond the range: more than the bar
        {3, 1, 100, 33, 33},                     // truncated
        {0, 5, 100, {}, {}},                     // nothing shows
        {-10, 5, 100, 0, 0},                     // a negative range is no progress
        {1, INT32_MAX, 1000, INT_MAX, INT_MAX},  // far beyond the range: held at the largest int
        {1, INT32_MIN, 1000, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        const std::optional<GaugeFill> fill = ComputeGaugeFill(c.range, c.position, c.width);
        ASSERT_EQ(fill.has_value(), c.percent.has_value()) << c.range << " " << c.position;
        if (!fill) continue;
        EXPECT_EQ(fill->percent, *c.percent);
        EXPECT_EQ(fill->filledWidth, *c.filled);
    }
}

QImage Paint(CQORGauge& gauge) {
    gauge.resize(200, 20);
    return gauge.grab().toImage();
}

TEST(CQORGauge, FillsTheLeftPartInItsColourAndTheRestWhite) {
    CQORGauge gauge;
    gauge.SetRange(200);
    gauge.SetPos(50);
    const QImage image = Paint(gauge);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 255, 255));
    EXPECT_EQ(image.pixelColor(45, 18), QColor(0, 255, 255));
    EXPECT_EQ(image.pixelColor(55, 18), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(197, 2), QColor(Qt::white));
}

TEST(CQORGauge, APositionOutsideTheRangeFillsAllOrNothing) {
    CQORGauge gauge;
    gauge.SetRange(100);
    gauge.SetPos(150);
    EXPECT_EQ(Paint(gauge).pixelColor(197, 2), QColor(0, 255, 255));
    gauge.SetPos(-20);
    EXPECT_EQ(Paint(gauge).pixelColor(2, 2), QColor(Qt::white));
}

TEST(CQORGauge, TwoGaugesAtTheSamePercentageBothPaint) {
    CQORGauge first;
    CQORGauge second(nullptr, QColor(255, 0, 0));
    for (CQORGauge* gauge : {&first, &second}) {
        gauge->SetRange(10);
        gauge->SetPos(4);
    }
    EXPECT_EQ(Paint(first).pixelColor(2, 2), QColor(0, 255, 255));
    EXPECT_EQ(Paint(second).pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(Paint(first).pixelColor(2, 2), QColor(0, 255, 255));  // a repaint at the same percentage
}

}  // namespace
}  // namespace tickvane::shared
