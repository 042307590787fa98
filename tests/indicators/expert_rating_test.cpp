/*
 * Ratings are computed from generated bars and checked in several ways: against a mirrored market,
 * against each rule worked out by hand, and through the library that serves them by day. A bar's
 * rating is a set of bits, with the up rules in the low half and the down rules above them, and
 * RatingAt turns these into rule numbers and two scores. The last tests cover the text file that
 * explains the rules, its layout and its installation.
 */
#include "indicators/expert_rating.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "indicators/formulas.h"
#include "indicators/indicator_library.h"
#include "platform/text.h"
#include "series_fixture.h"
#include "support/test_home.h"

namespace tickvane::indicators {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::Le;

TEST(ExpertRating, EachRuleHalvesTheDistanceTo100) {
    // The values are 100 - 100 / 2^n without the fraction: three rules give 87.5 and so 87. There
    // is one entry for each count from 0 to 8, so more rules per direction need a longer table.
    const std::vector<int> expected{0, 50, 75, 87, 93, 96, 98, 99, 99};
    for (int fired = 0; fired <= kRulesPerDirection; ++fired) {
        EXPECT_EQ(RatingOfRuleCount(fired), expected[static_cast<std::size_t>(fired)]) << fired;
    }
    // The step past 95 lies between four and five rules, from 93 to 96.
    EXPECT_LT(RatingOfRuleCount(4), 95);
    EXPECT_GE(RatingOfRuleCount(5), 95);
}

// Turning the prices upside down must turn every up rule into its down rule and back.
TEST(ExpertRating, DownRulesMirrorUpRules) {
    const BarSeries walk = test::Walk(1500, 19);
    BarSeries mirrored(BarPeriod::Daily, {});
    for (std::size_t i = 0; i < walk.Size(); ++i) {
        mirrored.Append({.day = walk.Days()[i],
                         .high = 200 - walk.Low()[i],
                         .low = 200 - walk.High()[i],
                         .close = 200 - walk.Close()[i],
                         .volume = walk.Volume()[i]});
    }
    const RatingSeries original = ComputeRatings(walk);
    const RatingSeries flipped = ComputeRatings(mirrored);
    int fired = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Up rule 1 is bit 0 and moves to bit 8, the place of its down rule, while bit 8 moves
        // back to bit 0. The shift is done in int, and the cast drops what lands above the 16
        // bits.
        const auto swapped =
            static_cast<std::uint16_t>((original[i] >> kRulesPerDirection) | (original[i] << kRulesPerDirection));
        ASSERT_EQ(flipped[i], swapped) << "bar " << i;
        fired += original[i] != 0;
    }
    // Two series of empty ratings would also match, so enough bars must have fired something.
    EXPECT_GT(fired, 100);
}

