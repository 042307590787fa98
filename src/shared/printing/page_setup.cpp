/*
 * Holds a page setup under edit: paper, orientation and four margins, with the limits on those
 * margins. Margins are kept in millimetres and converted only on the way in and out. Each change
 * of paper or orientation runs ClampMargins, which sends every margin back through SetMargin,
 * where the limit is applied. Layout then builds the result to print with or store.
 */
#include "shared/printing/page_setup.h"

#include <QLocale>
#include <algorithm>
#include <array>

#include "platform/home.h"
#include "platform/ini_file.h"

namespace tickvane::shared {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// A margin takes at most this share of the paper's edge across it.
constexpr double kLargestMarginShare = 1.0 / 3.0;

constexpr std::string_view kIntlSection = "intl";
constexpr std::string_view kMeasureKey = "iMeasure";
constexpr int kMetric = 0;
constexpr int kInches = 1;
constexpr int kUnset = -1;

constexpr std::array kPapers{
    QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid,    QPageSize::A3,
    QPageSize::A4,     QPageSize::A5,    QPageSize::B5,        QPageSize::Envelope10, QPageSize::DLE,
};

double InUnit(double millimetres, MarginUnit unit) {
    return unit == MarginUnit::Inch ? millimetres / kMillimetresPerInch : millimetres;
}

double InMillimetres(double value, MarginUnit unit) {
    return unit == MarginUnit::Inch ? value * kMillimetresPerInch : value;
}

}  // namespace

// The order must follow MarginSide, whose values index the array.
std::array<double, kMarginSides> PageSetup::MarginsOf(const QMarginsF& margins) {
    return {margins.left(), margins.top(), margins.right(), margins.bottom()};
}

MarginUnit UsersMarginUnit() {
    const platform::IniFile winIni(platform::InHome("win.ini"));
    const int measure = winIni.GetInt(kIntlSection, kMeasureKey, kUnset);
    if (measure == kInches) return MarginUnit::Inch;
    if (measure == kMetric) return MarginUnit::Millimetre;
    // Reached when iMeasure is missing or is neither 0 nor 1; the imperial systems, American and
    // British, both count as inches.
    return QLocale::system().measurementSystem() == QLocale::MetricSystem ? MarginUnit::Millimetre : MarginUnit::Inch;
}

std::span<const QPageSize::PageSizeId> OfferedPapers() {
    return kPapers;
}

std::string UnitName(MarginUnit unit) {
    return unit == MarginUnit::Inch ? "inches" : "millimetres";
}

PageSetup::PageSetup(const QPageLayout& layout)
    : paper_(layout.pageSize()),
      orientation_(layout.orientation()),
      millimetres_(MarginsOf(layout.margins(QPageLayout::Millimeter))) {
    ClampMargins();
}

void PageSetup::SetPaper(const QPageSize& paper) {
    // An invalid paper has no edges to take limits from, so the old paper and margins stay.
    if (!paper.isValid()) return;
    paper_ = paper;
    ClampMargins();
}

bool PageSetup::IsOfferedPaper() const {
    return std::ranges::find(kPapers, paper_.id()) != kPapers.end();
}

void PageSetup::SetOrientation(QPageLayout::Orientation orientation) {
    orientation_ = orientation;
    ClampMargins();
}

double PageSetup::Margin(MarginSide side, MarginUnit unit) const {
    return InUnit(millimetres_[static_cast<std::size_t>(side)], unit);
}

void PageSetup::SetMargin(MarginSide side, double value, MarginUnit unit) {
    // On upright Letter, 215.9 mm wide, a left margin of 4 inches is 101.6 mm and is cut to about
    // 72 mm.
    millimetres_[static_cast<std::size_t>(side)] =
        std::clamp(InMillimetres(value, unit), 0.0, MaximumMillimetres(side));
}

double PageSetup::MaximumMargin(MarginSide side, MarginUnit unit) const {
    return InUnit(MaximumMillimetres(side), unit);
}

double PageSetup::MaximumMillimetres(MarginSide side) const {
    QSizeF size = paper_.size(QPageSize::Millimeter);
    // Paper sizes are given upright: A4 is 210 by 297 mm, so turned it allows 99 mm left and right
    // but 70 mm top and bottom.
    if (orientation_ == QPageLayout::Landscape) size.transpose();
    const bool across = side == MarginSide::Left || side == MarginSide::Right;
    return (across ? size.width() : size.height()) * kLargestMarginShare;
}

void PageSetup::ClampMargins() {
    for (const MarginSide side : {MarginSide::Left, MarginSide::Top, MarginSide::Right, MarginSide::Bottom}) {
        // A margin that was cut does not grow back: 99 mm at the left of landscape A4 becomes 70
        // mm on turning to portrait and stays 70 after turning back.
        SetMargin(side, Margin(side, MarginUnit::Millimetre), MarginUnit::Millimetre);
    }
}

QPageLayout PageSetup::Layout() const {
    // Naming millimetres here fixes the unit in which setMargins reads its numbers.
    QPageLayout layout(paper_, orientation_, QMarginsF(), QPageLayout::Millimeter);
    // The page setup keeps the margins within the paper, so the layout takes them whole.
    (void)layout.setMargins(QMarginsF(
        Margin(MarginSide::Left, MarginUnit::Millimetre), Margin(MarginSide::Top, MarginUnit::Millimetre),
        Margin(MarginSide::Right, MarginUnit::Millimetre), Margin(MarginSide::Bottom, MarginUnit::Millimetre)));
    return layout;
}

}  // namespace tickvane::shared
