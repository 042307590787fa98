/*
 * Runs whole download and update passes over a FetchHome and checks what they leave behind: option
 * series, day files, fundamentals, ratings, bars, messages and the log. A download stores which
 * options exist, and an update with option prices switched on then writes their day files, so the
 * first must come before the second. The "update" setting is a sum of numbers that selects the
 * work of an update. Breaks are provoked through a failing feed address or a limit on progress
 * polls, to show which data is replaced and which stays.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fetch/engine/option_files.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/options/option_bases.h"
#include "marketdb/options/option_series.h"
#include "marketdb/tickers/ticker.h"
#include "platform/messages.h"
#include "support/fundamentals/value_strategy.h"
#include "support/update/fetch_home.h"

namespace tickvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Closes of 10.5, 11 and 11.5 on three successive days. The tests recognise by these values which
// day, if any, reached the stored bars.
constexpr std::string_view kAaaWeek =
    "2024-01-10,10,11,9.5,10.5,123400,,\n"
    "2024-01-11,10.5,11.5,10,11,123500,,\n"
    "2024-01-12,11,12,10.5,11.5,123600,,\n";

// AAA has options under the base AAA; the feed lists three, one of them expired.
class OptionsTest : public testing::Test {
protected:
    OptionsTest() {
        fetch.market.Stock("AAA", FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
        {
            marketdb::Ticker aaa("AAA", platform::OpenMode::ReadWrite);
            aaa.SetOptions(true);
            // A constructor cannot use the ASSERT macros, which return from the function, so a
            // failed setup throws instead.
            if (!aaa.Close()) throw std::runtime_error("AAA cannot be written");
        }
        if (marketdb::SetBaseByUnderlying("AAA", "AAA", "CB", 0) != marketdb::BaseStatus::Stored) {
            throw std::runtime_error("the base cannot be stored");
        }
        fetch.WritePrices("AAA", std::string(kAaaWeek));
        // The rows without a date list the options, those with one carry prices. Both options have
        // a price on the 12th but only AAAAJ has one on the 11th, which decides the sizes of the
        // day files.
        WriteFile(fetch.home / "feed/options/AAA.csv",
                  "Symbol,Expiry,Strike,Date,Open,High,Low,Close,Volume,OpenInterest\n"
                  "AAAAJ,2024-01-19,150,,,,,,,\n"
                  "AAAMJ,2024-01-19,150,,,,,,,\n"
                  "AAALI,2023-12-15,145,,,,,,,\n"
                  "AAAAJ,2024-01-19,150,2024-01-12,2,2.5,1.5,2.25,40,300\n"
                  "AAAMJ,2024-01-19,150,2024-01-12,1,1.5,0.5,1.25,20,100\n"
                  "AAAAJ,2024-01-19,150,2024-01-11,1,1,1,1,10,100\n");
    }
    FetchHome fetch;
};

TEST_F(OptionsTest, TheDownloadKeepsOnlyCurrentOptionsAndTheUpdateWritesTheirDayFiles) {
    const fetch::PassOutcome download = fetch.DownloadOptions();
    ASSERT_TRUE(download.succeeded) << download.failure << fetch.connectionLog;
    // One request for the one base, however many options its file lists.
    EXPECT_EQ(download.requests, 1);
    {
        marketdb::OptionSeries series(marketdb::OptionSeriesMode::Read);
        ASSERT_EQ(series.Status(), 0);
        std::vector<std::string> symbols;
        for (const marketdb::OptionDesc& option : series.All()) symbols.push_back(option.SymbolWithYear());
        // AAALI expired on 2023-12-15 and is dropped. AAAAJ stands in three rows of the feed but
        // is stored once.
        EXPECT_THAT(symbols, ElementsAre("AAAAJ24", "AAAMJ24"));
    }
    // The download does not touch the prices.
    EXPECT_EQ(fetch.Bars("AAA", FetchHome::Day(10), FetchHome::Day(10)).front().close, 0.0F);

    // 36383 - 3615 = 32768, the part that stands for option prices.
    fetch.SetConfig("update", "36383");  // 3615 and option prices
    const fetch::PassOutcome update = fetch.Update();
    ASSERT_TRUE(update.succeeded) << update.failure << fetch.connectionLog;
    const Path folder = fetch.home / "eqopt";
    // The name is the stem with month and day. The 12th holds two records, the call and the put,
    // and the 11th only the call's.
    ASSERT_EQ(std::filesystem::file_size(folder / "AAA0112.od"), 2 * fetch::OptionPriceRecord::kSize);
    EXPECT_EQ(std::filesystem::file_size(folder / "AAA0111.od"), fetch::OptionPriceRecord::kSize);
    const std::string day = ReadFile(folder / "AAA0112.od");
    const auto first = fetch::OptionPriceRecord::Load(platform::AsBytes(day).subspan(0, 75));
    EXPECT_EQ(first.stem, "AAA");
    // The feed's AAAAJ, with a space between the base and the two code letters. The first letter
    // gives both type and month: A is a January call, M in the next record a January put.
    EXPECT_EQ(first.name, "AAA AJ");
    EXPECT_EQ(first.close, 2.25F);
    EXPECT_EQ(first.volume, 40.0F);
    EXPECT_EQ(first.callPut, 'C');
    EXPECT_EQ(first.expiryMonth, 1);
    EXPECT_EQ(first.expiryYear, 24);
    EXPECT_EQ(first.strike, 50.0F);  // 150 modulo 100
    // Records follow each other without a gap, so the second starts at byte 75.
    const auto put = fetch::OptionPriceRecord::Load(platform::AsBytes(day).subspan(75, 75));
    EXPECT_EQ(put.callPut, 'P');
    // The underlying's own price goes into a separate file of the same day: one record with AAA's
    // close from the price feed.
    const std::string underlying = ReadFile(folder / "AAA0112.ud");
    ASSERT_EQ(underlying.size(), fetch::OptionPriceRecord::kSize);
    EXPECT_EQ(fetch::OptionPriceRecord::Load(platform::AsBytes(underlying)).close, 11.5F);
    EXPECT_THAT(fetch.Log(), testing::Not(HasSubstr("Incomplete")));

    // A second run of the same day overwrites each option's record.
    ASSERT_TRUE(fetch.Reload(FetchHome::Day(12), FetchHome::Day(12)).succeeded) << fetch.connectionLog;
    // Still two records: a reload that appended would have left four.
    EXPECT_EQ(std::filesystem::file_size(folder / "AAA0112.od"), 2 * fetch::OptionPriceRecord::kSize);
}

TEST_F(OptionsTest, ADownloadThatBreaksOffReplacesOnlyTheBasesReceived) {
    fetch.market.Stock("BBB", FetchHome::Day(2), {9, 9, 9, 9, 9, 9});
    {
        marketdb::Ticker bbb("BBB", platform::OpenMode::ReadWrite);
        bbb.SetOptions(true);
        ASSERT_TRUE(bbb.Close());
    }
    ASSERT_EQ(marketdb::SetBaseByUnderlying("BBB", "BBB", "CB", 0), marketdb::BaseStatus::Stored);
    WriteFile(fetch.home / "feed/options/BBB.csv", "Symbol,Expiry,Strike\nBBBAJ,2024-01-19,150\n");
    {
        marketdb::OptionSeries series(marketdb::OptionSeriesMode::ReadWrite);
        // A February expiry that the feed does not list. Whether such an option is still there
        // after the download tells if its base was replaced.
        const marketdb::BusinessDay expiry = marketdb::ctbday(marketdb::dmy_to_j(16, 2, 2024));
        ASSERT_TRUE(series.AddToSeries({"AAA", 'B', 'J', "24", expiry, 150, 1}));
        ASSERT_TRUE(series.AddToSeries({"BBB", 'B', 'J', "24", expiry, 150, 1}));
    }
    // With this setting a single failed answer is enough to break off the download, so FailOnce
    // suffices.
    fetch.SetConfig("retries", "1");
    fetch.ServeFeed().FailOnce("/options/BBB.csv");
    const fetch::PassOutcome download = fetch.DownloadOptions();
    EXPECT_FALSE(download.succeeded);
    marketdb::OptionSeries series(marketdb::OptionSeriesMode::Read);
    std::vector<std::string> symbols;
    for (const marketdb::OptionDesc& option : series.All()) symbols.push_back(option.SymbolWithYear());
    // AAA's lists came and replace its options; BBB's did not, and it keeps its own.
    EXPECT_THAT(symbols, ElementsAre("AAAAJ24", "AAAMJ24", "BBBBJ24"));
    // The count in brackets is of bases, not options: only AAA came, though it brought two
    // options.
    EXPECT_THAT(fetch.Log(), HasSubstr("came only in part: the bases received (1)"));
}

TEST(Fundamentals, SlashFStoresTheSelectedFieldsAndRanksThem) {
    FetchHome fetch;
    WriteValueStrategy();
    // 11807 - 3615 = 8192, the part that stands for ranking.
    fetch.SetConfig("update", "11807");  // 3615 and Rank Fundamentals
    for (const char* symbol : {"AAA", "BBB"}) fetch.market.Stock(symbol, FetchHome::Day(2), {9, 9, 9, 9, 9, 9});
    fetch.WritePrices("AAA", std::string(kAaaWeek));
    fetch.WritePrices("BBB", std::string(kAaaWeek));
    // AAA's rows give the fields by name and BBB's by number. Both forms must end in the same
    // fields: BBB's field 2 is read back as ROE below.
    WriteFile(fetch.home / "feed/fundamentals/AAA.csv", "Date,Field,Value\n2024-01-12,PE,12\n2024-01-12,ROE,0.2\n");
    WriteFile(fetch.home / "feed/fundamentals/BBB.csv", "Date,Field,Value\n2024-01-12,1,20\n2024-01-12,2,0.1\n");

    const fetch::PassOutcome outcome = fetch.Update(/*fundamentals=*/true);
    ASSERT_TRUE(outcome.succeeded) << outcome.failure << fetch.connectionLog;
    fundamentals::FundData data(platform::OpenMode::Read);
    const auto pe = data.FindFundamentals("AAA", 'P', kPE);
    ASSERT_TRUE(pe) << fetch.Log();
    EXPECT_DOUBLE_EQ(pe->value, 12);
    EXPECT_EQ(pe->date, FetchHome::Day(12));
    // The expected value is the float nearest to 0.1, widened to double. The double 0.1 would not
    // match, as it differs from the eighth decimal on or so.
    EXPECT_DOUBLE_EQ(data.FindFundamentals("BBB", 'P', kROE)->value, 0.1F);
    // The lower PE and the higher ROE rate AAA first.
    const std::map<std::string, int> ratings = StoredRatings();
    ASSERT_EQ(ratings.size(), 2U) << fetch.Log();
    EXPECT_GT(ratings.at("AAA"), ratings.at("BBB"));

    // Without "/f" no fundamentals are asked for.
    WriteFile(fetch.home / "feed/fundamentals/AAA.csv", "Date,Field,Value\n2024-01-12,PE,99\n");
    (void)fetch.Reload(FetchHome::Day(12), FetchHome::Day(12));
    // The feed now offers a PE of 99, so finding the 12 again shows that the reload did not fetch
    // it.
    fundamentals::FundData again(platform::OpenMode::Read);
    EXPECT_DOUBLE_EQ(again.FindFundamentals("AAA", 'P', kPE)->value, 12);
}

