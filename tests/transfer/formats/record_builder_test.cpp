/*
 * Feeds single text lines to a RecordBuilder and checks the record or the fault that comes back.
 * The fixture splits a line at the standard delimiters, makes a builder from the letters of the
 * test and passes it the fields, matched to letters by position. Symbols go through a fake
 * resolver, so no translation settings are needed. The zeros to append, the factor and the
 * defaults are shared fixture state: a test sets them before it builds.
 */
#include "transfer/formats/record_builder.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "transfer/formats/source_fields.h"

namespace tickvane::transfer {
namespace {

using marketdb::dmy_to_j;

// Tickers are the symbols in upper case; those that begin with "NY" are breadth series, and "BAD" is refused.
class FakeSymbols : public SymbolResolver {
public:
    // The comparisons use the spelling as given, so "bad" would resolve to BAD. sourceSymbol is
    // set only when upper case changed the text: "ibm" gives IBM and keeps "ibm". The breadth
    // branch replaces the whole result, which also drops a sourceSymbol set just before.
    std::optional<ResolvedSymbol> Resolve(std::string_view symbol) override {
        if (symbol == "BAD") return std::nullopt;
        ResolvedSymbol resolved{.ticker = platform::ToUpper(symbol), .factor = factor};
        if (resolved.ticker != symbol) resolved.sourceSymbol = symbol;
        if (symbol.starts_with("NY")) {
            resolved = {.ticker = "NYSE", .factor = factor, .breadth = true, .series = BreadthSeries::AdvancingIssues};
        }
        return resolved;
    }
    // Copied into each symbol as it is resolved; a later change does not reach symbols already
    // resolved.
    int factor = 1;
};

// GoogleTest makes a new fixture for each test, so changed defaults or factors do not leak into
// the next one, but they do last from one Build to the next within a test.
class Records : public testing::Test {
protected:
    std::optional<ResponseRecord> Build(std::string_view letters, std::string_view line) {
        ResponseRecord record;
        if (FaultOf(letters, line, record) != LineFault::None) return std::nullopt;
        return record;
    }

    // Only the letters of spec_ are replaced here, so volumeZeros set by a test stays in force.
    // The fields are views into line, which must outlive the call.
    LineFault FaultOf(std::string_view letters, std::string_view line, ResponseRecord& record) {
        spec_.letters = letters;
        RecordBuilder builder(spec_, symbols_);
        std::vector<std::string_view> fields;
        SplitFields(line, DelimiterSet::Standard(), fields);
        return builder.Build(fields, defaults_, record);
    }

