/*
 * Tests custom indicators from the stored descriptor to the plotted line. Rule documents are built
 * in memory and written below a test home; descriptors that name them go into a CCustIndFile, and
 * RuntimeIndicatorOf turns one into an evaluator, while RegisterCustomIndicators publishes the
 * whole file to indicator libraries and charts. The order matters: the file object has to close
 * before registering, because changes are written at closing, and an existing library or chart
 * takes in a new registration when it reloads. Registered indicators live outside the library and
 * document objects, so each test that registers some ends by setting an empty list.
 */
#include "chart/core/model/custom_indicators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include "chart/core/model/chart_document.h"
#include "chart/core/model/custom_wizard.h"
#include "indicators/indicator_library.h"
#include "indicators/preferences.h"
#include "indicators/ticker_bars.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/replacement_file.h"
#include "rules/lang/market_tickers.h"
#include "rules/lang/rule_engine.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using indicators::Bar;
using indicators::BarPeriod;
using indicators::BarSeries;
using indicators::BusinessDay;

// A rule document holding `code`, scrambled when hidden.
std::string RuleDocument(std::string code, bool hidden) {
    // The layout is a four-byte tag, a hidden flag, the code's length, the code itself and then
    // trailing bytes that do not belong to the code. The length is what separates the code from
    // the tail.
    std::string document = "VOKE";
    const auto put = [&](std::uint32_t value) {
        // Writes the value as four bytes with the lowest first, whatever the byte order of the
        // machine: a length of 28 becomes 1C 00 00 00.
        for (int i = 0; i < 4; ++i) document.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // Scrambles the by-value parameter, so the caller's text is untouched. It has to come before
    // the size and the code are put into the document, since both are taken from the scrambled
    // string.
    if (hidden) rules::RVMDecode(code);
    put(hidden ? 1 : 0);
    put(static_cast<std::uint32_t>(code.size()));
    // The explicit length of 28 is needed because the literal holds zero bytes: built from the
    // pointer alone, the string would stop after its first byte. It counts 4 leading bytes and 24
    // letters and spaces.
    return document + code + std::string("\x02\x00\x00\x00the rest of the document", 28);
}

// A document that is gone gives no value at all: every slot a gap on every bar, levels included.
bool AllGaps(const indicators::Lines& lines, std::size_t bars) {
    // The size is compared as well because all_of is true for an empty series, which would pass as
    // a line of gaps. NaN is unequal to itself, so the values need isnan and not a comparison.
    return std::ranges::all_of(lines, [&](const indicators::Line& line) {
        return line.values.size() == bars && std::ranges::all_of(line.values, [](float v) { return std::isnan(v); });
    });
}

// Four bars on consecutive business days, 1000 to 1003. The midpoints of high and low are 11, 12,
// 11, 15, the ranges 2, 4, 4, 6 and the closes 11, 13, 10, 17, so a result shows which function
// produced it. Several tests below rely on these numbers.
BarSeries FourBars() {
    BarSeries bars(BarPeriod::Daily, {});
    const float highs[] = {12, 14, 13, 18};
    const float lows[] = {10, 10, 9, 12};
    const float closes[] = {11, 13, 10, 17};
    for (int i = 0; i < 4; ++i) {
        Bar bar;
        bar.day = BusinessDay(1000 + i);
        bar.open = closes[i];
        bar.high = highs[i];
        bar.low = lows[i];
        bar.close = closes[i];
        bar.volume = 100;
        bars.Append(bar);
    }
    return bars;
}

// Fills in what the tests vary and leaves number, location, support and lower at their defaults.
// The number is given later, by AddIndDesc. A class with two lines needs function2 as well, or
// AddIndDesc refuses the descriptor.
CustIndDesc Descriptor(std::string description, const platform::Path& path, std::string function1,
                       std::int32_t plotClass = kOneLine, std::string function2 = {}) {
    CustIndDesc d;
    d.description = std::move(description);
    d.path = path.string();
    d.function1 = std::move(function1);
    d.function2 = std::move(function2);
    d.plotClass = plotClass;
    return d;
}

TEST(CustomIndicatorFile, KeepsDescriptorsAndNeverGivesANumberTwice) {
    test::TestHome home;
    const platform::Path file = home / "CUSTIND.PRF";
    const platform::Path rules = home.Outside() / "mid.rws";
    {
        // Each block closes its file object before the next one opens the same path, so the later
        // checks see what was stored and not what was still in memory.
        CCustIndFile custom(CCustIndFile::Change, file);
        EXPECT_EQ(custom.AddIndDesc(Descriptor("Mid", rules, "Mid")), 100);
        EXPECT_EQ(custom.AddIndDesc(Descriptor("Spread", rules, "A", kTwoLines, "B")), 101);
        // The description is the key: a second one is refused, also when it differs otherwise.
        EXPECT_FALSE(custom.AddIndDesc(Descriptor("Mid", rules, "Other")));
        EXPECT_FALSE(custom.AddIndDesc(Descriptor("", rules, "Mid")));
        // This description has 17 characters and is refused for its length. The next one is
        // refused because a class with two lines comes without a second function.
        EXPECT_FALSE(custom.AddIndDesc(Descriptor("Seventeen chars!!", rules, "Mid")));
        EXPECT_FALSE(custom.AddIndDesc(Descriptor("Two", rules, "A", kTwoLines)));
        // Deletes the highest number given so far, 101. A counter worked out as the highest
        // remaining number plus one would hand 101 out again, which the next block rules out.
        EXPECT_TRUE(custom.DelIndDesc("Spread"));
    }
    {
        CCustIndFile custom(CCustIndFile::Change, file);
        ASSERT_TRUE(custom.Readable());
        // The pointer leads to the descriptor held by the file object, not to a copy. That is why
        // the change to support made through it below reaches the disk.
        CustIndDesc* mid = custom.FindIndDesc("Mid");
        ASSERT_NE(mid, nullptr);
        // Compares the whole descriptor: after the round trip it differs from the one passed in by
        // its number alone.
        EXPECT_EQ(*mid, [&] {
            auto d = Descriptor("Mid", rules, "Mid");
            d.number = 100;
            return d;
        }());
        mid->support = 7;  // changed in place, written when the file closes
        EXPECT_EQ(custom.AddIndDesc(Descriptor("Later", rules, "Mid")), 102);  // 101 was deleted, never reused
        EXPECT_EQ(custom.FindIndDesc("Spread"), nullptr);
    }
    CCustIndFile custom(CCustIndFile::Read, file);
    // The size is asserted first because the next two checks dereference what the first and next
    // calls return. The walk then ends in a null pointer after the second descriptor.
    ASSERT_EQ(custom.Descriptors().size(), 2U);
    EXPECT_EQ(custom.GetFirstIndDesc()->support, 7);
    // The walk keeps its position inside the file object, so GetFirstIndDesc has to come before
    // GetNextIndDesc. The order is that of adding: 100, then 102.
    EXPECT_EQ(custom.GetNextIndDesc()->number, 102);
    EXPECT_EQ(custom.GetNextIndDesc(), nullptr);
}

TEST(CustomIndicatorFile, NeverReplacesAFileItCannotRead) {
    test::TestHome home;
    const platform::Path file = home / "CUSTIND.PRF";
    // The first two lines are well formed; the damage is in the entry, which has words where its
    // class should be. One bad entry makes the whole file unreadable instead of being skipped, as
    // skipping it would lose it at the next save.
    const std::string damaged = "tickvane custom indicators 1\nnext\t105\n100\tnot a class\n";
    ASSERT_TRUE(platform::ReplaceFile(file, damaged));
    {
        CCustIndFile custom(CCustIndFile::Change, file);
        EXPECT_FALSE(custom.Readable());
        EXPECT_FALSE(custom.AddIndDesc(Descriptor("Mid", home.Outside() / "a.rws", "Mid")));
        // Adding and saving both fail on an unreadable file. Otherwise an empty or partial list
        // would replace contents that a user might still recover.
        EXPECT_FALSE(custom.Save());
    }
    // Opens the file again after the first object has closed. Had closing written anything, the
    // file would now be readable, so this also covers the write at the end of the object's life.
    CCustIndFile again(CCustIndFile::Read, file);
    EXPECT_FALSE(again.Readable());
    EXPECT_NE(home.Log().find("CUSTIND.PRF"), std::string::npos);
}

class CustomLines : public ::testing::Test {
protected:
    test::TestHome home;
    // Initialized from home, so it has to be declared after it: members are initialized in the
    // order of their declaration.
    platform::Path rules = home.Outside() / "lines.rws";

    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs against a document that
        // was not written. The three functions are a midpoint, a range and an average that needs
        // three bars.
        ASSERT_TRUE(
            platform::ReplaceFile(rules, RuleDocument("Mid is ([High] + [Low]) / 2.\r\nRange is [High] - [Low].\r\n"
                                                      "Later is Average([Close], 3).",
                                                      false)));
    }

    // Goes through RuntimeIndicatorOf, so the tests cover the path that registered indicators take
    // and not just the rule engine. Each call builds a new evaluator; a test that needs one
    // evaluator to live through changes of the document has to keep the indicator itself.
    static indicators::Lines Lines(const CustIndDesc& descriptor, const BarSeries& bars) {
        return RuntimeIndicatorOf(descriptor).evaluator->Evaluate(bars, "");
    }
};