// Each up rule against its sentence, on every rated bar of a walk. The lines come from the formulas, which are tested
// against their own definitions; the windows, crossings and thresholds are worked out here.
TEST(ExpertRating, UpRulesFollowTheirDefinitions) {
    const BarSeries bars = test::Walk(2000, 23);
    const Values h = bars.High(), l = bars.Low(), c = bars.Close(), v = bars.Volume();
    const Series middle = Sma(c, 20), deviation = StdDev(c, 20);
    Series band(c.size());
    for (std::size_t i = 0; i < c.size(); ++i) band[i] = middle[i] - 2 * deviation[i];
    const Series rsi = Rsi(c, 14);
    const MacdLines macd = Macd(c, 12, 26, 9);
    const Series histogram = Difference(macd.line, macd.signal);
    Series flow = CloseLocation(h, l, c), signedVolume = ChangeSign(c);
    // Both series are multiplied by volume here and summed below, which gives the running money
    // flow and the running balance that rules 5 and 6 read.
    for (std::size_t i = 0; i < c.size(); ++i) {
        flow[i] *= v[i];
        signedVolume[i] *= v[i];
    }
    const Series moneyFlow = RunningSum(flow), balance = RunningSum(signedVolume);
    const Series volumeAverage = Ema(v, 21), trend = Ema(c, 100);
    const Series k = StochasticK(h, l, c, 14);

    // A condition counts as recent when it held on this bar or on one of the two before. Together
    // with the 20 bars that madeLow looks back, bar i reads as far as i - 22, so this may run only
    // on later bars.
    const auto lately = [](std::size_t i, auto test) { return test(i) || test(i - 1) || test(i - 2); };
    const auto madeLow = [](Values x) {
        // The range holds 21 values, from j - 20 to j itself. Since x[j] is among them, the test
        // is true exactly when it equals the lowest, and a tie with an earlier low counts.
        return [x](std::size_t j) { return x[j] <= *std::min_element(x.begin() + (j - 20), x.begin() + j + 1); };
    };
    const auto rose = [&](std::size_t i) { return c[i] > c[i - 1]; };
    struct Rule {
        int number;
        std::function<bool(std::size_t)> holds;
    };
    // Rule 2, the stochastic one, is left to the test that follows.
    const std::vector<Rule> rules{
        {1,
         [&](std::size_t i) {
             // The low must have touched the lower band recently, but the close must be back above
             // it and higher than the day before.
             return lately(i, [&](std::size_t j) { return l[j] <= band[j]; }) && c[i] > band[i] && rose(i);
         }},
        {3,
         [&](std::size_t i) { return lately(i, [&](std::size_t j) { return rsi[j] <= 35; }) && rsi[i] > rsi[i - 1]; }},
        {4,
         [&](std::size_t i) {
             // The histogram is still negative but has just turned: -3, -4, -3.5 fires on the last
             // value. The final condition limits this to the first bar of the turn.
             return histogram[i] < 0 && histogram[i] > histogram[i - 1] && histogram[i - 1] <= histogram[i - 2];
         }},
        {5, [&](std::size_t i) { return lately(i, madeLow(c)) && !lately(i, madeLow(moneyFlow)); }},
        {6, [&](std::size_t i) { return lately(i, madeLow(c)) && !lately(i, madeLow(balance)); }},
        {7,
         [&](std::size_t i) {
             // The close must lie in the upper third of the range, written without a division: low
             // 10, high 13 and close 12 give 6 >= 6, which just passes. A bar without range is
             // ruled out first, since it would give 0 >= 0.
             return h[i] > l[i] && rose(i) && 3 * (c[i] - l[i]) >= 2 * (h[i] - l[i]) && v[i] > volumeAverage[i];
         }},
        {8, [&](std::size_t i) { return trend[i] > trend[i - 20] && k[i] < 30; }},
    };
    const RatingSeries ratings = ComputeRatings(bars);
    for (const Rule& rule : rules) {
        int fired = 0;
        for (std::size_t i = kFirstRatedBar; i < bars.Size(); ++i) {
            // Rule n sits in bit n - 1, and the shift binds more tightly than the mask.
            const bool bit = (ratings[i] >> (rule.number - 1) & 1U) != 0;
            ASSERT_EQ(bit, rule.holds(i)) << "rule " << rule.number << ", bar " << i;
            fired += bit ? 1 : 0;
        }
        // Neither never nor always: the comparison above means something.
        EXPECT_GT(fired, 10) << "rule " << rule.number;
        EXPECT_LT(fired, 1000) << "rule " << rule.number;
    }
}

TEST(ExpertRating, SharpRecoveryFromAFallFiresTheStochasticRule) {
    std::vector<float> closes;
    // The closes fall from 100 to 41 in steps of 1, so the final 49 is a jump of 8.
    for (int i = 0; i < 60; ++i) closes.push_back(100.0F - static_cast<float>(i));
    closes.push_back(49);  // far above the lows of the last 14 bars
    const BarSeries bars = test::FromCloses(closes);
    const ExpertRating last = RatingAt(ComputeRatings(bars), bars.Size() - 1);
    EXPECT_THAT(last.rules, Contains(2));
    // Up rules have the numbers 1 to 8 and down rules come after them, so this shows that no down
    // rule fired.
    EXPECT_THAT(last.rules, Each(Le(kRulesPerDirection)));
    EXPECT_GT(last.up, 0);
    EXPECT_EQ(last.down, 0);
    // The bar before must not show the rule, which ties it to the jump and not to the fall.
    const ExpertRating before = RatingAt(ComputeRatings(bars), bars.Size() - 2);
    EXPECT_THAT(before.rules, ::testing::Not(Contains(2)));
}

