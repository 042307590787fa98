#include <cmath>

#include <gtest/gtest.h>

#include "fake_market.h"
#include "rules/lang/rule_engine.h"

namespace tickvane::rules::test {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct Case {
    const char* expression;
    std::size_t bar;
    double expected;  // NaN: no value
};

class LanguageTest : public ::testing::Test {
protected:
    LanguageTest() {
        tickers.Add("TEST", ExampleBars());
        tickers.Add("IDX", ExampleIndex(), "");
    }

    // The value of `expression` on bar `bar` of TEST.
    double ValueOn(const std::string& expression, std::size_t bar, bool weekly = false) {
        std::string error;
        const bool compiled =
            engine.RVMCompile("X is " + expression + ".", [&](const CompileMessage& message) { error = message.text; });
        EXPECT_TRUE(compiled) << expression << ": " << error;
        EXPECT_TRUE(engine.RVMSetTickerByName("TEST", weekly));
        const BusinessDay day = engine.RVMGetActiveTicker()->Bars().Days()[bar];
        return Number(engine.RVMRunUsrDef("X", day));
    }

    void ExpectCases(std::span<const Case> cases) {
        for (const Case& c : cases) {
            const double value = ValueOn(c.expression, c.bar);
            if (std::isnan(c.expected)) {
                EXPECT_TRUE(std::isnan(value)) << c.expression << " on bar " << c.bar << " gave " << value;
            } else {
                EXPECT_NEAR(value, c.expected, 1e-4) << c.expression << " on bar " << c.bar;
            }
        }
    }