TEST_F(CustomLines, EvaluateTheFunctionsOfEachPlotClass) {
    const BarSeries bars = FourBars();
    const indicators::Lines mid = Lines(Descriptor("Mid", rules, "Mid"), bars);
    // Traced from the bars: (12 + 10) / 2 = 11, (14 + 10) / 2 = 12, (13 + 9) / 2 = 11 and (18 +
    // 12) / 2 = 15.
    EXPECT_EQ(mid[0].values, (indicators::Series{11, 12, 11, 15}));

    // The difference of line 2 - line 1: Mid - Range is 9, 8, 7, 9.
    auto difference = Descriptor("Diff", rules, "Range", kTwoLinesDifference, "Mid");
    // The difference is worked out while evaluating, so outwardly the indicator is a single line:
    // slot 0 holds the result and slot 1 stays empty. The second function is the one subtracted
    // from, so swapping the names turns the signs: 11 - 2 = 9 on the first bar.
    EXPECT_EQ(RuntimeIndicatorOf(difference).plotClass, kOneLine);
    const indicators::Lines diff = Lines(difference, bars);
    EXPECT_EQ(diff[0].values, (indicators::Series{9, 8, 7, 9}));
    EXPECT_TRUE(diff[1].values.empty());

    auto support = Descriptor("Two", rules, "Mid", kTwoLinesSupport, "Range");
    support.support = 12;
    const indicators::Lines two = Lines(support, bars);
    // With two functions, slots 0 and 1 hold their lines and the support level moves to slot 2.
    EXPECT_EQ(two[1].values, (indicators::Series{2, 4, 4, 6}));
    EXPECT_EQ(two[2].At(0), 12);

    // With one function, the two levels take slots 1 and 2: support is the upper one here and
    // lower the other. A level has the same value on each bar, so one bar is enough to check it.
    auto limits = Descriptor("Limits", rules, "Range", kOneLineLimits);
    limits.support = 70;
    limits.lower = 30;
    const indicators::Lines band = Lines(limits, bars);
    EXPECT_EQ(band[1].At(3), 70);
    EXPECT_EQ(band[2].At(3), 30);

    // No value before three bars: a gap, NaN.
    const indicators::Lines later = Lines(Descriptor("Later", rules, "Later"), bars);
    // The series keeps one slot for each bar, gaps included, so that positions still match the
    // bars. The assertion also guards the indexing below.
    ASSERT_EQ(later[0].values.size(), 4U);
    EXPECT_TRUE(std::isnan(later[0].values[0]) && std::isnan(later[0].values[1]));
    // The first full window is (11 + 13 + 10) / 3, about 11.333. That has no exact float, hence
    // the tolerance.
    EXPECT_NEAR(later[0].values[2], 34.0F / 3, 1e-5);
}

