/*
 * Strategies are built from settings and criteria in a temporary home, pushed through saving,
 * encoding, decoding and listing, and compared both as objects and byte by byte. The byte tests
 * fix a header of 107 bytes followed by one 37-byte record per criterion, with numbers stored low
 * byte first. A TestHome comes first in the tests that touch settings or strategy files, because
 * the paths used later are taken while it is alive. The tests on damaged bytes and on names work
 * in memory and need no home.
 */
#include "fundamentals/engine/strategy_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "fundamentals/data/fund_tables.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

// Two records after the header give 107 + 2 × 37 = 181 bytes. A change to this size or to an
// offset below changes the stored format, so files already saved would no longer be read the same
// way.
TEST(StrategyFile, SavesTheStrategyVALUEIn181Bytes) {
    test::TestHome home;
    test::WriteFile(SettingsPath(),
                    "[SelectedFields]\nfieldstype=PROSEARCH\nNumFields=3\n0=1\n1=2\n2=7\n"
                    "[RankFields]\nLIST=MYLIST\n");
    {
        // The block ends the life of the criteria object before the settings are read below, so
        // CurrentStrategy works from what was stored and not from an object still open.
        CritData criteria(platform::OpenMode::Create);
        ASSERT_TRUE(criteria.AddCritera({1, 'P', true, kAscending, RankSource::Master, 60}));
        ASSERT_TRUE(criteria.AddCritera({2, 'P', true, kDescending, RankSource::Master, 40}));
    }
    const platform::IniFile ini(SettingsPath());
    Strategy value = CurrentStrategy(ini, "Cheap and profitable");
    // All three selected fields come back, although only 1 and 2 were given criteria. Dropping the
    // last entry leaves the two records that the size below counts on.
    ASSERT_EQ(value.criteria.size(), 3U);
    value.criteria.pop_back();
    // A list name under RankFields is not enough to make the strategy use a list.
    EXPECT_FALSE(value.usesList);
    // The name is given in lower case here and in upper case when loading. Both must reach the
    // same file, whose name is the type letter followed by the name in capitals.
    ASSERT_TRUE(SaveStrategy('P', "value", value));
    const platform::Path path = StrategyFilePath('P', "value");
    EXPECT_EQ(path.parent_path(), FundamentalsDirectory());
    EXPECT_EQ(path.filename(), "PVALUE.SRT");
    const std::string bytes = test::ReadFile(path);
    ASSERT_EQ(bytes.size(), 181U);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x53\x01", 2));  // 339
    // The text has 20 characters, so comparing 21 also checks the zero byte that ends it.
    EXPECT_EQ(bytes.substr(13, 21), std::string("Cheap and profitable\0", 21));
    EXPECT_EQ(bytes.substr(105, 2), std::string("\xE7\x03", 2));  // no field for codes: 999
    // The first record starts right after the header with the field number in two bytes, then the
    // type letter. The explicit length keeps the zero byte inside the expected string.
    EXPECT_EQ(bytes.substr(107, 3), std::string("\x01\x00P", 3));

    const auto loaded = LoadStrategy('P', "VALUE");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->criteria, value.criteria);
    EXPECT_EQ(loaded->description, value.description);
    EXPECT_EQ(ListStrategies('P').strategies.size(), 1U);
    EXPECT_EQ(ListStrategies('P').strategies[0].name, "VALUE");
    // The type letter in front of the file name keeps the listings apart, so a strategy of type P
    // must not show up under M.
    EXPECT_TRUE(ListStrategies('M').strategies.empty());
}

TEST(StrategyFile, TheListNamesEveryFileOfAnotherVersion) {
    test::TestHome home;
    std::filesystem::create_directories(FundamentalsDirectory());
    Strategy strategy;
    strategy.description = "Fine";
    ASSERT_TRUE(SaveStrategy('P', "GOOD", strategy));
    std::string old = EncodeStrategy(strategy);
    // Only the low byte changes: 0x0152 is 338, while 0x0153 is the 339 that the encoder writes.
    old[0] = '\x52';  // 338
    test::WriteFile(StrategyFilePath('P', "OLD"), old);
    // This file carries the right version but ends after it, so it has to be skipped for its
    // length and not for its number.
    test::WriteFile(StrategyFilePath('P', "CUT"), std::string("\x53\x01", 2));

    const StrategyListing listing = ListStrategies('P');
    ASSERT_EQ(listing.strategies.size(), 1U);
    EXPECT_EQ(listing.strategies[0].name, "GOOD");
    ASSERT_EQ(listing.skipped.size(), 2U);
    // CUT was written after OLD but is listed first, so the skipped files come in order of name
    // and not of creation.
    EXPECT_EQ(listing.skipped[0].name, "CUT");
    EXPECT_EQ(listing.skipped[1].name, "OLD");
    EXPECT_EQ(listing.skipped[1].problem, StrategyProblem::WrongVersion);
    EXPECT_EQ(StrategyProblemText("OLD", StrategyFileProblem('P', "OLD")),
              "Strategy Data File OLD \n Incorrect version!");
    EXPECT_EQ(StrategyProblemText("NONE", StrategyFileProblem('P', "NONE")),
              "Unable to open your Strategy Data File NONE!");
}

