/*
 * Runs complete correlations over a small market of March 1998 and checks what they leave behind:
 * the outcome, the report tables, the parameter file and the system log. A test may first add
 * stocks or indices to the fixture's market or change a setting; it then starts a run with an
 * adjusted setup and reads the report back or searches the log. The expected coefficients follow
 * from the ranks of the fixture's closes, so a change to those closes moves the numbers here. The
 * last test fixes the order in which faults reach the log.
 */
#include "correlation/engine/correlation_run.h"

#include <filesystem>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "correlation/engine/report_reader.h"
#include "correlation/engine/report_tables.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "run_fixture.h"

namespace tickvane::correlation::test {
namespace {

using Lines = std::vector<std::string>;

// Opens the stored report afresh on each call. A failed open yields one telltale line instead of
// an empty list, so a comparison with expected lines shows which open failed.
Lines ReportOf(std::string_view symbol, ReportOrder order = ReportOrder::Descending) {
    auto reader = ReportReader::Open();
    if (!reader) return {"no report"};
    const auto descriptions = Descriptions::Open();
    if (!descriptions) return {"no master table"};
    Lines lines;
    for (const Correlation& correlation : reader->Correlations(symbol, order)) {
        lines.push_back(ReportLine(correlation, descriptions->Of(correlation.symbol)));
    }
    return lines;
}

int RecordsOf(std::string_view name) {
    DBASE table(name, platform::OpenMode::Read, ReportDirectory());
    return table.GetNumRecords();
}

bool Exists(std::string_view name) {
    return std::filesystem::exists(ReportTablePath(name));
}

// Every file of the report directory that belongs to one of the tables, journals included.
Lines FilesOf(std::initializer_list<std::string_view> tables) {
    Lines files;
    for (const auto& entry : std::filesystem::directory_iterator(ReportDirectory())) {
        // Names are compared in upper case but returned as the disk spells them.
        const std::string name = platform::ToUpper(entry.path().filename().string());
        for (const std::string_view table : tables) {
            // The added dot ties the match to the whole table name: "PLREPORT." takes PLREPORT.vdf
            // and PLREPORT.ndx but would pass over a longer name such as PLREPORT2.vdf.
            if (name.starts_with(std::string(table) + ".")) files.push_back(entry.path().filename().string());
        }
    }
    return files;
}

using CorrelationRun = MarchMarket;

TEST_F(CorrelationRun, ATickerAgainstTheMasterListsItsPartnersInDescendingOrder) {
    ASSERT_EQ(Run(Setup("AAA")).result, RunResult::Succeeded);
    // BBB's changes rank exactly as AAA's and give 1000, and DDD's two swapped pairs of ranks give
    // 800. CCC's ranks run in reverse, which gives -999 and not -1000 because of the way
    // thousandths are rounded.
    EXPECT_EQ(ReportOf("AAA"),
              (Lines{" 1000  BBB       Beta", "  800  DDD       DDD test ticker", " -999  CCC       CCC test ticker"}));
    EXPECT_EQ(ReportOf("AAA", ReportOrder::Ascending),
              (Lines{" -999  CCC       CCC test ticker", "  800  DDD       DDD test ticker", " 1000  BBB       Beta"}));
    // One record more than the three partners listed.
    EXPECT_EQ(RecordsOf("PLREPORT"), 4);
    EXPECT_EQ(std::filesystem::file_size(ParamFilePath()), 3776U);
    EXPECT_EQ(FilesOf({"PSCRATCH", "PSTICKS"}), Lines{});
    EXPECT_TRUE(Exists("PLTICKS"));
}

TEST_F(CorrelationRun, BothSourcesTheMasterStoreEachPairBothWays) {
    RunSetup setup = Setup("");
    // Replaces the typed tickers with the stocks source, so that CCC and DDD each appear both as a
    // source and as a partner.
    setup.sourceA = setup.sourceB;
    ASSERT_EQ(Run(setup).result, RunResult::Succeeded);
    EXPECT_EQ(ReportOf("DDD").back(), " -799  CCC       CCC test ticker");
    EXPECT_EQ(ReportOf("CCC").front(), " -799  DDD       DDD test ticker");
    // AAA stands in both sources yet is not its own partner: four stocks give three lines.
    EXPECT_EQ(ReportOf("AAA").size(), 3U);
}

TEST_F(CorrelationRun, MaxTickersKeepsTheBestOfEachSign) {
    ASSERT_TRUE(platform::IniFile(SettingsPath()).SetInt("Pairloom", "MaxTickers", 1));
    ASSERT_EQ(Run(Setup("AAA")).result, RunResult::Succeeded);
    // The limit counts for each sign by itself. With 1, BBB at 1000 pushes out DDD at 800, while
    // CCC stays as the best negative.
    EXPECT_EQ(ReportOf("AAA"), (Lines{" 1000  BBB       Beta", " -999  CCC       CCC test ticker"}));
}

TEST_F(CorrelationRun, AMissingBaseBarPairsTheSeriesByDate) {
    // EEE is DDD with no close on the base day.
    market_.Stock("EEE", sixth_ - 1, {99, 0, 102, 103, 106, 111, 115});
    ASSERT_EQ(Run(Setup("DDD")).result, RunResult::Succeeded);
    // EEE's closes from 9 March on equal DDD's, so their changes from 10 March agree and give
    // 1000. A change into 9 March taken from the close of 99 would be a rise of 3 against DDD's 2
    // and would upset the ranks.
    const Lines lines = ReportOf("DDD");
    EXPECT_NE(std::find(lines.begin(), lines.end(), " 1000  EEE       EEE test ticker"), lines.end());
}

TEST_F(CorrelationRun, PeriodsWithoutACloseAreWarnedOfAndMoreThanHalfLeaveTheTickerOut) {
    // Of the five periods from 9 March, GGG lacks three closes and HHH one.
    market_.Stock("GGG", sixth_, {100, 0, 0, 0, 104, 106}).Stock("HHH", sixth_, {100, 101, 0, 106, 110, 115});
    ASSERT_EQ(Run(Setup("AAA")).result, RunResult::Succeeded);
    const Lines lines = ReportOf("AAA");
    const auto partner = [&](std::string_view symbol) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(symbol) != std::string::npos; });
    };
    EXPECT_FALSE(partner("GGG"));
    EXPECT_TRUE(partner("HHH"));
    const std::string log = home_.Log();
    EXPECT_NE(log.find("Pairloom - GGG - Too many days have zero closing prices."), std::string::npos) << log;
    EXPECT_NE(log.find("Pairloom - Warning for Ticker HHH. Analysis may be misleading."), std::string::npos) << log;
    // A ticker that is left out gets the refusal line alone, not the milder warning as well.
    EXPECT_EQ(log.find("Warning for Ticker GGG"), std::string::npos) << log;
}

