/*
 * Tests the two ways of removing stored fundamentals: compaction, which keeps only what the
 * strategy uses, and clearing of chosen tickers. The fixture stores the same five records for
 * three tickers, with settings that select two fields and criteria that rank one. A progress stub
 * plays the user by cancelling, answering questions and collecting messages. Where nothing may
 * change, the data and index files are compared byte for byte before and after.
 */
#include "fundamentals/engine/clearing.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "platform/file.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

using marketdb::BusinessDay;

// PE and ROE are the numbers that the fixture's settings select with 0=1 and 1=2; field 3 is
// stored but not selected.
constexpr std::int16_t kPE = 1;
constexpr std::int16_t kROE = 2;
constexpr std::int16_t kUnselected = 3;

// Set cancel or answer before the call under test. By default nothing is cancelled and each
// question gets a yes.
class Cancelling : public platform::QuietProgress {
public:
    bool Canceled() override { return cancel; }
    bool Ask(std::string_view, bool) override { return answer; }
    void Message(std::string_view text) override { messages.emplace_back(text); }
    bool cancel = false;
    bool answer = true;
    std::vector<std::string> messages;
};

class Clearing : public ::testing::Test {
protected:
    void SetUp() override {
        const BusinessDay first(1000);
        market_.Stock("AAA", first, {1, 2}).Stock("BBB", first, {1, 2}).Stock("CCC", first, {1, 2});
        test::WriteFile(SettingsPath(), "[SelectedFields]\nfieldstype=PROSEARCH\nNumFields=2\n0=1\n1=2\n");
        CritData criteria(platform::OpenMode::Create);
        // Only PE gets criteria. ROE is selected but unranked, so the rank 50 stored for it below
        // is one that compaction must drop.
        ASSERT_TRUE(criteria.AddCritera({kPE, 'P', true, kAscending, RankSource::Master, 60}));
        FundData data(platform::OpenMode::Create);
        for (const char* ticker : {"AAA", "BBB", "CCC"}) {
            for (std::int16_t field : {kPE, kROE, kUnselected}) {
                ASSERT_TRUE(data.AddFundamentals({ticker, 'P', field, first, 1.0, 50}));
            }
            ASSERT_TRUE(data.AddFundamentals({ticker, 'M', kPE, first, 1.0}));
            ASSERT_TRUE(data.AddFundamentals({ticker, 'P', kRatingField, first, 70, 70}));
        }
    }
    // The list is opened and closed within this call, so compaction afterwards finds the ticker
    // inactive on disk.
    void Deactivate(const std::string& symbol) {
        marketdb::MasterList master(platform::OpenMode::ReadWrite);
        auto record = master.FindTicker(symbol);
        record->active = false;
        ASSERT_TRUE(master.UpdateTicker(*record));
    }
    // The index is included because a table with old data and a new index would not be unchanged.
    std::string TableBytes() {
        return test::ReadFile(FundamentalTablePath(kFundDataName)) +
               test::ReadFile(FundamentalTablePath(kFundDataName).replace_extension(".ndx"));
    }
    test::TestHome home_;
    test::MarketBuilder market_;
    Cancelling progress_;
};

TEST_F(Clearing, CompactionKeepsWhatTheStrategyFollows) {
    Deactivate("CCC");
    ASSERT_EQ(CompactFundamentals(progress_), CompactOutcome::Compacted);
    FundData data(platform::OpenMode::Read);
    std::set<std::tuple<std::string, char, int, int>> kept;
    // All five records of CCC are gone because the ticker is inactive.
    for (const FundDesc& desc : data.AllFundamentals()) kept.insert({desc.ticker, desc.source, desc.field, desc.rank});
    // PE keeps its rank, ROE is not ranked, field 3 is not selected, the 'M' values are of another set.
    const std::set<std::tuple<std::string, char, int, int>> expected{
        {"AAA", 'P', kPE, 50}, {"AAA", 'P', kROE, -1}, {"AAA", 'P', kRatingField, 70},
        {"BBB", 'P', kPE, 50}, {"BBB", 'P', kROE, -1}, {"BBB", 'P', kRatingField, 70}};
    EXPECT_EQ(kept, expected);
    // No table of this name may be left in the directory once compaction is done.
    EXPECT_FALSE(FundamentalFilesExist((FundamentalsDirectory() / "qorxxx").string()));
}

