/*
 * Exercises the engine as its callers use it: compile a text, set a ticker, then ask for rules,
 * values, names or whole series by name. Most tests run on small tickers held in memory, whose
 * results can be worked out by hand; the last ones build a database and read it through
 * MarketTickers. Between them stand tests of the rule document's code block, of the scrambling of
 * its text, and of indicator settings. Compiled code and active ticker belong to one engine, and a
 * value needs both.
 */
#include "rules/lang/rule_engine.h"

#include <gtest/gtest.h>

#include "fake_market.h"
#include "indicators/preferences.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/price_data.h"
#include "platform/replacement_file.h"
#include "rules/lang/market_tickers.h"
#include "rules/lang/rule_file.h"
#include "rules/lang/scramble.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::rules::test {
namespace {

// Goes through the list of days because a holiday follows bar 2: bar 2 is kFirstDay + 2, but bar 3
// is kFirstDay + 4.
BusinessDay DayOfBar(std::size_t bar) {
    return ExampleDays()[bar];
}

class RuleEngineTest : public ::testing::Test {
protected:
    RuleEngineTest() {
        tickers.Add("TEST", ExampleBars());
        tickers.Add("IDX", ExampleIndex(), "");
        // Flat at 20 with a single rise to 21 on the last bar, so a comparison with the bar before
        // holds only there.
        tickers.Add("OTHER", Bars(ExampleDays(), {20, 20, 20, 20, 20, 20, 20, 20, 20, 21}, std::vector<float>(10, 5)));
        // The second field is known by name but has no value for any ticker, which separates "not
        // available" from "unknown field".
        fundamentals.names = {"Sales", "Earnings per Share"};
        fundamentals.values["TEST|Sales"] = 250;
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void Compile(std::string_view text) {
        std::string error;
        ASSERT_TRUE(engine.RVMCompile(text, [&](const CompileMessage& m) { error = m.text; })) << error;
    }

    FakeTickers tickers;
    FakeFundamentals fundamentals;
    // Declared last: it is built from the two sources above and destroyed before them.
    RuleEngine engine{tickers, &fundamentals};
};

TEST_F(RuleEngineTest, RulesAndFunctionsUseEachOther) {
    Compile(
        "Spread is [Close] - Average([Close], 3).\r\n"
        "Up if Spread > 0.\r\n"
        "UpVolume is Up then [Volume].");
    ASSERT_TRUE(engine.RVMSetTickerByName("TEST", false));
    // Bar 6: 14 less the average of 12, 12 and 14. Bar 5: 12 less 12.
    EXPECT_NEAR(Number(engine.RVMRunUsrDef("Spread", DayOfBar(6))), 14 - 38.0 / 3, 1e-5);
    BusinessDay day = DayOfBar(6);
    EXPECT_TRUE(engine.RVMRunRule("Up", day));
    EXPECT_EQ(day, DayOfBar(6));
    day = DayOfBar(5);
    // The spread is 0 here, which is not above 0. The name in lower case finds the same rule.
    EXPECT_FALSE(engine.RVMRunRule("up", day));
    EXPECT_EQ(Number(engine.RVMRunUsrDef("UpVolume", DayOfBar(6))), 700);
    // Up is false on bar 5, so 'then' gives no value instead of 0, and Number turns that into NaN.
    EXPECT_TRUE(std::isnan(Number(engine.RVMRunUsrDef("UpVolume", DayOfBar(5)))));
}

TEST_F(RuleEngineTest, ARuleThatPicksABarLeavesItsDay) {
    Compile("Breakout if LastTime([Close] > Ago(Highest([Close], 3), 1), 4) then [Volume] >= 700.");
    ASSERT_TRUE(engine.RVMSetTickerByName("TEST", false));
    // On bar 7 the last close above the highest of the three closes before it, within four bars, is bar 6 (14 > 12),
    // whose volume is 700. On bar 5 the search meets bar 2, which has too few bars before it: no value.
    BusinessDay day = DayOfBar(7);
    // The right side is read on bar 6, the bar that LastTime picked, and the day passed in is
    // moved to it.
    EXPECT_TRUE(engine.RVMRunRule("Breakout", day));
    EXPECT_EQ(day, DayOfBar(6));
    day = DayOfBar(5);
    EXPECT_FALSE(engine.RVMRunRule("Breakout", day));
    // A rule that fails leaves the day as it was given.
    EXPECT_EQ(day, DayOfBar(5));
    day = marketdb::kNoDate;
    EXPECT_FALSE(engine.RVMRunRule("Breakout", day));
    day = kFirstDay - 1;  // before the data
    EXPECT_FALSE(engine.RVMRunRule("Breakout", day));
}

TEST_F(RuleEngineTest, TwoEnginesHoldTheirOwnCodeAndTicker) {
    // An engine may go without fundamentals; null is accepted.
    RuleEngine other(tickers, nullptr);
    Compile("X is [Close] * 2.");
    ASSERT_TRUE(other.RVMCompile("X is [Close] + 1000.\r\nY is 1.", {}));
    ASSERT_TRUE(engine.RVMSetTickerByName("TEST", false));
    ASSERT_TRUE(other.RVMSetTickerByName("OTHER", false));
    EXPECT_EQ(Number(engine.RVMRunUsrDef("X", DayOfBar(9))), 32);
    EXPECT_EQ(Number(other.RVMRunUsrDef("X", DayOfBar(9))), 1021);
    // Y exists only in the other engine, and an unknown name gives no value instead of an error.
    EXPECT_TRUE(std::isnan(Number(engine.RVMRunUsrDef("Y", DayOfBar(9)))));
    EXPECT_EQ(engine.RVMGetActiveTicker()->Symbol(), "TEST");
    EXPECT_EQ(other.RVMGetActiveTicker()->Symbol(), "OTHER");
}

TEST_F(RuleEngineTest, OnlyTheFirstErrorIsSentAndTheLastGoodNamesStay) {
    Compile("Old if [Close] > 1.\r\nOldValue is 2.");
    std::vector<CompileMessage> messages;
    const auto collect = [&](const CompileMessage& m) { messages.push_back(m); };
    EXPECT_FALSE(engine.RVMCompile("A is B.\r\nB is C.\r\nC is A.\r\nD is [Nope].", collect));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].kind, CompileMessage::Kind::Error);
    EXPECT_EQ(messages[0].line, 3);
    EXPECT_EQ(messages[0].text, "A refers to itself: A -> B -> C -> A");
    NameCursor cursor;
    ASSERT_NE(engine.RVMFindFirstRule(cursor), nullptr);
    // Finding the first rule again restarts the cursor, so this call returns the same name as the
    // one before.
    EXPECT_EQ(*engine.RVMFindFirstRule(cursor), "Old");

