/*
 * Checks option symbols, their packed record and the disk store that holds them. The first tests
 * call plain functions: month and strike letters, base names, year texts. The tests on the
 * OptionStore fixture then write real files below a test home: OptionSeries keeps the options in
 * the option data path, while the bases of an underlying go to qoropt.ini. Tests that write and
 * then reopen the store close the writer first by means of an inner block. The helpers Option and
 * Symbols build the input and turn results into short texts to compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/options/option_bases.h"
#include "marketdb/options/option_codes.h"
#include "marketdb/options/option_data_path.h"
#include "marketdb/options/option_series.h"
#include "marketdb/options/option_store_lock.h"
#include "platform/profile.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using tickvane::test::ReadFile;
using tickvane::test::WriteFile;

// Calls run from A to L and puts from M to X, so March is C as a call and O, twelve letters on, as
// a put. Input out of range falls back to January: month 13 gives A and the letter Z gives month
// 1.
TEST(OptionCodes, MonthCodesOfCallsAndPuts) {
    EXPECT_EQ(MonthCode(3, true), 'C');
    EXPECT_EQ(MonthCode(3, false), 'O');
    EXPECT_EQ(MonthCode(12, false), 'X');
    EXPECT_EQ(MonthCode(13, true), 'A');
    EXPECT_EQ(MonthFromCode('O'), 3);
    EXPECT_EQ(MonthFromCode('L'), 12);
    EXPECT_EQ(MonthFromCode('Z'), 1);
    EXPECT_TRUE(IsPutCode('M'));
    EXPECT_FALSE(IsPutCode('L'));
}

TEST(OptionCodes, StrikeCodes) {
    const struct {
        double strike;
        char code;
    } cases[] = {
        {5, 'A'},     {50, 'J'}, {95, 'S'},   {100, 'T'}, {200, 'T'},  {105, 'A'}, {7.5, 'U'}, {8, 'U'},
        {112.5, 'V'}, {17, 'W'}, {22.5, 'X'}, {28, 'Y'},  {32.5, 'Z'}, {31, 0},    {1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(StrikeCode(c.strike), c.code) << c.strike;
}

// Strikes snap to a half step or a multiple of five: 7 goes to 7.5, but 37.5 lies beyond the last
// half step and becomes 40. This is not rounding to the nearest five, since 51 falls to 50 while
// 52 rises to 55.
TEST(OptionCodes, NormalisedStrikes) {
    const struct {
        double strike;
        double stored;
    } cases[] = {
        {27.5, 27.5}, {48, 50}, {101, 100}, {198, 200}, {7, 7.5}, {13, 12.5}, {52, 55}, {51, 50}, {37.5, 40},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NormaliseStrike(c.strike), c.stored) << c.strike;
}

// A symbol does not show where its base ends, so the caller has to pass it. Behind IBM stand the
// month letter C and the strike letter J; with the second letter absent, or another base in front,
// the result is 0.
TEST(OptionCodes, StrikeCodeOfSymbolNeedsTheBase) {
    EXPECT_EQ(StrikeCodeOfSymbol("IBMCJ", "IBM"), 'J');
    EXPECT_EQ(StrikeCodeOfSymbol("IBMC", "IBM"), 0);
    EXPECT_EQ(StrikeCodeOfSymbol("XYZCJ", "IBM"), 0);
}

TEST(OptionCodes, BasesAreOneToThreeLettersOrDigits) {
    EXPECT_TRUE(IsValidOptionBase("IBM"));
    EXPECT_TRUE(IsValidOptionBase("T"));
    EXPECT_TRUE(IsValidOptionBase("Q1"));
    EXPECT_FALSE(IsValidOptionBase(""));
    EXPECT_FALSE(IsValidOptionBase("IBMA"));
    EXPECT_FALSE(IsValidOptionBase("../"));
    EXPECT_FALSE(IsValidOptionBase("T-W"));
    // The default base is the ticker without its signs, in upper case and cut to three characters.
    // A ticker made of signs alone, such as ---, leaves nothing that could serve as a base.
    EXPECT_EQ(DefaultOptionBase("T-W"), "TW");
    EXPECT_EQ(DefaultOptionBase("msft"), "MSF");
    EXPECT_EQ(DefaultOptionBase("---"), "");
}

TEST(OptionDesc, RecordIsPackedWithTheExpiryAtNineAndTheStrikeAtEleven) {
    const OptionDesc option{.base = "IBM",
                            .monthCode = 'C',
                            .strikeCode = 'J',
                            .year = "27",
                            .expiry = BusinessDay(0x1234),
                            .strike = 7.5F,
                            .active = 1};
    // The 17 bytes have no padding: base and end zero at 0 to 3, the two letters at 4 and 5, the
    // year text and its zero at 6 to 8. Numbers lie low byte first, so 0x1234 appears as 34 12.
    // The strike 7.5 does not belong to the letter J, which shows that the record carries both as
    // given and derives neither.
    const OptionDescRecord record = ToRecord(option);
    // 7.5 as a float is 0x40F00000.
    const std::array<std::uint8_t, kOptionDescSize> expected{'I',  'B',  'M',  0,    'C',  'J',  '2',  '7', 0,
                                                             0x34, 0x12, 0x00, 0x00, 0xF0, 0x40, 0x01, 0x00};
    for (std::size_t i = 0; i < kOptionDescSize; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(record[i]), expected[i]) << "byte " << i;
    // The loop above proves only the writing side; reading the same bytes back has to restore each
    // field.
    EXPECT_EQ(OptionFromRecord(record), option);
    EXPECT_EQ(option.Symbol(), "IBMCJ");
    EXPECT_EQ(option.SymbolWithYear(), "IBMCJ27");
}

// Blanks, leading zeros and the century are dropped, so one year has one text and equal years can
// be found by comparing texts. Two-digit years change century somewhere between 49, which is 2049,
// and 99, which is 1999.
TEST(OptionDesc, YearTexts) {
    EXPECT_EQ(NormalisedYearText(" 5"), "5");
    EXPECT_EQ(NormalisedYearText("05"), "5");
    EXPECT_EQ(NormalisedYearText("2027"), "27");
    EXPECT_EQ(NormalisedYearText("x"), std::nullopt);
    EXPECT_EQ(FullYearOfText("5"), 2005);
    EXPECT_EQ(FullYearOfText("99"), 1999);
    EXPECT_EQ(FullYearOfText("49"), 2049);
}

OptionDesc Option(std::string base, char month, char strike, std::string year) {
    // The expiry follows the month letter but is computed for year 27 whatever the year argument
    // says, and the strike is fixed at 50. Options made here therefore differ by base, letters and
    // year text.
    return {.base = std::move(base),
            .monthCode = month,
            .strikeCode = strike,
            .year = std::move(year),
            .expiry = Get3rdFridayDate(MonthFromCode(month), 27),
            .strike = 50,
            .active = 1};
}

std::vector<std::string> Symbols(const std::vector<OptionDesc>& options) {
    std::vector<std::string> symbols;
    for (const OptionDesc& option : options) symbols.push_back(option.SymbolWithYear());
    return symbols;
}

class OptionStore : public ::testing::Test {
protected:
    test::TestHome home;
};

TEST_F(OptionStore, ReadingAMissingStoreFailsAndReadWriteCreatesIt) {
    // No store exists yet. Read reports that by a nonzero status, where ReadWrite below creates
    // the store.
    EXPECT_NE(OptionSeries(OptionSeriesMode::Read).Status(), 0);
    {
        OptionSeries series(OptionSeriesMode::ReadWrite);
        ASSERT_EQ(series.Status(), 0);
        EXPECT_TRUE(series.AddToSeries(Option("IBM", 'C', 'J', "27")));
    }
    OptionSeries series(OptionSeriesMode::Read);
    ASSERT_EQ(series.Status(), 0);
    EXPECT_EQ(series.Count(), 1);
    EXPECT_FALSE(series.AddToSeries(Option("IBM", 'D', 'J', "27"))) << "a read-only store takes nothing";
}

TEST_F(OptionStore, TheYearIsStoredWithoutBlankAndAnOptionOnlyOnce) {
    OptionSeries series(OptionSeriesMode::ReadWrite);
    ASSERT_EQ(series.Status(), 0);
    EXPECT_TRUE(series.AddToSeries(Option("IBM", 'A', 'F', " 5")));
    // Both " 5" and "05" are normalised to "5", so this is a duplicate although the texts passed
    // in differ.
    EXPECT_FALSE(series.AddToSeries(Option("IBM", 'A', 'F', "05")));
    EXPECT_TRUE(series.AddToSeries(Option("IBM", 'A', 'F', "99")));
    EXPECT_FALSE(series.AddToSeries(Option("IBMA", 'A', 'F', "5"))) << "a base over three characters";
    EXPECT_FALSE(series.AddToSeries(Option("IBM", 0, 'F', "5")));
    EXPECT_THAT(Symbols(series.All()), ::testing::ElementsAre("IBMAF5", "IBMAF99"));
}

TEST_F(OptionStore, ABaseMatchesWhole) {
    OptionSeries series(OptionSeriesMode::ReadWrite);
    ASSERT_EQ(series.Status(), 0);
    for (const auto& option : {Option("IB", 'C', 'J', "27"), Option("IBM", 'A', 'F', "27"),
                               Option("IBM", 'C', 'J', "27"), Option("IBN", 'C', 'J', "27")})
        ASSERT_TRUE(series.AddToSeries(option));
    // IB is a prefix of IBM, so a search by leading characters would mix the two series. The same
    // holds for DelAllSeries, which returns the number of options removed.
    EXPECT_THAT(Symbols(series.SeriesOf("IBM")), ::testing::ElementsAre("IBMAF27", "IBMCJ27"));
    EXPECT_THAT(Symbols(series.SeriesOf("IB")), ::testing::ElementsAre("IBCJ27"));
    EXPECT_TRUE(series.SeriesOf("I").empty());
    EXPECT_EQ(series.DelAllSeries("IB"), 1);
    EXPECT_THAT(Symbols(series.All()), ::testing::ElementsAre("IBMAF27", "IBMCJ27", "IBNCJ27"));
    EXPECT_EQ(series.DelAllSeries("IBM"), 2);
    EXPECT_THAT(Symbols(series.All()), ::testing::ElementsAre("IBNCJ27"));
}

TEST_F(OptionStore, DeleteWithoutYearTakesTheFirstOfTheSymbol) {
    OptionSeries series(OptionSeriesMode::ReadWrite);
    ASSERT_EQ(series.Status(), 0);
    for (const char* year : {"27", "5", "99"}) ASSERT_TRUE(series.AddToSeries(Option("T", 'A', 'F', year)));
    // Given a year, the call removes just that option, so a repeat finds nothing and returns
    // false.
    EXPECT_TRUE(series.DelFromSeries(Option("T", 'A', 'F', "99")));
    EXPECT_FALSE(series.DelFromSeries(Option("T", 'A', 'F', "99")));
    EXPECT_TRUE(series.DelFromSeries(Option("T", 'A', 'F', "")));
    // Year texts sort as texts: "27" before "5".
    EXPECT_THAT(Symbols(series.All()), ::testing::ElementsAre("TAF5"));
    EXPECT_EQ(series.Find("T", 'A', 'F')->year, "5");
    EXPECT_FALSE(series.Find("T", 'A', 'G'));
}

TEST_F(OptionStore, CreateEmptyReplacesTheStoreAndKeepsTheBases) {
    ASSERT_EQ(SetBaseByUnderlying("IBM", "IBM", "CB", 0), BaseStatus::Stored);
    {
        OptionSeries series(OptionSeriesMode::ReadWrite);
        ASSERT_TRUE(series.AddToSeries(Option("IBM", 'C', 'J', "27")));
    }
    OptionSeries series(OptionSeriesMode::CreateEmpty);
    ASSERT_EQ(series.Status(), 0);
    EXPECT_EQ(series.Count(), 0);
    // Bases live in qoropt.ini and not in the series tables, so emptying the series does not touch
    // them.
    EXPECT_THAT(GetBasesByUnderlying("IBM"), ::testing::ElementsAre("IBM"));
}

TEST_F(OptionStore, TheStoreLiesInTheOptionDataPath) {
    EXPECT_EQ(OptionDataPath(), home.GetPath()) << "a missing key means the home";
    ASSERT_TRUE(platform::SuiteProfile().Set("PATHS", "Scrivex", ".\\"));
    EXPECT_EQ(OptionDataPath(), home.GetPath());

    // The two names alone make more than 250 characters, so a short fixed buffer anywhere between
    // setting and reading the path would cut it.
    const platform::Path deep = home.Outside() / std::string(200, 'd') / std::string(50, 'e');
    std::filesystem::create_directories(deep);
    ASSERT_TRUE(SetOptionDataPath(deep));
    EXPECT_EQ(OptionDataPath(), deep) << "a long directory is stored whole";
    {
        OptionSeries series(OptionSeriesMode::ReadWrite);
        ASSERT_EQ(series.Status(), 0);
    }
    EXPECT_TRUE(OptionStoreExists(deep));

    ASSERT_TRUE(SetOptionDataPath(home / "OPT"));
    EXPECT_EQ(OptionDataPathSetting(), "OPT/") << "stored relative to the home";
}

TEST_F(OptionStore, BasesAreWrittenAsTickerAndMarket) {
    ASSERT_EQ(SetBaseByUnderlying("IBM", "IBM", "CP", 0), BaseStatus::Stored);
    ASSERT_EQ(SetBaseByUnderlying("IBM", "IBQ", "CB", 1), BaseStatus::Stored);
    ASSERT_EQ(SetBaseByUnderlying("T", "T", "CB", 0), BaseStatus::Stored);
    const std::string text = ReadFile(home / "qoropt.ini");
    EXPECT_NE(text.find("[Option-Underlying]"), std::string::npos) << text;
    // The base is the key; ticker, market, a free third token and the number follow. Number 0 is
    // left out, while number 1 needs the third place kept, hence the two semicolons in the IBQ
    // line.
    EXPECT_NE(text.find("IBM=IBM;CP\n"), std::string::npos) << text;
    EXPECT_NE(text.find("IBQ=IBM;CB;;1\n"), std::string::npos) << text;
    EXPECT_EQ(GetBasesTextByUnderlying("ibm"), "IBM;IBQ");
    EXPECT_EQ(GetBasesTextByUnderlying("IB"), "");
    EXPECT_EQ(GetOptionMarket("IBQ")->market, "CB");
    EXPECT_EQ(GetOptionMarket("IBQ")->number, 1);
    EXPECT_EQ(GetOptionMarket("IBM")->number, 0);
    EXPECT_FALSE(GetOptionMarket("XYZ"));
}

TEST_F(OptionStore, AHandWrittenThirdTokenStays) {
    WriteFile(home / "qoropt.ini", "[Option-Underlying]\nLIB=IBM;CB;leap\n");
    // Storing a known base again changes its market from CB to CP in place. The whole text is
    // compared below, so a lost token or a second line would show.
    ASSERT_EQ(SetBaseByUnderlying("IBM", "LIB", "CP", 0), BaseStatus::Stored);
    EXPECT_EQ(ReadFile(home / "qoropt.ini"), "[Option-Underlying]\nLIB=IBM;CP;leap\n");
}

TEST_F(OptionStore, RefusedBases) {
    EXPECT_EQ(SetBaseByUnderlying("GOOGLE", "GOO", "CB", 0), BaseStatus::TickerTooLong);
    EXPECT_EQ(SetBaseByUnderlying("IBM", "IBMA", "CB", 0), BaseStatus::InvalidBase);
    // The signs = and ; separate the parts of an ini line: I=B would read back as the key I, and
    // C; would shift the tokens behind the market.
    EXPECT_EQ(SetBaseByUnderlying("IBM", "I=B", "CB", 0), BaseStatus::InvalidBase);
    EXPECT_EQ(SetBaseByUnderlying("IBM", "IBM", "", 0), BaseStatus::InvalidMarket);
    EXPECT_EQ(SetBaseByUnderlying("IBM", "IBM", "C;", 0), BaseStatus::InvalidMarket);
    EXPECT_EQ(ReadFile(home / "qoropt.ini"), "");
    EXPECT_NE(BaseStatusMessage(BaseStatus::TickerTooLong, "GOOGLE", "GOO").find("GOOGLE"), std::string::npos);
}

TEST_F(OptionStore, OneWriterAtATime) {
    const OptionStoreLock first;
    ASSERT_TRUE(first);
    // The second attempt comes from the same process, so the lock has to keep out another object
    // and not just another program.
    EXPECT_FALSE(OptionStoreLock());
}

}  // namespace
}  // namespace tickvane::marketdb
