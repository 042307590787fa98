/*
 * Pins down the bytes of the price files and what is read back from them. The codec tests store
 * single prices and header days in small buffers; the file tests write tickers into a test home,
 * then compare the raw file, the master table or the bars of a newly opened ticker. A ticker that
 * writes usually sits in its own block, because its changes must be on disk before the file is
 * read. The later tests make writes fail or damage the bytes and check what is still readable.
 */
#include <random>

#include <gtest/gtest.h>

#include "marketdb/calendar/holidays.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/price_codec.h"
#include "marketdb/tickers/ticker.h"
#include "platform/bytes.h"
#include "platform/profile.h"
#include "support/hex_text.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using tickvane::test::Hex;
using tickvane::test::ReadFile;

// Where two files first differ, as "size a/b, first difference at n", or "same".
std::string Difference(std::string_view a, std::string_view b) {
    // Equal texts leave here, so the mismatch below always finds a place. If one text is the start
    // of the other, that place is the shorter length: "abc" and "abcd" give "size 3/4, first
    // difference at 3".
    if (a == b) return "same";
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    return fmt::format("size {}/{}, first difference at {}", a.size(), b.size(), at);
}

// Monday 5 January 2015.
const BusinessDay kMonday = ctbday(dmy_to_j(5, 1, 2015));

// The first three types store the whole part in two bytes, low byte first, then the fraction:
// 32nds in one byte (0.625 is 20, hex 14), hundredths in one, or ten-thousandths in two (0.25 is
// 2500, hex 09C4). Whole uses four bytes for the integer and cuts the fraction off. The whole part
// is rounded down, so -12.5 is stored as -13 plus 50 hundredths.
TEST(PriceCodec, PricesInEachStorageType) {
    struct Case {
        StorageType storage;
        double price;
        std::string bytes;
        double readBack;
    };
    const Case cases[] = {
        {StorageType::Fraction, 12.625, "0C 00 14 ", 12.625},
        {StorageType::TwoDecimals, 12.346, "0C 00 23 ", 12.35},
        {StorageType::FourDecimals, 3.25, "03 00 C4 09 ", 3.25},
        {StorageType::Whole, 40000.7, "40 9C 00 00 ", 40000},
        {StorageType::TwoDecimals, 12.996, "0D 00 00 ", 13},  // the rounding carries into the whole part
        {StorageType::FourDecimals, 0.99999, "01 00 00 00 ", 1},
        {StorageType::TwoDecimals, -12.5, "F3 FF 32 ", -12.5},  // a negative price keeps a positive fraction
        {StorageType::TwoDecimals, 32767.5, "FF 7F 32 ", 32767.5},
    };
    for (const Case& c : cases) {
        std::array<std::byte, 4> record{};
        ASSERT_TRUE(StorePrice(record, 0, c.storage, c.price)) << c.price;
        // Fraction and TwoDecimals take three bytes, the other two types four; a spare byte of the
        // buffer is left out of the comparison.
        const std::size_t size = c.storage == StorageType::Fraction || c.storage == StorageType::TwoDecimals ? 3 : 4;
        EXPECT_EQ(Hex(std::span(record).first(size)), c.bytes) << c.price;
        EXPECT_NEAR(LoadPrice(record, 0, c.storage), c.readBack, 1e-9) << c.price;
    }
}

// A signed 16-bit whole part ends at 32767. 32767.996 has a whole part that fits, but its fraction
// rounds to 100 hundredths and would carry to 32768. Whole has 32 bits and takes that value.
TEST(PriceCodec, PricesThatDoNotFitAreRefused) {
    std::array<std::byte, 4> record{};
    for (const StorageType storage : {StorageType::Fraction, StorageType::TwoDecimals, StorageType::FourDecimals}) {
        EXPECT_FALSE(StorePrice(record, 0, storage, 32768.0));
        EXPECT_FALSE(StorePrice(record, 0, storage, -32769.0));
    }
    EXPECT_FALSE(StorePrice(record, 0, StorageType::TwoDecimals, 32767.996)) << "carries past the whole part";
    EXPECT_TRUE(StorePrice(record, 0, StorageType::Whole, 32768.0));
    // A stored hundredths byte of 100, as older writers left it, still reads as the next whole.
    const std::array<std::byte, 3> hundred{std::byte{12}, std::byte{0}, std::byte{100}};
    EXPECT_DOUBLE_EQ(LoadPrice(hundred, 0, StorageType::TwoDecimals), 13.0);
}

