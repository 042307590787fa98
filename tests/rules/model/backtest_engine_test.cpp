/*
 * Drives the back-test engine end to end: fake price series go in, a rule is compiled and walked
 * over them, and the stored result is read back and checked. The fixture's Run compiles the rule,
 * creates the result file, runs the tickers in turn, closes the file and reads it again, leaving
 * the header in header_ and returning the positions. Prices are chosen so that entry, exit and
 * gain can be worked out by hand from bar offsets. The tests outside the fixture need no run and
 * check file names, exit settings and the byte layout of stored records.
 */
#include "rules/model/backtest_engine.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "rules/lang/fake_market.h"
#include "support/test_home.h"

namespace tickvane::rules {
namespace {

using test::Bar;
using test::BarPeriod;
using test::BarSeries;
using test::BusinessDay;
using test::FakeTickers;
using test::kFirstDay;

struct OpenClose {
    float open;
    float close;
};

// One bar a business day from Monday 1 March 1999.
BarSeries Daily(const std::vector<OpenClose>& prices, int firstOffset = 0) {
    BarSeries bars(BarPeriod::Daily, {});
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const auto [open, close] = prices[i];
        // Offsets count business days, so 4 is Friday of the first week and 5 is the Monday after
        // it. With no firstOffset, a bar's index is also its day offset, which the expected dates
        // below rely on.
        bars.Append({.day = kFirstDay + firstOffset + static_cast<int>(i),
                     .open = open,
                     .high = std::max(open, close),
                     .low = std::min(open, close),
                     .close = close});
    }
    return bars;
}

// Open equals close on these bars, so a trade filled at a bar's open has the very price listed for
// that bar.
BarSeries FromCloses(const std::vector<float>& closes) {
    std::vector<OpenClose> prices;
    for (const float close : closes) prices.push_back({close, close});
    return Daily(prices);
}

// The tickers are handed to both engines and must be declared before them, because members are
// built in declaration order and destroyed in reverse.
class BackTest : public ::testing::Test {
protected:
    BackTest() : rules_(tickers_), engine_(tickers_) {
        definition_.testName = "Go test";
        definition_.documentPath = home_ / "doc.rws";
        definition_.entryRule = "Go";
        // Without an index the index figures stay 0; a test that wants them names one itself.
        definition_.index.clear();
        definition_.fromDate = kFirstDay;
        // The range is far longer than the longest series here, 40 bars, so it cuts a walk short
        // only where a test lowers toDate.
        definition_.toDate = kFirstDay + 400;
    }

    // Runs the test over the tickers and reads back what it wrote.
    std::vector<TestPosition> Run(std::string_view code, const std::vector<std::string>& symbols = {"AAA"}) {
        EXPECT_TRUE(rules_.RVMCompile(code, {}));
        EXPECT_EQ(engine_.Open(definition_, BackTestEngine::Mode::Create), BackTestEngine::OpenResult::Opened);
        for (const std::string& symbol : symbols) {
            // The ticker has to be selected first, since RunTicker receives nothing but the rule
            // engine. A symbol without data still yields true.
            rules_.RVMSetTickerByName(symbol, false);
            EXPECT_TRUE(engine_.RunTicker(rules_));
        }
        // Close must come before ReadBack, which reopens the same engine for reading. A run that
        // ends in Abandon instead leaves the previous result in place.
        EXPECT_TRUE(engine_.Close());
        return ReadBack();
    }

    std::vector<TestPosition> ReadBack() {
        std::vector<TestPosition> positions;
        // On this path header_ still holds the values of an earlier run, so header checks that
        // follow say nothing about the current one.
        if (engine_.Open(definition_, BackTestEngine::Mode::Read) != BackTestEngine::OpenResult::Opened) {
            ADD_FAILURE() << "the result file does not open";
            return positions;
        }
        header_ = engine_.Header();
        while (auto position = engine_.ReadPosition()) positions.push_back(*position);
        // Ends the reading so that the engine can be opened again. The file stays on disk, and
        // tests look at its size and bytes after Run.
        engine_.Abandon();
        return positions;
    }

    platform::Path ResultPath() const { return home_ / "Go test.rwp"; }