TEST_F(CorrelationRun, ATickerStartingAfterTheBaseDayIsLeftOut) {
    // Business days are counted, so two after Friday 6 March is Tuesday 10 March, and FFF has no
    // close to measure the first period from.
    market_.Stock("FFF", sixth_ + 2, {10, 11, 12, 13});
    ASSERT_EQ(Run(Setup("AAA")).result, RunResult::Succeeded);
    EXPECT_EQ(ReportOf("AAA").size(), 3U);
    EXPECT_NE(home_.Log().find("Pairloom - For a correlation, Ticker FFF needs data for 03/06/98."), std::string::npos);
}

TEST_F(CorrelationRun, AYoungIndexGivesAnErrorLineInsteadOfActingAsAConstant) {
    // Its first close comes after the five days on which a base bar is looked for.
    market_.Index("YNG", sixth_ + 5, {1000});
    RunSetup setup = Setup("AAA");
    setup.params.removeIndex = true;
    setup.params.rsIndex = "YNG";
    // An index that exists but starts too late ends in an empty report, unlike one that cannot be
    // opened, which fails the run with a message.
    EXPECT_EQ(Run(setup).result, RunResult::EmptyReport);
    EXPECT_NE(home_.Log().find("Pairloom - Error for RS Ticker YNG. Need data for 03/06/98."), std::string::npos);
    EXPECT_FALSE(ReportExists());
}

TEST_F(CorrelationRun, ACancelLeavesNoReportFiles) {
    RecordingProgress progress;
    progress.cancelAfter = 3;
    // Calls the engine directly because the fixture's Run makes its own progress object, which
    // could not be told to cancel.
    EXPECT_EQ(RunCorrelation(Setup("AAA"), progress).result, RunResult::Canceled);
    EXPECT_EQ(FilesOf({"PLREPORT", "PLTICKS", "PSCRATCH", "PSTICKS"}), Lines{});
    // The parameter file outlives the cancelled run, so its presence alone does not mean that
    // there is a report.
    EXPECT_TRUE(std::filesystem::exists(ParamFilePath()));
}