// A negative day is not plain two's complement. The low byte is, but the high byte holds the day
// divided by 256, cut toward zero: -300 gives D4 and -1 (FF), read back as -256 plus 212 less 256.
// From -1 to -255 that quotient is 0, and 80 is stored instead, since FF 00 would read as 255.
TEST(PriceCodec, HeaderDays) {
    struct Case {
        int day;
        std::string bytes;
    };
    const Case cases[] = {{-1, "FF 80 "},   {300, "2C 01 "},  {0, "00 00 "},    {-255, "01 80 "},
                          {-256, "00 FF "}, {-300, "D4 FF "}, {12000, "E0 2E "}};
    for (const Case& c : cases) {
        std::array<std::byte, 2> bytes{};
        StoreHeaderDay(bytes, 0, CalendarDay(c.day));
        EXPECT_EQ(Hex(bytes), c.bytes) << c.day;
        EXPECT_EQ(LoadHeaderDay(bytes, 0).Number(), c.day);
    }
    // A step of 7 shares no factor with 256, so the loop meets every low byte on both sides of
    // zero.
    for (int day = -20000; day <= 30000; day += 7) {
        std::array<std::byte, 2> bytes{};
        StoreHeaderDay(bytes, 0, CalendarDay(day));
        ASSERT_EQ(LoadHeaderDay(bytes, 0).Number(), day);
    }
}

class PriceFiles : public testing::Test {
protected:
    // Declared before equity_, whose initializer asks the platform for the equity folder. Members
    // are built in order of declaration, so the test home is in place by then.
    tickvane::test::TestHome home_;
    tickvane::test::MarketBuilder market_;
    platform::Path equity_ = platform::FirstLocalPath(platform::GetEquityPaths());

    // Reads the file from disk, so bars still held by an open ticker do not show in it.
    std::string FileOf(std::string_view name) { return ReadFile(equity_ / std::string(name)); }
};

// A 'D' stock: 16-byte records, 32 to a block; FirstDate + 40 lies in block 3 at byte 128.
TEST_F(PriceFiles, EquityFileLayout) {
    {
        Ticker ticker("ABC", OpenMode::Create, ClassType::Stock);
        ASSERT_FALSE(ticker.isBad());
        ASSERT_TRUE(ticker.SetStorageType(StorageType::TwoDecimals));
        ASSERT_TRUE(ticker.SetFirstDate(kMonday));
        ticker.SetDescription("Alpha Beta");
        ticker.SetMarket("NY");
        ticker.SetActive(true);
        ticker.SetCusip("12345678");
        ticker.Prices()[kMonday + 40] = {
            .open = 12.346F, .high = 13.5F, .low = 12.0F, .close = 13.25F, .volume = 70000};
        // Ends the data at the bar just set; the 40 days before it have no bars and read as zeros.
        ASSERT_TRUE(ticker.SetLastDate(kMonday + 40));
        EXPECT_FALSE(platform::QOR_Access(equity_ / "ABC.dta")) << "a new file is named once it is complete";
    }
    const std::string file = FileOf("ABC.dta");
    // Only the bar that was set is written: the file ends with its block.
    ASSERT_EQ(file.size(), 4 * 512U);
    EXPECT_EQ(file.substr(0, 8), "12345678");
    EXPECT_EQ(file.substr(8, 10), std::string("Alpha Beta", 10));
    // The length is passed because the text holds zero bytes, at which a plain literal would end.
    // The D at byte 44 is the storage type, TwoDecimals.
    EXPECT_EQ(file.substr(43, 13), std::string("SDFNY\0\0\0\0\0\0NA", 13)) << "a stock is shown in 32nds";
    EXPECT_EQ(file.substr(67, 5), "ZQORZ");
    const CalendarDay first = cfbday(kMonday);
    // Three days of two bytes, low byte first. Forty business days from a Monday are eight weeks,
    // so the last date is 56 calendar days on. The third day, 53 days on, is the Friday before it,
    // business day 39.
    EXPECT_EQ(Hex(file.substr(72, 6)),
              Hex(std::string{
                  static_cast<char>(first.Number() & 0xFF), static_cast<char>(first.Number() >> 8),
                  static_cast<char>((first.Number() + 56) & 0xFF), static_cast<char>((first.Number() + 56) >> 8),
                  static_cast<char>((first.Number() + 53) & 0xFF), static_cast<char>((first.Number() + 53) >> 8)}));
    EXPECT_EQ(file.substr(512, 512), std::string(512, '\0')) << "the split block of a new file";
    // Open 12.35, high 13.50, low 12.00 and close 13.25 take three bytes each, then the volume
    // four: 70000 is hex 11170, low byte first.
    EXPECT_EQ(Hex(file.substr(3 * 512 + 128, 16)), "0C 00 23 0D 00 32 0C 00 00 0D 00 19 70 11 01 00 ");
    EXPECT_EQ(file.substr(2 * 512, 512), std::string(512, '\0')) << "days without bars";

    MasterList master(OpenMode::Read);
    // The test itself adds no master record; the ticker filed these values. The lower-case symbol
    // finds the same record.
    const auto record = master.FindTicker("abc");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->path, "TDATA/");
    EXPECT_EQ(record->type, ClassType::Stock);
    EXPECT_EQ(record->lastData, kMonday + 40);
    EXPECT_EQ(record->cusip, "12345678");
}

