/*
 * Converts between a stored LOGFONT and a QFont by way of points, so a stored pixel height means
 * the same physical size on screen and printer.
 */
#include "reports/print/report_font.h"

#include <QFontDatabase>
#include <cmath>
#include <cstdlib>

#include "shared/printing/qt_text.h"

namespace tickvane::reports::print {
namespace {

constexpr double kStoredDpi = 96;
constexpr double kPointsPerInch = 72;
constexpr int kDefaultPixels = 13;
constexpr int kHeaviest = 1000;

}  // namespace

QFont FontOfLogFont(const db::LogFont& stored) {
    QFont font = stored.faceName.empty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                         : QFont(shared::ToQString(stored.faceName));
    if (stored.faceName.empty()) font.setStyleHint(QFont::TypeWriter);
    // The sign of the height is dropped: -16 and 16 both give 16 * 72 / 96 = 12 points, and the
    // default 13 gives 9.75.
    const int pixels = stored.height == 0 ? kDefaultPixels : std::abs(stored.height);
    font.setPointSizeF(pixels * kPointsPerInch / kStoredDpi);
    // A weight of 0 means "unspecified" in a LOGFONT and becomes normal; the clamp keeps to the
    // range that QFont accepts.
    const int weight = std::clamp(stored.weight == 0 ? 400 : stored.weight, 1, kHeaviest);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(stored.italic != 0);
    font.setUnderline(stored.underline != 0);
    font.setStrikeOut(stored.strikeOut != 0);
    return font;
}

db::LogFont LogFontOfFont(const QFont& font, db::LogFont base) {
    // Expects a font sized in points. The negative sign marks a character height in LOGFONT terms,
    // so 9.75 points are stored as -13. Fields not set here keep the values of `base`.
    base.height = -static_cast<int>(std::lround(font.pointSizeF() * kStoredDpi / kPointsPerInch));
    base.weight = font.weight();
    base.italic = font.italic() ? 1 : 0;
    base.underline = font.underline() ? 1 : 0;
    base.strikeOut = font.strikeOut() ? 1 : 0;
    base.faceName = shared::ToStdString(font.family().left(static_cast<int>(db::kLongestFaceName)));
    return base;
}

}  // namespace tickvane::reports::print