TEST_F(CustomLines, ReadHiddenDocumentsAndLogAMissingOneOnce) {
    const platform::Path hidden = home.Outside() / "hidden.rws";
    ASSERT_TRUE(platform::ReplaceFile(hidden, RuleDocument("Mid is ([High] + [Low]) / 2.", true)));
    const BarSeries bars = FourBars();
    // One indicator is kept through the whole test, because the document is hidden, removed and
    // put back behind the same evaluator. The header's flag tells it to unscramble the code, and
    // the values equal those of the plain document.
    const auto indicator = RuntimeIndicatorOf(Descriptor("Hidden", hidden, "Mid"));
    EXPECT_EQ(indicator.evaluator->Evaluate(bars, "")[0].values, (indicators::Series{11, 12, 11, 15}));

    std::filesystem::remove(hidden);
    // Evaluates three times, as repeated painting would. Each evaluation has to give gaps, but the
    // log may name the document just once or it would fill up while the chart is open.
    for (int repaint = 0; repaint < 3; ++repaint)
        EXPECT_TRUE(AllGaps(indicator.evaluator->Evaluate(bars, ""), bars.Size()));
    const std::string log = home.Log();
    const auto first = log.find("hidden.rws");
    ASSERT_NE(first, std::string::npos);
    // Searches from one character past the first hit, so finding nothing proves that there was a
    // single message.
    EXPECT_EQ(log.find("hidden.rws", first + 1), std::string::npos);

    // Back, and changed: it is compiled again.
    ASSERT_TRUE(platform::ReplaceFile(hidden, RuleDocument("Mid is [Close].", false)));
    // The result is now the closes, not the midpoints from before the removal, so neither the old
    // code nor the earlier failure was kept. The new document is also plain where the old one was
    // hidden.
    EXPECT_EQ(indicator.evaluator->Evaluate(bars, "")[0].values, (indicators::Series{11, 13, 10, 17}));

    const platform::Path broken = home.Outside() / "broken.rws";
    // The expression breaks off after the plus sign. A document that does not compile gives the
    // same gaps as a missing one, and the log text tells the two cases apart.
    ASSERT_TRUE(platform::ReplaceFile(broken, RuleDocument("Mid is ([High] +.", false)));
    EXPECT_TRUE(AllGaps(Lines(Descriptor("Broken", broken, "Mid"), bars), bars.Size()));
    EXPECT_NE(home.Log().find("broken.rws could not be compiled"), std::string::npos);
}

