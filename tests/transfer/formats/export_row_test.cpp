/*
 * Checks the text of exported rows, headers and dates against exact strings. The fixture holds a
 * specification, a class filter and a bar that tests alter before formatting; Row builds a new
 * formatter on each call, so a change shows in the next row. Changes last until the end of a test,
 * and later checks in it build on them.
 */
#include "transfer/formats/export_row.h"

#include <gtest/gtest.h>

namespace tickvane::transfer {
namespace {

using marketdb::dmy_to_j;

class Rows : public testing::Test {
protected:
    std::string Row(const ExportBreadth& breadth = {}) const {
        std::string out;
        RowFormatter(spec_, filter_).AppendRow(out, "IBM", "INTL BUS MACH", bar_, breadth);
        return out;
    }

    // The letters of the order pick the columns and their sequence: S is the symbol, D the date,
    // then open, high, low, close and volume.
    ExportSpec spec_{.order = "SDOHLCV",
                     .separator = FieldSeparator::Comma,
                     .dateDelimiter = DateDelimiter::Slash,
                     .dateOrder = DateOrder::MonthDayYear};
    ClassFilter filter_ = ClassFilter::Stocks;
    ExportBar bar_{.date = dmy_to_j(5, 1, 1997),
                   .open = 10.5,
                   .high = 11,
                   .low = 10.25,
                   .close = 10.75,
                   .volume = 1234,
                   .openInterest = 250};
};

TEST_F(Rows, AStockRowInUnits) {
    // The bar holds volume in hundreds, so 1234 is written as 123400 units. The date is 5 January,
    // month first.
    EXPECT_EQ(Row(), "IBM,01/05/97,10.5000,11.0000,10.2500,10.7500,123400\r\n");
}

TEST_F(Rows, VolumeUnitsAreWholeNumbers) {
    const std::pair<VolumeUnits, std::string_view> cases[] = {
        {VolumeUnits::Tens, "12340"}, {VolumeUnits::Hundreds, "1234"}, {VolumeUnits::Thousands, "123"}};
    spec_.order = "V";
    for (const auto& [units, text] : cases) {
        spec_.units = units;
        EXPECT_EQ(Row(), std::string(text) + "\r\n");
    }
    // Units are still thousands from the last case: 700 / 1000 gives 0.
    bar_.volume = 7;
    EXPECT_EQ(Row(), "0\r\n");
    // Times 100 this is 3372969600, more than a signed 32-bit integer holds.
    bar_.volume = 33729696;
    spec_.units = VolumeUnits::Units;
    EXPECT_EQ(Row(), "3372969600\r\n");
}

TEST_F(Rows, DelimitersSeparatorsAndTerminators) {
    spec_.textDelimiter = TextDelimiter::DoubleQuote;
    EXPECT_EQ(Row(), "\"IBM\",\"01/05/97\",\"10.5000\",\"11.0000\",\"10.2500\",\"10.7500\",\"123400\"\r\n");
    // Replaces the whole specification, so the double quotes set above are gone too. The name is
    // cut to 4 characters, "INTL BUS MACH" to "INTL", and the tab keeps the decimal comma from
    // looking like a separator.
    spec_ = {.order = "OTNI",
             .descriptionLength = 4,
             .separator = FieldSeparator::Tab,
             .decimalComma = true,
             .terminator = RecordTerminator::Lf};
    EXPECT_EQ(Row(), "10,5000\t250\tINTL\t0\n");
}

TEST_F(Rows, HeadersAreQuotedCaptions) {
    spec_.order = "DCVAB";
    // Captions are quoted even though no text delimiter is set. The captions for A and B depend on
    // the class filter, as the mutual fund header below shows.
    EXPECT_EQ(RowFormatter(spec_, ClassFilter::Stocks).Header(), "\"DATE\",\"CLOSE\",\"VOLUME\",\"ASK\",\"BID\"\r\n");
    spec_.textDelimiter = TextDelimiter::SingleQuote;
    EXPECT_EQ(RowFormatter(spec_, ClassFilter::MutualFunds).Header(),
              "'DATE','CLOSE','VOLUME','ADJUSTED PRICE','DIVIDEND DISTRIBUTION'\r\n");
}

TEST_F(Rows, MarketTotalsComeFromTheirParts) {
    spec_.order = "12345678";
    spec_.units = VolumeUnits::Hundreds;
    const ExportBreadth breadth{.advancingIssues = 1500,
                                .decliningIssues = 1200,
                                .unchangedIssues = 9,
                                .advancingVolume = 4000,
                                .decliningVolume = 3500,
                                .unchangedVolume = 1,
                                .totalIssues = 3000,
                                .totalVolume = 10000};
    // With totals present, the unchanged figures are what remains of them: 3000 - 1500 - 1200 =
    // 300 and 10000 - 4000 - 3500 = 2500. The given 9 and 1 are not used.
    EXPECT_EQ(Row(breadth), "1500,1200,300,3000,4000,3500,2500,10000\r\n");
    const ExportBreadth noTotals{.advancingIssues = 5,
                                 .decliningIssues = 4,
                                 .unchangedIssues = 3,
                                 .advancingVolume = 50,
                                 .decliningVolume = 40,
                                 .unchangedVolume = 30};
    // Without totals they are summed from the parts: 5 + 4 + 3 = 12 and 50 + 40 + 30 = 120.
    EXPECT_EQ(Row(noTotals), "5,4,3,12,50,40,30,120\r\n");
}

TEST(ExportDates, OrdersZerosAndYears) {
    const auto day = dmy_to_j(5, 1, 1997);
    // The last two arguments ask for leading zeros and for a four-digit year.
    EXPECT_EQ(FormatExportDate(day, DateOrder::DayMonthYear, '-', false, true), "5-1-1997");
    // A delimiter of 0 puts nothing between the parts.
    EXPECT_EQ(FormatExportDate(day, DateOrder::YearMonthDay, 0, true, false), "970105");
    EXPECT_EQ(FormatExportDate(dmy_to_j(31, 12, 2014), DateOrder::YearMonthDay, '-', true, true), "2014-12-31");
    EXPECT_EQ(FormatExportDate(day, DateOrder::YearDayMonth, '/', true, false), "97/05/01");
}

}  // namespace
}  // namespace tickvane::transfer
