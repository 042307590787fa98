/*
 * Stores a page setup as three text values in one section of a settings file and reads it back.
 * All three must be present and well formed, or loading gives nothing, so an incomplete entry is
 * not filled up with defaults. Both directions work in millimetres, whatever unit the layout
 * carries.
 */
#include "shared/printing/page_setup_store.h"

#include <QMarginsF>
#include <QSizeF>
#include <array>

#include <fmt/format.h>

#include "platform/ini_file.h"
#include "platform/text.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kSection = "Page Setup";
constexpr std::string_view kPaperKey = "Paper";              // width,height in millimetres
constexpr std::string_view kOrientationKey = "Orientation";  // Portrait or Landscape
constexpr std::string_view kMarginsKey = "Margins";          // left,top,right,bottom in millimetres
constexpr std::string_view kPortrait = "Portrait";
constexpr std::string_view kLandscape = "Landscape";
constexpr std::string_view kSettingsSuffix = ".ini";

// Reads exactly Count comma-separated numbers, none negative. "210.0,297.0" fits a Count of 2,
// while "210.0" or "210.0,-1" gives nothing rather than a partly filled array.
template <std::size_t Count>
std::optional<std::array<double, Count>> Millimetres(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::vector<std::string_view> pieces = platform::Split(*text, ',');
    if (pieces.size() != Count) return std::nullopt;
    std::array<double, Count> values{};
    for (std::size_t i = 0; i < Count; ++i) {
        const std::optional<double> value = platform::ParseNumber<double>(pieces[i]);
        if (!value || *value < 0) return std::nullopt;
        values[i] = *value;
    }
    return values;
}

}  // namespace

platform::Path ProgramSettingsFile(std::string_view program) {
    return platform::InHome(std::string(program) + std::string(kSettingsSuffix));
}

std::optional<QPageLayout> LoadPageSetup(const platform::Path& settings) {
    const platform::IniFile file(settings);
    const auto paper = Millimetres<2>(file.Get(kSection, kPaperKey));
    const auto margins = Millimetres<4>(file.Get(kSection, kMarginsKey));
    const std::optional<std::string> orientation = file.Get(kSection, kOrientationKey);
    // The orientation is compared as written, so "landscape" in small letters makes the whole
    // entry void.
    if (!paper || !margins || !orientation || (*orientation != kPortrait && *orientation != kLandscape)) {
        return std::nullopt;
    }
    // Qt matches a size close to a standard one to that paper, so 210.0,297.0 comes back as A4 and
    // not as a custom size.
    const QPageSize size(QSizeF((*paper)[0], (*paper)[1]), QPageSize::Millimeter);
    if (!size.isValid()) return std::nullopt;
    QPageLayout layout(size, *orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
    // Margins that do not fit the paper are left at none rather than refused as a whole.
    (void)layout.setMargins(QMarginsF((*margins)[0], (*margins)[1], (*margins)[2], (*margins)[3]));
    return layout;
}

bool SavePageSetup(const platform::Path& settings, const QPageLayout& layout) {
    platform::IniFile file(settings);
    // The size is that of the upright paper: landscape A4 is stored as 210.0,297.0, and the
    // orientation key alone says that it is turned.
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const std::string_view orientation = layout.orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
    // The chain stops at the first value that cannot be set and leaves the later ones untried.
    return file.Set(kSection, kPaperKey, fmt::format("{:.1f},{:.1f}", paper.width(), paper.height())) &&
           file.Set(kSection, kOrientationKey, orientation) &&
           file.Set(kSection, kMarginsKey,
                    fmt::format("{:.1f},{:.1f},{:.1f},{:.1f}", margins.left(), margins.top(), margins.right(),
                                margins.bottom()));
}

}  // namespace tickvane::shared