TEST_F(PriceFiles, FuturesRecordsCarryOpenInterest) {
    {
        Ticker ticker("CLF", OpenMode::Create, ClassType::Futures);
        ASSERT_TRUE(ticker.SetStorageType(StorageType::Fraction));
        ASSERT_TRUE(ticker.SetFirstDate(kMonday));
        ticker.Prices()[kMonday + 25] = {
            .open = 1, .high = 2, .low = 0.5F, .close = 1.5F, .volume = 9, .openInterest = 77};
        ASSERT_TRUE(ticker.SetLastDate(kMonday + 25));
    }
    const std::string file = FileOf("CLF.dta");
    // 20-byte records, 25 to a block, 12 bytes unused: day 25 opens block 3.
    EXPECT_EQ(Hex(file.substr(3 * 512, 20)), "01 00 00 02 00 00 00 00 10 01 00 10 09 00 00 00 4D 00 00 00 ");
    EXPECT_EQ(file.substr(2 * 512 + 500, 12), std::string(12, '\0'));
    auto ticker = GetTicker("CLF", OpenMode::Read);
    ASSERT_TRUE(ticker);
    EXPECT_EQ(ticker->Prices()[kMonday + 25].openInterest, 77);
}

TEST_F(PriceFiles, DailyBarsMarkDaysWithoutData) {
    // New Year's Day 2015 is a Thursday holiday.
    const BusinessDay monday = ctbday(dmy_to_j(29, 12, 2014));
    ASSERT_TRUE(isBdayHoliday(monday + 3));
    market_.Stock("HOL", monday, {10, 11, 12, 13, 14, 0, 16});
    auto ticker = GetTicker("HOL", OpenMode::Read);
    ASSERT_TRUE(ticker);
    // The range starts one day early, so bars[i] is the day monday - 1 + i. The holiday is
    // bars[4], the close of zero is bars[6], and bars[8] is the first day past the data.
    const auto bars = ticker->ReadBars(monday - 1, monday + 8);
    ASSERT_EQ(bars.size(), 10U);
    EXPECT_EQ(bars[0].weekday, Weekday::Friday);
    EXPECT_EQ(bars[0].close, 0) << "before the first date";
    EXPECT_EQ(bars[1].close, 10);
    EXPECT_EQ(bars[4].weekday, Weekday::Holiday) << "a holiday hides its record";
    EXPECT_EQ(bars[4].close, 0);
    EXPECT_EQ(bars[6].weekday, Weekday::Holiday) << "a day of zeros";
    EXPECT_EQ(bars[7].close, 16);
    EXPECT_EQ(bars[8].weekday, Weekday::Wednesday) << "after the last date";
    EXPECT_EQ(bars[8].close, 0);
    // The array gives the same bars; a day before its base gives its first bar.
    EXPECT_EQ(ticker->Prices()[monday - 1], bars[1]);
    // Index 0 is left out: for the day before the first date ReadBars gives an empty Friday, but
    // the array gives its first bar.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(bars[static_cast<std::size_t>(i)], ticker->Prices()[monday - 1 + i]);
}

