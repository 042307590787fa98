#include "shared/shell/program_icons.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace tickvane::shared {
namespace {

QImage PixelsOf(const QIcon& icon, int side, QIcon::Mode mode) {
    return icon.pixmap(side, side, mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The icons read kept pixels for the common sizes: they must be the very pixels of the drawing as a scalable icon
// shows it, in every mode, at kept sizes and at others alike.
TEST(ProgramIcon, LooksAsItsDrawingAtEverySizeAndInEveryMode) {
    for (const char* name : {"chart-ticker", "plotwise", "slider-log"}) {
        const QIcon icon = ProgramIcon(name);
        const QIcon drawing(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
        for (const int side : {16, 18, 22, 32, 64, 128, 20, 48}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                const QImage expected = PixelsOf(drawing, side, mode);
                ASSERT_FALSE(expected.isNull());
                EXPECT_EQ(PixelsOf(icon, side, mode), expected) << name << " at " << side << " in mode " << mode;
            }
        }
    }
}

TEST(ProgramIcon, ANameWithoutADrawingHasTheSuitesMark) {
    EXPECT_EQ(PixelsOf(ProgramIcon("no-such-program"), 22, QIcon::Normal),
              PixelsOf(ProgramIcon("tickvane"), 22, QIcon::Normal));
    EXPECT_FALSE(ProgramIcon("no-such-program").isNull());
}

}  // namespace
}  // namespace tickvane::shared