    messages.clear();
    // Empty text is a valid program without rules. It replaces the old names, while fields and
    // functions are built in and stay.
    EXPECT_TRUE(engine.RVMCompile("", collect));  // an emptied document
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(engine.RVMFindFirstRule(cursor), nullptr);
    EXPECT_EQ(engine.RVMFindFirstUsrDef(cursor), nullptr);
    EXPECT_NE(engine.RVMFindFirstField(cursor), nullptr);
    EXPECT_NE(engine.RVMFindFirstFunction(cursor), nullptr);
}

TEST_F(RuleEngineTest, EnumerationsKeepSourceOrderAndSpelling) {
    Compile(
        "define Period 3.\r\n"
        "Zeta if [Close] > 1.\r\n"
        "Slope is Trend([Close], Period).\r\n"
        "alpha if Zeta.\r\n"
        "define Name \"SPX\".\r\n"
        "Base is Of(Name, [Close]).");
    // Takes the first and next calls as member pointers, so one loop serves rules, functions and
    // constants; a null pointer ends each list.
    const auto names = [&](auto first, auto next) {
        std::vector<std::string> out;
        NameCursor cursor;
        for (const std::string* name = (engine.*first)(cursor); name != nullptr; name = (engine.*next)(cursor)) {
            out.push_back(*name);
        }
        return out;
    };
    using E = RuleEngine;
    // Each list holds one kind only and keeps the order of the text: "Zeta" comes before "alpha",
    // so nothing is sorted.
    EXPECT_EQ(names(&E::RVMFindFirstRule, &E::RVMFindNextRule), (std::vector<std::string>{"Zeta", "alpha"}));
    EXPECT_EQ(names(&E::RVMFindFirstUsrDef, &E::RVMFindNextUsrDef), (std::vector<std::string>{"Slope", "Base"}));
    EXPECT_EQ(names(&E::RVMFindFirstConstant, &E::RVMFindNextConstant), (std::vector<std::string>{"Period", "Name"}));
    EXPECT_EQ(engine.RVMSymbolLineNo("ALPHA"), 4);
    // Lines count from 1, which leaves 0 to mean that there is no such name.
    EXPECT_EQ(engine.RVMSymbolLineNo("Missing"), 0);

    NameCursor cursor;
    EXPECT_EQ(engine.RVMFindFirstField(cursor)->name, "[Open]");
    EXPECT_EQ(engine.RVMFindNextField(cursor)->name, "[High]");
    // The cursor can be used for another list at any time, because each "first" call starts it
    // anew.
    EXPECT_EQ(engine.RVMFindFirstFundField(cursor)->name, "[Sales]");
    EXPECT_EQ(engine.RVMFindNextFundField(cursor)->name, "[Earnings per Share]");
    EXPECT_EQ(engine.RVMFindNextFundField(cursor), nullptr);
    std::size_t functions = 0;
    for (const FunctionRecord* f = engine.RVMFindFirstFunction(cursor); f != nullptr;
         f = engine.RVMFindNextFunction(cursor)) {
        ++functions;
        // The record keeps the opening parenthesis with the name and leaves the closing one out of
        // the arguments.
        EXPECT_TRUE(f->name.ends_with("(")) << f->name;
        EXPECT_EQ(f->arguments.find(')'), std::string::npos) << f->name;
        if (f->name == "Average(") {
            EXPECT_EQ(f->kind, 'F');
            EXPECT_EQ(f->arguments, "«number», «bars»");
        }
    }
    // Must be raised with each function added to the language.
    EXPECT_EQ(functions, 23U);
}