TEST_F(PriceFiles, WeeklyBarsMergeTheirDays) {
    // Monday 19 January 2015 is a holiday.
    const BusinessDay monday = ctbday(dmy_to_j(19, 1, 2015));
    ASSERT_TRUE(isBdayHoliday(monday));
    // Closes from Monday to Friday, then one for the next Monday. The changed open and low below
    // fall on Tuesday and Wednesday, so each weekly value can be traced to its day.
    std::vector<tagPriceData> bars = test::BarsFromCloses(monday, {10, 11, 9, 12, 11.5, 13});
    bars[1].open = 10.8F;
    bars[2].low = 8.5F;
    market_.Ticker("WK", ClassType::Stock, bars);
    auto ticker = GetTicker("WK", OpenMode::Read);
    ASSERT_TRUE(ticker && ticker->SetWeekly(true));
    // Asking for Wednesday gives the bar of the whole week, dated on its Friday.
    const tagPriceData week = ticker->Prices()[monday + 2];
    EXPECT_EQ(week.weekday, Weekday::Friday);
    EXPECT_EQ(week.day, cfbday(monday + 4));
    EXPECT_FLOAT_EQ(week.open, 10.8F) << "Tuesday's open: Monday is a holiday";
    EXPECT_FLOAT_EQ(week.close, 11.5F);
    EXPECT_FLOAT_EQ(week.low, 8.5F);
    // The highest close is Thursday's 12, and the builder's high lies 1% above the close.
    EXPECT_FLOAT_EQ(week.high, 12 * 1.01F);
    EXPECT_EQ(week.volume, 4 * 100U) << "volumes in tens";
    // In weekly mode the first date moves to the Friday of its week.
    EXPECT_EQ(ticker->GetFirstDate(), monday + 4);
    const auto next = ticker->ReadBars(monday + 5, monday + 9);
    // Five business days give one weekly bar, though just the Monday has data.
    ASSERT_EQ(next.size(), 1U);
    EXPECT_FLOAT_EQ(next[0].close, 13);
}

TEST_F(PriceFiles, WeeklyBarsMarkAWeekWithoutData) {
    // Three weeks of closes; the middle one stored as days of zeros, as a gap in the imported data leaves it.
    const BusinessDay monday = ctbday(dmy_to_j(2, 2, 2015));
    std::vector<double> closes(15, 20.0);
    // Days 5 to 9 are the second Monday to Friday, so the gap fills exactly one week.
    for (int d = 5; d < 10; ++d) closes[static_cast<std::size_t>(d)] = 0;
    market_.Stock("GAP", monday, closes);
    auto ticker = GetTicker("GAP", OpenMode::Read);
    ASSERT_TRUE(ticker && ticker->SetWeekly(true));
    const auto weeks = ticker->ReadBars(monday, monday + 14);
    ASSERT_EQ(weeks.size(), 3U);
    EXPECT_EQ(weeks[0].weekday, Weekday::Friday);
    EXPECT_EQ(weeks[1].weekday, Weekday::Holiday) << "a week without a trading day is no bar, as a day of zeros";
    EXPECT_EQ(weeks[1].day, cfbday(monday + 9));
    EXPECT_EQ(weeks[1].close, 0);
    EXPECT_EQ(weeks[2].weekday, Weekday::Friday);
    EXPECT_FLOAT_EQ(weeks[2].close, 20);
    EXPECT_EQ(ticker->Prices()[monday + 7], weeks[1]) << "the array gives the same bar";
    // A week past the last date stays a plain empty Friday, as days past it keep their weekday.
    const auto after = ticker->ReadBars(monday + 15, monday + 19);
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].weekday, Weekday::Friday);
    EXPECT_EQ(after[0].close, 0);
}

