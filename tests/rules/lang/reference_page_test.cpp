/*
 * Checks the documentation against the engine: rule examples, error rows and ready-made routines
 * are read from the source tree, compiled, and compared with what the text promises. The examples
 * carry their expected results as comment lines, which a regular expression picks out and Check
 * runs on one ticker and bar. The tickers are fixed and made by hand, so a result on the page can
 * be worked out on paper. Minimum counts stop a test from passing because it found nothing to
 * check.
 */
#include <charconv>
#include <cmath>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "fake_market.h"
#include "marketdb/calendar/days.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "rules/lang/rule_engine.h"
#include "support/test_home.h"

// The examples of the reference page and the routines that the Rule Builder offers, compiled and run.
namespace tickvane::rules::test {
namespace {

const platform::Path kSource = TICKVANE_SOURCE_DIR;

// Records a failure and goes on with empty text when the file cannot be read; ADD_FAILURE is
// needed because the ASSERT macros do not work in a function that returns a value.
std::string ReadSource(const platform::Path& name) {
    const auto text = platform::ReadWholeFile(kSource / name);
    if (!text) ADD_FAILURE() << name << " cannot be read";
    return text.value_or("");
}

// Days run on without a holiday, so here bar i lies on kFirstDay + i, unlike the example bars.
std::vector<BusinessDay> Consecutive(std::size_t count) {
    std::vector<BusinessDay> days;
    for (std::size_t i = 0; i < count; ++i) days.push_back(kFirstDay + static_cast<int>(i));
    return days;
}

// The tickers that the page describes under "Worked rules".
void AddWorkedTickers(FakeTickers& tickers) {
    // TREND closes at 10 for bars 0 to 49, then climbs from 11 on bar 50 to 20 on bar 59. The
    // volume triples on bar 50, where the climb starts; FLAT and DIP take the same volumes.
    std::vector<float> trend(60, 10), volume(60, 1000);
    for (int i = 50; i < 60; ++i) trend[static_cast<std::size_t>(i)] = static_cast<float>(i - 39);
    volume[50] = 3000;
    tickers.Add("TREND", Bars(Consecutive(60), trend, volume), "FLAT");
    tickers.Add("FLAT", Bars(Consecutive(60), std::vector<float>(60, 100), volume), "");
    std::vector<float> dip(60);
    // DIP rises from 10 to 68 on bars 0 to 58 and drops to 28 on the last bar.
    for (std::size_t i = 0; i < 59; ++i) dip[i] = 10 + static_cast<float>(i);
    dip[59] = 28;
    tickers.Add("DIP", Bars(Consecutive(60), dip, volume), "FLAT");
}

struct Example {
    std::string code;
    int firstLine = 0;  // of the page
};

// Collects the text between a "```rules" line and the next "```". A fence of another kind is
// passed over, as is its end, because nothing is open then.
std::vector<Example> RuleBlocks(std::string_view page) {
    std::vector<Example> blocks;
    std::optional<Example> open;
    int number = 0;
    for (std::string_view line : platform::SplitLines(page)) {
        ++number;
        if (!open && line == "```rules") {
            open = Example{{}, number + 1};
        } else if (open && line == "```") {
            blocks.push_back(std::move(*open));
            // A moved-from optional still holds a value, so without the reset the lines after the
            // block would be added to an empty example.
            open.reset();
        } else if (open) {
            open->code += std::string(line) + "\r\n";
        }
    }
    EXPECT_FALSE(open) << "a block of rules is not closed";
    return blocks;
}

// Pads with zeros to the same form that Check recognizes as a date, so the two compare as plain
// strings.
std::string DateText(BusinessDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(marketdb::cfbday(day));
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

// Half a unit of the last decimal written.
double Tolerance(std::string_view number) {
    // "2.35" has two decimals and allows 0.005, "12" has none and allows 0.5. The extra 1e-6
    // leaves room for float rounding when a value lies right at the edge.
    const std::size_t point = number.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals) + 1e-6;
}

// GoogleTest builds a new fixture for each test, so tickers that one test adds do not reach the
// next.
class ReferencePage : public ::testing::Test {
protected:
    ReferencePage() {
        tickers.Add("TEST", ExampleBars());
        tickers.Add("IDX", ExampleIndex(), "");
        AddWorkedTickers(tickers);
        fundamentals.names = {"P/E Ratio", "Dividend Yield"};
        fundamentals.values["TREND|P/E Ratio"] = 12;
        fundamentals.values["TREND|Dividend Yield"] = 3.5;
    }