    FakeTickers tickers;
    RuleEngine engine{tickers};
};

TEST_F(LanguageTest, OperatorsBindFromThenUpToUnaryMinus) {
    const Case cases[] = {
        {"1 + 2 * 3", 0, 7},
        {"(1 + 2) * 3", 0, 9},
        {"10 - 4 - 3", 0, 3},                // left to right
        {"2 * 7 % 4", 0, 2},                 // (2 * 7) % 4
        {"20 / 4 / 5", 0, 1},                // (20 / 4) / 5
        {"-2 * 3 + 10", 0, 4},               // unary minus binds tightest
        {"- [Close] + 1", 0, -9},            // (-10) + 1
        {"1 + 2 > 2", 0, 1},                 // sums before comparisons
        {"1 < 2 and 3 < 2 or 1 = 1", 0, 1},  // (T and F) or T
        {"1 = 1 or 1 = 2 and 1 = 2", 0, 1},  // T or (F and F)
        {"not 1 = 2 and 1 = 1", 0, 1},       // (not F) and T: not binds looser than =
        {"not (1 = 1 or 1 = 2)", 0, 0},
        {"not 1 = 1 or 1 = 1", 0, 1},     // (not T) or T: not binds tighter than or
        {"1 = 1 then 2 + 3", 0, 5},       // then binds loosest
        {"1 = 2 or 1 = 1 then 7", 0, 7},  // (F or T) then 7
        {"10 / 4", 0, 2.5},
        {"7 % 3", 0, 1},
        {"[Close] <> 10", 0, 0},
        {"[Close] >= 10 and [Close] <= 10", 0, 1},
        {"10 / 0", 0, kNone},
        {"7 % 0", 0, kNone},
    };
    ExpectCases(cases);
}

TEST_F(LanguageTest, ThenReadsTheRightSideOnTheBarTheLeftSidePicks) {
    const Case cases[] = {
        {"[Close] = 14 then [Volume]", 6, 700},
        {"[Close] = 14 then [Volume]", 5, kNone},               // false: no value
        {"LastTime([Close] = 14, 5) then [Volume]", 9, 700},    // bar 6, three bars back
        {"LastTime([Close] = 14, 3) then [Volume]", 9, kNone},  // bar 6 lies outside bars 7 to 9
        {"BarDate() - 2 then [Close]", 6, 12},                  // 10 March less two days is bar 4
        {"BarDate() - 4 then [Close]", 6, 12},                  // the holiday 4 March means bar 2 before it
        {"BarDate() + 1 then [Close]", 6, kNone},               // a later day would look ahead
        {"BarDate() - 20 then [Close]", 6, kNone},              // before the first bar
        {"BarDate() - 65536 then [Close]", 6, kNone},  // outside the calendar, though its low 16 bits are bar 6
        {"BarDate() + 0 * 70000 then [Close]", 6, 14},
        {"[Close] > 11 then LastTime([Close] = 11, 9) then [Volume]", 6, 200},
    };
    ExpectCases(cases);
}

TEST_F(LanguageTest, NoValueSpreadsThroughAndOrAndNot) {
    const Case cases[] = {
        {"[Close] / 0 > 1 and 1 = 1", 0, kNone},
        {"1 = 2 and [Close] / 0 > 1", 0, kNone},
        {"[Close] / 0 > 1 or 1 = 1", 0, kNone},
        {"not ([Close] / 0 > 1)", 0, kNone},
        {"Ago([Close], 1) > 0", 0, kNone},  // too little history
        {"Ago([Close], 1) > 0", 1, 1},
        {"Choose([Close] / 0 > 1, 1, 2)", 0, kNone},
        {"Average([Close] / ([Close] - 12), 2)", 3, kNone},  // a division by zero inside the window
        {"Average([Close] / ([Close] - 12), 2)", 7, 0.5 * (14.0 / 2 + 13.0 / 1)},
    };
    ExpectCases(cases);

    // A rule without value fails, also under not.
    ASSERT_TRUE(engine.RVMCompile("Plain if [Close] / 0 > 1.\r\nNegated if not ([Close] / 0 > 1).", {}));
    ASSERT_TRUE(engine.RVMSetTickerByName("TEST", false));
    BusinessDay day = kFirstDay;
    EXPECT_FALSE(engine.RVMRunRule("Plain", day));
    EXPECT_FALSE(engine.RVMRunRule("Negated", day));
}

// The example bars hold a holiday after bar 2 and closes flat at 12 from bar 2 to bar 5; each expected value is
// worked out from the table in fake_market.h.
TEST_F(LanguageTest, FunctionsGiveHandWorkedValues) {
    const Case cases[] = {
        {"Ago([Close], 1)", 3, 12},  // the holiday is skipped: bar 2
        {"Ago([Close], 0)", 3, 12},
        {"Ago([Close], 3)", 2, kNone},
        {"Average([Close], 3)", 1, kNone},
        {"Average([Close], 3)", 3, (11 + 12 + 12) / 3.0},
        {"Average([Close], 3)", 4, 12},
        {"Average([Close], 3)", 6, (12 + 12 + 14) / 3.0},
        {"Average([Close], 3)", 9, (13 + 15 + 16) / 3.0},
        {"ExpAverage([Close], 3)", 1, kNone},  // weight 1/2, seeded with 10, a value from the third bar
        {"ExpAverage([Close], 3)", 2, 11.25},  // 10, 10.5, 11.25
        {"ExpAverage([Close], 3)", 3, 11.625},
        {"Total([Volume], 4)", 9, 700 + 800 + 900 + 1000},
        {"Total([Volume], 4)", 2, kNone},
        {"Highest([Close], 3)", 8, 15},
        {"Highest([Close], 3)", 7, 14},
        {"Lowest([Close], 3)", 7, 12},
        {"Lowest([Close], 10)", 9, 10},
        {"Lowest([Close], 11)", 9, kNone},
        {"Deviation([Close], 3)", 4, 0},  // flat
        {"Deviation([Close], 3)", 6, std::sqrt((2 * (2.0 / 3) * (2.0 / 3) + (4.0 / 3) * (4.0 / 3)) / 3)},
        {"Trend([Close], 3)", 4, 0},    // flat
        {"Trend([Close], 3)", 9, 1.5},  // 13, 15, 16: ((-1)(-5/3) + (1)(4/3)) / 2
        {"Trend([Close], 4)", 2, kNone},
        {"Abs(3 - [Close])", 0, 7},
        {"Sqrt([Close] + 6)", 0, 4},
        {"Sqrt(0 - [Close])", 0, kNone},
        {"Log([Close])", 0, std::log(10.0)},
        {"Log([Close] - 10)", 0, kNone},
        {"Min([Close], 11.5)", 0, 10},
        {"Max([Close], 11.5)", 0, 11.5},
        {"Choose([Close] > 12, 1, 0)", 6, 1},
        {"Choose([Close] > 12, 1, 0)", 3, 0},
        {"Count([Close] > 11, 4)", 3, 2},  // 10, 11, 12, 12
        {"Count([Close] > 11, 4)", 2, kNone},
        {"Count([Close] = 12, 10)", 9, 4},
        {"BarsSince([Close] >= 14, 5)", 9, 0},
        {"BarsSince([Close] = 14, 5)", 9, 3},
        {"BarsSince([Close] = 10, 5)", 9, kNone},
        {"BarsSince([Close] = 10, 5)", 2, 2},  // found before the window is full
        {"BarsSince([Close] / ([Close] - 12) < 0, 10)", 1, 0},
        {"BarsSince([Close] / ([Close] - 12) < 0, 10)", 6, kNone},  // bars 2 to 5 have no value since
        {"LastTime([Close] / ([Close] - 12) < 0, 10)", 6, kNone},
        {"CrossesAbove([Close], 12.5)", 6, 1},
        {"CrossesAbove([Close], 12.5)", 7, 0},  // still above, no new cross
        {"CrossesAbove([Close], 12)", 5, 0},    // flat at the line is no cross
        {"CrossesAbove([Close], 12.5)", 0, kNone},
        {"CrossesBelow([Close], 13.5)", 7, 1},
        {"CrossesBelow([Close], 13.5)", 8, 0},
        {"BarDate()", 3, 5004},  // Friday 5 March
        {"LastTime([Close] = 14, 5)", 9, 5007},
        {"LastTime([Close] = 14, 5)", 5, kNone},
        {"Of(\"IDX\", [Close])", 0, 100},
        {"Of(\"IDX\", [Close])", 4, 104},          // IDX has no bar on 8 March: its bar of 5 March (offset 4)
        {"Of(\"IDX\", Ago([Close], 1))", 3, 103},  // IDX's own holiday bar
        {"Of(IndexTicker(), [Close])", 9, 110},
        {"Of(\"NONE\", [Close])", 9, kNone},
        {"Of(\"TEST\", [Close])", 9, 16},
        {"Symbol() = \"test\"", 0, 1},
        {"IndexTicker() <> \"IDX\"", 0, 0},
    };
    ExpectCases(cases);
}

TEST_F(LanguageTest, WeeklyBarsCountWeeks) {
    // Weeks end Friday 5 March (bars 0 to 3), Friday 12 March (4 to 8) and Monday 15 March (9).
    EXPECT_NEAR(ValueOn("[Close]", 0, true), 12, 1e-6);
    EXPECT_NEAR(ValueOn("[Volume]", 1, true), 500 + 600 + 700 + 800 + 900, 1e-6);
    EXPECT_NEAR(ValueOn("Ago([Close], 1)", 2, true), 15, 1e-6);
    EXPECT_NEAR(ValueOn("Average([Close], 2)", 2, true), (15 + 16) / 2.0, 1e-6);

    ASSERT_TRUE(engine.RVMCompile("Up if [Close] > Ago([Close], 1).", {}));
    ASSERT_TRUE(engine.RVMSetTickerByName("TEST", true));
    // Any weekday of the week of 8 March means its bar, whose close 15 is above 12.
    for (int offset = 5; offset <= 9; ++offset) {
        BusinessDay day = kFirstDay + offset;
        EXPECT_TRUE(engine.RVMRunRule("Up", day)) << offset;
        EXPECT_EQ(day, kFirstDay + offset) << "a plain rule leaves the day as given";
    }
    BusinessDay firstWeek = kFirstDay + 1;
    EXPECT_FALSE(engine.RVMRunRule("Up", firstWeek));  // the first week has none before it
}

TEST(CompileErrors, NameTheFirstFaultAndItsLine) {
    const std::string deep = "X is " + std::string(120, '(') + "1" + std::string(120, ')') + ".";
    std::string longSum = "X is 1";
    for (int i = 0; i < 100000; ++i) longSum += " + 1";
    longSum += ".";
    std::string chain;  // A0 is A1 + 1. A1 is A2 + 1. ...
    for (int i = 0; i < 400; ++i) chain += fmt::format("A{} is A{} + 1.\r\n", i, i + 1);
    chain += "A400 is 1.";
    struct ErrorCase {
        std::string text;
        int line;
        std::string_view words;  // a part of the message
    };
    const ErrorCase cases[] = {
        {"R if [Close] > 1", 1, "Expected '.'"},
        {"\r\nR if [Nope] > 1.", 2, "Unknown field [Nope]"},
        {"R if X > 1.", 1, "Unknown name X"},
        {"R if Close > 1.", 1, "[Close]"},
        {"A is 1.\r\nB is 2.\r\na is 3.", 3, "defined twice"},
        {"A is B + 1.\r\nB is 2 *\r\n A.", 3, "A refers to itself: A -> B -> A"},
        {"A if A.", 1, "refers to itself"},
        {"R if [Close] + 1.", 1, "must be a boolean"},
        {"R if [Close] and 1 = 1.", 1, "joins two booleans"},
        {"R if not [Close].", 1, "'not' needs a boolean"},
        {"X is BarDate() * 2.", 1, "Dates only add or subtract"},
        {"R if Symbol() > \"A\".", 1, "Texts compare only"},
        {"Close is 1.", 1, "name of a field"},
        {"average is 1.", 1, "built-in function"},
        {"R if Average([Close], 0) > 1.", 1, "counts bars"},
        {"R if Average([Close], 2.5) > 1.", 1, "counts bars"},
        {"R if Average([Close], [Volume]) > 1.", 1, "counts bars"},
        {"define N 3.\r\nR if Average([Close], N) > 1 and Trend([Close], N - 2) > 0.", 2, "counts bars"},
        {"R if Average([Close]) > 1.", 1, "takes 2 arguments"},
        {"R if Foo([Close]) > 1.", 1, "Unknown function Foo("},
        {"N is 1.\r\nR if N(2) > 1.", 2, "takes no arguments"},
        {"R if 1 < 2 < 3.", 1, "do not chain"},
        {"define N [Close].", 1, "A constant is a number or a text"},
        {"R if \xC2\xAB"
         "boolean\xC2\xBB.",
         1, "placeholder"},
        {"R if [Close > 1.", 1, "closing ']'"},
        {"X is \"" + std::string(64, 'a') + "\".", 1, "at most 63"},
        {std::string(62, 'a') + " is 1.", 1, "longer than 61"},
        {"X is Of([Close], [Close]).", 1, "names a ticker"},
        {"X is Choose(1 = 1, BarDate(), 2).", 1, "one type"},
        {"R if [Close] > 1 then Symbol().", 1, "After 'then'"},
        {"R if [Close] then 1 = 1.", 1, "Before 'then'"},
        {"R [Close] > 1.", 1, "Expected 'if' or 'is'"},
        {"if is 1.", 1, "Expected a name"},
        {"R if > 1.", 1, "Expected a value"},
        {deep, 1, "nests deeper"},
        {longSum, 1, "nests deeper than 500"},
        {chain, 251, "through the names it uses"},  // A250, whose sum lies 2 x 250 + 1 levels down
    };
    for (const ErrorCase& c : cases) {
        const auto result = CompileRules(c.text, {});
        const auto* error = std::get_if<CompileError>(&result);
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text << ": " << error->message;
        EXPECT_NE(error->message.find(c.words), std::string::npos) << c.text << ": " << error->message;
    }
}

TEST(Compile, AcceptsWhatTheBuilderPastes) {
    const std::string_view texts[] = {
        "",
        "// nothing but a comment\r\n",
        "define N 21.\r\nX is Average([Close], N).",  // the period after 21 ends the statement
        "define Factor -2.5.\r\ndefine Index \"SPX\".\r\nX is Of(Index, [Close]) * Factor.",
        "Up if Later.\r\nLater if [Close] > 1.",               // used before it is defined
        "UP if [close] > 1.\r\nX is up then [CLOSE].",         // names and fields regardless of case
        "Long if [Close] > 1\r\n   and [Volume] > 0\r\n   .",  // a statement across lines
        "X is .5 + 1.",
    };
    for (std::string_view text : texts) {
        const auto result = CompileRules(text, {});
        const auto* error = std::get_if<CompileError>(&result);
        EXPECT_EQ(error, nullptr) << text << ": " << (error ? error->message : "");
    }
}

TEST(Compile, SharesEqualSubexpressions) {
    const auto result = CompileRules("A if Average([Close], 50) > 1.\r\nB if Average([Close], 50) < 9.", {});
    const Program& program = std::get<Program>(result);
    // [Close], 50, the average once, 1, >, 9 and <.
    EXPECT_EQ(program.Nodes().size(), 7U);
}

}  // namespace
}  // namespace tickvane::rules::test