TEST(StrategyFile, AFieldWithoutCriteriaIsStoredUnranked) {
    test::TestHome home;
    test::WriteFile(SettingsPath(), "[SelectedFields]\nfieldstype=PROSEARCH\nNumFields=1\n0=7\n");
    const Strategy strategy = CurrentStrategy(platform::IniFile(SettingsPath()), "");
    ASSERT_EQ(strategy.criteria.size(), 1U);
    const std::string bytes = EncodeStrategy(strategy);
    // The pieces add up to one whole record: 7 + 8 + 2 + 8 + 1 + 2 + 8 + 1 = 37 bytes. Numbers
    // without a criterion are stored as zeros and single letters as blanks, so a field that is
    // selected but not ranked still takes a full record.
    EXPECT_EQ(bytes.substr(107, 37), std::string("\x07\x00P\x00\x00  ", 7) + std::string(8, '\0') +
                                         std::string(2, '\0') + std::string(8, '\0') + " " + std::string(2, '\0') +
                                         std::string(8, '\0') + " ");
}

TEST(StrategyFile, ReadsDamagedFilesWithinBounds) {
    Strategy strategy;
    strategy.criteria = {CritDesc{1, 'P'}, CritDesc{2, 'P'}};
    std::string bytes = EncodeStrategy(strategy);
    // Without its last byte the second record has 36 of 37 bytes. It is dropped whole and the
    // complete one before it is kept.
    EXPECT_EQ(DecodeStrategy(bytes.substr(0, bytes.size() - 1))->criteria.size(), 1U);
    // One hundred bytes do not even fill the 107-byte header, so there is no strategy to return at
    // all.
    EXPECT_FALSE(DecodeStrategy(bytes.substr(0, 100)));
    bytes[0] = 82;  // version 338
    EXPECT_FALSE(DecodeStrategy(bytes));
    // Texts without their zero byte end at their field.
    std::string unterminated = EncodeStrategy(Strategy{});
    // Nine characters fill the list name at offsets 2 to 10 and leave no room for a zero byte. A
    // reader that looked for the zero would run on into the next field.
    std::fill(unterminated.begin() + 2, unterminated.begin() + 11, 'X');
    EXPECT_EQ(DecodeStrategy(unterminated)->rankList, "XXXXXXXXX");
}

TEST(StrategyFile, NamesMustMakeAFileAndBeChosenAgain) {
    EXPECT_EQ(CheckStrategyName("VALUE"), StrategyNameCheck::Usable);
    EXPECT_EQ(CheckStrategyName(""), StrategyNameCheck::Empty);
    // Seven characters are the most a name can have: the type letter goes in front, and eight more
    // would make a file name of nine.
    EXPECT_EQ(CheckStrategyName("EIGHTCHR"), StrategyNameCheck::TooLong);
    for (const char* name : {"A B", "A/B", "..", ".X", "A*"}) {
        EXPECT_EQ(CheckStrategyName(name), StrategyNameCheck::Unusable) << name;
    }
}

TEST(StrategyFile, CodesFromTheRatingTakeTheCurrentFieldSet) {
    test::TestHome home;
    platform::IniFile ini(SettingsPath());
    Strategy strategy;
    strategy.codes = {true, false, "FUN", false, "MARKETGUIDE", 5};
    ASSERT_TRUE(ApplyStrategyCodes(ini, strategy, "PROSEARCH"));
    // The strategy names MARKETGUIDE as its own field set, but the set passed to the call is the
    // one stored. The code FUN still comes from the strategy.
    EXPECT_EQ(ini.GetString("URCSettings", "FieldsType"), "PROSEARCH");
    EXPECT_EQ(ini.GetString("URCSettings", "UrcCode"), "FUN");
}

}  // namespace
}  // namespace tickvane::fundamentals