TEST_F(PriceFiles, SplitBlockKeepsTheNewestSplit) {
    market_.Stock("SPL", kMonday, {10, 11});
    {
        auto ticker = GetTicker("SPL", OpenMode::ReadWrite);
        ASSERT_TRUE(ticker && ticker->SetSplitInfo(CalendarDay(12000), 1.5F));
        // The older split is accepted, so the call returns true, but it does not replace the newer
        // one.
        ASSERT_TRUE(ticker->SetSplitInfo(CalendarDay(11000), 3.0F));
    }
    const std::string file = FileOf("SPL.dta");
    // Day 12000 is hex 2EE0, low byte first. The factor 1.5 follows as whole part 1 and 5000
    // ten-thousandths (hex 1388).
    EXPECT_EQ(Hex(file.substr(512 + 503, 6)), "E0 2E 01 00 88 13 ");
    auto ticker = GetTicker("SPL", OpenMode::Read);
    EXPECT_EQ(ticker->GetSplitInfo().day.Number(), 12000);
    EXPECT_FLOAT_EQ(ticker->GetSplitInfo().value, 1.5F);
}

// Bytes that our own writer would never produce, so that any bar written back shows: a record on New Year's Day,
// prices a float cannot hold, and a record past the last date.
TEST_F(PriceFiles, OpeningToWriteAndReadingChangesNoByte) {
    struct Case {
        std::string symbol;
        StorageType storage;
        std::string closeBytes;  // the close of the sixth day, as stored
        std::size_t priceSize;
    };
    // Each close would change if it went through a float. Near 5000 floats lie about 0.0005 apart,
    // so 5000.1234 would come back as 5000.1235, and 2^24 + 1 would become 2^24.
    const Case cases[] = {
        {"FOUR", StorageType::FourDecimals, "\x88\x13\xD2\x04", 4},            // 5000.1234
        {"WHOLE", StorageType::Whole, std::string("\x01\x00\x00\x01", 4), 4},  // 2^24 + 1
    };
    const BusinessDay first = kMonday - 5;  // Monday 29 December 2014; day 3 is 1 January
    for (const Case& c : cases) {
        {
            Ticker ticker(c.symbol, OpenMode::Create, ClassType::Stock);
            ASSERT_TRUE(ticker.SetStorageType(c.storage));
            ASSERT_TRUE(ticker.SetFirstDate(first));
            for (int i = 0; i < 12; ++i) ticker.Prices()[first + i] = {.open = 9, .high = 11, .low = 8, .close = 10};
            // Twelve bars are written but the last date is the tenth day, which leaves two records
            // past it.
            ASSERT_TRUE(ticker.SetLastDate(first + 9));
            ASSERT_TRUE(ticker.Close());
        }
        const auto recordSize = *RecordSize(c.storage, false);
        std::string bytes = FileOf(c.symbol + ".dta");
        // Skips open, high and low, three prices, to reach the close in the record of the sixth
        // day.
        bytes.replace(static_cast<std::size_t>(RecordOffset(5, recordSize)) + 3 * c.priceSize, 4, c.closeBytes);
        tickvane::test::WriteFile(equity_ / (c.symbol + ".dta"), bytes);
        // Without a stored record on the holiday and one past the last date, the comparison below
        // would prove nothing about them.
        ASSERT_NE(Hex(bytes.substr(static_cast<std::size_t>(RecordOffset(3, recordSize)), recordSize)),
                  Hex(std::string(recordSize, '\0')))
            << "the holiday holds a record";
        ASSERT_GT(bytes.size(), static_cast<std::size_t>(RecordOffset(11, recordSize)))
            << "a record past the last date";
        {
            auto ticker = GetTicker(c.symbol, OpenMode::ReadWrite);
            ASSERT_TRUE(ticker);
            // The same operator serves reading and writing, so a bar must not count as changed
            // merely because it was asked for. The loop runs far past the twelve records, where a
            // stray write would also lengthen the file.
            for (int i = 0; i < 140; ++i) (void)ticker->Prices()[first + i];
            (void)ticker->ReadBars(first, first + 20);
            EXPECT_TRUE(ticker->Close());
        }
        EXPECT_EQ(Difference(FileOf(c.symbol + ".dta"), bytes), "same") << c.symbol;

        {
            auto ticker = GetTicker(c.symbol, OpenMode::ReadWrite);
            // One real change, written when the ticker goes out of scope. The bytes before and
            // after its record must stay equal, the odd close and the extra records included.
            ticker->Prices()[first + 7].close = 12;
        }
        const std::string changed = FileOf(c.symbol + ".dta");
        ASSERT_EQ(changed.size(), bytes.size()) << c.symbol;
        const auto at = static_cast<std::size_t>(RecordOffset(7, recordSize));
        EXPECT_EQ(Difference(changed.substr(0, at), bytes.substr(0, at)), "same") << "only the changed bar is written";
        EXPECT_EQ(Difference(changed.substr(at + recordSize), bytes.substr(at + recordSize)), "same");
        EXPECT_NE(changed.substr(at, recordSize), bytes.substr(at, recordSize));
    }
}

