/*
 * Checks the functions that turn source text into fields, days, prices and counts. Text is first
 * cut into fields by a delimiter set, which may be chosen from a sample line, and each field is
 * then parsed on its own. The parsers answer an unreadable field with an empty optional, which
 * keeps it apart from a real zero.
 */
#include "transfer/formats/source_values.h"

#include <charconv>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "transfer/formats/source_fields.h"

namespace tickvane::transfer {
namespace {

using marketdb::dmy_to_j;

struct DateCase {
    SourceDateForm form;
    std::string_view text;
    std::optional<marketdb::CalendarDay> expected;
};

TEST(SourceDates, ReadOnlyWholeRealDates) {
    using enum SourceDateForm;
    // Two-digit years turn at 50: 50 is 2050 and 51 is 1951. Hyphen and slash both serve in the
    // year-first form. The plain forms are cut by digit count, so the seven digits of "1231970"
    // fit neither six nor eight and are refused.
    const DateCase cases[] = {
        {YearMonthDay, "2014-12-31", dmy_to_j(31, 12, 2014)},
        {YearMonthDay, "14/12/31", dmy_to_j(31, 12, 2014)},
        {MonthDayYear, "12/31/97", dmy_to_j(31, 12, 1997)},
        {MonthDayYear, "1/5/2001", dmy_to_j(5, 1, 2001)},
        {MonthDayYear, "1/5/51", dmy_to_j(5, 1, 1951)},
        {MonthDayYear, "1/5/50", dmy_to_j(5, 1, 2050)},
        {DayMonthYearShort, "31-12-2014", dmy_to_j(31, 12, 2014)},
        {MonthDayYearPlain, "010597", dmy_to_j(5, 1, 1997)},
        {YearMonthDayPlain, "20141231", dmy_to_j(31, 12, 2014)},
        {YearMonthDayPlain, "141231", dmy_to_j(31, 12, 2014)},
        // Impossible days, other forms and headings are no dates.
        {YearMonthDay, "2014-02-30", std::nullopt},
        {YearMonthDay, "2014-13-01", std::nullopt},
        {YearMonthDay, "12/31/2014", std::nullopt},
        {YearMonthDay, "2014-12", std::nullopt},
        {YearMonthDay, "2014-12-31-1", std::nullopt},
        {YearMonthDay, "2014-12-3a", std::nullopt},
        {YearMonthDay, "Date", std::nullopt},
        {YearMonthDay, "", std::nullopt},
        {MonthDayYearPlain, "1231970", std::nullopt},
    };
    for (const DateCase& c : cases) EXPECT_EQ(ParseSourceDate(c.form, c.text), c.expected) << c.text;
}

TEST(SourceNumbers, ReadDecimalsExponentsAndFractions) {
    // A fraction adds to the whole number before it: "12 5/8" is 12 + 0.625. Text must be used up
    // to its end, so "12.5x" fails. "nan" and "inf" are refused although std::from_chars would
    // accept them.
    const std::pair<std::string_view, std::optional<double>> cases[] = {
        {"12.5", 12.5},        {"1e-05", 1e-05},        {"12 5/8", 12.625}, {"5/8", 0.625},
        {"+3", 3.0},           {"-2.25", -2.25},        {" 7 ", 7.0},       {".5", 0.5},
        {"abc", std::nullopt}, {"1/0", std::nullopt},   {"", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"12.5x", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseSourcePrice(text), expected) << text;
}

TEST(SourceNumbers, PlainDecimalsReadAsTheStandardConversionReadsThem) {
    for (std::uint64_t i = 0; i < 20000; ++i) {
        // Spreads the loop counter over up to eleven digits without a random source, so a failure
        // repeats. For i = 1 it is 2654435761, which gives the texts "2654.435761", "761.12" and
        // "1".
        const std::uint64_t scrambled = i * 2654435761U % 100000000000ULL;
        for (const std::string& text : {fmt::format("{}.{:06}", scrambled / 1000000, scrambled % 1000000),
                                        fmt::format("{}.{}", scrambled % 1000, scrambled % 97), fmt::format("{}", i)}) {
            double expected = 0;
            std::from_chars(text.data(), text.data() + text.size(), expected);
            // Equality is exact, to the last bit, and the first mismatch ends the test instead of
            // reporting thousands.
            ASSERT_EQ(ParseSourcePrice(text), expected) << text;
        }
    }
}

TEST(SourceNumbers, CountsKeepSixtyFourBitsAndAppendZeros) {
    EXPECT_EQ(ParseSourceCount("3372969600", 0), 3372969600);
    EXPECT_EQ(ParseSourceCount("12.7", 1), 120);
    EXPECT_EQ(ParseSourceCount("35", 3), 35000);
    EXPECT_EQ(ParseSourceCount("3.5e6", 0), 3500000);
    // Two more zeros would pass the signed 64-bit limit of 9223372036854775807, so there is no
    // count rather than a wrapped one.
    EXPECT_EQ(ParseSourceCount("922337203685477580", 2), std::nullopt);
    EXPECT_EQ(ParseSourceCount("1,000", 0), std::nullopt);
    EXPECT_EQ(ParseSourceCount("", 0), std::nullopt);
}

TEST(SourceFields, RunsOfDelimitersCollapse) {
    std::vector<std::string_view> fields;
    // The same vector serves all three calls, so SplitFields has to replace its contents. Quotes,
    // tabs and carriage returns delimit as commas do, but a blank does not, which keeps "IBM CORP"
    // whole.
    SplitFields("IBM,12/31/97,,101.5", DelimiterSet::Standard(), fields);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"IBM", "12/31/97", "101.5"}));
    SplitFields("\"IBM CORP\",\t\"5\"\r", DelimiterSet::Standard(), fields);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"IBM CORP", "5"}));
    SplitFields(",,,", DelimiterSet::Standard(), fields);
    EXPECT_TRUE(fields.empty());
}

TEST(SourceFields, TooFewCommaFieldsMakeTheBlankADelimiter) {
    std::vector<std::string_view> fields;
    // With the standard delimiters this sample is one field where three are expected, so the blank
    // is added. The comma sample below already gives three, and blanks stay part of the text.
    const DelimiterSet blanks = DelimitersForSample("IBM 971231 101.5", 3);
    SplitFields("MSFT  971231 80", blanks, fields);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"MSFT", "971231", "80"}));
    const DelimiterSet commas = DelimitersForSample("IBM,971231,101.5", 3);
    SplitFields("IBM CORP,971231,80", commas, fields);
    EXPECT_EQ(fields.front(), "IBM CORP");
}

TEST(SourceFields, AnEmptyFirstFieldIsASeparatorBeforeAnyText) {
    DelimiterSet blanks = DelimiterSet::Standard();
    blanks.Add(' ');
    // A comma or tab ahead of any text marks an empty first field. An opening quote or leading
    // blanks alone do not.
    const std::pair<std::string_view, bool> cases[] = {
        {",Empty sym,2014-12-29,0", true},
        {"\"\",IBM", true},
        {"\tIBM", true},
        {"\"IBM\",5", false},
        {"  IBM 5", false},  // blanks that align the columns of a printed file
        {"IBM,,5", false},
    };
    for (const auto& [line, empty] : cases) EXPECT_EQ(BeginsWithEmptyField(line, blanks), empty) << line;
}

}  // namespace
}  // namespace tickvane::transfer
