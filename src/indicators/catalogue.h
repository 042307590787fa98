#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "indicators/bar_series.h"
#include "indicators/formulas.h"

// The built-in indicators: one table of what each is, what it needs and how its lines are computed.
namespace tickvane::indicators {

inline constexpr int kMaxConstants = 12;
inline constexpr int kSlotCount = 5;
inline constexpr int kLowestPeriod = 1;
inline constexpr int kHighestPeriod = 400;

// Where an indicator is drawn.
enum class Placement : std::int16_t { NotCharted = 0, PricePane = 1, WholeNumbers = 2, Decimals = 3 };

// What makes an indicator's signal bullish.
enum class SignalTest {
    None,
    CloseAbove,       // the close is at or above the first line
    AtOrAboveZero,    // the first line is at or above 0
    LineAboveSignal,  // the first line is at or above the second
    SkAboveSd,        // the second line is at or above the third
    AboveMiddle,      // the first line is at or above 50
    Rising,           // the first line has risen over ten bars
    Column,           // the last point-and-figure column rises
};

// What the ticker must have for the indicator to mean something.
enum class Needs { Prices, Volume, Breadth, EndOfDay };

struct ConstantSpec {
    std::string_view name;
    std::int32_t low = kLowestPeriod;
    std::int32_t high = kHighestPeriod;
    std::int32_t defaultValue = 0;
};

// One line of an indicator: values per bar, or a level that holds on every bar.
struct Line {
    Series values;
    float level = 0;

    [[nodiscard]] float At(std::size_t index) const { return values.empty() ? level : values[index]; }
};

using Lines = std::array<Line, kSlotCount>;

// The days that anchored indicators measure over, as bar indices; the whole series when nothing is anchored.
struct AnchorSpan {
    std::size_t first = 0;
    std::size_t last = 0;
};

struct ComputeInput {
    const BarSeries& bars;
    std::span<const std::int32_t> constants;
    const BarSeries* index;  // the relative-strength index, aligned by day; may be null
    AnchorSpan anchor;
};

using ComputeLines = Lines (*)(const ComputeInput&);

// What computes an indicator that is defined while the program runs, from the bars of the ticker `symbol` (empty when
// they are no ticker's). No value is NaN.
class LineEvaluator {
public:
    virtual ~LineEvaluator() = default;
    [[nodiscard]] virtual Lines Evaluate(const BarSeries& bars, std::string_view symbol) const = 0;
};

struct IndicatorSpec {
    int number = 0;
    std::string_view name;
    std::vector<ConstantSpec> constants;
    int constantsOf = 0;  // the number of the indicator whose constants it uses; 0 for its own
    Placement placement = Placement::WholeNumbers;
    int plotClass = 2;
    SignalTest signal = SignalTest::None;
    Needs needs = Needs::Prices;
    bool anchored = false;
    std::array<int, 3> colors{2, 8, 14};  // palette indices
    ComputeLines compute = nullptr;
    std::shared_ptr<const LineEvaluator> evaluator;  // in place of `compute` for indicators defined at run time
};

// The built-in indicators in id order. Ids are stored, so the order never changes; new ones are appended.
[[nodiscard]] std::span<const IndicatorSpec> BuiltInIndicators();

// The point-and-figure indicator's number, whose lines come from its columns.
inline constexpr int kPointAndFigureNumber = 38;
inline constexpr int kRelativeStrengthNumber = 33;

}  // namespace tickvane::indicators