TEST_F(PriceFiles, PricesThatDoNotFitAreRefusedAndTheRestWritten) {
    market_.Stock("BIG", kMonday, {10, 11, 12}).Group("BIGGRP", ClassType::Group, kMonday);
    {
        auto ticker = GetTicker("BIG", OpenMode::ReadWrite);
        // Too large for the two-byte whole part of the stock's file. Close reports this but still
        // writes the next day's 20, and the refused day keeps its old close of 10.
        ticker->Prices()[kMonday].close = 40000;
        ticker->Prices()[kMonday + 1].close = 20;
        EXPECT_FALSE(ticker->Close()) << "a bar was left out";
    }
    {
        auto group = GetTicker("BIGGRP", OpenMode::ReadWrite);
        group->Prices()[kMonday] = {.open = 50000, .high = 50000, .low = 50000, .close = 50000};
        ASSERT_TRUE(group->SetLastDate(kMonday));
        EXPECT_FALSE(group->Close());
        EXPECT_NE(home_.Log().find("BIGGRP on 01/05/15, 50000.0000, is too large for its file"), std::string::npos)
            << home_.Log();
    }
    auto ticker = GetTicker("BIG", OpenMode::Read);
    EXPECT_FLOAT_EQ(ticker->Prices()[kMonday].close, 10);
    EXPECT_FLOAT_EQ(ticker->Prices()[kMonday + 1].close, 20);
    EXPECT_NE(home_.Log().find("store it as type I"), std::string::npos);
}

TEST_F(PriceFiles, GroupFileLayout) {
    market_.Group("COMPU", ClassType::Sector, kMonday);
    const std::string file = ReadFile(platform::FirstLocalPath(platform::GetGroupPaths()) / "COMPU.idd");
    // The header and the split block, with no bars yet.
    ASSERT_EQ(file.size(), 1024U);
    EXPECT_EQ(file.substr(0, 5), "COMPU");
    EXPECT_EQ(file.substr(5, 20), "COMPU test composite");
    EXPECT_EQ(file.substr(40, 7), "SAZGRPZ");
    const auto first = cfbday(kMonday).Number();
    // Cast to an unsigned byte because char may be signed, and a value above 127 would then
    // compare as negative.
    EXPECT_EQ(static_cast<std::uint8_t>(file[47]), first & 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(file[48]), first >> 8);
}

TEST_F(PriceFiles, UnreadableFilesAndNamesAreRefused) {
    EXPECT_EQ(GetTicker("NONE", OpenMode::Read), nullptr);
    // A failed open for reading must not leave an empty file behind.
    EXPECT_FALSE(platform::QOR_Access(equity_ / "NONE.dta"));
    // With a separator or dots a symbol could name a path outside the equity folder, so such names
    // and the empty one are refused even when creating.
    for (const char* symbol : {"../X", "A/B", "", ".."}) EXPECT_EQ(GetTicker(symbol, OpenMode::Create), nullptr);
    const std::string deep(90, 'd');
    Ticker ticker("DEEP", OpenMode::Create, ClassType::Stock, home_.Outside() / deep);
    EXPECT_TRUE(ticker.isBad());
    EXPECT_NE(home_.Log().find("too long for the master table"), std::string::npos);
}

