/*
 * Fills a chart style from the platform's colour tables and the system's fixed-width font, looks
 * up palette colours and measures sample texts for the pane layout.
 */
#include "chart/core/render/chart_style.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>

namespace tickvane::chart {
namespace {

QColor ToQColor(platform::Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

}  // namespace

const QColor& ChartStyle::Palette(int index) const {
    // A negative index gives the first colour and one past the end the last, so any number yields
    // a colour.
    return palette[static_cast<std::size_t>(std::clamp(index, 0, platform::kPaletteSize - 1))];
}

ChartStyle ChartStyle::FromProfile(int points) {
    // `printing` and `monochrome` keep their default, false; a caller that paints on paper has to
    // set them afterwards.
    ChartStyle style;
    for (int i = 0; i < platform::kColorItemCount; ++i)
        style.items[static_cast<std::size_t>(i)] =
            ToQColor(platform::GetQORSysColor(static_cast<platform::ColorItem>(i)));
    for (int i = 0; i < platform::kPaletteSize; ++i)
        style.palette[static_cast<std::size_t>(i)] = ToQColor(platform::GetQORColor(i));
    style.font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    style.font.setPointSize(points);
    return style;
}

TextMetrics MeasureText(const QFont& font) {
    const QFontMetrics metrics(font);
    return {.height = metrics.height(),
            .wideX = metrics.horizontalAdvance(QStringLiteral("XXXXXXX")),
            .dateWidth = metrics.horizontalAdvance(QStringLiteral("XX/XX/XXXXXXX.XX")),
            .charWidth = metrics.horizontalAdvance(QLatin1Char('0'))};
}

}  // namespace tickvane::chart