TEST_F(CorrelationRun, AnEmptySourceIsNamed) {
    RunSetup setup = Setup("AAA");
    setup.sourceB.kind = marketdb::TaskKind::Tickers;
    setup.sourceB.tickers = "NOPE";
    RunOutcome outcome = Run(setup);
    ASSERT_EQ(outcome.result, RunResult::NoSourceTicker);
    EXPECT_EQ(outcome.sourceErrorLines, (Lines{"", "Ticker(s):", "", "NOPE", "", "not found.", "",
                                               "(System Messages may have more information)"}));
    // Tickers that were only skipped ask whether to look at the log.
    setup = Setup("FFF");
    // FFF is now found, so the source is not empty, but it starts after the base day. That makes
    // the result an empty report with the offer to show the log, not a missing source.
    market_.Stock("FFF", sixth_ + 2, {10, 11, 12, 13});
    outcome = Run(setup);
    EXPECT_EQ(outcome.result, RunResult::EmptyReport);
    EXPECT_TRUE(outcome.offerLog);
    EXPECT_FALSE(ReportExists());
}

TEST_F(CorrelationRun, AnIndexThatCannotBeOpenedFailsTheRun) {
    RunSetup setup = Setup("AAA");
    setup.params.removeIndex = true;
    setup.params.rsIndex = "NONE";
    const RunOutcome outcome = Run(setup);
    EXPECT_EQ(outcome.result, RunResult::Failed);
    EXPECT_EQ(outcome.message, "Error - Unable to open Market Index NONE!");
    EXPECT_FALSE(ReportExists());
}

// Series are built ahead on worker threads, yet their faults stand in the log as one thread would have logged them:
// ticker after ticker in the order of the source, each ticker's lines in their own order.
TEST_F(CorrelationRun, FaultsOfSeriesBuiltAheadAreLoggedInTheOrderOfTheSource) {
    // The 600 closes of E4 start here and so end on 13 March itself, the last day of the run.
    const marketdb::BusinessDay longAgo = Day(13, 3, 1998) - 599;
    market_.Stock("E1", sixth_ + 2, {10, 11, 12, 13})
        .Stock("E2", sixth_, {100, 0, 0, 0, 104, 106})
        .Stock("E3", sixth_, {100, 101, 0, 106, 110, 115})
        .Stock("E4", longAgo, std::vector<double>(600, 20))
        .Stock("E5", sixth_ + 2, {10, 11, 12, 13});
    // E4's last days' block is cut off.
    const platform::Path cut = marketdb::TickerFileName(marketdb::ClassType::Stock, "E4");
    const std::string sound = tickvane::test::ReadFile(cut);
    // Keeps the first 1024 bytes and half of the whole 1024-byte units that follow. A file of 5120
    // bytes would shrink to 1024 + 4 * 512 = 3072.
    tickvane::test::WriteFile(cut, sound.substr(0, 1024 + (sound.size() - 1024) / 1024 * 512));

    ASSERT_EQ(Run(Setup("AAA")).result, RunResult::Succeeded);
    Lines faults;
    std::istringstream log(home_.Log());
    // The correlator's lines, like the library's, begin with the date and time.
    const std::regex stamp(R"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d )");
    for (std::string line; std::getline(log, line);) {
        constexpr std::size_t kStamp = std::string_view("03/13/98 20:00:00 ").size();
        // The stamp is 18 characters long. The min matters for shorter or empty lines, since
        // substr throws when its start lies beyond the end.
        const std::string text = line.substr(std::min(kStamp, line.size()));
        if (text.starts_with("The ticker E")) {
            // Cuts the line at its first colon, so the comparison does not depend on the detail
            // after it.
            faults.push_back(text.substr(0, text.find(':')));
        } else if (text.starts_with("Pairloom - ") || text.ends_with(" - Unable to open")) {
            faults.push_back(text);
        } else {
            // Lines of other origin are skipped before the stamp check below, which therefore
            // applies to the collected faults alone.
            continue;
        }
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    }
    // E3 and E4 log two lines each. Those must stay together and in this order even if a later
    // ticker's series was finished first.
    EXPECT_EQ(faults,
              (Lines{"Pairloom - For a correlation, Ticker E1 needs data for 03/06/98.",
                     "Pairloom - E2 - Too many days have zero closing prices.",
                     "Pairloom - Warning for Ticker E3. Analysis may be misleading.",
                     "Pairloom - E3 - has zero(es) for closing prices", "The ticker E4 is unusable",
                     "E4 - Unable to open", "Pairloom - For a correlation, Ticker E5 needs data for 03/06/98."}));
}

}  // namespace
}  // namespace tickvane::correlation::test