// Whichever write of a close fails, no day up to the stored last date is left without its bar.
TEST_F(PriceFiles, CloseWritesBarsBeforeTheHeader) {
    for (int failing = 1; failing <= 3; ++failing) {
        // Each round has its own symbol, so a file left by a failed close does not affect the
        // next.
        const std::string symbol = fmt::format("ORD{}", failing);
        market_.Stock(symbol, kMonday, {10, 11});
        {
            auto ticker = GetTicker(symbol, OpenMode::ReadWrite);
            for (int d = 2; d < 200; ++d) ticker->Prices()[kMonday + d] = {.open = 5, .high = 5, .low = 5, .close = 5};
            ASSERT_TRUE(ticker->SetLastDate(kMonday + 199));
            int writes = 0;
            const std::string file = symbol + ".dta";
            // Fails the chosen write to this one file with an I/O error. The counter stands behind
            // the name check, so writes to the master table or the log are not counted.
            platform::SetFileFaultHook([&](platform::FileOperation operation, const platform::Path& path) {
                return operation == platform::FileOperation::Write && path.filename() == file && ++writes == failing
                           ? EIO
                           : 0;
            });
            (void)ticker->Close();
            // Removed before the block ends, because the hook refers to local variables that are
            // destroyed earlier than the ticker, which could still write.
            platform::SetFileFaultHook({});
        }
        auto ticker = GetTicker(symbol, OpenMode::Read);
        ASSERT_TRUE(ticker);
        // Uses the last date that reached the file. Had the header gone first and a block of bars
        // then failed, the header would promise days that read as zeros.
        const auto bars = ticker->ReadBars(kMonday, ticker->GetLastDate());
        for (std::size_t i = 0; i < bars.size(); ++i)
            ASSERT_GT(bars[i].close, 0) << "failing write " << failing << ", day " << i;
    }
}

TEST_F(PriceFiles, StructuralDamageIsReported) {
    market_.Stock("CUT", kMonday, {10, 11}).Stock("ODD", kMonday, {10, 11});
    const std::string good = FileOf("CUT.dta");
    tickvane::test::WriteFile(equity_ / "CUT.dta", good.substr(0, 100));
    EXPECT_EQ(GetTicker("CUT", OpenMode::Read), nullptr) << "a header cut short";
    std::string odd = FileOf("ODD.dta");
    // Byte 44 holds the storage type. The file can still be opened, but its bars come back empty,
    // and the ticker is bad by the time they have been read.
    odd[44] = 'X';
    tickvane::test::WriteFile(equity_ / "ODD.dta", odd);
    auto ticker = GetTicker("ODD", OpenMode::Read);
    ASSERT_TRUE(ticker);
    EXPECT_TRUE(ticker->ReadBars(kMonday, kMonday + 1)[0].close == 0);
    EXPECT_TRUE(ticker->isBad()) << "an unknown storage type";
    EXPECT_NE(home_.Log().find("The ticker ODD is unusable: its storage type 'X' is unknown"), std::string::npos);
}

TEST_F(PriceFiles, DamagedFilesNeverCrash) {
    market_.Stock("DMG", kMonday, std::vector<double>(300, 10.0));
    const std::string good = FileOf("DMG.dta");
    // The seed is fixed and the standard defines the generator's sequence, so a failing round can
    // be repeated.
    std::mt19937 random(3);
    for (int round = 0; round < 150; ++round) {
        std::string bad = good;
        // Every fifth round also cuts the file at a random length, possibly to nothing; the loop
        // below then stops, as a remainder by zero is undefined.
        if (round % 5 == 0) bad.resize(random() % good.size());
        for (int flips = static_cast<int>(random() % 12); flips > 0 && !bad.empty(); --flips)
            bad[random() % bad.size()] = static_cast<char>(random());
        tickvane::test::WriteFile(equity_ / "DMG.dta", bad);
        auto ticker = GetTicker("DMG", OpenMode::Read);
        // Refusing the file is a valid outcome; the rest applies to damage that still lets it
        // open.
        if (!ticker) continue;
        // Damaged dates may lie far apart, so the range is capped. Both ends count, hence at most
        // 2001 bars.
        const auto bars =
            ticker->ReadBars(ticker->GetFirstDate(), std::min(ticker->GetLastDate(), ticker->GetFirstDate() + 2000));
        (void)ticker->SetWeekly(true);
        (void)ticker->Prices()[ticker->GetLastDate()];
        EXPECT_LE(bars.size(), 2001U);
    }
}

}  // namespace
}  // namespace tickvane::marketdb
