/*
 * Checks the text of a printed report, from the settings at its head to the lines of correlations.
 * The first two tests run a correlation and then read its stored tables; the last one describes a
 * setup made by hand and needs neither market nor run. Line breaks, column positions and wrapping
 * are compared exactly, so a change of spacing in the printer shows up here.
 */
#include <gtest/gtest.h>

#include "correlation/engine/report_reader.h"
#include "run_fixture.h"

namespace tickvane::correlation::test {
namespace {

using Printing = MarchMarket;

TEST_F(Printing, PrintsTheSettingsThenTheCorrelationsInRange) {
    const RunSetup setup = Setup("AAA");
    ASSERT_EQ(Run(setup).result, RunResult::Succeeded);
    auto reader = ReportReader::Open();
    ASSERT_TRUE(reader);
    // The heading is made from the settings that the run stored, not from the setup in memory, so
    // this also covers their way through the file.
    const auto stored = ReadParamFile();
    ASSERT_TRUE(stored);
    const auto descriptions = Descriptions::Open();
    ASSERT_TRUE(descriptions);
    // Holds descriptions by reference, so that object must outlive the calls to PrintedReport.
    const Describe describe = [&](std::string_view symbol) { return descriptions->Of(symbol); };
    PrintRequest request;
    request.tickers = {"AAA"};
    request.range = {.low = 500, .high = 1000, .tails = false};
    const std::string text = PrintedReport(*reader, request, DescribeSettings(*stored), describe);
    // The description column starts after 28 characters: "AAA" and 25 blanks on the source's line,
    // and 9 + 4 + 5 + 3 + 7 on the line of BBB. CCC at -999 lies below the range and is absent,
    // while 1000 on its upper bound is kept.
    EXPECT_EQ(text,
              "03/09/98 to 03/13/98 - Daily data\r\n"
              "Market Influence not removed.\r\n"
              "\r\n"
              "Tickers: AAA\r\n"
              "\r\n"
              "To\r\n"
              "\r\n"
              "Tickers in Master Ticker List\r\n"
              "    Symbol Types: Stocks\r\n"
              "\r\n" +
                  std::string(53, '-') +
                  "\r\n"
                  "\r\n"
                  "Source             Source\r\n"
                  "  A      Corr.      B      Description\r\n"
                  "\r\n"
                  "\r\n"
                  "AAA" +
                  std::string(25, ' ') +
                  "AAA test ticker\r\n"
                  "         1000     BBB       Beta\r\n"
                  "          800     DDD       DDD test ticker\r\n");
    // The two-sided range takes both tails.
    request.range = {.low = -500, .high = 500, .tails = true};
    request.withSettings = false;
    const std::string tails = PrintedReport(*reader, request, {}, describe);
    EXPECT_NE(tails.find(" -999     CCC"), std::string::npos);
    EXPECT_NE(tails.find(" 1000     BBB"), std::string::npos);
    // Neither 1000, 800 nor -999 lies within this range, and a ticker without lines leaves no
    // heading either: the text is empty.
    request.range = {.low = -100, .high = 100, .tails = false};
    EXPECT_EQ(PrintedReport(*reader, request, {}, describe), "");
}

TEST_F(Printing, TypedTickersMatchWholeWithoutRegardToCase) {
    ASSERT_EQ(Run(Setup("AAA")).result, RunResult::Succeeded);
    auto reader = ReportReader::Open();
    ASSERT_TRUE(reader);
    // The result has the stored spelling, not the typed one.
    EXPECT_EQ(reader->FindTicker("aaa"), "AAA");
    EXPECT_FALSE(reader->FindTicker("AA"));
}

TEST(SettingsDescription, WrapsLongTickerAndTypeLines) {
    RunSetup setup;
    setup.sourceA.kind = marketdb::TaskKind::Tickers;
    setup.sourceA.tickers = "AAAAAAAA;BBBBBBBB;CCCCCCCC;DDDDDDDD;EEEEEEEE;FFFFFFFF";
    setup.sourceB.kind = marketdb::TaskKind::Lists;
    setup.sourceB.listNames = "SECTORS";
    // Sets all 32 bits, yet ten type names are expected: bits without a name add nothing to the
    // text.
    setup.sourceB.typeMask = 0xFFFFFFFF;
    setup.params.matchTaskType = 1;
    setup.params.rsIndex = "SPX";
    const std::vector<std::string> lines = DescribeSettings(setup);
    // Leaves out the two heading lines. The first is for the dates, which this setup does not set,
    // and the second is checked at the end.
    const std::vector<std::string> tail(lines.begin() + 2, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "",
                        // 45 characters and a token of 8 would pass 50.
                        "Tickers: AAAAAAAA;BBBBBBBB;CCCCCCCC;DDDDDDDD",
                        "         EEEEEEEE;FFFFFFFF",
                        "",
                        "In",
                        "",
                        "Tickers in List SECTORS",
                        // 55 characters before "Futures" are more than 50.
                        "    Symbol Types: Stocks;Indices;Warrants;Mutual Funds",
                        "                  Futures;Groups;Sectors;Mutual Fund Groups",
                        "                  Portfolio Groups;Markets",
                    }));
    EXPECT_EQ(lines[1], "Market Influence from Index SPX removed.");
}

}  // namespace
}  // namespace tickvane::correlation::test
