#pragma once

#include <QPageLayout>
#include <array>
#include <span>
#include <string>

namespace tickvane::shared {

enum class MarginUnit { Millimetre, Inch };
enum class MarginSide { Left, Top, Right, Bottom };
inline constexpr std::size_t kMarginSides = 4;

// How the user measures: [intl] iMeasure of win.ini in the home (0 metric, 1 inches) where it is set, else the
// measurement system of the system's locale.
[[nodiscard]] MarginUnit UsersMarginUnit();

// The papers that the page setup offers, in the order it lists them.
[[nodiscard]] std::span<const QPageSize::PageSizeId> OfferedPapers();

// What the page setup edits: the paper, its orientation and the four margins. Each margin lies between none and a
// third of the paper's edge across it, in the chosen orientation, so that a page always has room to print; a value
// beyond that, stored or typed, is taken at the nearest end, and a change of paper or orientation clamps them again.
// A paper that is not offered, such as one stored by hand, is kept as it is.
class PageSetup {
public:
    explicit PageSetup(const QPageLayout& layout);

    [[nodiscard]] const QPageSize& Paper() const { return paper_; }
    void SetPaper(const QPageSize& paper);
    // Whether the paper is one of OfferedPapers.
    [[nodiscard]] bool IsOfferedPaper() const;

    [[nodiscard]] QPageLayout::Orientation Orientation() const { return orientation_; }
    void SetOrientation(QPageLayout::Orientation orientation);

    [[nodiscard]] double Margin(MarginSide side, MarginUnit unit) const;
    void SetMargin(MarginSide side, double value, MarginUnit unit);
    [[nodiscard]] double MaximumMargin(MarginSide side, MarginUnit unit) const;

    // The layout to print with and to store.
    [[nodiscard]] QPageLayout Layout() const;

private:
    [[nodiscard]] double MaximumMillimetres(MarginSide side) const;
    void ClampMargins();
    [[nodiscard]] static std::array<double, kMarginSides> MarginsOf(const QMarginsF& margins);

    QPageSize paper_;
    QPageLayout::Orientation orientation_;
    std::array<double, kMarginSides> millimetres_;  // by MarginSide
};

// The unit's name as the page setup shows it after the word "Margins".
[[nodiscard]] std::string UnitName(MarginUnit unit);

}  // namespace tickvane::shared