TEST_F(CustomLines, JoinTheLibraryAfterTheBuiltInOnesAndKeepTheirSelection) {
    const platform::Path file = home / "CUSTIND.PRF";
    {
        CCustIndFile custom(CCustIndFile::Change, file);
        auto mid = Descriptor("Mid", rules, "Mid");
        mid.location = kOnPriceChart;
        ASSERT_TRUE(custom.AddIndDesc(mid));
        auto range = Descriptor("Range", rules, "Range");
        range.location = kOwnPane;
        ASSERT_TRUE(custom.AddIndDesc(range));
    }
    RegisterCustomIndicators(file);
    indicators::IndicatorLibrary library;
    const int builtIn = static_cast<int>(indicators::BuiltInIndicators().size());
    ASSERT_EQ(library.Count(), builtIn + 2);
    // An id is a position counted from zero, so the first custom indicator's id equals the number
    // of built-in ones. Numbers identify an indicator for good, while ids shift when an earlier
    // one is deleted.
    EXPECT_EQ(library.IndicatorId(indicators::IndNumber(100)), IndId(builtIn));
    library.SetBars(FourBars());
    const indicators::Indicator* mid = library.GetIndicator(indicators::IndNumber(100));
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->GetName(), "Mid");
    // The stored location decides the placement: kOnPriceChart gives the price pane, and kOwnPane
    // gives a pane of its own with decimals.
    EXPECT_EQ(mid->GetPlacement(), indicators::Placement::PricePane);
    EXPECT_EQ(library.GetIndicator(indicators::IndNumber(101))->GetPlacement(), indicators::Placement::Decimals);
    // Day 1003 is the last of the four bars, where (18 + 12) / 2 = 15.
    EXPECT_EQ(mid->UserValue1(BusinessDay(1003)), 15);

    // Selection by number, stored and read back with the indicators known.
    const IndId range = library.IndicatorId(indicators::IndNumber(101));
    // A custom indicator starts out selected for charting. The test therefore clears the
    // selection, since a choice equal to the default would not show whether it was kept.
    EXPECT_TRUE(library.isSelected(range, indicators::Selection::Charting));
    library.SetIndSelect(range, false, indicators::Selection::Charting);
    // The text is taken while 101 is known and deselected. It is used again at the end, as the
    // stored preferences of an earlier run.
    const std::string text = indicators::ProcessPreferences().SelectionText(indicators::Selection::Charting);
    EXPECT_NE(text.find("101"), std::string::npos);

    // Deleted, and a new one added: numbers keep their meaning, and the library resizes when it reloads.
    {
        CCustIndFile custom(CCustIndFile::Change, file);
        ASSERT_TRUE(custom.DelIndDesc("Mid"));
        ASSERT_TRUE(custom.AddIndDesc(Descriptor("Again", rules, "Mid")));
    }
    RegisterCustomIndicators(file);
    // The library follows the new registration at this call. The count is the same as before, one
    // deleted and one added, so the checks below go by number.
    library.ReloadIndicators();
    ASSERT_EQ(library.Count(), builtIn + 2);
    EXPECT_EQ(library.GetIndicator(indicators::IndNumber(100)), nullptr);
    // Indicator 101 has moved from the second custom position to the first and its cleared
    // selection moved with it. Had selections been kept by position, 102 would have inherited it.
    EXPECT_FALSE(library.isSelected(library.IndicatorId(indicators::IndNumber(101)), indicators::Selection::Charting));
    EXPECT_TRUE(library.isSelected(library.IndicatorId(indicators::IndNumber(102)), indicators::Selection::Charting));

    // Acts as a new start of the program: the selection text is read while just the built-in
    // indicators are known, and the custom ones arrive afterwards. The choice for 101 has to wait
    // until then and not be dropped as unknown. 102 is not in the text and gets the default.
    indicators::IndicatorPreferences restarted(indicators::BuiltInIndicators());
    restarted.ReadSelectionText(indicators::Selection::Charting, text);
    restarted.SetIndicators(indicators::CurrentIndicators()->specs);
    EXPECT_FALSE(restarted.IsSelected(builtIn + 0, indicators::Selection::Charting));  // 101, now first after built-ins
    EXPECT_TRUE(restarted.IsSelected(builtIn + 1, indicators::Selection::Charting));   // 102, new

    // Clears the registered indicators so that later tests in the same process count the built-in
    // ones alone.
    indicators::SetRuntimeIndicators({});
}

