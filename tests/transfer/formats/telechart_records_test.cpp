/*
 * Checks the bytes of TeleChart headers and price records in both directions. Fixed byte arrays
 * pin the layout, so an encoder and a decoder that were wrong in the same way would still fail.
 */
#include "transfer/formats/telechart_records.h"

#include <gtest/gtest.h>

namespace tickvane::transfer {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TeleChartFiles, HeaderHoldsNameExchangeAndTheFixedBytes) {
    const Bytes header =
        EncodeTeleChartHeader({.name = "INTL BUSINESS MACHINES CORP", .marketCode = "OC", .flagged = true});
    // The 48 bytes are the name cut to 21 characters, a blank, the exchange letter at 22, the flag
    // star at 23, a line end, the byte 6 at 26, and 19 fixed bytes from 29 on.
    Bytes expected(48, 0);
    const std::string_view text = "INTL BUSINESS MACHINE o*\r\n";
    std::copy(text.begin(), text.end(), expected.begin());
    expected[26] = 6;
    const Bytes trailer{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA6, 0xB5, 0x00, 0x00,
                        0x6A, 0xF8, 0x06, 0x61, 0x03, 0x68, 0x01, 0x08, 0x94};
    std::copy(trailer.begin(), trailer.end(), expected.begin() + 29);
    EXPECT_EQ(header, expected);
    EXPECT_EQ(DecodeTeleChartHeader(header),
              (TeleChartHeader{.name = "INTL BUSINESS MACHINE", .marketCode = "OC", .flagged = true}));

    const struct {
        std::string_view code;
        std::uint8_t letter;
        std::string_view readBack;
    } exchanges[] = {{"NY", 'n', "NY"}, {"AM", 'a', "AM"}, {"OC", 'o', "OC"}, {"TO", ' ', "XX"}, {"", ' ', "XX"}};
    // Only three exchanges have a letter. Others are written as a blank and read back as "XX", so
    // the original code is lost.
    for (const auto& [code, letter, readBack] : exchanges) {
        const Bytes bytes = EncodeTeleChartHeader({.name = "X", .marketCode = std::string(code)});
        EXPECT_EQ(bytes[22], letter) << code;
        EXPECT_EQ(DecodeTeleChartHeader(bytes).marketCode, readBack) << code;
    }
}

TEST(TeleChartFiles, RecordsKeepTwoDigitYearsAndReadBackInTheirCentury) {
    // Each value takes four bytes, with the exponent last, where 0x81 stands for 2^0. The volume
    // 100 is 2^6 times 1.5625, so its exponent is 0x87 and its top mantissa byte 0x48. Date, high
    // and low come first.
    const TeleChartRecord record{.date = marketdb::dmy_to_j(3, 1, 2005),
                                 .open = 1.5F,
                                 .high = 2.0F,
                                 .low = 1.0F,
                                 .close = 1.5F,
                                 .volume = 100.0F};
    // 50103 is 0xC3B7: 2^15 times 1.100 0011 1011 0111, a mantissa of 0x43B700.
    const Bytes expected{0x00, 0xB7, 0x43, 0x90, 0, 0, 0,    0x82, 0, 0, 0,    0x81,
                         0,    0,    0x40, 0x81, 0, 0, 0x48, 0x87, 0, 0, 0x40, 0x81};
    EXPECT_EQ(EncodeTeleChartRecord(record), expected);
    EXPECT_EQ(DecodeTeleChartRecord(expected), record);
    // The date is the number YYMMDD without its century. Six digits fit a float exactly.
    EXPECT_EQ(EncodeTeleChartDate(marketdb::dmy_to_j(31, 12, 1999)), 991231.0F);
    EXPECT_EQ(EncodeTeleChartDate(marketdb::dmy_to_j(30, 6, 2026)), 260630.0F);

    Bytes noDate = expected;
    // A zero date gives no record, and neither do 23 bytes, one short of the 24 in a record.
    std::fill_n(noDate.begin(), 4, 0);
    EXPECT_FALSE(DecodeTeleChartRecord(noDate));
    EXPECT_FALSE(DecodeTeleChartRecord(Bytes(23, 0)));
}

}  // namespace
}  // namespace tickvane::transfer