    // Checks one "// Name on TICKER bar N: result" line.
    void Check(RuleEngine& engine, const std::string& name, const std::string& ticker, std::size_t bar,
               const std::string& expected, int line) {
        // An ASSERT that fails below leaves only Check and the other examples still run; the trace
        // ties each failure to its line of the page.
        SCOPED_TRACE(fmt::format("rules.md line {}: {} on {} bar {}", line, name, ticker, bar));
        ASSERT_TRUE(engine.RVMSetTickerByName(ticker, false));
        const auto days = engine.RVMGetActiveTicker()->Bars().Days();
        ASSERT_LT(bar, days.size());
        // A copy that can change, because RVMRunRule may move the day to the bar that the rule
        // picked.
        BusinessDay day = days[bar];
        const std::uint8_t code = engine.RVMGetFormatCode(name);
        // The upper four bits tell the kind and the lower four the display, so a code such as 0x82
        // is compared as 0x80.
        if ((code & 0xF0) == kRuleCode) {
            const bool passes = engine.RVMRunRule(name, day);
            if (expected == "fails") {
                EXPECT_FALSE(passes);
                return;
            }
            EXPECT_TRUE(passes);
            // Unless the page names another bar, a passing rule must leave the day where it was.
            std::size_t picked = bar;
            if (expected.starts_with("passes at bar ")) {
                // "passes at bar " is 14 characters long, so the number starts at index 14.
                picked = static_cast<std::size_t>(platform::LeadingInteger(expected.substr(14)));
            } else {
                // Catches a misspelled result on the page, which would otherwise count as a plain
                // pass.
                EXPECT_EQ(expected, "passes");
            }
            EXPECT_EQ(day, days[picked]);
            return;
        }
        const Value value = engine.RVMRunUsrDef(name, day);
        if (expected == "no value") {
            EXPECT_TRUE(std::holds_alternative<NoValue>(value));
        } else if (expected.front() == '"') {
            // Drops the quotes at both ends: "TEST" with its quotes has 6 characters, of which 4
            // are taken from index 1.
            EXPECT_EQ(std::get<std::string>(value), expected.substr(1, expected.size() - 2));
        } else if (std::regex_match(expected, std::regex(R"(\d{4}-\d\d-\d\d)"))) {
            ASSERT_TRUE(std::holds_alternative<BusinessDay>(value));
            EXPECT_EQ(DateText(std::get<BusinessDay>(value)), expected);
        } else {
            const auto number = platform::ParseNumber<double>(expected);
            ASSERT_TRUE(number) << expected;
            ASSERT_TRUE(std::holds_alternative<float>(value));
            EXPECT_NEAR(std::get<float>(value), *number, Tolerance(expected));
        }
    }

