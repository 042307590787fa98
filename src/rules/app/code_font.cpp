/*
 * Converts between a QFont and its comma-separated setting. Reading rejects malformed fields,
 * while both directions convert height at 96 pixels and 72 points to the inch.
 */
#include "rules/app/code_font.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "shared/printing/qt_text.h"

namespace tickvane::rules::app {

namespace {

constexpr int kNumberFields = 13;
constexpr double kPointsPerInch = 72.0;
constexpr double kScreenDpi = 96.0;
constexpr int kBold = 700;
constexpr int kNormal = 400;

}  // namespace

std::optional<QFont> FontOfSetting(std::string_view setting) {
    std::vector<long> numbers;
    for (int i = 0; i < kNumberFields; ++i) {
        const std::size_t comma = setting.find(',');
        // Each number must be followed by a comma, the thirteenth included, because the face name
        // comes after it.
        if (comma == std::string_view::npos) return std::nullopt;
        std::string_view field = setting.substr(0, comma);
        while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
        long value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // The whole field must be a number: "12x" or a trailing blank rejects the setting.
        if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
        numbers.push_back(value);
        setting.remove_prefix(comma + 1);
    }
    const std::string_view face = setting.substr(0, setting.find('\''));
    if (face.empty() || face.find(',') != std::string_view::npos) return std::nullopt;
    QFont font(QString::fromLatin1(face.data(), static_cast<int>(face.size())));
    const long height = numbers[0];
    // The sign is dropped, so -16 and 16 both give 12 points. A height of 0 keeps Qt's default
    // size.
    if (height != 0) font.setPointSizeF(std::abs(static_cast<double>(height)) * kPointsPerInch / kScreenDpi);
    font.setWeight(numbers[4] >= kBold ? QFont::Bold : QFont::Normal);
    font.setItalic(numbers[5] != 0);
    font.setUnderline(numbers[6] != 0);
    font.setStrikeOut(numbers[7] != 0);
    return font;
}

std::string SettingOfFont(const QFont& font) {
    // Rounds to whole pixels, so sizes can shift slightly: 10 points become -13, which reads back
    // as 9.75.
    const long height = -std::lround(font.pointSizeF() * kScreenDpi / kPointsPerInch);
    return fmt::format("{},0,0,0,{},{},{},{},0,0,0,0,0,{}", height, font.bold() ? kBold : kNormal,
                       font.italic() ? 1 : 0, font.underline() ? 1 : 0, font.strikeOut() ? 1 : 0,
                       shared::ToStdString(font.family()));
}

}  // namespace tickvane::rules::app
