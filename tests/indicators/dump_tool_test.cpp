/*
 * The command-line tool is run as a child process on a market laid out in a temporary home, and
 * its status and printed lines are checked. The fixture holds the home and the builder; a test
 * first stores its stocks and then calls Dump, since the tool can only read what is already there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/calendar/days.h"
#include "platform/text.h"
#include "support/child_process.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::indicators {
namespace {

class DumpTool : public ::testing::Test {
protected:
    test::CommandResult Dump(const std::vector<std::string>& args) {
        // Each argument stays a string of its own, so a symbol with a blank reaches the tool as
        // one argument.
        std::vector<std::string> command{test::ToolPath("indicator-dump")};
        command.insert(command.end(), args.begin(), args.end());
        return test::RunCommand(command);
    }

    // Members are built in the order of their declaration, so the home exists before the builder
    // and is destroyed after it. Swapping the two would break that.
    test::TestHome home;
    test::MarketBuilder market;
};

TEST_F(DumpTool, PrintsEachTradingDay) {
    const auto monday = marketdb::ctbday(marketdb::dmy_to_j(9, 1, 2012));
    market.Stock("ABC", monday, {10, 0, 12, 13});  // no data on the Tuesday
    const test::CommandResult average = Dump({"abc", "11", "2"});
    ASSERT_EQ(average.status, 0) << average.errors;
    const std::vector<std::string_view> lines = platform::SplitLines(average.output);
    // Four days were stored, but the one without data gets no line. The check must stop the test
    // on a wrong count, because the loop below uses the same index for the expected values.
    ASSERT_EQ(lines.size(), 3U) << average.output;
    // An average of two bars weighs each new close 2/3: 10, then 11 1/3, then 12 4/9.
    const std::vector<std::pair<std::string_view, double>> expected{
        {"2012-01-09", 10}, {"2012-01-11", 34.0 / 3}, {"2012-01-12", 112.0 / 9}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = platform::Split(lines[i], ',');
        ASSERT_EQ(fields.size(), 4U) << lines[i];
        EXPECT_EQ(fields[0], expected[i].first);
        // A field that is not a number becomes -1, which is far from each expected value and so
        // fails.
        EXPECT_NEAR(platform::ParseNumber<double>(fields[1]).value_or(-1), expected[i].second, 1e-5) << lines[i];
        EXPECT_EQ(fields[2], "0");
    }
    const test::CommandResult rating = Dump({"ABC", "rating"});
    ASSERT_EQ(rating.status, 0) << rating.errors;
    // The word rating takes the place of an indicator number. The first bar is too early to be
    // rated, so both of its numbers are 0.
    EXPECT_THAT(platform::SplitLines(rating.output).front(), ::testing::StartsWith("2012-01-09,0,0,"));
}

TEST_F(DumpTool, RefusesWhatItCannotPrint) {
    market.Stock("ABC", marketdb::BusinessDay(8435), {10, 11});
    // Status 1 stands for a ticker without data. Status 2 stands for arguments that cannot be
    // used: an unknown indicator, too many constants, a constant that is no number, or no
    // indicator at all.
    EXPECT_EQ(Dump({"NONE", "14"}).status, 1);
    EXPECT_EQ(Dump({"ABC", "99"}).status, 2);
    EXPECT_EQ(Dump({"ABC", "14", "1", "2", "3", "4"}).status, 2);
    EXPECT_EQ(Dump({"ABC", "14", "x"}).status, 2);
    EXPECT_EQ(Dump({"ABC"}).status, 2);
}

// A symbol is taken as the import stores it, so a blank finds the ticker stored with '-'.
TEST_F(DumpTool, TakesASymbolAsTheImportStoresIt) {
    market.Stock("A-B", marketdb::BusinessDay(8435), {10, 11});
    // The symbol is also in lower case, so both the capitals and the '-' have to be restored
    // before the lookup.
    const test::CommandResult dumped = Dump({"a b", "11", "2"});
    EXPECT_EQ(dumped.status, 0) << dumped.errors;
    EXPECT_EQ(platform::SplitLines(dumped.output).size(), 2U) << dumped.output;
}

}  // namespace
}  // namespace tickvane::indicators