    FakeSymbols symbols_;
    FieldSpec spec_;
    // A fixed day in place of the clock: 2014-12-31 is still accepted and 2015-01-02 is already
    // too late, whenever the tests run.
    LineDefaults defaults_{.today = dmy_to_j(31, 12, 2014)};
};

TEST_F(Records, AGoodLineKeepsEveryValue) {
    // The volume is above 2147483647, so a signed 32-bit count on the way would spoil it.
    const auto record = Build("SDOHLCVo", "ibm,2014-12-31,112.82,113.13,110.21,110.379997,3372969600,17");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, RecordKind::Price);
    EXPECT_EQ(record->ticker, "IBM");
    EXPECT_EQ(record->sourceSymbol, "ibm");
    EXPECT_EQ(record->date, dmy_to_j(31, 12, 2014));
    EXPECT_FLOAT_EQ(record->open, 112.82F);
    EXPECT_FLOAT_EQ(record->high, 113.13F);
    EXPECT_FLOAT_EQ(record->low, 110.21F);
    EXPECT_FLOAT_EQ(record->close, 110.379997F);
    EXPECT_EQ(record->volume, 3372969600);
    EXPECT_EQ(record->openInterest, 17);
}

TEST_F(Records, BadLinesAndWhy) {
    struct Case {
        std::string_view letters;
        std::string_view line;
        LineFault fault;
    };
    // Heading rows need no rule of their own: "Symbol" resolves like a ticker, and the line then
    // fails on "Date". The two range cases miss the close of 10 from either side, with a high of 9
    // and with a low of 11. A volume too large for 64 bits refuses the line, unlike one that is no
    // number.
    const Case cases[] = {
        {"SDOHLCV", "Symbol,Date,Open,High,Low,Close,Volume", LineFault::BadDate},
        {"SDOHLCV", "IBM,2014-02-30,1,2,1,2,100", LineFault::BadDate},
        {"SDOHLCV", "IBM,2015-01-02,1,2,1,2,100", LineFault::DateAfterToday},
        {"SDOC", "IBM,2014-12-31,,101.5", LineFault::CloseNotAboveZero},  // the empty open takes no field: no close
        {"SDOHLCV", "IBM,2014-12-31,1,9,1,10,100", LineFault::HighLowOutsideClose},
        {"SDOHLCV", "IBM,2014-12-31,1,12,11,10,100", LineFault::HighLowOutsideClose},
        {"SDOHLCV", "IBM,2014-12-31,1,2,1,0,100", LineFault::CloseNotAboveZero},
        {"SDOHLCV", "IBM,2014-12-31,1,2,1,n/a,100", LineFault::PriceNotANumber},
        {"SDOHLCV", "IBM,2014-12-31,1,2,1,2,99999999999999999999", LineFault::NumberTooLarge},
        {"SDOHLCV", "BAD,2014-12-31,1,2,1,2,100", LineFault::NoSymbol},
        {"SDC", "\"  \",2014-12-31,2", LineFault::NoSymbol},
        {"DC", "2014-12-31,2", LineFault::NoSymbol},  // no symbol field and no default symbol
        {"SC", "IBM,2", LineFault::NoDate},           // no date field and no default date
    };
    for (const auto& [letters, line, fault] : cases) {
        ResponseRecord record;
        EXPECT_EQ(FaultOf(letters, line, record), fault) << letters << ": " << line;
    }
}

TEST_F(Records, TheReasonOfADateNamesTheSpecificationsForm) {
    EXPECT_EQ(FaultText(LineFault::BadDate, SourceDateForm::MonthDayYear),
              "a date that is not month/day/year (MM/DD/YY)");
    EXPECT_EQ(FaultText(LineFault::BadDate, SourceDateForm::YearMonthDayPlain),
              "a date that is not year, month and day (YYMMDD)");
}

// A volume or open interest that is no number is none; a price that is no number would store a false one.
TEST_F(Records, ACountThatIsNotANumberIsZeroAndTheLineIsKept) {
    const auto record = Build("SDOHLCVo", "IBM,2014-12-31,1,2,1,2,N/A,n/a");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->volume, 0);
    EXPECT_EQ(record->openInterest, 0);
    EXPECT_FLOAT_EQ(record->close, 2);
}

TEST_F(Records, HighAndLowOfZeroTakeTheClose) {
    // Zero means not given here. Taken literally, a high of 0 under a close of 10 would fail as
    // HighLowOutsideClose.
    const auto record = Build("SDHLC", "IBM,2014-12-31,0,0,10");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->high, 10);
    EXPECT_EQ(record->low, 10);
}

TEST_F(Records, WithADescriptionFieldOnlyTheCloseMayBeMissing) {
    // The letter N makes this a description, for which a close of 0 is no fault. Symbol and date
    // are still required: in the line that starts with a comma the empty field vanishes, so the
    // date is taken as the symbol and "IBM CORP" fails as the date. Names are cut to 35
    // characters.
    const auto record = Build("SDNC", "IBM,2014-12-31,IBM CORP,0");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, RecordKind::Description);
    EXPECT_EQ(record->description, "IBM CORP");
    EXPECT_FALSE(Build("SDNC", "Symbol,Date,Name,Close"));
    EXPECT_FALSE(Build("SDNC", ",2014-12-31,IBM CORP,0"));
    EXPECT_EQ(Build("SDN", "IBM,2014-12-31," + std::string(40, 'x'))->description, std::string(35, 'x'));
}