TEST(Cancel, DuringProcessingWhatWasAppliedIsAnnouncedAndRecomputedButNoReportsRun) {
    FetchHome fetch;
    fetch.SetConfig("update", std::to_string(3615 + 64));
    for (const char* symbol : {"AAA", "BBB", "CCC"}) {
        fetch.market.Stock(symbol, FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
        fetch.WritePrices(symbol, std::string(kAaaWeek));
    }
    // One poll for each master record while building, then one for each response: the cancel comes after two.
    fetch.progress.cancelAfter = 4 + 2;
    // Opened before the update, so that it is already listening when the change is announced.
    platform::MessageListener chart("plotwise");
    const fetch::PassOutcome outcome = fetch.Update();
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.canceled);
    // The cancel falls between the stocks: AAA's prices are in, CCC's are not. The exact count is
    // left open.
    EXPECT_GE(outcome.processed, 1);
    EXPECT_EQ(fetch.Bars("AAA", FetchHome::Day(10), FetchHome::Day(10)).front().close, 10.5F);
    EXPECT_EQ(fetch.Bars("CCC", FetchHome::Day(10), FetchHome::Day(10)).front().close, 0.0F);
    EXPECT_EQ(fetch.RunsOf("gazette"), "");
    EXPECT_THAT(fetch.Log(), testing::Not(HasSubstr("Incomplete")));  // no report after a cancel
    EXPECT_THAT(fetch.connectionLog, HasSubstr("Canceled; what was applied so far stays."));
    bool heard = false;
    // Takes deliveries until none is left. Other kinds may be among them, so each is tested for
    // being a message before its kind is read.
    while (const auto delivery = chart.Receive()) {
        if (const auto* message = std::get_if<platform::QORMessage>(&*delivery)) {
            heard = heard || message->kind == platform::QORMSG_DATACHANGED;
        }
    }
    EXPECT_TRUE(heard);

    // The next pass starts afresh.
    fetch.progress.cancelAfter = -1;
    // With the limit lifted, this pass fills in the prices of CCC that the canceled one left out,
    // and only now is gazette started, once.
    const fetch::PassOutcome next = fetch.Update();
    EXPECT_TRUE(next.succeeded) << next.failure;
    EXPECT_EQ(fetch.Bars("CCC", FetchHome::Day(12), FetchHome::Day(12)).front().close, 11.5F);
    EXPECT_EQ(fetch.RunsOf("gazette"), "X\n");
}

}  // namespace
}  // namespace tickvane::test