TEST_F(RuleEngineTest, FormatCodesTellKindAndDisplay) {
    Compile(
        "Up if [Close] > 1.\r\n"
        "Ratio is [Close] / 3.\r\n"
        "Bars is Count(Up, 3).\r\n"
        "Flag is [Close] > 12.\r\n"
        "When is LastTime(Up, 5).\r\n"
        "Name is Symbol().\r\n"
        "define Days 5.");
    // The upper digit is 8 for a rule, A for a function or constant and B for a field. The lower
    // digit follows the result: a ratio gives 1, a count or boolean 2, a date 3 and a text 4.
    // Brackets force a field, so "[Up]" is 0xB1 although Up is a rule, the same code that an
    // unknown field gets.
    const std::pair<std::string_view, int> cases[] = {
        {"Up", 0x82},      {"Ratio", 0xA1}, {"Bars", 0xA2},    {"Flag", 0xA2},  {"When", 0xA3},
        {"Name", 0xA4},    {"Days", 0xA2},  {"[Close]", 0xB1}, {"Close", 0xB1}, {"[Volume]", 0xB2},
        {"[Sales]", 0xB1}, {"Sales", 0xB1}, {"[Nope]", 0xB1},  {"[Up]", 0xB1},  {"[Expert Up]", 0xB2},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(engine.RVMGetFormatCode(name), code) << name;
}

TEST_F(RuleEngineTest, ValuesOfFieldsFundamentalsAndTexts) {
    Compile("Big if [Sales] > 100.\r\nName is Symbol().\r\nPer is [Earnings per Share].");
    ASSERT_TRUE(engine.RVMSetTickerByName("TEST", false));
    EXPECT_EQ(Number(engine.RVMGetFieldValueByName("[Close]", DayOfBar(2))), 12);
    // Fields are found without their brackets too, and the next line shows that case does not
    // matter.
    EXPECT_EQ(Number(engine.RVMGetFieldValueByName("Volume", DayOfBar(2))), 300);
    EXPECT_EQ(Number(engine.RVMGetFieldValueByName("sales", DayOfBar(2))), 250);
    EXPECT_TRUE(std::isnan(Number(engine.RVMGetFieldValueByName("[Nope]", DayOfBar(2)))));
    EXPECT_TRUE(std::isnan(Number(engine.RVMGetFieldValueByName("[Close]", kFirstDay - 1))));
    EXPECT_TRUE(std::isnan(Number(engine.RVMGetFieldValueByName("[Advances]", DayOfBar(2)))));  // no breadth
    EXPECT_EQ(std::get<std::string>(engine.RVMRunUsrDef("Name", DayOfBar(2))), "TEST");
    EXPECT_TRUE(std::isnan(Number(engine.RVMRunUsrDef("Per", DayOfBar(2)))));  // not available
    BusinessDay day = DayOfBar(2);
    EXPECT_TRUE(engine.RVMRunRule("Big", day));

    ASSERT_TRUE(engine.RVMSetTickerByName("OTHER", false));  // no fundamentals at all
    // With no fundamentals, [Sales] has no value, and a rule without value fails.
    EXPECT_FALSE(engine.RVMRunRule("Big", day));
    EXPECT_FALSE(engine.RVMSetTickerByName("MISSING", false));
    // A symbol that is not found also drops the ticker set before, so no later call can answer for
    // the wrong one.
    EXPECT_EQ(engine.RVMGetActiveTicker(), nullptr);
    EXPECT_TRUE(std::isnan(Number(engine.RVMRunUsrDef("Name", day))));
}

TEST_F(RuleEngineTest, ATickerNamedByOfIsReadOnceForManyTickers) {
    // Compares strength against the index today and one bar ago; the inner Ago runs on the bars of
    // IDX.
    Compile("Above if [Close] / Of(\"IDX\", [Close]) > Ago([Close], 1) / Of(\"IDX\", Ago([Close], 1)).");
    for (const char* symbol : {"TEST", "OTHER", "TEST"}) {
        ASSERT_TRUE(engine.RVMSetTickerByName(symbol, false));
        BusinessDay day = DayOfBar(9);
        // TEST: 16/110 > 15/109; OTHER: 21/110 > 20/109.
        EXPECT_TRUE(engine.RVMRunRule("Above", day)) << symbol;
    }
    // The engine keeps a ticker read through Of() when the active ticker changes. TEST is opened
    // twice because OTHER was active in between.
    EXPECT_EQ(tickers.opened["IDX"], 1);
    EXPECT_EQ(tickers.opened["TEST"], 2);
}

// Live bars for Of(): two on 2 March, one on 3 March, against the daily example index.
class LiveTickers final : public TickerSource {
public:
    // The weekly flag is ignored, as these tests ask for one period only; a null pointer reports
    // an unknown symbol.
    std::unique_ptr<TickerData> Open(std::string_view symbol, bool) override {
        if (symbol == "IDX") return std::make_unique<TickerData>("IDX", ExampleIndex());
        if (symbol != "LIVE") return nullptr;
        BarSeries bars(BarPeriod::Live, {});
        const std::pair<int, marketdb::TimeOfDay> times[] = {{1, 36000}, {1, 50000}, {2, 36000}};
        float close = 1;
        for (const auto& [offset, time] : times) {
            // All four prices are equal and grow by 1 with each bar, giving 1, 2 and 3.
            bars.Append(
                {.day = kFirstDay + offset, .time = time, .open = close, .high = close, .low = close, .close = close});
            ++close;
        }
        return std::make_unique<TickerData>("LIVE", std::move(bars));
    }
};

TEST(LiveBars, ReadOtherTickersOnlyWhereTheyHaveEnded) {
    LiveTickers tickers;
    RuleEngine engine(tickers);
    ASSERT_TRUE(engine.RVMCompile("Base is Of(\"IDX\", [Close]).\r\nMid is ([High] + [Low]) / 2.", {}));
    ASSERT_TRUE(engine.RVMSetTickerByName("LIVE", false));
    const ColumnView base = engine.SeriesOf("Base");
    // One value for each live bar, not for each day: two bars share 2 March.
    ASSERT_EQ(base.size(), 3U);
    // During 2 March the index's last ended day is 1 March (100); during 3 March it is 2 March (101).
    EXPECT_EQ(base[0], 100);
    EXPECT_EQ(base[1], 100);
    EXPECT_EQ(base[2], 101);
    // The third bar has high and low at 3, so their mean is 3 as well.
    EXPECT_EQ(engine.SeriesOf("Mid")[2], 3);
}

TEST(Scramble, IsItsOwnInverseAndKeepsLengthAndLineEnds) {
    // Holds bytes from each class checked below, with the edges in it: '~' is the last printable
    // character, 0x7F lies just past it, and the accented letter takes two bytes above 0x7F.
    std::string text = "Up if [Close] > Average([Close], 50).\r\n// caf\xC3\xA9 ~ \x7F\r\n";
    text += std::string(300, 'e');
    const std::string plain = text;
    Scramble(text);
    EXPECT_EQ(text.size(), plain.size());
    EXPECT_NE(text, plain);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // The first statement is 37 characters long, so its line end sits at 37 and 38 and must come
    // through unchanged.
    EXPECT_EQ(text.substr(37, 2), "\r\n");
    EXPECT_NE(text.substr(plain.size() - 300, 20), std::string(20, 'e'));  // no repeating pattern of letters
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto before = static_cast<unsigned char>(plain[i]);
        const auto after = static_cast<unsigned char>(text[i]);
        // Every byte stays in its class: high bytes stay high, printable ones stay printable, and
        // control bytes never become text.
        EXPECT_EQ(before >= 0x80, after >= 0x80) << i;
        EXPECT_EQ(before >= 0x20 && before < 0x7F, after >= 0x20 && after < 0x7F) << i;
    }
    // Undoes Scramble through the engine's own decoding call, so the two must agree byte for byte.
    RVMDecode(text);
    EXPECT_EQ(text, plain);
}