TEST_F(CustomLines, WizardListsTheFunctionsOrSaysWhyItCannotStart) {
    const auto names = WizardFunctions(rules.string());
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(names));
    // The names come in the order of the document, not sorted.
    EXPECT_EQ(std::get<std::vector<std::string>>(names), (std::vector<std::string>{"Mid", "Range", "Later"}));

    const platform::Path rulesOnly = home.Outside() / "rules.rws";
    // This document compiles but holds a rule and no function, which sets it apart from the
    // missing one: there is nothing to plot.
    ASSERT_TRUE(platform::ReplaceFile(rulesOnly, RuleDocument("Up if [Close] > 1.", false)));
    const platform::Path missing = home.Outside() / "missing.rws";
    // The first element spells out std::pair because the type of the list is deduced from it; the
    // others can then be bare braces. The last path has 1 + 250 + 6 = 257 characters, over the
    // limit of 254, and its message gives the file name without the long folder.
    for (const auto& [path, message] :
         {std::pair{std::string(), std::string("No file name specified")},
          {missing.string(), "File " + missing.string() + " could not be found or compiled"},
          {rulesOnly.string(), std::string("There are no UDF's to Plot")},
          {"/" + std::string(250, 'd') + "/x.rws",
           std::string("The path of x.rws is longer than 254 characters; move the rule file to a shorter path.")}}) {
        const auto refused = WizardFunctions(path);
        // Asserted before std::get, which would throw on the other alternative and hide which path
        // failed.
        ASSERT_TRUE(std::holds_alternative<WizardRefusal>(refused)) << path;
        EXPECT_EQ(std::get<WizardRefusal>(refused).message, message);
    }
}

