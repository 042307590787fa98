/*
 * Checks the printed texts of a strategy and its fundamental data column by column, and the
 * ranking and range lines of the criteria views. The fixture sets up two stocks and the stored
 * VALUE strategy; the printout tests then limit PE to 15 and compare whole texts or single lines.
 * Expected strings are joined from pieces that follow the columns, so a shift can be traced to its
 * piece. The criteria line tests store nothing and work on a CritDesc alone.
 */
#include "fundamentals/engine/printouts.h"

#include <gtest/gtest.h>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/criteria_lines.h"
#include "support/fundamentals/value_strategy.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

using test::kPE;
using test::kROE;

std::string Blanks(std::size_t count) {
    return std::string(count, ' ');
}

class Printouts : public ::testing::Test {
protected:
    void SetUp() override {
        market_.Stock("AAA", marketdb::BusinessDay(8000), {10, 11}).Stock("BBB", marketdb::BusinessDay(8000), {10, 11});
        test::WriteValueStrategy();
    }

    test::TestHome home_;
    test::MarketBuilder market_;
    platform::QuietProgress progress_;
};

TEST_F(Printouts, TheStrategySummaryLinesUpItsCriteria) {
    test::LimitPEToFifteen();
    bool opened = false;
    // The summary gives only the fields and their order; the sort orders, weights and the limit in
    // the text come from what is stored for the strategy.
    const StrategySummary value{"ProSearch", "VALUE", "Low PE", false, {{kPE, "PE"}, {kROE, "ROE"}}};
    const std::string text = StrategyText(value, platform::IniFile(SettingsPath()), opened);
    ASSERT_TRUE(opened);
    // "\tRank Criterea:  " and " Sort Order: " take 30 columns, the sort order 11 more, blanks to column 45.
    const std::string rank = "\tRank Criterea:   Sort Order: ";
    const std::string weight = Blanks(4) + " Fundamental Rating Weight: ";
    // The range line: 16 columns, blanks to 43, "Value" to 48, a blank to 49, "<=", then " %10s".
    const std::string range = "\tRange Criterea:" + Blanks(2) + Blanks(25) + "Value" + Blanks(1) + "<=" + "      15.00";
    // PE has a limit and therefore a range line. ROE has none, so its rank line is followed
    // directly by the blank lines.
    const std::string expected =
        "ProSearch Fundamental Strategy\r\n\r\nSTRATEGY: VALUE - Low PE\r\n\r\n\r\n"
        "PE\r\n" +
        rank + " Ascending " + weight + "60\r\n" + range + "\r\n\r\nROE\r\n" + rank + " Descending" + weight +
        "40\r\n\r\n\r\n\tSource for Ranking: MasterList\r\n";
    EXPECT_EQ(text, expected);

    // Without a description the " - " after the name goes too, and the modified flag adds the
    // warning line. No field lines and no ranking source follow.
    const StrategySummary empty{"ProSearch", "NONE", "", true, {}};
    EXPECT_EQ(StrategyText(empty, platform::IniFile(SettingsPath()), opened),
              "ProSearch Fundamental Strategy\r\n\r\nSTRATEGY: NONE\r\n"
              "\t**Strategy has been modified and has not been saved.\r\n\r\n\r\n");
}