    tickvane::test::TestHome home_;
    FakeTickers tickers_;
    RuleEngine rules_;
    BackTestEngine engine_;
    BackTestDefinition definition_;
    TestHeader header_;
};

TEST_F(BackTest, EvaluatesForPeriodsAndWritesOneRecordAfterTheHeader) {
    // Tuesday's close of 11 signals, the position opens at Wednesday's open of 12, and two periods
    // later it closes at Friday's open of 15.
    tickers_.Add("AAA", Daily({{10, 10}, {10, 11}, {12, 13}, {13, 14}, {15, 15}}));
    definition_.flags = test_flags::kEvaluate | test_flags::kLong;
    definition_.evalPeriods = 2;
    const auto positions = Run("Go if [Close] = 11.");

    ASSERT_EQ(positions.size(), 1U);
    const TestPosition& p = positions[0];
    EXPECT_EQ(p.status, kClosedPosition);
    EXPECT_TRUE(p.isLong);
    EXPECT_EQ(p.symbol, "AAA");
    EXPECT_EQ(p.entryDay, kFirstDay + 2);  // Wednesday
    EXPECT_EQ(p.entryPrice, 12.0F);
    EXPECT_EQ(p.exitDay, kFirstDay + 4);  // Friday
    EXPECT_EQ(p.exitPrice, 15.0F);
    EXPECT_EQ(p.daysHeld, 2);
    // (15 - 12) / 12 = 25 %.
    EXPECT_NEAR(p.ProfitFraction() * 100, 25.00, 0.005);
    // The best price is Thursday's 14, and (14 - 12) / 12 = 16.67 %. The 15 of the exit bar does
    // not count towards it.
    EXPECT_NEAR(p.BestProfitFraction() * 100, 16.67, 0.005);
    // 25 % x 365 / 2 days held.
    EXPECT_NEAR(p.AnnualReturn(), 4562.50, 0.005);
    EXPECT_EQ(p.indexChange, 0.0F);
    // One header plus one record. The header field checked at offset 142 in
    // RoundTripAtTheirStoredOffsets ends at byte 146, which leaves 39 bytes for the position.
    EXPECT_EQ(std::filesystem::file_size(ResultPath()), 185U);

    EXPECT_EQ(header_.testName, "Go test");
    EXPECT_EQ(header_.winners, 1);
    EXPECT_EQ(header_.losers, 0);
    EXPECT_EQ(header_.winnersDays, 2);
    EXPECT_FLOAT_EQ(header_.largestWinner, 0.25F);
    EXPECT_EQ(header_.indexAnnualReturn, 0.0F);
}

TEST_F(BackTest, EvaluateForTwentyOneClosesAtTheOpenOfTheTwentyFirstBarAfterTheEntryBar) {
    std::vector<OpenClose> prices;
    for (int i = 0; i < 40; ++i) prices.push_back({100.0F + static_cast<float>(i), 101.0F + static_cast<float>(i)});
    tickers_.Add("AAA", Daily(prices));
    definition_.flags = test_flags::kEvaluate | test_flags::kLong;
    // evalPeriods is left at its default, which this test pins at 21. Bar 0 closes at 101 and
    // signals, bar 1 is the entry, and bar 1 + 21 = 22 opens at 100 + 22 = 122.
    const auto positions = Run("Go if [Close] = 101.");
    ASSERT_EQ(positions.size(), 1U);
    EXPECT_EQ(positions[0].entryDay, kFirstDay + 1);
    EXPECT_EQ(positions[0].exitDay, kFirstDay + 22);
    EXPECT_EQ(positions[0].exitPrice, 122.0F);
}

TEST_F(BackTest, ASignalOnTheLastDayEntersAtItsClose) {
    // The last bar opens at 9 and closes at 11, so the entry price tells which of the two was
    // used. No later bar exists whose open could be taken.
    tickers_.Add("AAA", Daily({{10, 10}, {10, 10}, {9, 11}}));
    definition_.flags = test_flags::kEvaluate | test_flags::kLong | test_flags::kIncludeOpen;
    const auto positions = Run("Go if [Close] = 11.");
    ASSERT_EQ(positions.size(), 1U);
    EXPECT_EQ(positions[0].status, kOpenPosition);
    EXPECT_EQ(positions[0].entryDay, kFirstDay + 2);
    EXPECT_EQ(positions[0].entryPrice, 11.0F);
    EXPECT_EQ(positions[0].exitDay, marketdb::kNoDate);
    // An open position has no exit day, but its exit price holds the value at the end of the walk.
    // Here that equals the entry price, so the trade counts as neutral.
    EXPECT_EQ(positions[0].exitPrice, 11.0F);
    EXPECT_EQ(positions[0].AnnualReturn(), 0.0F);  // entry and exit share a day
    EXPECT_EQ(header_.openAtEnd, 1);
    EXPECT_EQ(header_.neutrals, 1);
}

// Each exit strategy alone, on a long entry at 10 (the second bar's open) unless the case says otherwise.
TEST_F(BackTest, ExitStrategies) {
    struct Case {
        const char* name;
        std::int32_t flags;
        std::vector<float> closes;  // the first close signals
        float exitPrice;            // the open, equal to the close, of the bar after the exit signal; 0: none
    };
    // The series that exit have one close just short of the limit and then one exactly on it, so
    // equality must trigger. Profit: the best gain is 2 and 80 % of it 1.6, so 11.7 holds and 11.6
    // exits. Capital: 8.1 holds and 8 exits. Short: 5 x 1.2 = 6, so 5.9 holds. Long: 20 x 0.8 =
    // 16, so 16.1 holds.
    const Case cases[] = {
        {"protect profit waits for 5 % above the entry",
         test_flags::kProtectProfit | test_flags::kLong,
         {1, 10, 10.4F, 10.1F, 10.2F},
         0},
        {"protect profit keeps 80 % of the best gain",
         test_flags::kProtectProfit | test_flags::kLong,
         {1, 10, 12, 11.7F, 11.6F, 9},
         9},
        {"protect capital at 80 % of the entry",
         test_flags::kProtectCapital | test_flags::kLong,
         {1, 10, 8.1F, 8, 7},
         7},
        {"a short trailing stop at 1.2 times the lowest close",
         test_flags::kTrailingStop,
         {1, 10, 9, 5, 5.9F, 6, 3},
         3},
        {"a long trailing stop at 80 % of the best close",
         test_flags::kTrailingStop | test_flags::kLong,
         {1, 10, 20, 16.1F, 16, 2},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tickers_.Add("AAA", FromCloses(c.closes));
        definition_.flags = c.flags;
        const auto positions = Run("Go if [Close] = 1.");
        // Without kIncludeOpen an unclosed position gets no record but is still counted in
        // openAtEnd. In this case the best close, 10.4, is only 4 % above the entry, so the drop
        // to 10.1 triggers nothing.
        if (c.exitPrice == 0) {
            EXPECT_TRUE(positions.empty());
            EXPECT_EQ(header_.openAtEnd, 1);
            continue;
        }
        ASSERT_EQ(positions.size(), 1U);
        EXPECT_EQ(positions[0].entryPrice, 10.0F);
        EXPECT_EQ(positions[0].exitPrice, c.exitPrice);
        EXPECT_EQ(positions[0].status, kClosedPosition);
    }
}

TEST_F(BackTest, TheExitRuleIsTriedOnlyAfterItsPeriodsAndTheWalkMaySignalAgain) {
    // Bar 0 signals and bar 1 is the first period held. Bars 1 and 2 are passed over, the rule
    // passes on bar 3, and the exit is at bar 4's 40. Bar 5 signals again, giving an entry at 50
    // on bar 6 that has no third period before the data ends.
    tickers_.Add("AAA", FromCloses({1, 10, 20, 30, 40, 1, 50, 60}));
    definition_.flags = test_flags::kExitOnRule | test_flags::kLong | test_flags::kIncludeOpen;
    definition_.exitRule = "Out";
    definition_.exitAfterPeriods = 2;
    // Out passes on every bar: the first exit signal is on the third period.
    const auto positions = Run("Go if [Close] = 1.\r\nOut if [Close] > 0.");
    ASSERT_EQ(positions.size(), 2U);
    EXPECT_EQ(positions[0].entryDay, kFirstDay + 1);
    EXPECT_EQ(positions[0].exitDay, kFirstDay + 4);
    EXPECT_EQ(positions[0].exitPrice, 40.0F);
    EXPECT_EQ(positions[1].entryDay, kFirstDay + 6);
    EXPECT_EQ(positions[1].status, kOpenPosition);
    EXPECT_EQ(positions[1].exitPrice, 60.0F);
    // The open position, up from 50 to 60, counts as a winner as well as in openAtEnd.
    EXPECT_EQ(header_.winners, 2);
    EXPECT_EQ(header_.openAtEnd, 1);
}

TEST_F(BackTest, OpenPositionsAreValuedAtTheLastTradingBarOfTheRange) {
    // The last bar of the range is an empty one.
    tickers_.Add("AAA", FromCloses({1, 10, 11, 12, 13, 0, 20}));
    definition_.flags = test_flags::kLong | test_flags::kIncludeOpen;
    definition_.toDate = kFirstDay + 5;
    // Bars 1 to 4 make four periods with the entry bar included, so the minimum is just met even
    // though daysHeld is 3.
    definition_.openMinDays = 4;
    auto positions = Run("Go if [Close] = 1.");
    ASSERT_EQ(positions.size(), 1U);
    EXPECT_EQ(positions[0].exitPrice, 13.0F);
    EXPECT_EQ(positions[0].daysHeld, 3);
    EXPECT_EQ(header_.openAtEnd, 1);

    definition_.openMinDays = 5;  // only four periods held
    positions = Run("Go if [Close] = 1.");
    EXPECT_TRUE(positions.empty());
    // The minimum keeps the record out of the file, not the position out of the count.
    EXPECT_EQ(header_.openAtEnd, 1);
}

TEST_F(BackTest, TheIndexIsReadAtItsNearestTradingBarsInside) {
    tickers_.Add("AAA", Daily({{10, 10}, {10, 11}, {12, 13}, {13, 14}, {15, 15}}));
    // The index has no bar on the entry day and an empty one on the exit day.
    BarSeries index(BarPeriod::Daily, {});
    // Offset 4 carries a zero price, which must be treated as no trading; taken as a real quote it
    // would show the index losing everything.
    for (const auto& [offset, price] : std::vector<std::pair<int, float>>{{0, 100}, {3, 110}, {4, 0}}) {
        index.Append({.day = kFirstDay + offset, .open = price, .high = price, .low = price, .close = price});
    }
    tickers_.Add("IDX", std::move(index));
    definition_.index = "IDX";
    definition_.flags = test_flags::kEvaluate | test_flags::kLong;
    definition_.evalPeriods = 2;
    auto positions = Run("Go if [Close] = 11.");
    ASSERT_EQ(positions.size(), 1U);
    // Only Thursday's bar lies inside Wednesday to Friday.
    EXPECT_EQ(positions[0].indexChange, 0.0F);
    // Monday to Thursday, 4 calendar days.
    EXPECT_FLOAT_EQ(header_.indexAnnualReturn, 10.0F * 36500.0F / (4 * 100.0F));

    // Clearing kLong turns the same trade into a short one: entry at 12, exit at 15, so the profit
    // is 12 - 15 = -3.
    definition_.flags &= ~test_flags::kLong;
    definition_.index = "NONE";  // an index that cannot be opened is none
    positions = Run("Go if [Close] = 11.");
    EXPECT_EQ(header_.indexAnnualReturn, 0.0F);
    EXPECT_FALSE(positions[0].isLong);
    EXPECT_EQ(positions[0].Profit(), -3.0F);
}

TEST_F(BackTest, AMissingTickerIsSkipped) {
    tickers_.Add("AAA", Daily({{10, 10}, {10, 11}, {12, 13}, {13, 14}, {15, 15}}));
    definition_.flags = test_flags::kEvaluate | test_flags::kLong;
    const auto positions = Run("Go if [Close] = 11.", {"MISSING", "AAA"});
    EXPECT_TRUE(positions.empty());
    // The count shows that the run went on to AAA after the missing ticker. Its position is still
    // open because five bars are too few for the default number of periods, and without
    // kIncludeOpen it has no record.
    EXPECT_EQ(header_.openAtEnd, 1);
    EXPECT_NE(home_.Log().find("No Ticker to test"), std::string::npos);
}

TEST_F(BackTest, AFailedRunKeepsTheLastResult) {
    tickers_.Add("AAA", Daily({{10, 10}, {10, 11}, {12, 13}, {13, 14}, {15, 15}}));
    definition_.flags = test_flags::kEvaluate | test_flags::kLong;
    definition_.evalPeriods = 2;
    ASSERT_EQ(Run("Go if [Close] = 11.").size(), 1U);
    const std::string before = tickvane::test::ReadFile(ResultPath());

    // Opening for creation and then abandoning must leave the earlier file unchanged byte for
    // byte.
    ASSERT_EQ(engine_.Open(definition_, BackTestEngine::Mode::Create), BackTestEngine::OpenResult::Opened);
    engine_.Abandon();
    EXPECT_EQ(tickvane::test::ReadFile(ResultPath()), before);
    EXPECT_TRUE(TestExists("Go test", definition_.documentPath));
    DeleteResultFile(definition_);
    EXPECT_FALSE(TestExists("Go test", definition_.documentPath));
    // A file that is not there is reported as Missing, apart from Failed, which stands for one
    // that exists but cannot be used.
    EXPECT_EQ(engine_.Open(definition_, BackTestEngine::Mode::Read), BackTestEngine::OpenResult::Missing);
}

TEST_F(BackTest, AResultFileOfAnotherVersionDoesNotOpen) {
    // The current version is 181, so a header that is well formed apart from its 180 must be
    // turned down.
    TestHeaderBytes bytes = EncodeHeader(TestHeader{.version = 180});
    ASSERT_TRUE(platform::ReplaceFile(ResultPath(), platform::AsText(bytes)));
    EXPECT_EQ(engine_.Open(definition_, BackTestEngine::Mode::Read), BackTestEngine::OpenResult::Failed);
    EXPECT_NE(home_.Log().find("Incompatible Test file, Regenerate Test"), std::string::npos);
}

TEST(TestNames, NamesThatCannotBeFilesAreRefused) {
    for (const char* name : {"", "a/b", "a\\b", "..", ".hidden", "a*"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsUsableTestName(name));
        EXPECT_TRUE(ResultFilePath(name, "/tmp/doc.rws").empty());
    }
    EXPECT_FALSE(IsUsableTestName(std::string(64, 'a')));
    // The result lies in the document's folder under the test's name, the same place ResultPath
    // expects.
    EXPECT_EQ(ResultFilePath("Up test", "/docs/doc.rws"), platform::Path("/docs/Up test.rwp"));
}

TEST(TestNames, TradingNeedsAnExitAndAnExitOnARuleNeedsTheRule) {
    using namespace test_flags;
    struct Case {
        std::int32_t flags;
        const char* exitRule;
        const char* problem;  // empty: accepted
    };
    // Evaluation or including open positions is enough without an exit strategy. Choosing
    // kExitOnRule demands a rule name even when another strategy is set, and a name is all that is
    // checked here: no rule called Down is defined.
    const Case cases[] = {
        {kLong, "", "You must set an exit strategy."},
        {kLong | kIncludeOpen, "", ""},
        {kLong | kEvaluate, "", ""},
        {kLong | kProtectCapital | kExitOnRule, "", "No exit rule was specified"},
        {kEvaluate | kExitOnRule, "", "No exit rule was specified"},
        {kExitOnRule, "Down", ""},
    };
    for (const Case& c : cases) {
        BackTestDefinition test;
        test.flags = c.flags;
        test.exitRule = c.exitRule;
        EXPECT_EQ(ExitStrategyProblem(test).value_or(""), c.problem) << c.flags;
    }
}

TEST(TestRecords, RoundTripAtTheirStoredOffsets) {
    // The values probe the field widths: 70000 does not fit in 16 bits, the days include a
    // negative one and one near the 16-bit limit, and the symbol has eight letters.
    const TestPosition position{.daysHeld = 70000,
                                .status = kClosedPosition,
                                .isLong = false,
                                .symbol = "ABCDEFGH",
                                .entryDay = BusinessDay(-5),
                                .entryPrice = 1.5F,
                                .exitDay = BusinessDay(30000),
                                .exitPrice = 2.5F,
                                .worstPrice = 3.5F,
                                .bestPrice = 0.5F,
                                .indexChange = -0.25F};
    const TestPositionBytes bytes = EncodePosition(position);
    EXPECT_EQ(DecodePosition(bytes), position);
    EXPECT_EQ(bytes[4], std::byte{'C'});
    EXPECT_EQ(platform::Load<std::int16_t>(bytes, 21), 30000);
    EXPECT_EQ(bytes[14], std::byte{0});

    // 70 letters are more than the field holds, so encoding has to cut the name to 64.
    TestHeader header{.testName = std::string(70, 'n'), .index = "INDEX", .openAtEnd = 7};
    const TestHeaderBytes stored = EncodeHeader(header);
    EXPECT_EQ(platform::Load<std::int32_t>(stored, 0), 181);
    EXPECT_EQ(platform::Load<std::int32_t>(stored, 142), 7);
    // The header sets no dates, and the value stored here for an unset field is the smallest
    // 16-bit number.
    EXPECT_EQ(platform::Load<std::int16_t>(stored, 78), INT16_MIN);
    header.testName.resize(64);  // the field keeps room for its zero
    EXPECT_EQ(DecodeHeader(stored), header);
}

}  // namespace
}  // namespace tickvane::rules