// The code block as a rule document stores it.
std::string CodeBlock(std::string_view text, bool hidden, bool older) {
    // Builds the layout in order: the mark "VOKE" and a flag for hidden text, both left out in the
    // older form, then the length, the text, and bytes that belong to the rest of the document.
    std::string block;
    const auto put = [&](std::uint32_t value) {
        // Lowest byte first, whatever the machine: 300 is written as 2C 01 00 00.
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // Scramble works in place, so it gets a copy.
    std::string stored(text);
    if (hidden) Scramble(stored);
    if (!older) {
        block += "VOKE";
        put(hidden ? 1 : 0);
    }
    put(static_cast<std::uint32_t>(stored.size()));
    // The size 24 is given because the literal holds zero bytes, which would otherwise end it
    // after the first byte. A reader that ignores the stored length would take these bytes for
    // code.
    return block + stored + std::string("\x02\x00\x00\x00more of the document", 24);
}

TEST(RuleFile, ReadsEveryFormOfTheCodeBlock) {
    tickvane::test::TestHome home;
    const std::string code = "Line is [Close] - Average([Close], 3).\r\nUp if Line > 0.\r\nFlat is 0.";
    // Hidden text in the older form is left out, as that form has no flag to announce it.
    for (const auto& [hidden, older] : {std::pair{false, false}, {true, false}, {false, true}}) {
        const platform::Path path = home.Outside() / "rules.rws";
        ASSERT_TRUE(platform::ReplaceFile(path, CodeBlock(code, hidden, older)));
        const auto read = ReadRuleCode(path);
        // The message is built only if the check fails; on success std::get would throw, as the
        // variant then holds the text.
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << std::get<RuleFileError>(read).message;
        EXPECT_EQ(std::get<std::string>(read), code);

        FakeTickers tickers;
        RuleEngine engine(tickers);
        ASSERT_TRUE(engine.RVMCompileRVMFile(path));
        NameCursor cursor;
        EXPECT_EQ(*engine.RVMFindFirstUsrDef(cursor), "Line");
        // Up stands between the two in the text but is a rule, so this list passes over it.
        EXPECT_EQ(*engine.RVMFindNextUsrDef(cursor), "Flat");
        EXPECT_EQ(engine.RVMFindNextUsrDef(cursor), nullptr);
    }
}

TEST(RuleFile, RefusesDamagedDocuments) {
    tickvane::test::TestHome home;
    const platform::Path path = home.Outside() / "bad.rws";
    // Claims 0x7FFFFFFF bytes of text, about 2 GB, and holds none.
    const std::string huge = std::string("VOKE\0\0\0\0", 8) + std::string("\xFF\xFF\xFF\x7F", 4);
    // Keeps the 12 bytes of the header and 8 of the 18 bytes of text, so the length promises more
    // than is there.
    const std::string cut = CodeBlock("Up if [Close] > 1.", false, false).substr(0, 20);
    // Length and text fit together here; only the flag 7 is wrong, being neither 0 nor 1.
    const std::string flag = std::string("VOKE\x07\0\0\0\x01\0\0\0X", 13);
    for (const std::string& contents : {huge, cut, flag, std::string("VO")}) {
        ASSERT_TRUE(platform::ReplaceFile(path, contents));
        const auto read = ReadRuleCode(path);
        ASSERT_TRUE(std::holds_alternative<RuleFileError>(read));
        // The message must name the file, so that a user with several documents knows which one is
        // damaged.
        EXPECT_NE(std::get<RuleFileError>(read).message.find("bad.rws"), std::string::npos);
    }
    FakeTickers tickers;
    RuleEngine engine(tickers);
    // A missing file is reported by the return value and needs no message callback.
    EXPECT_FALSE(engine.RVMCompileRVMFile(home.Outside() / "missing.rws"));
    // An intact document whose code does not compile fails in the same way.
    ASSERT_TRUE(platform::ReplaceFile(path, CodeBlock("Up if [Close] >.", false, false)));
    EXPECT_FALSE(engine.RVMCompileRVMFile(path));
}

TEST(IndicatorFields, UseTheConstantsThatChartsStore) {
    tickvane::test::TestHome home;
    FakeTickers tickers;
    tickers.Add("TEST", ExampleBars());
    RuleEngine engine(tickers);
    ASSERT_TRUE(engine.RVMCompile("Short is [MA Short].\r\nStrength is [RSI].", {}));
    ASSERT_TRUE(engine.RVMSetTickerByName("TEST", false));
    // The built-in 21 bars: weight 2/22, from 10 towards 11.
    EXPECT_NEAR(Number(engine.RVMRunUsrDef("Short", DayOfBar(1))), 10 + 1.0 / 11, 1e-5);
    // Only gains up to bar 6, so 100; then a loss of 1 against Wilder-averaged gains.
    EXPECT_NEAR(Number(engine.RVMRunUsrDef("Strength", DayOfBar(6))), 100, 1e-4);

    indicators::ProcessPreferences().SetSettings("STOCK", 11, {{5}, {2, 8, 14}, false});
    // Setting the same ticker again must bring in the new constants; the compiled program stays as
    // it is.
    ASSERT_TRUE(engine.RVMSetTickerByName("TEST", false));
    // Five bars: weight 1/3, 10 then 10 1/3.
    EXPECT_NEAR(Number(engine.RVMRunUsrDef("Short", DayOfBar(1))), 10 + 1.0 / 3, 1e-5);
    // Puts the 21 bars back, since the preferences are reached through a function shared by the
    // whole process.
    indicators::ProcessPreferences().SetSettings("STOCK", 11, {{21}, {2, 8, 14}, false});
}

TEST(MarketTickers, ReadTheDatabase) {
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    market.Stock("ACME", kFirstDay, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        .Index("BIG", kFirstDay, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100})

        .Fund("FUND", kFirstDay, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    MarketTickers tickers;
    RuleEngine engine(tickers);
    ASSERT_TRUE(engine.RVMCompile(
        "Mean is Average([Close], 5).\r\nVsBig is [Close] / Of(\"BIG\", [Close]).\r\nTop is [High] + [Volume].", {}));
    ASSERT_TRUE(engine.RVMSetTickerByName("ACME", false));
    // Ten days in a row without a holiday, so bar 9 is also day 9.
    const BusinessDay last = kFirstDay + 9;  // Friday 12 March
    EXPECT_NEAR(Number(engine.RVMRunUsrDef("Mean", last)), (15 + 16 + 17 + 18 + 19) / 5.0, 1e-5);
    // BIG stays at 100, so the ratio is 19 / 100.
    EXPECT_NEAR(Number(engine.RVMRunUsrDef("VsBig", last)), 0.19, 1e-6);
    ASSERT_NE(engine.RVMGetActiveTicker()->Ticker(), nullptr);
    // A stock has no open interest, yet the field reads 0 and not "no value".
    EXPECT_EQ(Number(engine.RVMGetFieldValueByName("[Open Interest]", last)), 0);

    // A fund's high is its close and its volume 0.
    ASSERT_TRUE(engine.RVMSetTickerByName("FUND", false));
    EXPECT_EQ(Number(engine.RVMRunUsrDef("Top", last)), 14);

    // Weeks of 1 and 8 March: the second closes at 19.
    ASSERT_TRUE(engine.RVMSetTickerByName("ACME", true));
    EXPECT_EQ(engine.RVMGetActiveTicker()->Bars().Size(), 2U);
    // A Tuesday inside the second week finds that week's bar.
    EXPECT_EQ(Number(engine.RVMGetFieldValueByName("Close", kFirstDay + 6)), 19);
    EXPECT_FALSE(engine.RVMSetTickerByName("NOSUCH", false));
}

TEST(MarketTickers, AMarketShowsItsIndexPricesAndItsBreadth) {
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder builder;
    // Only the index gets prices here; the market's own entries below hold breadth alone, so a
    // close of 104 can come only from the index.
    builder.Index("DJIA", kFirstDay, {100, 101, 102, 103, 104});
    {
        // The inner block releases the ticker, opened for writing, before MarketTickers reads the
        // same data.
        auto nyse = marketdb::GetTicker("NYSE", platform::OpenMode::ReadWrite);
        ASSERT_TRUE(nyse);
        // The cast to a reference throws if NYSE is not a market, which ends the test at once.
        auto& market = dynamic_cast<marketdb::Market&>(*nyse);
        for (int i = 0; i < 5; ++i) {
            marketdb::tagMarketData& day = market.Breadth()[kFirstDay + i];
            // Advances grow by 10 a day against steady declines of 400, so the daily net runs from
            // 100 to 140 and every day can be told from the others.
            day.advancing = static_cast<std::int16_t>(500 + 10 * i);
            day.declining = 400;
            day.newHighs = static_cast<std::int16_t>(20 + i);
            day.newLows = 5;
            day.advancingVolume = 7000;
            day.decliningVolume = 3000;
        }
        // Both last dates are set after the days are filled in and must reach the fifth day, the
        // one that the checks below read.
        ASSERT_TRUE(market.SetLastDate(kFirstDay + 4));
        ASSERT_TRUE(market.SetLastInterdayDate(kFirstDay + 4));
    }
    MarketTickers tickers;
    RuleEngine engine(tickers);
    ASSERT_TRUE(
        engine.RVMCompile("Level is [Close].\r\nNet is [Advances] - [Declines].\r\nLine is [AD Line].\r\n"
                          "Spread is [New Highs] - [New Lows].\r\nBusy is [Volume].",
                          {}));
    ASSERT_TRUE(engine.RVMSetTickerByName("NYSE", false));
    const BusinessDay friday = kFirstDay + 4;
    EXPECT_EQ(Number(engine.RVMRunUsrDef("Level", friday)), 104) << "the index's close";
    EXPECT_EQ(Number(engine.RVMRunUsrDef("Net", friday)), 540 - 400);
    // Advances less declines summed: 100 + 110 + 120 + 130 + 140.
    EXPECT_EQ(Number(engine.RVMRunUsrDef("Line", friday)), 600);
    EXPECT_EQ(Number(engine.RVMRunUsrDef("Spread", friday)), 24 - 5);
    EXPECT_EQ(Number(engine.RVMRunUsrDef("Busy", friday)), 10000) << "the breadth's total volume";

    // One week: the index's last close and the week's summed breadth.
    ASSERT_TRUE(engine.RVMSetTickerByName("NYSE", true));
    // Asking on Wednesday gives the week's bar, with the close of Friday.
    EXPECT_EQ(Number(engine.RVMRunUsrDef("Level", kFirstDay + 2)), 104);
    // 2600 advances less 2000 declines over the five days.
    EXPECT_EQ(Number(engine.RVMRunUsrDef("Net", kFirstDay + 2)), 600);
}

}  // namespace
}  // namespace tickvane::rules::test
