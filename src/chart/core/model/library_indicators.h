/*
 * Adapts the indicator library to the interfaces through which the chart reads indicators. One
 * class wraps a single indicator, the other owns these wrappers and finds them by id. Neither owns
 * anything of the library, which has to stay alive as long as they do, and the wrappers are made
 * anew by each Refresh.
 */
#pragma once

#include <memory>
#include <vector>

#include "chart/core/model/chart_indicators.h"
#include "indicators/indicator_library.h"

// The indicator library as the chart reads it.
namespace tickvane::chart {

class LibraryIndicator : public ChartIndicator {
public:
    // `indicator` must outlive this object.
    explicit LibraryIndicator(indicators::Indicator& indicator) : indicator_(indicator) {}

    [[nodiscard]] IndNumber Number() const override { return IndNumber(indicator_.Number()); }
    [[nodiscard]] std::string_view Name() const override { return indicator_.GetName(); }
    [[nodiscard]] IndicatorPlacement Placement() const override;
    // The cast carries the number over unchanged, so the enumerators of PlotClass must keep the
    // same values as the library's plot classes.
    [[nodiscard]] PlotClass Class() const override { return static_cast<PlotClass>(indicator_.GetPlotClass()); }
    [[nodiscard]] std::array<int, 3> Colors() const override { return indicator_.GetColors(); }
    [[nodiscard]] bool Stepped() const override { return indicator_.GetLineStyle() != 0; }
    [[nodiscard]] float Value(int slot, BusinessDay day) const override;
    [[nodiscard]] float ValueAt(int slot, BusinessDay day, marketdb::TimeOfDay time) const override;
    // Const for the wrapper only: the anchor is set in the library's indicator, where other users
    // of the same indicator meet it too.
    void Anchor(BusinessDay start, BusinessDay end) const override { indicator_.SetAnchor(start, end); }
    [[nodiscard]] std::optional<FigureColumns> Columns(BusinessDay end) const override;

private:
    indicators::Indicator& indicator_;
};

class LibraryIndicators : public ChartIndicators {
public:
    // `library` must outlive this object; Refresh after its bars change.
    explicit LibraryIndicators(indicators::IndicatorLibrary& library);
    void Refresh();

    [[nodiscard]] int Count() const override { return static_cast<int>(views_.size()); }
    [[nodiscard]] const ChartIndicator* At(IndId id) const override;
    [[nodiscard]] bool IsCharted(IndId id) const override;
    [[nodiscard]] std::vector<IndId> ChartOrder() const override;
    [[nodiscard]] std::optional<IndId> IdOf(IndNumber number) const override;

private:
    indicators::IndicatorLibrary& library_;
    // Indexed by id, with null where the library has no indicator.
    std::vector<std::unique_ptr<LibraryIndicator>> views_;
};

}  // namespace tickvane::chart