TEST_F(Records, DefaultsStandInForMissingFields) {
    defaults_.symbol = ResolvedSymbol{.ticker = "MSFT"};
    defaults_.date = dmy_to_j(2, 1, 2014);
    const auto record = Build("C", "45.5");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ticker, "MSFT");
    EXPECT_EQ(record->date, dmy_to_j(2, 1, 2014));
}

TEST_F(Records, VolumesAndBreadthValuesAreScaled) {
    spec_.volumeZeros = 1;
    symbols_.factor = 3;
    // The fraction goes first, then the zero is appended, then the factor applies: 12.7 to 12, 120
    // and 360. Any other order would give another number.
    EXPECT_EQ(Build("SDCV", "IBM,2014-12-31,10,12.7")->volume, 360);
    // A breadth value loses its fraction only after the factor: 1500.9 times 3 is 4502.7, stored
    // as 4502. Cutting first would give 4500. The appended zero does not apply to it.
    const auto breadth = Build("SDOC", "NYADVI,2014-12-31,5,1500.9");
    ASSERT_TRUE(breadth);
    EXPECT_EQ(breadth->kind, RecordKind::Breadth);
    EXPECT_EQ(breadth->ticker, "NYSE");
    EXPECT_EQ(breadth->series, BreadthSeries::AdvancingIssues);
    EXPECT_EQ(breadth->breadthValue, 4502);
    EXPECT_FALSE(Build("SDC", "NYADVI,2014-12-31,0"));
}

TEST_F(Records, TheFactorScalesTheVolumeButNotTheOpenInterest) {
    symbols_.factor = 3;
    const auto record = Build("SDCVo", "IBM,2014-12-31,10,100,17");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->volume, 300);
    EXPECT_EQ(record->openInterest, 17);
}

// The fields before the symbol are those of a price record; the close after it is the series's value.
TEST_F(Records, OnlyTheFieldsAfterTheSymbolAreABreadthSeriesOwn) {
    symbols_.factor = 2;
    // The volume of 700 precedes the symbol, yet it is still scaled by the factor of 2 to 1400.
    const auto record = Build("DVSC", "2014-12-31,700,NYADVI,1500");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, RecordKind::Breadth);
    EXPECT_EQ(record->breadthValue, 3000);
    EXPECT_EQ(record->volume, 1400);
    const auto before = Build("DCS", "2014-12-31,1500,NYADVI");
    EXPECT_FALSE(before) << "a close before the symbol gives the series no value";
    // Resolved after the factor was set to 2, because the result carries the factor it was made
    // with.
    defaults_.symbol = symbols_.Resolve("NYADVI");
    const auto byDefault = Build("DC", "2014-12-31,1500");
    ASSERT_TRUE(byDefault) << "a file's default symbol stands before every field";
    EXPECT_EQ(byDefault->breadthValue, 3000);
}

TEST_F(Records, FundsKeepTheirDistributionApartFromTheVolume) {
    const auto record = Build("SDPBV", "FUND,2014-12-31,12.5,0.1234567,500");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->close, 12.5F);
    // Distributions are kept in thousandths, rounded to the nearest: 0.1234567 gives 123, 0.0006
    // gives 1 and 1e-05 gives 0.
    EXPECT_EQ(record->distribution, 123);
    EXPECT_EQ(record->volume, 500);
    EXPECT_EQ(Build("SDCB", "FUND,2014-12-31,12.5,1e-05")->distribution, 0);
    EXPECT_EQ(Build("SDCB", "FUND,2014-12-31,12.5,0.0006")->distribution, 1);
}

}  // namespace
}  // namespace tickvane::transfer