    // Members are built in this order and destroyed in reverse, so the home is there before the
    // tickers and outlasts them.
    tickvane::test::TestHome home;  // the built-in indicator constants
    FakeTickers tickers;
    FakeFundamentals fundamentals;
};

TEST_F(ReferencePage, EveryExampleGivesWhatThePageSays) {
    const std::string page = ReadSource("docs/rules.md");
    const std::regex check(R"(^// (\w+) on (\w+) bar (\d+): (.+)$)");
    const std::vector<Example> blocks = RuleBlocks(page);
    EXPECT_GE(blocks.size(), 14U);
    std::size_t checks = 0;
    for (const Example& example : blocks) {
        // A new engine for each block: an example must compile by itself, without names from the
        // block before.
        RuleEngine engine(tickers, &fundamentals);
        std::string error;
        ASSERT_TRUE(engine.RVMCompile(example.code, [&](const CompileMessage& m) { error = m.text; }))
            << "rules.md line " << example.firstLine + 0 << ": " << error;
        std::set<std::string> checked;
        int line = example.firstLine;
        for (std::string_view text : platform::SplitLines(example.code)) {
            std::smatch match;
            // The match keeps iterators into this string, so it must be a named copy that lives as
            // long as the match is read.
            const std::string lineText(platform::Trim(text));
            if (std::regex_match(lineText, match, check)) {
                Check(engine, match[1], match[2], static_cast<std::size_t>(std::stoul(match[3])), match[4], line);
                // Upper case, because rule names match regardless of case.
                checked.insert(platform::ToUpper(match[1].str()));
                ++checks;
            }
            // Counts lines without a check too, to stay in step with the page.
            ++line;
        }
        // Each name that a block defines needs a check line, so a new name cannot enter the page
        // without a worked result.
        for (const Symbol& symbol : engine.CompiledProgram().Symbols()) {
            EXPECT_TRUE(checked.contains(platform::ToUpper(symbol.name)))
                << symbol.name << " of rules.md line " << example.firstLine << " has no worked result";
        }
    }
    EXPECT_GE(checks, 70U);
}

TEST_F(ReferencePage, TheErrorTableShowsTheMessagesGiven) {
    const std::string page = ReadSource("docs/rules.md");
    // Only rows whose first cell is in backquotes match, which leaves out the table's heading and
    // its ruler.
    const std::regex row(R"(^\| `(.+)` \| (.+) \|$)");
    const std::string_view section = std::string_view(page).substr(page.find("## When a rule text does not compile"));
    int rows = 0;
    for (std::string_view text : platform::SplitLines(section)) {
        // std::smatch works on iterators of std::string; this section is a string_view and needs
        // its own match type.
        std::match_results<std::string_view::const_iterator> match;
        if (!std::regex_match(text.begin(), text.end(), match, row)) continue;
        ++rows;
        const auto result = CompileRules(match[1].str(), {});
        const auto* error = std::get_if<CompileError>(&result);
        ASSERT_NE(error, nullptr) << match[1];
        EXPECT_EQ(error->message, match[2].str());
        EXPECT_EQ(error->line, 1);
    }
    // An exact count, so a row that the expression no longer matches shows up instead of being
    // skipped.
    EXPECT_EQ(rows, 7);
}

// rwsbld.txt: each section is a routine; the Builder reads its lines as a settings file's section, "key=value".
TEST_F(ReferencePage, EveryPrebuiltRoutineCompilesAndRuns) {
    const std::string file = ReadSource("resources/rulewright/rwsbld.txt");
    const platform::IniText ini(file);
    // Read by hand, apart from IniText, to have something to compare its entries with.
    std::map<std::string, std::vector<std::string>, std::less<>> raw;  // the lines under each heading
    std::string section;
    for (std::string_view line : platform::SplitLines(file)) {
        if (line.starts_with('[')) {
            section = std::string(line.substr(1, line.find(']') - 1));
        } else if (!line.empty()) {
            // INI files commonly take a leading semicolon as a comment, so a line of code that
            // starts with one could get lost.
            EXPECT_FALSE(line.starts_with(';')) << line;
            raw[section].emplace_back(line);
        }
    }
    const std::vector<std::string> sections = ini.Sections();
    EXPECT_GE(sections.size(), 10U);
    std::vector<float> walk;
    float close = 50;
    for (int i = 0; i < 400; ++i) {
        // Four rises of 1% and three falls of 1.5% in turn: each round of seven bars ends about
        // 0.55% lower, which gives rules turns in both directions.
        close *= i % 7 < 4 ? 1.01F : 0.985F;
        walk.push_back(close);
    }
    std::vector<float> volume(400);
    // Volumes jump about between 1000 and 1899: bar 24 has 1888 and bar 25 has 1025.
    for (std::size_t i = 0; i < volume.size(); ++i) volume[i] = static_cast<float>(1000 + (i * 37) % 900);
    tickers.Add("WALK", Bars(Consecutive(400), walk, volume), "FLAT");
    // FLAT again, now with 400 bars to span the same days as WALK.
    tickers.Add("FLAT", Bars(Consecutive(400), std::vector<float>(400, 100), volume), "");

    for (const std::string& name : sections) {
        SCOPED_TRACE(name);
        std::string code;
        const auto entries = ini.Entries(name);
        // Must stop the test here, since the loop uses the same index for both lists.
        ASSERT_EQ(entries.size(), raw[name].size()) << "every line of a routine holds '='";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // A line such as "A if B >= 2." is split at its equals sign; joined again it must
            // match to the last blank, or the Builder would paste altered code.
            const std::string line = entries[i].first + "=" + entries[i].second;
            EXPECT_EQ(line, raw[name][i]) << "the line must come back whole";
            code += line + "\r\n";
        }
        RuleEngine engine(tickers);
        std::string error;
        ASSERT_TRUE(engine.RVMCompile(code, [&](const CompileMessage& m) { error = m.text; })) << error;
        ASSERT_TRUE(engine.RVMSetTickerByName("WALK", false));
        NameCursor cursor;
        const std::string* rule = engine.RVMFindFirstRule(cursor);
        ASSERT_NE(rule, nullptr);
        // One value per bar. The rule need not pass anywhere, but a series of nothing but NaN
        // would mean that it can never be decided.
        const ColumnView series = engine.SeriesOf(*rule);
        ASSERT_EQ(series.size(), 400U);
        EXPECT_TRUE(std::ranges::any_of(series, [](float v) { return !std::isnan(v); })) << "it never has a value";
    }
}

}  // namespace
}  // namespace tickvane::rules::test