TEST(CustomWizard, FinishStoresWhatEachPageSets) {
    // Stands for an indicator that is being modified. FinishWizard changes the descriptor in
    // place, so each case below works on its own copy of this one.
    CustIndDesc stored;
    stored.plotClass = kTwoLinesDifference;
    stored.support = 9;
    stored.path = "/rules/a.rws";
    const WizardValues two{.plotClass = kTwoLines, .description = "Spread", .function1 = "A", .function2 = "B"};

    // Modifying a class 6 indicator: with the difference box off it becomes class 4, support 0.
    CustIndDesc off = stored;
    ASSERT_EQ(FinishWizard(two, off), std::nullopt);
    EXPECT_EQ(off.plotClass, kTwoLines);
    EXPECT_EQ(off.support, 0);
    EXPECT_EQ(off.location, kOwnPane);
    CustIndDesc on = stored;
    // The page still passes kTwoLines; the box alone turns it into the difference class. The
    // support of 9 stays in this case, while the plain two-line class above sets it to 0.
    auto difference = two;
    difference.difference = true;
    ASSERT_EQ(FinishWizard(difference, on), std::nullopt);
    EXPECT_EQ(on.plotClass, kTwoLinesDifference);
    EXPECT_EQ(on.support, 9);

    // One line: the price chart only from its box; the second name is emptied.
    CustIndDesc line = stored;
    // Carries a second function and a support of 5 on purpose, although a single line uses
    // neither. Both have to be cleared and not stored as leftovers. The path is not among the
    // wizard's values and stays as it was.
    const WizardValues price{.plotClass = kOneLine,
                             .description = "Mid",
                             .function1 = "Mid",
                             .function2 = "B",
                             .support = 5,
                             .onPriceChart = true};
    ASSERT_EQ(FinishWizard(price, line), std::nullopt);
    EXPECT_EQ(line.plotClass, kOneLine);
    EXPECT_EQ(line.location, kOnPriceChart);
    EXPECT_EQ(line.support, 0);
    EXPECT_EQ(line.function2, "");
    EXPECT_EQ(line.path, "/rules/a.rws");

    // This class keeps both levels, a negative one included. The price chart box is set but has no
    // effect here: the location is still a pane of its own.
    CustIndDesc limits = stored;
    ASSERT_EQ(FinishWizard({.plotClass = kOneLineLimits,
                            .description = "Band",
                            .function1 = "R",
                            .support = 70,
                            .lower = -30,
                            .onPriceChart = true},
                           limits),
              std::nullopt);
    EXPECT_EQ(std::tuple(limits.plotClass, limits.support, limits.lower, limits.location),
              std::tuple(std::int32_t{kOneLineLimits}, 70, -30, kOwnPane));
}

