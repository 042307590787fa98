#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "indicators/catalogue.h"

namespace tickvane::indicators {

class IndicatorLibrary;

// One constant as the dialogs and the report generator exchange it. `name` is owned by the indicator.
struct IndConstant {
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t defaultValue = 0;
    std::int32_t value = 0;
    std::string_view name;

    friend bool operator==(const IndConstant&, const IndConstant&) = default;
};

using ConstantArray = std::array<IndConstant, kMaxConstants>;
using ParameterBlocks = std::array<IndConstant, 3>;
using Colors = std::array<int, 3>;

// The signal marker of an indicator on a day.
enum class SignalState : std::int16_t {
    Positive = 0,
    NeutralPointingDown = 1,
    NeutralPointingUp = 2,
    Negative = 3,
    Blank = 4,
};

// One indicator of a library. Its values are those of the library's bars and its current constants, computed when
// first read and kept for each set of constants, so that going back to earlier constants costs nothing. A day without
// a bar gives the value of the bar before it, a day before the data that of the first bar, and an indicator that the
// bars cannot feed gives 0.
class Indicator {
public:
    Indicator(const IndicatorSpec& spec, const IndicatorLibrary& library);

    [[nodiscard]] int Number() const { return spec_.number; }
    [[nodiscard]] int GetNumConstants() const { return static_cast<int>(constants_.size()); }
    [[nodiscard]] std::string_view GetName() const { return spec_.name; }
    [[nodiscard]] Placement GetPlacement() const { return spec_.placement; }
    [[nodiscard]] int GetPlotClass() const { return spec_.plotClass; }
    [[nodiscard]] const IndicatorSpec& Spec() const { return spec_; }

    // The constants, zeroed after the last.
    [[nodiscard]] ConstantArray GetConstants() const;
    // Takes the values of the first GetNumConstants() entries, each held to its range.
    void SetConstants(std::span<const IndConstant> constants);
    [[nodiscard]] std::span<const std::int32_t> ConstantValues() const { return constants_; }
    void SetConstantValues(std::span<const std::int32_t> values);

    // The report generator's view of the constants: three blocks (zeroed where there are fewer), or all of them.
    [[nodiscard]] ParameterBlocks GetParameters() const;
    void SetParameters(std::span<const IndConstant> blocks);
    [[nodiscard]] std::vector<IndConstant> GetParameterSet() const;
    void SetParameterSet(std::span<const IndConstant> constants);

    // Constants, colours and line style as the catalogue gives them.
    void RestoreDefaults();

    // Palette indices of the three lines; all -1 restores the defaults.
    void SetColors(int first, int second, int third);
    [[nodiscard]] Colors GetColors() const { return colors_; }
    // Non-zero for stepped lines.
    [[nodiscard]] int GetLineStyle() const { return stepped_ ? 1 : 0; }
    void SetLineStyle(int style) { stepped_ = style != 0; }

    // The chart's three values.
    [[nodiscard]] float UserValue1(BusinessDay day) const { return Slot(0, day); }
    [[nodiscard]] float UserValue2(BusinessDay day) const { return Slot(1, day); }
    [[nodiscard]] float UserValue3(BusinessDay day) const { return Slot(2, day); }
    [[nodiscard]] float UserValue1(BusinessDay day, TimeOfDay time) const { return Slot(0, day, time); }
    [[nodiscard]] float UserValue2(BusinessDay day, TimeOfDay time) const { return Slot(1, day, time); }
    [[nodiscard]] float UserValue3(BusinessDay day, TimeOfDay time) const { return Slot(2, day, time); }

    // The report generator's five values: Value4 is the chart's third, Value3 and Value5 the extra lines.
    [[nodiscard]] float Value(BusinessDay day) const { return Slot(0, day); }
    [[nodiscard]] float Value2(BusinessDay day) const { return Slot(1, day); }
    [[nodiscard]] float Value3(BusinessDay day) const { return Slot(3, day); }
    [[nodiscard]] float Value4(BusinessDay day) const { return Slot(2, day); }
    [[nodiscard]] float Value5(BusinessDay day) const { return Slot(4, day); }

    // The span that resistance, support, point and figure and range position measure: from `start` (0 for the first
    // bar) to `end`. Without an anchor it is the whole series.
    void SetAnchor(BusinessDay start, BusinessDay end);
    void SetAnchor(BusinessDay start, TimeOfDay startTime, BusinessDay end, TimeOfDay endTime);

    [[nodiscard]] SignalState GetSignal(BusinessDay day) const;
    [[nodiscard]] SignalState GetSignalAtTime(BusinessDay day, TimeOfDay time) const;

    // The lines over all bars, for callers that walk them. They stay valid until the bars change or eight other sets
    // of constants have been computed.
    [[nodiscard]] const Lines& Computed() const;
    // The span over which the anchored indicators measure, as bar indices.
    [[nodiscard]] AnchorSpan AnchoredSpan() const;

    [[nodiscard]] const IndicatorLibrary& Library() const { return library_; }

    // Forgets the computed values; the library calls it when its bars change.
    void Invalidate() const { cache_.clear(); }

private:
    struct CacheEntry {
        std::vector<std::int32_t> constants;
        AnchorSpan anchor;
        std::shared_ptr<const BarSeries> index;
        Lines lines;
    };

    [[nodiscard]] float Slot(int slot, BusinessDay day) const;
    [[nodiscard]] float Slot(int slot, BusinessDay day, TimeOfDay time) const;
    [[nodiscard]] float SlotAt(int slot, std::optional<std::size_t> index) const;
    [[nodiscard]] SignalState SignalAt(std::optional<std::size_t> index) const;
    [[nodiscard]] SignalState ColumnSignalAt(std::size_t index) const;
    [[nodiscard]] std::span<const std::int32_t> EffectiveConstants() const;

    const IndicatorSpec& spec_;
    const IndicatorLibrary& library_;
    std::vector<std::int32_t> constants_;
    Colors colors_;
    bool stepped_ = false;
    struct Anchor {
        BusinessDay start;
        TimeOfDay startTime = 0;
        BusinessDay end;
        TimeOfDay endTime = 0;
    };
    std::optional<Anchor> anchor_;
    mutable std::vector<std::unique_ptr<CacheEntry>> cache_;  // most recent last
    mutable const Indicator* constantsOwner_ = nullptr;       // the indicator whose constants it uses, once found
};

}  // namespace tickvane::indicators
