#include "fetch/app/timed_update_dialog.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace tickvane::fetch {
namespace {

// A face of 64 pixels: the square is grey, the face the rectangle shrunk by one pixel (1 to 62), its centre (32, 32)
// and its radius half its width, rounded up, less one: 31 - 1 = 30; the hour hands are 4 shorter, 26.
// The start time 06:00 puts the red minute hand straight up, (32, 32) to (32, 2), and the red hour hand straight
// down, to (32, 58). At 09:15 the minute hand points right (90 degrees) and the hour hand at 15 / 12 * 6 + 270 = 276
// degrees, to (32 - 25, 32 - 2) = (7, 30), so the left and lower left of the face stay empty.
TEST(ClockFace, DrawsTheStartTimeInRedOnAWhiteFaceWithHourMarks) {
    const QImage face = ClockFace(64, 9 * 3600 + 15 * 60, 6 * 3600).toImage();
    ASSERT_EQ(face.size(), QSize(64, 64));
    const QColor grey(192, 192, 192);
    const QColor red(255, 0, 0);
    struct Pixel {
        int x, y;
        QColor colour;
        const char* what;
    };
    for (const Pixel& pixel : {
             Pixel{0, 0, grey, "the square around the face"},
             Pixel{20, 44, Qt::white, "the face"},
             Pixel{32, 10, red, "the start's minute hand"},
             Pixel{32, 56, red, "the start's hour hand, r - 4 long"},
             // The 9 o'clock mark: a 2 x 2 square at (32 - 30, 32), right edge at x + 1, from y - 1.
             Pixel{2, 31, Qt::black, "the 9 o'clock mark"},
             Pixel{1, 32, Qt::black, "the 9 o'clock mark"},
         }) {
        EXPECT_EQ(face.pixelColor(pixel.x, pixel.y).name(), pixel.colour.name())
            << pixel.what << " at " << pixel.x << "," << pixel.y;
    }
    // Nothing red below the start's hour hand.
    EXPECT_NE(face.pixelColor(32, 60), red);
}

}  // namespace
}  // namespace tickvane::fetch
