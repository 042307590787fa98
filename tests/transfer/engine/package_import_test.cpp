/*
 * Checks which new tickers a package import makes when its source knows classes, and when a
 * SuperCharts security's file is read. ClassedSource feeds ImportPackage from memory, so the first
 * test needs no package on disk. The second calls the ORDM functions in the order header, date
 * range, data, and changes the file between those calls.
 */
#include "transfer/engine/package_import.h"

#include <gtest/gtest.h>

#include "marketdb/calendar/days.h"
#include "platform/progress.h"
#include "transfer/engine/chart_data_manager.h"
#include "transfer_home.h"

namespace tickvane::transfer {
namespace {

// A package that keeps classes: one security of each class given, and one whose class is unknown.
class ClassedSource : public PackageSource {
public:
    [[nodiscard]] std::vector<PackageSecurity> Securities() override {
        // One callback serves all three securities, so they differ only in symbol and class, and a
        // ticker that is not made cannot be put down to its days.
        const auto days = [] {
            return std::optional(std::vector<PackageDay>{
                {.day = marketdb::dmy_to_j(30, 6, 2014), .open = 10, .high = 11, .low = 9, .close = 10.5F}});
        };
        return {{.symbol = "STK", .type = marketdb::ClassType::Stock, .readDays = days},
                {.symbol = "FUT", .type = marketdb::ClassType::Futures, .readDays = days},
                {.symbol = "ODD", .readDays = days}};
    }
    [[nodiscard]] double VolumeFactor(const ResolvedSymbol& /*symbol*/) const override { return 1; }
    [[nodiscard]] bool GivesClasses() const override { return true; }
};

TEST(PackageImport, ANewTickerIsMadeOnlyForTheClassOfNewTickers) {
    test::TransferHome home;
    home.Settings("[NewFile]|BeginDate=30|Class=Stock");
    ClassedSource source;
    platform::QuietProgress progress;
    ASSERT_TRUE(ImportPackage({.createMissing = true}, {}, source, progress)) << home.Log();
    // STK matches Class=Stock and gets its one day. FUT has another class and ODD has none, so
    // neither is made, although createMissing is set and the run succeeds.
    EXPECT_EQ(home.Bars("STK").size(), 1U);
    EXPECT_TRUE(home.Bars("FUT").empty());
    EXPECT_TRUE(home.Bars("ODD").empty());
}

// A security's file is read once for its header, its dates and its days: a change made after the header was read
// shows in none of them.
TEST(SuperChartsManager, ReadsEachSecurityFileOnce) {
    test::TransferHome home;
    const platform::Path directory = home.Outside("sc");
    test::WriteFile(directory / "AAA.csv", "\"TICKER\",\"DATE\",\"CLOSE\"\nAAA,06/27/14,1\nAAA,06/30/14,2\n");
    fmgr::DirectoryBlock block{.path = directory.string()};
    fmgr::HeaderHandle header;
    ASSERT_EQ(fmgr::ORDM_OPENHEADERFILE(block, header), 1);
    fmgr::SecurityRecord record;
    ASSERT_EQ(fmgr::ORDM_READHEADER(*header, 0, record), 0);
    // The rewrite has to come after ORDM_READHEADER, which has read the old rows by then. Answers
    // from the new file would be day 1 and a close of 3.
    test::WriteFile(directory / "AAA.csv", "\"TICKER\",\"DATE\",\"CLOSE\"\nAAA,07/01/14,3\n");
    fmgr::DateRangeRecord range;
    ASSERT_EQ(fmgr::ORDM_GETDATERANGE(block, record.symbol, range), 0);
    EXPECT_EQ(range.first.day, 27);
    EXPECT_EQ(range.last.day, 30);
    fmgr::DataHandle data;
    ASSERT_EQ(fmgr::ORDM_OPENDATAFILE(block, record.symbol, range.first, range.last, data), 0);
    std::vector<float> closes;
    // ORDM_READDATA returns 1 for each bar it delivers, so another result ends the loop.
    for (fmgr::Bar bar; fmgr::ORDM_READDATA(*data, bar, 1) == 1;) closes.push_back(bar.close);
    EXPECT_EQ(closes, (std::vector<float>{1, 2}));
    fmgr::ORDM_CLOSEDATAFILE(data);
    fmgr::ORDM_CLOSEHEADERFILE(header);
}

}  // namespace
}  // namespace tickvane::transfer
