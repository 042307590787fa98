#include "marketdb/tasks/build_master.h"

#include <cerrno>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "marketdb/lists/list_writer.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tasks/list_conversion.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "support/child_process.h"
#include "support/market/market_builder.h"
#include "support/recording_progress.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using QuietBox = tickvane::test::RecordingProgress;

using Symbols = std::vector<std::string>;

Symbols MasterSymbols() {
    MasterList master(OpenMode::Read);
    if (master.isBad()) return {"(unusable)"};
    Symbols symbols;
    for (const SymDesc& record : master.AllTickers()) symbols.push_back(record.ticker);
    return symbols;
}

// Three directories of price files: two of stocks, which both hold an IBM, and one of composites.
class BuildMaster : public testing::Test {
protected:
    test::TestHome home_;
    test::MarketBuilder market_;
    platform::Path stocksA_ = home_ / "stocks-a";
    platform::Path stocksB_ = home_ / "stocks-b";
    platform::Path groups_ = home_ / "groups";

    void SetUp() override {
        for (const auto& directory : {stocksA_, stocksB_, groups_}) ASSERT_TRUE(platform::MakeDirectory(directory));
        ASSERT_TRUE(platform::SetEquityPaths({stocksA_, stocksB_}));
        ASSERT_TRUE(platform::SetGroupPaths({groups_}));
        // The master table lies in the first equity directory, which is new.
        WriteOldMaster();
        MakeTicker("IBM", ClassType::Stock, stocksA_, "International Business Machines");
        MakeTicker("MSFT", ClassType::Stock, stocksA_, "Microsoft");
        MakeTicker("ORCL", ClassType::Stock, stocksB_, "Oracle");
        MakeTicker("IBM", ClassType::Stock, stocksB_, "A second IBM");
        MakeTicker("SPX", ClassType::Index, stocksB_, "S&P 500");
        MakeTicker("TECH", ClassType::Sector, groups_, "Technology");
        MakeTicker("SOFT", ClassType::Group, groups_, "Software");
        // The master table before the rebuild knows of a ticker whose file is gone, and not of every file.
        WriteOldMaster();
    }

    static void MakeTicker(const std::string& symbol, ClassType type, const platform::Path& directory,
                           const std::string& description) {
        Ticker ticker(symbol, OpenMode::Create, type, directory);
        ASSERT_FALSE(ticker.isBad()) << symbol;
        ticker.SetDescription(description);
        ticker.SetActive(true);
        ASSERT_TRUE(ticker.Close()) << symbol;
    }

    static void WriteOldMaster() {
        MasterList master(OpenMode::Create);
        ASSERT_FALSE(master.isBad());
        SymDesc gone{.ticker = "GONE", .description = "No file", .type = ClassType::Stock, .active = true};
        ASSERT_TRUE(master.AddTicker(gone));
    }

    // With the market that every test home has.
    const Symbols expected_{"IBM", "MSFT", "NYSE", "ORCL", "SOFT", "SPX", "TECH"};
};

TEST_F(BuildMaster, FindsEveryTickerOnceAndLogsTheDuplicate) {
    QuietBox box;
    CBuildMaster build(box);
    ASSERT_TRUE(build.StartBuild());
    EXPECT_EQ(MasterSymbols(), Symbols{"GONE"}) << "the old table stands until the rename";
    ASSERT_TRUE(build.RenameScratchFilesToMasterFiles());
    EXPECT_EQ(MasterSymbols(), expected_);
    EXPECT_EQ(build.TickersFound(), 7);
    ASSERT_EQ(build.Duplicates().size(), 1U);
    EXPECT_EQ(build.Duplicates()[0], (stocksB_ / "IBM.dta").string());
    EXPECT_NE(home_.Log().find("IBM.dta is passed over"), std::string::npos);

    MasterList master(OpenMode::Read);
    const auto ibm = master.FindTicker("IBM");
    ASSERT_TRUE(ibm);
    EXPECT_EQ(ibm->description, "International Business Machines") << "the first directory's file wins";
    EXPECT_EQ(master.FindTicker("TECH")->type, ClassType::Sector);
    EXPECT_EQ(master.FindTicker("SPX")->type, ClassType::Index);
}

TEST_F(BuildMaster, ACancelLeavesTheOldTable) {
    QuietBox box;
    box.cancel = true;
    {
        CBuildMaster build(box);
        EXPECT_FALSE(build.StartBuild());
        EXPECT_TRUE(build.Aborted());
        EXPECT_FALSE(build.RenameScratchFilesToMasterFiles());
    }
    EXPECT_EQ(MasterSymbols(), Symbols{"GONE"});
    EXPECT_FALSE(platform::QOR_Access(MasterTableDirectory() / "mastnew.vdf")) << "the scratch pair is removed";
}