TEST(CustomWizard, MissingValuesKeepTheDescriptorAndSayWhat) {
    const CustIndDesc stored;
    // Each row leaves one required value out, and the wording follows the class: one function is
    // simply the UDF, two lines are told apart by number, and a histogram with a line by plot and
    // line.
    const std::tuple<std::int32_t, std::string, std::string, std::string, std::string> cases[] = {
        {kOneLine, "", "A", "", "You must supply an indicator description."},
        {kOneLineSupport, "X", "", "", "You must supply a UDF name."},
        {kHistogram, "X", "", "", "You must supply a UDF name."},
        {kOneLineLimits, "X", "", "", "You must supply a UDF name."},
        {kTwoLines, "X", "", "B", "You must supply a UDF name for Line 1."},
        {kTwoLinesSupport, "X", "A", "", "You must supply a UDF name for Line 2."},
        {kHistogramLine, "X", "", "B", "You must supply a UDF name for the Plot."},
        {kHistogramLine, "X", "A", "", "You must supply a UDF name for the Line."},
    };
    for (const auto& [plotClass, description, first, second, message] : cases) {
        CustIndDesc descriptor = stored;
        const auto refused = FinishWizard(
            {.plotClass = plotClass, .description = description, .function1 = first, .function2 = second}, descriptor);
        EXPECT_EQ(refused, message) << plotClass;
        // Compares with the untouched descriptor, so a refusal may not leave half of the values
        // written.
        EXPECT_EQ(descriptor, stored);
    }
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

// A chart of a ticker charts a custom indicator over its prices with the values that the rule studio gives, also for
// functions that read another ticker or the chart's symbol, and goes on working, with an empty line, once the
// document is deleted.
TEST(CustomIndicatorChart, PlotsTheFunctionOverThePricesUntilItsDocumentGoes) {
    test::TestHome home;
    test::MarketBuilder market;
    const BusinessDay first = marketdb::ctbday(marketdb::dmy_to_j(1, 3, 2010));
    std::vector<double> closes;
    std::vector<double> other;
    // The closes run through 20 to 26 in steps of seven bars and the other ticker through 50 to 46
    // in steps of five, so the ratio differs between the bars sampled below.
    for (int i = 0; i < 40; ++i) {
        closes.push_back(20.0 + i % 7);
        other.push_back(50.0 - i % 5);
    }
    market.Stock("MAIN", first, closes).Stock("OTHER", first, other);
    const platform::Path rules = home.Outside() / "mid.rws";
    ASSERT_TRUE(platform::ReplaceFile(rules, RuleDocument("Mid is ([High] + [Low]) / 2 + 1.\r\n"
                                                          "Rel is [Close] / Of(\"OTHER\", [Close]).\r\n"
                                                          "Mine is Choose(Symbol() = \"MAIN\", 1, 2).",
                                                          true)));
    // Uses the default path because RegisterCustomIndicators is called without a path further
    // down.
    const platform::Path file = CCustIndFile::DefaultPath();
    {
        CCustIndFile custom(CCustIndFile::Change, file);
        ASSERT_TRUE(custom.AddIndDesc(Descriptor("Mid", rules, "Mid")));
        ASSERT_TRUE(custom.AddIndDesc(Descriptor("Rel", rules, "Rel", kTwoLines, "Mine")));
    }
    RegisterCustomIndicators();

    ChartDocument document{"MAIN"};
    ASSERT_TRUE(document.LoadTicker("MAIN", ChartPeriod::Daily));
    // The chart gets its size before panes are added and again after the reload.
    document.Chart().Layout({0, 0, 600, 400}, {}, ChartSettings{});
    const IndId id = document.Library().IndicatorId(indicators::IndNumber(kFirstCustomNumber));
    const std::array ids{id};
    document.Chart().AddIndicatorPanes(ids);
    const auto shown = document.Chart().ShownIndicatorIds();
    EXPECT_NE(std::ranges::find(shown, id), shown.end());
    EXPECT_TRUE(std::ranges::any_of(document.Chart().Panes(), [&](const Pane& pane) {
        return pane.indicatorId == id && pane.kind == PaneKind::OverPrice;
    }));
    const indicators::Indicator& mid = *document.Library().GetIndicator(indicators::IndNumber(kFirstCustomNumber));
    const indicators::Indicator& rel = *document.Library().GetIndicator(indicators::IndNumber(kFirstCustomNumber + 1));
    EXPECT_EQ(mid.GetPlacement(), indicators::Placement::PricePane);

    // The values that the rule engine gives over the database's tickers, as the rule studio's browser shows them.
    rules::MarketTickers tickers;
    rules::RuleEngine engine(tickers);
    ASSERT_TRUE(engine.RVMCompileRVMFile(rules));
    ASSERT_TRUE(engine.RVMSetTickerByName("MAIN", false));
    // Turns a result that is not a float into NaN. NaN equals nothing, so a missing value on
    // either side fails the comparison instead of passing unnoticed.
    const auto expected = [&](std::string_view function, BusinessDay day) {
        const rules::Value value = engine.RVMRunUsrDef(function, day);
        return std::holds_alternative<float>(value) ? std::get<float>(value) : std::nanf("");
    };
    // Samples bars 0, 13, 26 and 39, from the first to the last. At bar 13, for example, the
    // closes are 20 + 6 = 26 and 50 - 3 = 47, so Rel is 26 / 47.
    for (int bar = 0; bar < 40; bar += 13) {
        const BusinessDay day = first + bar;
        EXPECT_FLOAT_EQ(mid.UserValue1(day), expected("Mid", day)) << bar;
        EXPECT_FLOAT_EQ(rel.UserValue1(day), expected("Rel", day)) << bar;
        // Also checks against the raw closes, since the engine and the indicator could agree on
        // the same wrong value.
        EXPECT_FLOAT_EQ(rel.UserValue1(day), static_cast<float>(closes[static_cast<std::size_t>(bar)] /
                                                                other[static_cast<std::size_t>(bar)]))
            << bar;
        // Mine gives 1 for MAIN and 2 for another symbol, so this shows that the chart's own
        // symbol reaches the function.
        EXPECT_EQ(rel.UserValue2(day), 1) << bar;
    }

    std::filesystem::remove(rules);
    ASSERT_TRUE(document.Reload(ChartPeriod::Daily));
    document.Chart().Layout({0, 0, 600, 400}, {}, ChartSettings{});
    // Looked up again after the reload instead of using the earlier reference. The descriptor is
    // still registered, so the indicator exists although its document is gone.
    const indicators::Indicator& gone = *document.Library().GetIndicator(indicators::IndNumber(kFirstCustomNumber));
    EXPECT_TRUE(AllGaps(gone.Computed(), document.Library().Bars().Size()));
    EXPECT_TRUE(std::isnan(gone.UserValue1(first + 39)));  // no zero for the chart and the panel to show
    EXPECT_NE(home.Log().find("mid.rws could not be found"), std::string::npos);
    indicators::SetRuntimeIndicators({});
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

// Ids are positions: deleting a custom indicator moves the later ones down, and an open chart's panes follow them.
TEST(CustomIndicatorChart, PanesFollowTheirIndicatorWhenAnEarlierOneIsDeleted) {
    test::TestHome home;
    test::MarketBuilder market;
    market.Stock("MAIN", marketdb::ctbday(marketdb::dmy_to_j(1, 3, 2010)), std::vector<double>(30, 20.0));
    const platform::Path rules = home.Outside() / "lines.rws";
    ASSERT_TRUE(platform::ReplaceFile(rules, RuleDocument("Mid is ([High] + [Low]) / 2.\r\nOne is 1.", false)));
    {
        CCustIndFile custom(CCustIndFile::Change);
        // The three indicators get the numbers 100, 101 and 102 in this order. They share one
        // function, so they can be told apart by number and not by their values.
        for (const char* name : {"First", "Second", "Third"}) {
            auto descriptor = Descriptor(name, rules, "One");
            descriptor.location = kOwnPane;
            ASSERT_TRUE(custom.AddIndDesc(descriptor));
        }
    }
    RegisterCustomIndicators();
    ChartDocument document{"MAIN"};
    ASSERT_TRUE(document.LoadTicker("MAIN", ChartPeriod::Daily));
    document.Chart().Layout({0, 0, 600, 400}, {}, ChartSettings{});
    const indicators::IndicatorLibrary& library = document.Library();
    const std::array ids{library.IndicatorId(indicators::IndNumber(101)),
                         library.IndicatorId(indicators::IndNumber(102))};
    document.Chart().AddIndicatorPanes(ids);
    // Translates the shown ids into numbers. The ids themselves change when an earlier indicator
    // goes, so comparing them would say nothing about which indicator a pane shows.
    const auto numbers = [&] {
        std::vector<int> shown;
        for (const IndId id : document.Chart().ShownIndicatorIds())
            shown.push_back(library.GetIndicatorClass(id).Value());
        return shown;
    };
    ASSERT_EQ(numbers(), (std::vector<int>{101, 102}));

    {
        CCustIndFile custom(CCustIndFile::Change);
        // Deletes 100, which has no pane. 101 and 102 each move down one position; panes that held
        // on to their old ids would show 102 in the place of 101 and find nothing for the other.
        ASSERT_TRUE(custom.DelIndDesc("First"));
    }
    RegisterCustomIndicators();
    ASSERT_TRUE(document.Reload(ChartPeriod::Daily));
    EXPECT_EQ(numbers(), (std::vector<int>{101, 102}));
    {
        CCustIndFile custom(CCustIndFile::Change);
        // Now a shown indicator goes. Its pane is dropped, and the pane of 102 stays although its
        // position changes once more.
        ASSERT_TRUE(custom.DelIndDesc("Second"));
    }
    RegisterCustomIndicators();
    ASSERT_TRUE(document.Reload(ChartPeriod::Daily));
    EXPECT_EQ(numbers(), (std::vector<int>{102}));
    indicators::SetRuntimeIndicators({});
}

}  // namespace
}  // namespace tickvane::chart