TEST(ExpertRating, OnlyRatedTickersAfterTheirFirstBarsGetARating) {
    const BarSeries bars = test::Walk(400, 5);
    const RatingSeries ratings = ComputeRatings(bars);
    for (std::size_t i = 0; i < kFirstRatedBar; ++i) EXPECT_EQ(ratings[i], 0);

    IndicatorLibrary library(PreferenceSource::BuiltIn);
    // The same bars are loaded twice with a different flag. When it is false, the library must
    // give an empty rating for all days, even where ComputeRatings finds rules.
    library.SetBars(bars, {"FUND", false});
    for (std::size_t i = 0; i < bars.Size(); ++i) {
        const ExpertRating rating = library.Expert_Rating(bars.Days()[i]);
        ASSERT_EQ(rating.up + rating.down + rating.Count(), 0);
    }
    library.SetBars(bars, {"STOCK", true});
    int rated = 0;
    for (std::size_t i = 0; i < bars.Size(); ++i) rated += library.Expert_Rating(bars.Days()[i]).Count() > 0;
    EXPECT_GT(rated, 0);
}

TEST(ExpertRating, RatingIgnoresChangedConstants) {
    const BarSeries bars = test::Walk(400, 5);
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    library.SetBars(bars, {"STOCK", true});
    const BusinessDay day = bars.Days()[350];
    const ExpertRating before = library.Expert_Rating(day);
    // The constants a user can change belong to the displayed lines. The rating works with its own
    // fixed periods, so new values here must leave its rules alone.
    library.GetIndicator(IndNumber(27))->SetConstantValues(std::vector<std::int32_t>{3});
    library.GetIndicator(IndNumber(14))->SetConstantValues(std::vector<std::int32_t>{2, 5, 2});
    EXPECT_EQ(library.Expert_Rating(day).rules, before.rules);
}

TEST(ExpertRulesFile, HoldsEveryRuleInReadableSections) {
    const std::string file = ExpertRulesFile();
    ASSERT_TRUE(file.ends_with('\n'));
    std::vector<std::string> texts;
    int expectedSection = 1;
    // The final newline is cut off first; otherwise the split would end with an empty line that
    // belongs to no section.
    for (std::string_view line : platform::SplitLines(std::string_view(file).substr(0, file.size() - 1))) {
        EXPECT_LE(line.size(), 127U) << line;
        if (line == fmt::format("[{}]", expectedSection)) {
            texts.emplace_back();
            ++expectedSection;
            continue;
        }
        // A header is accepted only as the next number in turn, so any other line with a bracket
        // in front means a section out of order.
        ASSERT_FALSE(line.starts_with('[')) << line;
        ASSERT_FALSE(texts.empty());
        // Wrapped lines are joined with one blank, which must give back the rule's sentence
        // exactly.
        texts.back() += (texts.back().empty() ? "" : " ") + std::string(line);
    }
    // Eight rules in each direction make 16 sections. A wrong count has to stop the test before
    // the rule numbers are used as indices.
    ASSERT_EQ(texts.size(), 16U);
    for (const ExpertRuleText& rule : ExpertRuleTexts()) {
        EXPECT_EQ(texts[static_cast<std::size_t>(rule.number - 1)], rule.text);
    }
}

TEST(ExpertRulesFile, IsLaidOutOnceAndNeverOverwritten) {
    tickvane::test::TestHome home;
    // The file is removed so that the first call has to write it. Removing a file that is not
    // there is no error.
    std::filesystem::remove(home / "rules.txt");
    ASSERT_TRUE(InstallRulesFile());
    EXPECT_EQ(tickvane::test::ReadFile(home / "rules.txt"), ExpertRulesFile());
    tickvane::test::WriteFile(home / "rules.txt", "[1]\nMy own words.\n");
    // Finding a file already in place counts as success, and the user's text stays as it is.
    ASSERT_TRUE(InstallRulesFile());
    EXPECT_EQ(tickvane::test::ReadFile(home / "rules.txt"), "[1]\nMy own words.\n");
}

}  // namespace
}  // namespace tickvane::indicators
