#pragma once

#include <optional>
#include <span>
#include <string_view>

// What the language knows by name: the fields written in brackets and the built-in functions.
namespace tickvane::rules {

// The type of every value. Whole numbers and decimals differ only in how they are shown.
enum class ValueType { Boolean, Number, Whole, Date, Text };

enum class FieldSource { Price, IndicatorLine, Rating, Breadth, Fundamental };

enum class PriceField { Open, High, Low, Close, Volume, OpenInterest };
enum class RatingField { ExpertUp, ExpertDown, TrendScore };
enum class BreadthField { Advances, Declines, UpVolume, DownVolume, NewHighs, NewLows };

// One indicator field. `item` is the PriceField, the indicator's number, the RatingField or the BreadthField; `slot`
// the indicator's line.
struct FieldSpec {
    std::string_view name;
    FieldSource source = FieldSource::Price;
    int item = 0;
    int slot = 0;
    ValueType type = ValueType::Number;
};

// The indicator fields, prices first, in the order the Builder lists them.
[[nodiscard]] std::span<const FieldSpec> IndicatorFields();
// The field of that name, without brackets, regardless of case.
[[nodiscard]] std::optional<std::size_t> FindIndicatorField(std::string_view name);

enum class Builtin {
    Ago,
    Average,
    ExpAverage,
    Total,
    Highest,
    Lowest,
    Deviation,
    Trend,
    Abs,
    Sqrt,
    Log,
    Min,
    Max,
    Choose,
    Of,
    Count,
    BarsSince,
    CrossesAbove,
    CrossesBelow,
    BarDate,
    LastTime,
    Symbol,
    IndexTicker,
};

// What an argument must be.
enum class ArgumentKind {
    Number,     // a number
    Any,        // a number, a date or a boolean
    Bars,       // a whole number of bars, known when compiling
    Condition,  // a boolean
    Ticker,     // a text naming a ticker
};

inline constexpr std::size_t kMaxArguments = 3;

struct FunctionSpec {
    Builtin id;
    std::string_view name;       // ends in "("
    char kind;                   // the result: 'B' boolean, 'D' date, 'F' number, 'I' whole number, 'S' text
    std::string_view arguments;  // placeholders for the Builder, without the closing ")"
    std::span<const ArgumentKind> parameters;
    int leastBars = 1;  // the smallest bar count the function accepts
};

// The built-in functions, in the order the Builder lists them.
[[nodiscard]] std::span<const FunctionSpec> Functions();
// The function of that name, without "(", regardless of case.
[[nodiscard]] const FunctionSpec* FindFunction(std::string_view name);

}  // namespace tickvane::rules
