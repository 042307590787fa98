/*
 * Runs whole exports against a test home and compares the file they leave, and the log, with what
 * is expected. The fixture first imports three rows for two tickers, so its tests start from the
 * same stored data and need little more than a run line of fields split by `|`. The symbol list is
 * made by a direct call on that same home, while the parsing of batch commands needs no home at
 * all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/progress.h"
#include "transfer/engine/batch_command.h"
#include "transfer/engine/export_engine.h"
#include "transfer/engine/symbol_list.h"
#include "transfer_home.h"

namespace tickvane::transfer {
namespace {

using testing::HasSubstr;

class Exports : public testing::Test {
protected:
    Exports() {
        home_.Spec("SDC.PVI", "SDC|2|0");
        home_.Spec("SDC.PVE", "SDC|0|0|1|2|0|0|2|2|2|1|1");
        home_.Source("in.csv", "MSFT,2014-12-30,46.5\nIBM,2014-12-30,160.5\nIBM,2014-12-31,161\n");
        EXPECT_TRUE(home_.Import(fmt::format("0|1|{}|SDC.PVI|||00000", home_.Outside("in.csv").string())));
        out_ = home_.Outside("out.csv").string();
    }

    test::TransferHome home_;
    std::string out_;
};

TEST_F(Exports, SelectedTickersComeInTheirOrderAndMissingOnesAreReported) {
    // The unknown ticker makes the run report failure, yet the file is still written with the rows
    // of the other two, in the order of the run line and not by name.
    EXPECT_FALSE(home_.Export(fmt::format("2|MSFT;NONE;IBM|0|||0|0|1|{}|SDC.PVE", out_)));
    EXPECT_EQ(test::ReadFile(out_),
              "\"TICKER\",\"DATE\",\"CLOSE\"\nMSFT,2014-12-30,46.5000\nIBM,2014-12-30,160.5000\nIBM,2014-12-31,"
              "161.0000\n");
    EXPECT_THAT(home_.Log(), HasSubstr("NONE:  Not found."));
}

TEST_F(Exports, AppendingAddsRowsWithoutAHeader) {
    // Update only and a date range both keep to the run's days.
    for (const std::string_view range : {"1", "2"}) {
        // Written anew for each range, since the row appended in the first pass would otherwise
        // still stand there in the second.
        test::WriteFile(out_, "old\n");
        EXPECT_TRUE(home_.Export(fmt::format("2|IBM|{}|12/31/14|12/31/14|0|0|0|{}|SDC.PVE", range, out_)));
        EXPECT_EQ(test::ReadFile(out_), "old\nIBM,2014-12-31,161.0000\n") << range;
    }
}

TEST_F(Exports, AFailedExportLeavesTheFileItWouldReplace) {
    test::WriteFile(out_, "old\n");
    const std::pair<std::string, std::string_view> cases[] = {
        {fmt::format("1|NOLIST|0|||0|0|1|{}|SDC.PVE", out_), "NOLIST cannot be opened"},
        {fmt::format("0||0|||0|2|1|{}|SDC.PVE", out_), "DIF files cannot be exported"},
        {fmt::format("0||0|||0|0|1|{}|NONE.PVE", out_), "NONE.PVE cannot be read"},
        {fmt::format("0||2|12/30/14||0|0|1|{}|SDC.PVE", out_), "need a first and a last day"},
    };
    for (const auto& [run, message] : cases) {
        EXPECT_FALSE(home_.Export(run)) << run;
        EXPECT_THAT(home_.Log(), HasSubstr(message));
        EXPECT_EQ(test::ReadFile(out_), "old\n");
    }
}

TEST_F(Exports, ACanceledExportLeavesTheFileItWouldReplace) {
    // Cancels once the first ticker is written.
    struct CancelingProgress : platform::QuietProgress {
        // The first poll answers false and each later one true, so the cancel arrives after some
        // output has been produced but before the run is complete.
        bool Canceled() override { return ++polls > 1; }
        int polls = 0;
    } progress;
    test::WriteFile(out_, "old\n");
    EXPECT_FALSE(Export(home_.RunFile("cancel.run", fmt::format("0||0|||0|0|1|{}|SDC.PVE", out_)), progress));
    EXPECT_EQ(test::ReadFile(out_), "old\n");
    EXPECT_THAT(home_.Log(), HasSubstr("The export was canceled."));
}

TEST_F(Exports, AMarketWithOnlyBreadthSaysWhyItHasNoRows) {
    home_.Settings("[Markets]|NYADVI=ADV.NYSE");
    home_.Source("breadth.csv", "ADV.NYSE,2014-12-30,1500\n");
    ASSERT_TRUE(home_.Import(fmt::format("0|1|{}|SDC.PVI|||00000", home_.Outside("breadth.csv").string())));
    EXPECT_TRUE(home_.Export(fmt::format("0||0|||9|0|1|{}|SDC.PVE", out_)));
    EXPECT_EQ(test::ReadFile(out_), "\"TICKER\",\"DATE\",\"CLOSE\"\n");
    EXPECT_THAT(home_.Log(), HasSubstr("NYSE: the market has breadth but no prices of its own"));
}

TEST_F(Exports, TheSymbolListNamesMarketsThenTranslatedTickers) {
    // `NYA=` has nothing after the sign and is listed as NYA, just as MSFT without an entry keeps
    // its own name. SPX stays before NYA, as in the settings.
    home_.Settings("[Markets]|SPX=SP500|NYA=|[Symbols]|IBM=IBM-US");
    platform::QuietProgress progress;
    const platform::Path list = home_.Outside("syms.txt");
    test::WriteFile(list, "old contents\n");
    ASSERT_TRUE(CreateSymbolList(list, progress));
    EXPECT_EQ(test::ReadFile(list), "SP500\r\nNYA\r\nIBM-US\r\nMSFT\r\n");
}

TEST(BatchCommands, OnlyTheFirstLetterCountsAndTheRestIsTheName) {
    const auto parse = [](std::vector<std::string> arguments) { return ParseBatchCommand(arguments); };
    EXPECT_EQ(parse({"Export", "D:\\JOBS\\JOB1"}).command->mode, BatchMode::Export);
    EXPECT_EQ(parse({"i", "my", "run.run"}).command->name, "my run.run");
    // The name is kept exactly as given, with its leading space.
    EXPECT_EQ(parse({"E", " D:\\JOB"}).command->name, " D:\\JOB");
    EXPECT_EQ(parse({"l", "syms.txt"}).command->mode, BatchMode::SymbolList);
    // One argument can hold both parts: the name is what follows `i` and the space, and its 200
    // letters are not cut.
    EXPECT_EQ(parse({"i " + std::string(200, 'x')}).command->name.size(), 200);
    EXPECT_THAT(parse({"x", "job"}).error, HasSubstr("must begin with i (import), e (export) or l (list)"));
    EXPECT_THAT(parse({"i"}).error, HasSubstr("names no file"));
    EXPECT_FALSE(parse({}).command);
}

}  // namespace
}  // namespace tickvane::transfer
