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
    std::optional<ResolvedSymbol> Resolve(std::string_view symbol) override {
        if (symbol == "BAD") return std::nullopt;
        ResolvedSymbol resolved{.ticker = platform::ToUpper(symbol), .factor = factor};
        if (resolved.ticker != symbol) resolved.sourceSymbol = symbol;
        if (symbol.starts_with("NY")) {
            resolved = {.ticker = "NYSE", .factor = factor, .breadth = true, .series = BreadthSeries::AdvancingIssues};
        }
        return resolved;
    }
    int factor = 1;
};

class Records : public testing::Test {
protected:
    std::optional<ResponseRecord> Build(std::string_view letters, std::string_view line) {
        spec_.letters = letters;
        RecordBuilder builder(spec_, symbols_);
        std::vector<std::string_view> fields;
        SplitFields(line, DelimiterSet::Standard(), fields);
        ResponseRecord record;
        if (!builder.Build(fields, defaults_, record)) return std::nullopt;
        return record;
    }

    FakeSymbols symbols_;
    FieldSpec spec_;
    LineDefaults defaults_{.today = dmy_to_j(31, 12, 2014)};
};

TEST_F(Records, AGoodLineKeepsEveryValue) {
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

TEST_F(Records, BadLines) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"SDOHLCV", "Symbol,Date,Open,High,Low,Close,Volume"},
        {"SDOHLCV", "IBM,2014-02-30,1,2,1,2,100"},
        {"SDOHLCV", "IBM,2015-01-02,1,2,1,2,100"},   // after today
        {"SDOC", "IBM,12/31/97,,101.5"},             // the empty open takes no field: no close
        {"SDOHLCV", "IBM,2014-12-31,1,9,1,10,100"},  // high below the close
        {"SDOHLCV", "IBM,2014-12-31,1,12,11,10,100"},
        {"SDOHLCV", "IBM,2014-12-31,1,2,1,0,100"},
        {"SDOHLCV", "IBM,2014-12-31,1,2,1,n/a,100"},
        {"SDOHLCV", "BAD,2014-12-31,1,2,1,2,100"},
        {"SDC", "\"  \",2014-12-31,2"},
        {"DC", "2014-12-31,2"},  // no symbol field and no default symbol
        {"SC", "IBM,2"},         // no date field and no default date
    };
    for (const auto& [letters, line] : cases) EXPECT_FALSE(Build(letters, line)) << letters << ": " << line;
}

TEST_F(Records, HighAndLowOfZeroTakeTheClose) {
    const auto record = Build("SDHLC", "IBM,2014-12-31,0,0,10");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->high, 10);
    EXPECT_EQ(record->low, 10);
}

TEST_F(Records, WithADescriptionFieldOnlyTheCloseMayBeMissing) {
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
    EXPECT_EQ(Build("SDCV", "IBM,2014-12-31,10,12.7")->volume, 360);
    const auto breadth = Build("SDOC", "NYADVI,2014-12-31,5,1500.9");
    ASSERT_TRUE(breadth);
    EXPECT_EQ(breadth->kind, RecordKind::Breadth);
    EXPECT_EQ(breadth->ticker, "NYSE");
    EXPECT_EQ(breadth->series, BreadthSeries::AdvancingIssues);
    EXPECT_EQ(breadth->breadthValue, 4502);
    EXPECT_FALSE(Build("SDC", "NYADVI,2014-12-31,0"));
}

TEST_F(Records, FundsKeepTheirDistributionApartFromTheVolume) {
    const auto record = Build("SDPBV", "FUND,2014-12-31,12.5,0.1234567,500");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->close, 12.5F);
    EXPECT_EQ(record->distribution, 123);
    EXPECT_EQ(record->volume, 500);
    EXPECT_EQ(Build("SDCB", "FUND,2014-12-31,12.5,1e-05")->distribution, 0);
    EXPECT_EQ(Build("SDCB", "FUND,2014-12-31,12.5,0.0006")->distribution, 1);
}

}  // namespace
}  // namespace tickvane::transfer