TEST_F(BuildMaster, AHomeWithoutPriceFilesGetsAnEmptyTable) {
    for (const auto& directories :
         {platform::GetEquityPaths(), platform::GetGroupPaths(), platform::GetMarketPaths()}) {
        for (const platform::Path& directory : directories) {
            for (const auto& entry : std::filesystem::directory_iterator(directory)) {
                const std::string extension = entry.path().extension().string();
                if (extension == ".dta" || extension == ".idd" || extension == ".mkt") {
                    std::filesystem::remove(entry.path());
                }
            }
        }
    }
    QuietBox box;
    CBuildMaster build(box);
    ASSERT_TRUE(build.StartBuild());
    ASSERT_TRUE(build.RenameScratchFilesToMasterFiles());
    EXPECT_EQ(MasterSymbols(), Symbols{});
}

TEST_F(BuildMaster, ARebuildAfterAnInterruptedSwapFinishesItBeforeClearingItsScratchFiles) {
    QuietBox box;
    {
        // The index's rename fails, as a crash between the two would leave it: the data file is the new one.
        platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path& path) {
            return operation == platform::FileOperation::Rename && path.extension() == ".ndx" ? EIO : 0;
        });
        CBuildMaster build(box);
        ASSERT_TRUE(build.StartBuild());
        ASSERT_TRUE(build.RenameScratchFilesToMasterFiles());
        platform::SetFileFaultHook({});
    }
    // A second rebuild, started before anything opened the table, is cancelled at once.
    box.cancel = true;
    {
        CBuildMaster again(box);
        EXPECT_FALSE(again.StartBuild());
    }
    EXPECT_EQ(MasterSymbols(), expected_);
}

TEST_F(BuildMaster, KilledAtRandomMomentsTheTableIsTheOldOrTheNewNeverMixed) {
    std::mt19937 random(1229);
    std::uniform_int_distribution<int> microseconds(0, 60'000);
    int old = 0, rebuilt = 0;
    // The first round is killed at once and the last one runs to its end, so that both outcomes are seen however
    // busy the machine is; the kills between land wherever they land.
    constexpr int kRounds = 24;
    for (int round = 0; round <= kRounds; ++round) {
        WriteOldMaster();
        test::ChildProcess child([] {
            // Renames take a while here, so that kills land between the two of the swap as well.
            platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path&) {
                if (operation == platform::FileOperation::Rename) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                return 0;
            });
            QuietBox box;
            CBuildMaster build(box);
            return build.StartBuild() && build.RenameScratchFilesToMasterFiles() ? 0 : 1;
        });
        if (round == kRounds) {
            ASSERT_EQ(child.Wait(), 0);
        } else {
            if (round > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
            child.Kill();
        }
        const Symbols found = MasterSymbols();
        if (found == Symbols{"GONE"}) {
            ++old;
        } else {
            ASSERT_EQ(found, expected_) << "round " << round;
            ++rebuilt;
        }
    }
    EXPECT_GT(old, 0);
    EXPECT_GT(rebuilt, 0);
}

TEST(ListConversion, TakesTheListsThatOpenAndKeepsThoseOfTheHome) {
    test::TestHome home;
    test::MarketBuilder market;
    const platform::Path old = home.Outside();
    // Lists made in the home and moved out stand for an earlier installation's.
    ASSERT_TRUE(WriteTickerList("TECH", Symbols{"IBM", "ORCL"}));
    ASSERT_TRUE(WriteTickerList("MINE", Symbols{"AAPL"}));
    std::filesystem::rename(home / "TECH.lis", old / "TECH.lis");
    std::filesystem::copy_file(home / "MINE.lis", old / "MINE.lis");
    ASSERT_TRUE(WriteTickerList("MINE", Symbols{"KEPT"}));
    test::WriteFile(old / "BROKEN.lis", "not a list at all");

    ListConversion counts;
    EXPECT_TRUE(ConvertGroupListFromDosRUV(old, &counts));
    EXPECT_EQ(counts.copied, 1);
    EXPECT_EQ(counts.kept, 1);
    EXPECT_EQ(counts.refused, 1);
    EXPECT_TRUE(platform::QOR_Access(home / "TECH.lis"));
    EXPECT_FALSE(platform::QOR_Access(home / "BROKEN.lis"));
    UserList mine("MINE", OpenMode::Read);
    ASSERT_EQ(mine.Children("MINE").size(), 1U);
    EXPECT_EQ(mine.Children("MINE")[0].symbol, "KEPT");
    EXPECT_NE(home.Log().find("BROKEN.lis is not a list"), std::string::npos);

    // A directory without lists converts nothing, and that is no failure.
    EXPECT_TRUE(ConvertGroupListFromDosRUV(home / "nowhere", &counts));
    EXPECT_EQ(counts.copied, 0);
}

}  // namespace
}  // namespace tickvane::marketdb
