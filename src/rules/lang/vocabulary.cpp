/*
 * Keeps the names that rules may use in two constant tables, one of fields and one of functions,
 * and looks them up one by one without regard to case. The small builders at the top turn each
 * kind of field into the same FieldSpec, so one list can hold prices, indicator lines, ratings and
 * breadth counts. Callers get views, positions or pointers into the tables, which live as long as
 * the program. The first match wins, so a second entry with the same name would not be found.
 */
#include "rules/lang/vocabulary.h"

#include <array>

#include "platform/text.h"

namespace tickvane::rules {
namespace {

// Stores the enum value in `item` as an int; it has meaning only together with `source`, since
// Open and ExpertUp are both 0.
constexpr FieldSpec Price(std::string_view name, PriceField field, ValueType type = ValueType::Number) {
    return {name, FieldSource::Price, static_cast<int>(field), 0, type};
}

// One indicator can supply several fields through its slots: ADX, ADXR, ADX DirMov and ADX
// Strength are slots 0, 1, 3 and 4 of number 7. The slots need not follow the order of the list:
// Price Turn is slot 1 of number 22 and its signal slot 0.
constexpr FieldSpec Line(std::string_view name, int number, int slot = 0) {
    return {name, FieldSource::IndicatorLine, number, slot, ValueType::Number};
}

// The type has no default because the ratings differ: the expert ones are whole, the trend score
// is a decimal.
constexpr FieldSpec Rating(std::string_view name, RatingField field, ValueType type) {
    return {name, FieldSource::Rating, static_cast<int>(field), 0, type};
}

// These fields are counts or volumes, so they share the type Whole.
constexpr FieldSpec Breadth(std::string_view name, BreadthField field) {
    return {name, FieldSource::Breadth, static_cast<int>(field), 0, ValueType::Whole};
}

// The lines of each built-in indicator that a rule may read. The slots are those of the indicator library; the fixed
// levels that some indicators draw (RSI's 70 and 30) are no fields, a rule writes them as numbers.
constexpr std::array kFields = {
    Price("Open", PriceField::Open),
    Price("High", PriceField::High),
    Price("Low", PriceField::Low),
    Price("Close", PriceField::Close),
    Price("Volume", PriceField::Volume, ValueType::Whole),
    Price("Open Interest", PriceField::OpenInterest, ValueType::Whole),
    Line("MA Short", 11),
    Line("MA Medium", 12),
    Line("MA Long", 13),
    Line("Upper Band", 9),
    Line("Lower Band", 10),
    Line("Resistance", 42),
    Line("Support", 43),
    Line("AD Ind", 4),
    Line("AD Line", 5),
    Line("AD Osc", 6),
    Line("SumInd", 47),
    Line("HI/LO", 19),
    Line("TRIN", 28),
    Line("ADX", 7, 0),
    Line("ADXR", 7, 1),
    Line("ADX DirMov", 7, 3),
    Line("ADX Strength", 7, 4),
    Line("DirMov", 8),
    Line("SK", 26, 1),
    Line("SD", 26, 2),
    Line("Stochastic", 27),
    Line("RSI", 25),
    Line("MACD", 14, 0),
    Line("MACD Signal", 14, 1),
    Line("Volume Average", 31, 1),
    Line("MD Osc", 15),
    Line("Price Turn", 22, 1),
    Line("Price Turn Signal", 22, 0),
    Line("MnyFlow", 16),
    Line("MF Rsi", 17),
    Line("MFO", 18),
    Line("OBV", 20),
    Line("OBV Pct", 21),
    Line("VA Pct", 30),
    Line("P-Vol", 23, 0),
    Line("P-Vol Average", 23, 1),
    Line("N-Vol", 24, 0),
    Line("N-Vol Average", 24, 1),
    Line("SVMA", 44),
    Line("RS", 33),
    Line("Volatility", 54, 0),
    Line("Volatility Average", 54, 1),
    Line("Point & Figure", 38),
    Line("Range Position", 49),
    Rating("Expert Up", RatingField::ExpertUp, ValueType::Whole),
    Rating("Expert Down", RatingField::ExpertDown, ValueType::Whole),
    Rating("Trend Score", RatingField::TrendScore, ValueType::Number),
    Breadth("Advances", BreadthField::Advances),
    Breadth("Declines", BreadthField::Declines),
    Breadth("Up Volume", BreadthField::UpVolume),
    Breadth("Down Volume", BreadthField::DownVolume),
    Breadth("New Highs", BreadthField::NewHighs),
    Breadth("New Lows", BreadthField::NewLows),
};

using enum ArgumentKind;
// The parameter lists are named constants because FunctionSpec holds only a span of them, which
// needs an array that outlives the table. The length of a list is the number of arguments, and its
// order is theirs.
constexpr std::array kValueAndBars{Any, Bars};
constexpr std::array kNumberAndBars{Number, Bars};
constexpr std::array kNumber{Number};
constexpr std::array kTwoNumbers{Number, Number};
// The longest list, at the limit that kMaxArguments sets; a function with more arguments needs
// that constant raised too.
constexpr std::array kChoice{Condition, Any, Any};
constexpr std::array kTickerAndValue{Ticker, Any};
constexpr std::array kConditionAndBars{Condition, Bars};
// An empty span for functions called without arguments.
constexpr std::span<const ArgumentKind> kNone;

// The last number is the least bar count, 1 where it is left out. Ago accepts 0, which is the
// current bar itself; Trend needs 2, as MovingTrend gives no value for fewer. The placeholders and
// the parameter list must name the same arguments in the same order.
const std::array kFunctions = {
    FunctionSpec{Builtin::Ago, "Ago(", 'F', "«value», «bars»", kValueAndBars, 0},
    FunctionSpec{Builtin::Average, "Average(", 'F', "«number», «bars»", kNumberAndBars},
    FunctionSpec{Builtin::ExpAverage, "ExpAverage(", 'F', "«number», «bars»", kNumberAndBars},
    FunctionSpec{Builtin::Total, "Total(", 'F', "«number», «bars»", kNumberAndBars},
    FunctionSpec{Builtin::Highest, "Highest(", 'F', "«number», «bars»", kNumberAndBars},
    FunctionSpec{Builtin::Lowest, "Lowest(", 'F', "«number», «bars»", kNumberAndBars},
    FunctionSpec{Builtin::Deviation, "Deviation(", 'F', "«number», «bars»", kNumberAndBars, 2},
    FunctionSpec{Builtin::Trend, "Trend(", 'F', "«number», «bars»", kNumberAndBars, 2},
    FunctionSpec{Builtin::Abs, "Abs(", 'F', "«number»", kNumber},
    FunctionSpec{Builtin::Sqrt, "Sqrt(", 'F', "«number»", kNumber},
    FunctionSpec{Builtin::Log, "Log(", 'F', "«number»", kNumber},
    FunctionSpec{Builtin::Min, "Min(", 'F', "«number», «number»", kTwoNumbers},
    FunctionSpec{Builtin::Max, "Max(", 'F', "«number», «number»", kTwoNumbers},
    FunctionSpec{Builtin::Choose, "Choose(", 'F', "«boolean», «value if true», «value if false»", kChoice},
    FunctionSpec{Builtin::Of, "Of(", 'F', "«ticker», «value»", kTickerAndValue},
    FunctionSpec{Builtin::Count, "Count(", 'I', "«boolean», «bars»", kConditionAndBars},
    FunctionSpec{Builtin::BarsSince, "BarsSince(", 'I', "«boolean», «bars»", kConditionAndBars},
    FunctionSpec{Builtin::CrossesAbove, "CrossesAbove(", 'B', "«number», «number»", kTwoNumbers},
    FunctionSpec{Builtin::CrossesBelow, "CrossesBelow(", 'B', "«number», «number»", kTwoNumbers},
    FunctionSpec{Builtin::BarDate, "BarDate(", 'D', "", kNone},
    FunctionSpec{Builtin::LastTime, "LastTime(", 'D', "«boolean», «bars»", kConditionAndBars},
    FunctionSpec{Builtin::Symbol, "Symbol(", 'S', "", kNone},
    FunctionSpec{Builtin::IndexTicker, "IndexTicker(", 'S', "", kNone},
};

}  // namespace

std::span<const FieldSpec> IndicatorFields() {
    return kFields;
}

// Gives a position in IndicatorFields(), so "close" gives 3. Only the built-in fields are
// searched: a fundamental field gives nothing here, and neither does a name still in its brackets.
std::optional<std::size_t> FindIndicatorField(std::string_view name) {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (platform::EqualsIgnoringCase(kFields[i].name, name)) return i;
    }
    return std::nullopt;
}

std::span<const FunctionSpec> Functions() {
    return kFunctions;
}

// Null when no function has the name. The pointer leads into the table and must not be deleted.
const FunctionSpec* FindFunction(std::string_view name) {
    for (const FunctionSpec& function : kFunctions) {
        // Cuts the "(" so that "ago" matches "Ago(". An entry without it would lose its last
        // letter and be found only by the shortened name.
        const std::string_view bare = function.name.substr(0, function.name.size() - 1);
        if (platform::EqualsIgnoringCase(bare, name)) return &function;
    }
    return nullptr;
}

}  // namespace tickvane::rules
