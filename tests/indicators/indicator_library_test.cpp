/*
 * Checks the indicator library from outside, by feeding it synthetic bar series and reading
 * values, signals and settings back by day. The fixture hands one 600-bar walk to a library on
 * built-in preferences, and a test then fetches indicators by number and compares them with
 * results worked out here from the same bars. Some tests swap in other bars through SetBars, after
 * which the same indicators must answer for the new series. Googletest builds a new fixture for
 * each test, so changed constants, colors and anchors do not carry over.
 */
#include "indicators/indicator_library.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "series_fixture.h"

namespace tickvane::indicators {
namespace {

using test::kFirstDay;

BusinessDay DayOf(const BarSeries& bars, std::size_t index) {
    return bars.Days()[index];
}

class LibraryOnWalk : public ::testing::Test {
protected:
    // Runs after both members are constructed, so the walk is complete here although bars is
    // declared below library.
    void SetUp() override { library.SetBars(bars, {"STOCK", true}); }

    IndicatorLibrary library{PreferenceSource::BuiltIn};
    BarSeries bars = test::Walk(600);

    Indicator& Get(int number) {
        Indicator* indicator = library.GetIndicator(IndNumber(number));
        EXPECT_NE(indicator, nullptr) << number;
        return *indicator;
    }
};

// Ids are stored by the charts and numbers by drawings and reports, so neither may move.
TEST(IndicatorCatalogue, IdsAndNumbersAreFixed) {
    // The position in this list is the id and the entry is the number: id 0 is number 11, id 3 is
    // number 9. Adding an indicator anywhere but at the end would shift the ids after it.
    const std::vector<int> numbers{11, 12, 13, 9,  10, 42, 43, 4,  5,  6,  47, 19, 28, 7,  8,  26, 27, 25,
                                   14, 31, 15, 22, 16, 17, 18, 20, 21, 30, 23, 24, 44, 33, 54, 38, 49};
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    // Has to stop the test on a mismatch, because the loop uses the library's ids as indexes into
    // numbers.
    ASSERT_EQ(library.Count(), static_cast<int>(numbers.size()));
    for (IndId id{0}; id.Value() < library.Count(); ++id) {
        EXPECT_EQ(library.GetIndicatorClass(id).Value(), numbers[id.Index()]) << id.Value();
        EXPECT_EQ(library.IndicatorId(IndNumber(numbers[id.Index()])), id);
    }
    // Lookups that miss have fixed answers: an unused number gives kUnknownIndicator, kNoIndicator
    // gives number 0, and the id one past the last gives a null pointer.
    EXPECT_EQ(library.IndicatorId(IndNumber(0)), kUnknownIndicator);
    EXPECT_EQ(library.IndicatorId(IndNumber(99)), kUnknownIndicator);
    EXPECT_EQ(library.GetIndicatorClass(kNoIndicator), IndNumber(0));
    EXPECT_EQ(library[IndId(library.Count())], nullptr);
    EXPECT_EQ(library.GetIndicator(IndNumber(14))->GetNumConstants(), 3);
    EXPECT_EQ(library.GetIndicator(IndNumber(6))->GetNumConstants(), 2);
    EXPECT_EQ(library.GetIndicator(IndNumber(38))->GetNumConstants(), 9);
    EXPECT_EQ(library.GetIndicator(IndNumber(38))->GetPlotClass(), 12);
}

TEST_F(LibraryOnWalk, LinesFollowTheirDefinitions) {
    const Values close = bars.Close();
    double average = close[0];
    double balance = 0;
    for (std::size_t i = 0; i < bars.Size(); ++i) {
        const BusinessDay day = DayOf(bars, i);
        // Exponential smoothing for the default period of 21, with the factor 2 / (21 + 1). It is
        // seeded with the first close, so there is a value from bar 0 on.
        if (i > 0) average += 2.0 / 22 * (close[i] - average);
        // An unchanged close adds nothing, so the balance stands still through the walk's flat
        // stretch, bars 200 to 219.
        if (i > 0 && close[i] != close[i - 1])
            balance += (close[i] > close[i - 1] ? 1 : -1) * bars.Volume()[i] / 1000.0;
        ASSERT_NEAR(Get(11).UserValue1(day), average, 1e-3 * average) << i;
        // The balance starts at 0 and can cross it again, where a purely relative tolerance would
        // shrink to nothing; the floor of 1.0 keeps at least 1e-3.
        ASSERT_NEAR(Get(20).UserValue1(day), balance, 1e-3 * std::max(1.0, std::abs(balance))) << i;
        ASSERT_EQ(Get(31).UserValue1(day), bars.Volume()[i]);
    }
}

TEST_F(LibraryOnWalk, DerivedIndicatorsFollowTheirSources) {
    Indicator& macd = Get(14);
    // Constants other than the defaults show that number 15 follows the current settings of number
    // 14 and not a fixed set.
    macd.SetConstantValues(std::vector<std::int32_t>{5, 35, 4});
    for (std::size_t i : {0, 40, 399, 599}) {
        const BusinessDay day = DayOf(bars, i);
        EXPECT_FLOAT_EQ(Get(15).Value(day), macd.Value(day) - macd.Value2(day));
        EXPECT_FLOAT_EQ(Get(22).Value3(day), Get(22).Value(day));
        EXPECT_FLOAT_EQ(Get(22).Value4(day), Get(22).Value(day));
        EXPECT_FLOAT_EQ(Get(26).UserValue1(day), Get(26).UserValue2(day));
        EXPECT_FLOAT_EQ(Get(7).Value3(day), Get(8).Value(day));  // the direction of ADX is DirMov
        EXPECT_NEAR(Get(7).Value3(day) - Get(7).Value5(day), Get(7).Value(day) - Get(7).Value2(day), 1e-3);
    }
    // Number 47 is the running total of number 6 from the first bar. The wider tolerance leaves
    // room for rounding that builds up over 600 additions.
    double sum = 0;
    for (std::size_t i = 0; i < bars.Size(); ++i) {
        sum += Get(6).Value(DayOf(bars, i));
        ASSERT_NEAR(Get(47).Value(DayOf(bars, i)), sum, 1e-2 * std::max(1.0, std::abs(sum)));
    }
}

TEST_F(LibraryOnWalk, LevelsAreTheSameOnEveryDay) {
    struct Case {
        int number;
        int slot;
        float level;
    };
    for (const Case c : {Case{27, 2, 80},
                         {27, 3, 20},
                         {25, 2, 70},
                         {25, 3, 30},
                         {17, 2, 75},
                         {17, 3, 15},
                         {28, 2, 120},
                         {28, 3, 80},
                         {8, 2, 0},
                         {21, 2, 0}}) {
        const Indicator& indicator = Get(c.number);
        // Day 0 lies 5000 business days before the first bar, so the level has to hold outside the
        // series too.
        for (BusinessDay day : {BusinessDay(0), DayOf(bars, 300)}) {
            EXPECT_EQ(c.slot == 2 ? indicator.UserValue2(day) : indicator.UserValue3(day), c.level) << c.number;
        }
    }
}

TEST_F(LibraryOnWalk, DaysWithoutABarReadTheBarBefore) {
    const Indicator& average = Get(11);
    // The walk has no bar on the day after bar 100.
    EXPECT_EQ(average.UserValue1(DayOf(bars, 100) + 1), average.UserValue1(DayOf(bars, 100)));
    // Before the first bar there is nothing earlier to read, so the first bar's value is given;
    // after the last bar the last value stays.
    EXPECT_EQ(average.UserValue1(kFirstDay - 50), average.UserValue1(kFirstDay));
    EXPECT_EQ(average.UserValue1(DayOf(bars, 599) + 30), average.UserValue1(DayOf(bars, 599)));

    BarSeries weekly(BarPeriod::Weekly, {});
    for (int week = 0; week < 30; ++week) {
        // Business days count five to a week, so adding 5 moves from one Friday to the next. The
        // close rises by one each week, which makes neighboring weeks give different averages.
        weekly.Append({.day = marketdb::FridayOfWeek(kFirstDay) + 5 * week,
                       .high = 11,
                       .low = 9,
                       .close = 10.0F + static_cast<float>(week)});
    }
    library.SetBars(weekly, {});
    const BusinessDay friday = weekly.Days()[10];
    EXPECT_EQ(Get(11).Value(friday - 4), Get(11).Value(friday));  // Monday reads its week's bar
    // Five business days back is the Friday before, which has a bar of its own.
    EXPECT_NE(Get(11).Value(friday - 5), Get(11).Value(friday));
}

TEST_F(LibraryOnWalk, IndicatorsTheTickerCannotFeedGiveZero) {
    // The series has highs and lows but neither volume nor breadth. It is a temporary, so the day
    // below is taken from the library's own bars.
    library.SetBars(test::Walk(100, 3, {.highLow = true, .volume = false, .breadth = false}), {});
    const BusinessDay day = DayOf(library.Bars(), 50);
    for (int number : {4, 5, 6, 47, 19, 28, 31, 16, 17, 18, 20, 21, 30, 23, 24, 44}) {
        EXPECT_FALSE(library.isSelectable(library.IndicatorId(IndNumber(number)))) << number;
        EXPECT_EQ(Get(number).Value(day), 0) << number;
        EXPECT_EQ(Get(number).GetSignal(day), SignalState::Blank) << number;
    }
    // Number 14 gets by without volume and breadth, so it stays selectable. After Reset it reads 0
    // as well.
    EXPECT_TRUE(library.isSelectable(library.IndicatorId(IndNumber(14))));
    library.Reset();
    EXPECT_EQ(Get(14).Value(day), 0);
}

TEST_F(LibraryOnWalk, ConstantsAreHeldToTheirRangeAndRestoreExactly) {
    Indicator& volume = Get(31);
    const BusinessDay day = DayOf(bars, 500);
    const float before = volume.Value2(day);
    ParameterBlocks saved = volume.GetParameters();
    EXPECT_EQ(saved[0].value, 21);
    // A constant the indicator does not use is an empty block.
    EXPECT_EQ(saved[1], IndConstant{});

    ParameterBlocks changed = saved;
    changed[0].value = 5;
    volume.SetParameters(changed);
    EXPECT_NE(volume.Value2(day), before);
    // Out-of-range values are not refused but moved to the nearest limit: 100000 becomes
    // kHighestPeriod and -3 becomes kLowestPeriod.
    changed[0].value = 100000;
    volume.SetParameters(changed);
    EXPECT_EQ(volume.GetConstants()[0].value, kHighestPeriod);
    changed[0].value = -3;
    volume.SetParameters(changed);
    EXPECT_EQ(volume.GetConstants()[0].value, kLowestPeriod);
    volume.SetParameters(saved);
    // Compared exactly: after three other settings the saved block must bring back the identical
    // float.
    EXPECT_EQ(volume.Value2(day), before);
}

TEST_F(LibraryOnWalk, DefaultColorsComeBack) {
    Indicator& macd = Get(14);
    const Colors defaults = macd.GetColors();
    macd.SetColors(1, 2, 3);
    EXPECT_EQ(macd.GetColors(), (Colors{1, 2, 3}));
    // A color of -1 stands for the indicator's default.
    macd.SetColors(-1, -1, -1);
    EXPECT_EQ(macd.GetColors(), defaults);
}

TEST_F(LibraryOnWalk, AnchoredIndicatorsMeasureTheSpan) {
    Indicator& resistance = Get(42);
    Indicator& position = Get(49);
    // The level comes from the 21 bars that end at the anchor's end, bars 380 to 400, however
    // early the anchor starts. It is the same on every day, hence the checks at bars 10 and 599.
    resistance.SetAnchor(BusinessDay(0), DayOf(bars, 400));
    position.SetAnchor(DayOf(bars, 350), DayOf(bars, 400));
    const auto highs = bars.High().subspan(380, 21);
    const float highest = *std::ranges::max_element(highs);
    EXPECT_EQ(resistance.Value(DayOf(bars, 10)), highest);
    EXPECT_EQ(resistance.Value(DayOf(bars, 599)), highest);
    // Both anchor days count, so bars 350 to 400 make 51 closes.
    const auto closes = bars.Close().subspan(350, 51);
    const auto [low, high] = std::ranges::minmax_element(closes);
    // Maps the span's closes to -100 at the lowest and 100 at the highest. With a low of 40 and a
    // high of 50, a close of 45 gives 200 * 5 / 10 - 100 = 0.
    EXPECT_FLOAT_EQ(position.Value(DayOf(bars, 400)), 200 * (bars.Close()[400] - *low) / (*high - *low) - 100);
    // Closes outside the span can lie beyond its low or high, yet the value must stay within the
    // limits there too.
    for (std::size_t i = 0; i < bars.Size(); ++i) {
        ASSERT_LE(std::abs(position.Value(DayOf(bars, i))), 100);
    }
}

TEST_F(LibraryOnWalk, RelativeStrengthAsksForTheIndexWhenRead) {
    // Another seed gives other prices on the same days, so bar 300 is the same day in both series.
    auto index = std::make_shared<BarSeries>(test::Walk(600, 11));
    std::string name = "SPX";
    // The source captures name by reference, so the change to "NONE" below reaches the library
    // without another SetIndexSource or SetBars call.
    library.SetIndexSource([&] { return IndexBars{name, name == "SPX" ? index : nullptr}; });
    const BusinessDay day = DayOf(bars, 300);
    // The ratio of close to index is scaled to 100 at the first bar: a ratio that grows from 2 to
    // 2.2 reads 110. Without index bars the value is a flat 100.
    const double expected = 100.0 * (bars.Close()[300] / index->Close()[300]) / (bars.Close()[0] / index->Close()[0]);
    EXPECT_NEAR(Get(33).Value(day), expected, 1e-3 * expected);
    name = "NONE";
    EXPECT_EQ(Get(33).Value(day), 100);
}

// Each value of a day must be the same whether or not later bars exist.
TEST_F(LibraryOnWalk, NoValueLooksAhead) {
    IndicatorLibrary cut(PreferenceSource::BuiltIn);
    // The cuts fall on awkward places of the walk: 101 is the first bar after the missing day, 215
    // lies in the flat stretch and 305 among the bars without volume.
    for (std::size_t last : {35, 101, 215, 305, 450}) {
        cut.SetBars(bars.Prefix(last + 1), {"STOCK", true});
        const BusinessDay day = DayOf(bars, last);
        for (IndId id{0}; id.Value() < library.Count(); ++id) {
            const Indicator& full = *library[id];
            const Indicator& part = *cut[id];
            // Anchored indicators give their span's result to earlier days as well, so they are
            // exempt from this rule.
            if (full.Spec().anchored) continue;
            for (int slot = 0; slot < kSlotCount; ++slot) {
                // Compares the computed series by bar index and exactly, so even a rounding
                // difference caused by later bars fails.
                ASSERT_EQ(full.Computed()[slot].At(last), part.Computed()[slot].At(last))
                    << full.GetName() << " slot " << slot << " bar " << last;
            }
            ASSERT_EQ(full.GetSignal(day), part.GetSignal(day)) << full.GetName();
        }
        EXPECT_EQ(library.Expert_Rating(day).rules, cut.Expert_Rating(day).rules) << last;
        EXPECT_EQ(library.Trend_Score(day).ts, cut.Trend_Score(day).ts) << last;
        EXPECT_EQ(library.Trend_Score(day).dts, cut.Trend_Score(day).dts) << last;
    }
}

// For number 11 the state joins two questions: is the close above the average, and is the average
// rising? Two matching answers give Positive or Negative; otherwise the state is neutral and
// points the way of the slope.
TEST(IndicatorSignals, StatesFollowTheTestAndTheSlope) {
    struct Case {
        const char* what;
        std::vector<float> closes;
        int number;
        SignalState expected;
    };
    // A steady rise or fall of one a bar; the average of 21 bars lags it by nearly ten.
    std::vector<float> rising(40), falling(40);
    for (std::size_t i = 0; i < 40; ++i) {
        rising[i] = 10.0F + static_cast<float>(i);
        falling[i] = 60.0F - static_cast<float>(i);
    }
    std::vector<float> bounced = falling;  // the last close leaps above the still falling average
    // The average stands near 31.7 before this bar, and 34 lifts it only to about 31.9. That last
    // step is upward, so the expected state relies on a slope taken over more than one step. The
    // slipped series mirrors this.
    bounced.back() = 34;
    std::vector<float> slipped = rising;  // the last close drops below the still rising average
    slipped.back() = 36;
    const std::vector<Case> cases{
        {"rising close above its average", rising, 11, SignalState::Positive},
        {"falling close below its average", falling, 11, SignalState::Negative},
        {"close above a falling average", bounced, 11, SignalState::NeutralPointingDown},
        {"close below a rising average", slipped, 11, SignalState::NeutralPointingUp},
        {"OBV rising for ten bars", rising, 20, SignalState::Positive},
        {"MACD line rising above its signal", rising, 14, SignalState::Positive},
        {"bands have no signal", rising, 9, SignalState::Blank},
        {"too few bars", std::vector<float>(rising.begin(), rising.begin() + 9), 11, SignalState::Blank},
    };
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    for (const Case& c : cases) {
        // One library serves all cases, so a state left over from the previous series would show
        // up here.
        library.SetBars(test::FromCloses(c.closes), {});
        const BusinessDay last = library.Bars().Days().back();
        EXPECT_EQ(library.GetIndicator(IndNumber(c.number))->GetSignal(last), c.expected) << c.what;
    }
}

TEST(IndicatorSlope, IsPerBarAndZeroWithTooFewBars) {
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    // Each close is higher, so bar i adds (1000 + 10 * i) / 1000. Counted from bar 7, the last
    // five values are 0, 1.08, 2.17, 3.27 and 4.38, and weights of -2 to 2 give (-1.08 + 3.27 +
    // 8.76) / 10 = 1.095.
    library.SetBars(test::FromCloses({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), {});
    const Indicator& obv = *library.GetIndicator(IndNumber(20));  // rises by each bar's volume / 1000
    const BusinessDay last = library.Bars().Days().back();
    // Over bars 7 to 11 it rises by 1.08 to 1.11: a least-squares slope of 1.095.
    EXPECT_NEAR(Slope(obv, last, 5, 0), 1.095, 1e-4);
    EXPECT_GT(Slope(obv, last, 10, 1), 0);
    // Nine days back is bar 2, where only three of the five bars needed exist.
    EXPECT_EQ(Slope(obv, last - 9, 5, 0), 0);
}

}  // namespace
}  // namespace tickvane::indicators