TEST_F(Clearing, ACanceledOrFailedCompactionLeavesTheTableAsItWas) {
    Deactivate("CCC");
    const std::string before = TableBytes();
    progress_.cancel = true;
    EXPECT_EQ(CompactFundamentals(progress_), CompactOutcome::Unchanged);
    EXPECT_EQ(TableBytes(), before);
    progress_.cancel = false;

    // Each rename fails with an I/O error while the other file operations work, so compaction
    // breaks at the point where files are renamed.
    platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path&) {
        return operation == platform::FileOperation::Rename ? EIO : 0;
    });
    const CompactOutcome outcome = CompactFundamentals(progress_);
    // The hook goes before the checks, so that neither the reads below nor later tests meet the
    // fault.
    platform::SetFileFaultHook(nullptr);
    EXPECT_EQ(outcome, CompactOutcome::Failed);
    EXPECT_EQ(TableBytes(), before);
    EXPECT_FALSE(progress_.messages.empty());
}

TEST_F(Clearing, WithoutSelectedFieldsAskedFirstEverythingGoes) {
    // Replaces the fixture's settings. With no field selected there is nothing to keep, so
    // compaction means emptying the table, and a no must leave each byte in place.
    test::WriteFile(SettingsPath(), "[SelectedFields]\nfieldstype=PROSEARCH\nNumFields=0\n");
    const std::string before = TableBytes();
    progress_.answer = false;
    EXPECT_EQ(CompactFundamentals(progress_), CompactOutcome::Refused);
    EXPECT_EQ(TableBytes(), before);
    progress_.answer = true;
    EXPECT_EQ(CompactFundamentals(progress_), CompactOutcome::ClearedAll);
    EXPECT_EQ(FundData(platform::OpenMode::Read).GetNumRecords(), 0);
}

TEST_F(Clearing, ClearsValuesRanksAndCodesOfTheChosenTickers) {
    {
        auto ticker = marketdb::GetTicker("AAA", platform::OpenMode::ReadWrite);
        ticker->SetURC("FUN090");
        // Closed before clearing starts, so the code is stored by then.
        ASSERT_TRUE(ticker->Close());
    }
    const std::vector<std::string> aaa{"AAA"};
    // Each call sets one option, which shows that the options work separately: AAA loses its code
    // here, yet its rank is still 50 further down.
    ASSERT_TRUE(ClearFundamentals({.codes = true}, aaa, progress_));
    EXPECT_EQ(marketdb::MasterList(platform::OpenMode::Read).FindTicker("AAA")->urc, "");

    const std::vector<std::string> bbb{"BBB"};
    ASSERT_TRUE(ClearFundamentals({.ranks = true}, bbb, progress_));
    FundData data(platform::OpenMode::Read);
    // Clearing ranks keeps the PE record and resets its rank, but the rating is a record of its
    // own and is deleted.
    EXPECT_EQ(data.FindFundamentals("BBB", 'P', kPE)->rank, kNoRank);
    EXPECT_FALSE(data.FindFundamentals("BBB", 'P', kRatingField));
    EXPECT_EQ(data.FindFundamentals("AAA", 'P', kPE)->rank, 50);

    ASSERT_TRUE(ClearFundamentals({.fundamentals = true}, aaa, progress_));
    // The table was opened before this clearing, so the check also shows that an open reader sees
    // the deletion.
    EXPECT_TRUE(data.TickerFundamentals("AAA").empty());
    // Three 'P' fields, one 'M' value and the rating: the ticker that was not chosen keeps them
    // all.
    EXPECT_EQ(data.TickerFundamentals("CCC").size(), 5U);
}

}  // namespace
}  // namespace tickvane::fundamentals