TEST_F(Printouts, FundamentalDataShowsRatingsAndValuesOutOfRangeAsNotAvailable) {
    test::LimitPEToFifteen();
    {
        // The table object is destroyed at the end of the block, before the texts are built from
        // the stored data.
        FundData data(platform::OpenMode::Create);
        const marketdb::BusinessDay day(9000);
        ASSERT_TRUE(data.AddFundamentals({"AAA", 'P', kPE, day, 12.5, 100}));
        ASSERT_TRUE(data.AddFundamentals({"AAA", 'P', kROE, day, -3.25, 50}));
        // Printed as 80 in both texts: the fraction is cut off, not rounded.
        ASSERT_TRUE(data.AddFundamentals({"AAA", 'P', kRatingField, day, 80.7}));
        ASSERT_TRUE(data.AddFundamentals({"BBB", 'P', kPE, day, 20, 50}));
    }
    const platform::IniFile settings(SettingsPath());
    const std::vector<std::string> tickers{"AAA", "BBB"};
    const std::string description = "AAA test ticker";
    // With true only the overall ratings are listed; BBB has none and gets no line.
    EXPECT_EQ(FundamentalsText(tickers, true, settings, progress_),
              "TICKER  \tDESCRIPTION" + Blanks(25) + "\tOVERALL FUNDAMENTAL RATING\r\n\r\n" + "AAA     \t" +
                  description + Blanks(36 - description.size()) + "\t80\r\n");

    const std::string all = FundamentalsText(tickers, false, settings, progress_);
    // PE 12.50 passes "<= 15" and is ranked ascending; ROE is negative, in parentheses and one column wider.
    EXPECT_NE(all.find("\tPE" + Blanks(28) + "  " + "  " + Blanks(6) + "12.50 " + "   (A)" + "   " + " 100\r\n"),
              std::string::npos)
        << all;
    // The name takes 30 columns for both fields: PE with 28 blanks, ROE with 27.
    EXPECT_NE(all.find("\tROE" + Blanks(27) + "  " + "  " + Blanks(6) + "(3.25)" + "   (D)" + "   " + "  50\r\n"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("\tOverall Fundamental Rating\t       80\r\n"), std::string::npos);
    // BBB's PE of 20 fails the limit.
    EXPECT_NE(all.find("BBB      - BBB test ticker"), std::string::npos);
    // N/A ends in the same column as the last digit of 12.50: 30 + 2 + 10 + 3 = 45 and 30 + 4 + 6
    // + 5 = 45. The stored rank of 50 is not printed for a value out of range.
    EXPECT_NE(all.find("\tPE" + Blanks(28) + "  " + Blanks(10) + "N/A\r\n"), std::string::npos) << all;
}

TEST(CriteriaLines, ColumnsOfTheRankingAndRangeViews) {
    CritDesc criteria{7, 'P', true, kDescending, RankSource::Sector, 5};
    criteria.hasLower = true;
    criteria.lower = -2;
    criteria.lowerComparison = kGreater;
    criteria.hasUpper = true;
    criteria.upper = 40;
    criteria.upperComparison = kLessOrEqual;
    const std::string ranking = RankingLine("Return on Equity %", criteria, true);
    EXPECT_EQ(ranking.size(), 98U);
    EXPECT_EQ(ranking[32], 'D');
    EXPECT_EQ(ranking.substr(45, 2), " 5");
    EXPECT_EQ(ranking.substr(58, 6), "Sector");
    EXPECT_EQ(ranking.substr(88, 1), "7");
    const std::string range = RangeLine("Return on Equity %", criteria);
    EXPECT_EQ(range.size(), 105U);
    // A comparison of one character is padded to two, so "Value > " and "Value <=" both take 8
    // columns.
    EXPECT_EQ(range.substr(32, 8), "Value > ");
    // A negative value takes its parenthesis one column past 50, and " AND" follows.
    EXPECT_EQ(range.substr(46, 10), "(2.00) AND");
    EXPECT_EQ(range.substr(57, 8), "Value <=");
    // The upper limit repeats the layout of the lower one 25 columns further on: the last digit of
    // 2.00 stands at 50, that of 40.00 at 75.
    EXPECT_EQ(range.substr(70, 6), " 40.00");
}

TEST(CriteriaLines, RangesAreValidWhenTheyHoldAValue) {
    const struct {
        char lower;
        char upper;
        bool valid;
    } cases[] = {
        {kGreaterOrEqual, kLessOrEqual, true},
        {kGreater, kLessOrEqual, false},
        {kGreaterOrEqual, kLess, false},
    };
    for (const auto& [lower, upper, valid] : cases) {
        CritDesc criteria;
        criteria.hasLower = criteria.hasUpper = true;
        // With both limits at 5, only 5 itself can lie in the range. ">= 5" with "<= 5" holds it;
        // "> 5" or "< 5" shuts it out and leaves the range empty.
        criteria.lower = criteria.upper = 5;
        criteria.lowerComparison = lower;
        criteria.upperComparison = upper;
        EXPECT_EQ(ValidRange(criteria), valid) << lower << upper;
    }
}

}  // namespace
}  // namespace tickvane::fundamentals
