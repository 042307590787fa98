#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/indicator_keys.h"
#include "marketdb/calendar/days.h"

// What a chart reads of the indicators of its ticker. The program puts the indicator library behind it; tests put
// fixed values.
namespace tickvane::chart {

using indicators::IndId;
using indicators::IndNumber;
using marketdb::BusinessDay;

// Where an indicator is drawn.
enum class IndicatorPlacement { None = 0, PricePane = 1, OwnPane = 2 };

// How a pane draws an indicator's three values.
enum class PlotClass {
    OneLine = 2,
    OneLineLevel = 3,
    TwoLines = 4,
    TwoLinesLevel = 5,
    SecondAndThird = 6,
    Histogram = 7,
    Percent = 8,
    PercentOnData = 9,
    Volume = 10,
    VolumeAlt = 11,
    PointAndFigure = 12,
    PlusMinus = 13,
    TwoLinesAlt = 14,
    SecondAndThirdAlt = 15,
};

// The point-and-figure indicator's number, whose pane has its own axis and no cursor.
inline constexpr IndNumber kPointAndFigureNumber{38};
inline constexpr IndNumber kResistanceNumber{42};
inline constexpr IndNumber kSupportNumber{43};
inline constexpr IndNumber kRangePositionNumber{49};

struct FigureColumn {
    float low = 0;
    float high = 0;
    BusinessDay start;
    BusinessDay end;
    bool rising = false;
};

struct FigureColumns {
    float box = 1;
    std::vector<FigureColumn> columns;  // newest first
};

class ChartIndicator {
public:
    virtual ~ChartIndicator() = default;

    [[nodiscard]] virtual IndNumber Number() const = 0;
    [[nodiscard]] virtual std::string_view Name() const = 0;
    [[nodiscard]] virtual IndicatorPlacement Placement() const = 0;
    [[nodiscard]] virtual PlotClass Class() const = 0;
    // Palette indices of the three lines.
    [[nodiscard]] virtual std::array<int, 3> Colors() const = 0;
    [[nodiscard]] virtual bool Stepped() const = 0;
    // Value 1, 2 or 3 of a day, as `slot` 0, 1 or 2.
    [[nodiscard]] virtual float Value(int slot, BusinessDay day) const = 0;
    // Likewise at a live bar's day and time; indicators that have only daily values give the day's.
    [[nodiscard]] virtual float ValueAt(int slot, BusinessDay day, marketdb::TimeOfDay time) const {
        (void)time;
        return Value(slot, day);
    }
    // Where an anchored indicator measures from and to: resistance, support and range position follow the chart's
    // right edge. Others ignore it.
    virtual void Anchor(BusinessDay start, BusinessDay end) const {
        (void)start;
        (void)end;
    }
    // The columns, for the point-and-figure indicator anchored at `end`; nothing for others.
    [[nodiscard]] virtual std::optional<FigureColumns> Columns(BusinessDay end) const {
        (void)end;
        return std::nullopt;
    }
};

class ChartIndicators {
public:
    virtual ~ChartIndicators() = default;

    // Ids run from 0 to Count() - 1.
    [[nodiscard]] virtual int Count() const = 0;
    // Null for an id that no indicator has.
    [[nodiscard]] virtual const ChartIndicator* At(IndId id) const = 0;
    // Whether the ticker can feed it and the user charts it.
    [[nodiscard]] virtual bool IsCharted(IndId id) const = 0;
    // Ids in the user's order.
    [[nodiscard]] virtual std::vector<IndId> ChartOrder() const = 0;
    // Nothing when no indicator has the number.
    [[nodiscard]] virtual std::optional<IndId> IdOf(IndNumber number) const = 0;
};

}  // namespace tickvane::chart
