/*
 * Pins the byte layout of MetaStock index and data records, and the number and date encodings they
 * are built from. Prices and master dates go through the MBF real conversion, while the emaster
 * record stores its dates as IEEE floats. Expected bytes are written out by hand, so an error made
 * alike in encoder and decoder still shows; round trips then check the decoders for master
 * records, data records and headers. Encoders that convert to MBF give an optional, empty when a
 * value doesn't fit.
 */
#include "transfer/formats/metastock_records.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "transfer/formats/mbf_real.h"

namespace tickvane::transfer {
namespace {

using marketdb::dmy_to_j;
using Bytes = std::vector<std::uint8_t>;

TEST(MbfReal, MatchesPublishedBitPatternsBothWays) {
    // The last byte is the exponent, 0x81 for values from 1 up to 2, and the third byte carries
    // the sign in its top bit. 10 is 1.25 times 2^3, so the exponent is 0x84 and the fraction .25
    // gives 0x20. The leading 1 is not stored.
    const struct {
        float value;
        MbfBytes bytes;
    } cases[] = {
        {0.0F, {0x00, 0x00, 0x00, 0x00}},   {1.0F, {0x00, 0x00, 0x00, 0x81}},  {-1.0F, {0x00, 0x00, 0x80, 0x81}},
        {0.5F, {0x00, 0x00, 0x00, 0x80}},   {10.0F, {0x00, 0x00, 0x20, 0x84}}, {0.1F, {0xCD, 0xCC, 0x4C, 0x7D}},
        {100.0F, {0x00, 0x00, 0x48, 0x87}}, {-1.5F, {0x00, 0x00, 0xC0, 0x81}},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(ToMbf(value), std::optional(bytes)) << value;
        EXPECT_EQ(FromMbf(bytes), value) << value;
    }
}

TEST(MbfReal, RefusesWhatTheFormatCannotHoldAndReadsTinyValuesAsZero) {
    // FLT_MAX lies just below 2^128 and would need exponent 0x81 + 127 = 256, one more than a byte
    // holds. A quarter of it needs 254 and fits.
    EXPECT_FALSE(ToMbf(FLT_MAX));
    EXPECT_FALSE(ToMbf(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(ToMbf(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(ToMbf(FLT_MAX / 4));
    // Too small a value becomes a stored zero, not a refusal.
    EXPECT_EQ(ToMbf(FLT_MIN / 2), std::optional(MbfBytes{}));
    // Exponent 2 stands for values from 2^-127 up to 2^-126, below the smallest normal float.
    EXPECT_EQ(FromMbf({0xFF, 0xFF, 0xFF, 0x02}), 0.0F);
    // An exponent byte of 0 means zero whatever the other bytes hold.
    EXPECT_EQ(FromMbf({0x12, 0x34, 0x56, 0x00}), 0.0F);
}

TEST(MetaStockDate, KeepsCenturiesApart) {
    // The number is (year - 1900) * 10000 + month * 100 + day, so 2005 gives 105 in front and
    // sorts after 1999.
    EXPECT_EQ(EncodeMetaStockDate(dmy_to_j(5, 1, 1997)), 970105.0F);
    EXPECT_EQ(EncodeMetaStockDate(dmy_to_j(3, 1, 2005)), 1050103.0F);
    EXPECT_EQ(EncodeMetaStockDate(dmy_to_j(30, 6, 2026)), 1260630.0F);
    const struct {
        float stored;
        std::optional<marketdb::CalendarDay> day;
    } cases[] = {
        {970105.0F, dmy_to_j(5, 1, 1997)},   {991231.0F, dmy_to_j(31, 12, 1999)},
        {1050103.0F, dmy_to_j(3, 1, 2005)},  {1260630.0F, dmy_to_j(30, 6, 2026)},
        {20050104.0F, dmy_to_j(4, 1, 2005)}, {50103.0F, dmy_to_j(3, 1, 2005)},
        {1050230.0F, std::nullopt},          {0.0F, std::nullopt},
        {-970105.0F, std::nullopt},          {1051301.0F, std::nullopt},
    };
    for (const auto& [stored, day] : cases) EXPECT_EQ(DecodeMetaStockDate(stored), day) << stored;
}

// The range must lie within the record; callers assert the record's size first.
Bytes At(const Bytes& record, std::size_t offset, std::size_t length) {
    return {record.begin() + static_cast<std::ptrdiff_t>(offset),
            record.begin() + static_cast<std::ptrdiff_t>(offset + length)};
}

const Security kOracle{.fileNumber = 3,
                       .fields = 7,
                       .name = "ORACLE CORP",
                       .symbol = "ORCL",
                       .firstDate = 1050103.0F,
                       .lastDate = 1050104.0F};

TEST(MetaStockIndex, MasterRecordHasItsBytesWhereOtherProgramsLook) {
    const auto record = EncodeMasterRecord(kOracle);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->size(), 53U);
    // Byte 0 is the file number, byte 3 the length of a data record (7 fields of 4 bytes, 28) and
    // byte 4 the field count.
    EXPECT_EQ(At(*record, 0, 7), (Bytes{3, 101, 0, 28, 7, 0, 0}));
    EXPECT_EQ(At(*record, 7, 16), (Bytes{'O', 'R', 'A', 'C', 'L', 'E', ' ', 'C', 'O', 'R', 'P', 0, 0, 0, 0, 0}));
    EXPECT_EQ(At(*record, 23, 2), (Bytes{0, 0}));
    // 1050103 is 0x1005F7: 2^20 times 1.0000 0000 0101 1111 0111.
    EXPECT_EQ(At(*record, 25, 4), (Bytes{0xB8, 0x2F, 0x00, 0x95}));
    EXPECT_EQ(At(*record, 29, 4), (Bytes{0xC0, 0x2F, 0x00, 0x95}));
    EXPECT_EQ(At(*record, 33, 3), (Bytes{'D', ' ', ' '}));
    EXPECT_EQ(At(*record, 36, 17), (Bytes{'O', 'R', 'C', 'L', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ' ', ' ', 0}));
    EXPECT_EQ(DecodeMasterRecord(*record), kOracle);
}

TEST(MetaStockIndex, EmasterRecordHoldsIeeeDates) {
    const Bytes record = EncodeEmasterRecord(kOracle);
    ASSERT_EQ(record.size(), 192U);
    // Starts as all zeros and is compared whole, so bytes not set below are required to be zero.
    Bytes expected(192, 0);
    expected[2] = 3;
    expected[6] = 7;
    expected[7] = 127;
    for (std::size_t i = 0; i < 4; ++i) expected[11 + i] = static_cast<std::uint8_t>("ORCL"[i]);
    for (std::size_t i = 0; i < 11; ++i) expected[32 + i] = static_cast<std::uint8_t>("ORACLE CORP"[i]);
    expected[60] = 'D';
    const Bytes first{0xB8, 0x2F, 0x80, 0x49};  // 0x49802FB8
    const Bytes last{0xC0, 0x2F, 0x80, 0x49};
    std::copy(first.begin(), first.end(), expected.begin() + 64);
    std::copy(last.begin(), last.end(), expected.begin() + 72);
    EXPECT_EQ(record, expected);
}

TEST(MetaStockData, RecordsHoldTheirFieldsInOrder) {
    const DataRecord day{.date = 1050103.0F,
                         .open = 3.0F,  // above the high: written as the high
                         .high = 2.0F,
                         .low = 1.0F,
                         .close = 1.5F,
                         .volume = 100.0F,
                         .openInterest = 10.0F};
    const Bytes date{0xB8, 0x2F, 0x00, 0x95};
    const Bytes high{0, 0, 0, 0x82};
    const Bytes low{0, 0, 0, 0x81};
    const Bytes close{0, 0, 0x40, 0x81};
    const Bytes volume{0, 0, 0x48, 0x87};
    const Bytes interest{0, 0, 0x20, 0x84};
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Five fields leave out the open and the open interest, six add the open after the date, seven
    // add the interest at the end. The first "high" in the longer forms is the open of 3, lowered
    // to 2.
    EXPECT_EQ(EncodeDataRecord(day, 5), join({date, high, low, close, volume}));
    EXPECT_EQ(EncodeDataRecord(day, 6), join({date, high, high, low, close, volume}));
    EXPECT_EQ(EncodeDataRecord(day, 7), join({date, high, high, low, close, volume, interest}));

    DataRecord read = day;
    // The expected record changes step by step: the open comes back as written, then fields
    // missing from the shorter forms come back as 0.
    read.open = 2.0F;
    EXPECT_EQ(DecodeDataRecord(*EncodeDataRecord(day, 7), 7), read);
    read.openInterest = 0;
    EXPECT_EQ(DecodeDataRecord(*EncodeDataRecord(day, 6), 6), read);
    read.open = 0;
    EXPECT_EQ(DecodeDataRecord(*EncodeDataRecord(day, 5), 5), read);

    DataRecord huge = day;
    // One field that MBF can't hold refuses the whole record.
    huge.volume = FLT_MAX;
    EXPECT_FALSE(EncodeDataRecord(huge, 5));
}

TEST(MetaStockData, HeaderIsOneRecordWideWithTheLastRecordAtTwo) {
    // The length is four bytes per field, 20 here and 28 for seven fields. The number sits at
    // offset 2, low byte first.
    EXPECT_EQ(EncodeDataHeader(1, 5), (Bytes{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(EncodeDataHeader(0x1234, 7).size(), 28U);
    EXPECT_EQ(DecodeDataHeader(EncodeDataHeader(0x1234, 7)), 0x1234);
    // The high byte is missing, so the answer is 0 and not the 1 that the low byte alone would
    // give.
    EXPECT_EQ(DecodeDataHeader(Bytes{0, 0, 1}), 0);
}

}  // namespace
}  // namespace tickvane::transfer
