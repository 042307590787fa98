#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "indicators/bar_series.h"
#include "indicators/formulas.h"

// Point-and-figure columns of a bar series, with one box size for the whole chart.
namespace tickvane::indicators {

// The nine constants: box sizes in cents below three price tiers, a box in tenths of a percent of the close above
// them, the boxes of a reversal, and whether highs and lows (1) or closes (0) make the columns.
struct PointAndFigureSettings {
    static constexpr std::array<std::int32_t, 9> kDefaults{25, 5, 50, 20, 100, 100, 20, 3, 1};

    std::array<std::int32_t, 9> constants = kDefaults;

    // Missing or non-positive constants take their defaults, but "use high and low" may be 0.
    [[nodiscard]] static PointAndFigureSettings FromConstants(std::span<const std::int32_t> constants);

    // The box for a chart whose anchor bar closes at `close`; above 0.
    [[nodiscard]] float BoxSize(float close) const;
    [[nodiscard]] int ReversalBoxes() const { return constants[7]; }
    [[nodiscard]] bool UsesHighAndLow() const { return constants[8] != 0; }
};

enum class ColumnDirection : std::int8_t { Falling = -1, Unknown = 0, Rising = 1 };

struct PointAndFigureColumn {
    float low = 0;
    float high = 0;
    BusinessDay start;
    BusinessDay end;
    ColumnDirection direction = ColumnDirection::Unknown;

    // The price where the column stands now: its top if it rises, else its bottom.
    [[nodiscard]] float EndPrice() const { return direction == ColumnDirection::Rising ? high : low; }
};

struct PointAndFigureChart {
    float box = 1;
    std::vector<PointAndFigureColumn> columns;  // newest first
    BusinessDay firstDay;                       // of the first bar charted

    // The boxes between two prices of the chart.
    [[nodiscard]] int BoxCount(float low, float high) const;
};

// The columns of the bars first to last (indices, inclusive).
[[nodiscard]] PointAndFigureChart BuildPointAndFigure(const BarSeries& bars, const PointAndFigureSettings& settings,
                                                      float box, std::size_t first, std::size_t last);

// For each bar, the end price of the column standing after it, with the columns started at bar `first` (0 when not
// given); bars before it take the first bar's value.
[[nodiscard]] Series PointAndFigureEndPrices(const BarSeries& bars, const PointAndFigureSettings& settings, float box);
[[nodiscard]] Series PointAndFigureEndPrices(const BarSeries& bars, const PointAndFigureSettings& settings, float box,
                                             std::size_t first);

// The direction of the column standing after bar `index`, with the columns started at bar `first`; Unknown before the
// first box is added or outside the bars.
[[nodiscard]] ColumnDirection PointAndFigureDirectionAt(const BarSeries& bars, const PointAndFigureSettings& settings,
                                                        float box, std::size_t first, std::size_t index);

// 1 when, within the `window` bars that end at `last`, a rising column first passed the top of the rising column before
// it, -1 when a falling one first passed the bottom of the falling one before it (the later event counts), else 0.
// The box comes from the close at `last`, and no bar after it is read.
[[nodiscard]] int PointAndFigureBreakout(const BarSeries& bars, const PointAndFigureSettings& settings,
                                         std::size_t last, int window);

}  // namespace tickvane::indicators
