/*
 * Feeds small text and DIF files through whole import runs and checks the bars, settings and log
 * lines that result. Most tests write their sources, start a run from one line of fields split by
 * `|`, then read the stored bars back; a few also export them again. Tests of marks and cancelling
 * call the import directly with a progress object of their own, which records what the engine
 * tells it or answers its question. The helpers that build long files exist because the share of
 * bad lines decides whether a run fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/days.h"
#include "marketdb/calendar/holidays.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "platform/progress.h"
#include "transfer/engine/error_mark.h"
#include "transfer/engine/import_engine.h"
#include "transfer_home.h"

namespace tickvane::transfer {
namespace {

using marketdb::dmy_to_j;
using testing::HasSubstr;
using testing::Not;

constexpr std::string_view kHeading = "Date,Open,High,Low,Close,Volume\n";

class Imports : public testing::Test {
protected:
    Imports() {
        home_.Spec("OHLCV.PVI", "DOHLCV|2|0");
        home_.Spec("OHLCV.PVE", "DOHLCV|0|0|1|2|0|0|2|2|2|1|1");
    }

    // Imports the CSV files of in/, then exports every stock to out/, and gives back the file of `ticker`.
    std::string ImportAndExport(std::string_view ticker) {
        // The `*` in the ticker field takes the ticker from each file's name, so in/AAA.csv fills
        // AAA. The output path uses its `*` the other way round, one file per ticker.
        EXPECT_TRUE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string())))
            << home_.Log();
        std::filesystem::create_directories(home_.Outside("out"));
        EXPECT_TRUE(home_.Export(fmt::format("0||0|||0|0|1|{}|OHLCV.PVE", home_.Outside("out/*.csv").string())))
            << home_.Log();
        return test::ReadFile(home_.Outside(fmt::format("out/{}.csv", ticker)));
    }

    test::TransferHome home_;
};

TEST_F(Imports, WhatGoesInComesOut) {
    // The rows come in as 29, 31 and 27 December and must go out in date order, with prices at
    // four decimals: 110.379997 becomes 110.3800.
    home_.Source("in/AAA.csv", std::string(kHeading) +
                                   "2014-12-29,111.00,112.00,110.00,111.5,100\n"
                                   "2014-12-31,112.82,113.13,110.21,110.379997,3372969600\n"
                                   "2014-12-27,110.00,111.00,109.00,110.5,2500\n");
    const std::string expected =
        "\"DATE\",\"OPEN\",\"HIGH\",\"LOW\",\"CLOSE\",\"VOLUME\"\n"
        "2014-12-26,110.0000,111.0000,109.0000,110.5000,2500\n"  // a Saturday counts as the Friday before
        "2014-12-29,111.0000,112.0000,110.0000,111.5000,100\n"
        "2014-12-31,112.8200,113.1300,110.2100,110.3800,3372969600\n";
    EXPECT_EQ(ImportAndExport("AAA"), expected);
    // Importing the same file a second time over the stored data must change nothing and add no
    // rows.
    EXPECT_EQ(ImportAndExport("AAA"), expected);
    EXPECT_THAT(home_.Log(), HasSubstr("Suggest you change ticker start date to 12/27/14"));
}

TEST_F(Imports, TheNewestRowFirstGivesTheSameData) {
    home_.Source("in/AAA.csv", std::string(kHeading) +
                                   "2014-12-31,112.82,113.13,110.21,110.38,3372969600\n"
                                   "2014-12-30,110,111,109,110.5,100\n");
    const std::string newestFirst = ImportAndExport("AAA");
    // A second home keeps the two imports apart; in one home the second would only write over the
    // days of the first.
    test::TransferHome other;
    other.Spec("OHLCV.PVI", "DOHLCV|2|0");
    other.Source("in/AAA.csv", std::string(kHeading) +
                                   "2014-12-30,110,111,109,110.5,100\n"
                                   "2014-12-31,112.82,113.13,110.21,110.38,3372969600\n");
    ASSERT_TRUE(other.Import(fmt::format("0|1|{}|OHLCV.PVI|*||00000", other.Outside("in/*.csv").string())));
    EXPECT_EQ(home_.Bars("AAA"), other.Bars("AAA"));
    EXPECT_EQ(home_.Bars("AAA").size(), 2);
    EXPECT_THAT(newestFirst, HasSubstr("2014-12-30,110.0000"));
}

TEST_F(Imports, GoodLinesOfABadFileAreAppliedAndTheFileIsReported) {
    // The second row names a day that does not exist and the third has the month first, while the
    // specification wants the year first. That is 2 bad lines of 4, or of 3 without the heading,
    // so the file reaches 50% either way. The run fails, but the good row is still stored.
    home_.Source("in/AAA.csv", std::string(kHeading) +
                                   "2014-12-29,1,2,1,2,100\n"
                                   "2014-02-30,1,2,1,2,100\n"
                                   "12/30/2014,1,2,1,2,100\n");
    home_.Source("in/BBB.csv", "2014-12-30,5,6,4,5,1e3\n");
    EXPECT_FALSE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string())));
    EXPECT_EQ(home_.Bars("AAA").size(), 1);
    EXPECT_EQ(home_.Bars("BBB").size(), 1);
    // Stored volumes count hundreds: 1e3 is read as 1000 and becomes 10.
    EXPECT_EQ(home_.Bars("BBB").front().volume, 10);
    const std::string log = home_.Log();
    EXPECT_THAT(log, HasSubstr("AAA.csv file has 50% or more errors!"));
    EXPECT_THAT(log, HasSubstr("Some of your import files have failed the error count percentage test."));
}

// The 300 trading days up to 31 December 2014.
std::vector<marketdb::Date> ThreeHundredDays() {
    std::vector<marketdb::Date> days;
    // Walks back from the last day until 300 are found. Holidays have business day numbers too and
    // are skipped by the test, and each day is put in front, so the result runs from the oldest to
    // the newest.
    for (marketdb::BusinessDay day = marketdb::ctbday(dmy_to_j(31, 12, 2014)); days.size() < 300; --day)
        if (!marketdb::isBdayHoliday(day)) days.insert(days.begin(), marketdb::j_to_dmy(marketdb::cfbday(day)));
    return days;
}

// A file of those days, dated as `form` writes year, month and day, but for the 120th day's line.
std::string PriceFile(std::string_view form, std::string_view line120 = {}) {
    std::string text(kHeading);
    int line = 0;
    for (const marketdb::Date& date : ThreeHundredDays()) {
        // The form is known only at run time, hence `vformat`. Its arguments are year, month and
        // day in that order, and a form may pick them by position: `{2:02}/{1:02}/{0}` puts the
        // day first.
        const std::string day = fmt::vformat(form, fmt::make_format_args(date.year, date.month, date.day));
        text += ++line == 120 && !line120.empty() ? std::string(line120) : day + ",10,11,9,10.5,1000";
        text += '\n';
    }
    return text;
}

TEST_F(Imports, ARefusedLineIsLoggedWithItsNumberTextAndReason) {
    home_.Source("in/AAA.csv", PriceFile("{}-{:02}-{:02}", "2014-02-30,10,11,9,10.5,1000"));
    // One refused line of 301 is far below 50%, so the run succeeds and only the replaced day is
    // absent: 300 - 1 = 299 bars.
    EXPECT_TRUE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string())));
    EXPECT_EQ(home_.Bars("AAA").size(), 299);
    const std::string log = home_.Log();
    EXPECT_THAT(log, HasSubstr("AAA.csv: 1 of its 301 lines were refused; the first, line 121 "
                               "\"2014-02-30,10,11,9,10.5,1000\", for a date that is not year/month/day (YY/MM/DD)."))
        << log;
}

TEST_F(Imports, RecordsThatTheTickerCannotStoreAreCounted) {
    home_.Source("in/AAA.csv", std::string(kHeading) +
                                   "2014-12-29,1,2,1,2,100\n"
                                   "2014-12-30,40000,40000,40000,40000,100\n"
                                   "2014-12-31,50000,50000,50000,50000,100\n");
    // These lines are well formed, so they are not refused at reading. Their prices fail later,
    // when the ticker is written, and are counted there as records; the run still reports failure.
    EXPECT_FALSE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string())));
    EXPECT_EQ(home_.Bars("AAA").size(), 1);
    EXPECT_THAT(home_.Log(), HasSubstr("AAA: 2 of its records were not stored."));
}

TEST_F(Imports, AFileOfDayFirstDatesIsRefusedForItsDateOrder) {
    // The same letters as OHLCV.PVI, but with 0 in the second field, which makes the dates month
    // first instead of year first.
    home_.Spec("MDY.PVI", "DOHLCV|0|0");
    // A date such as 31/12/2014 has no valid month when read month first. Days 13 to 31 all fail
    // this way and make up more than half of the days, while one such as 05/11/2014 still passes
    // as a date.
    home_.Source("in/AAA.csv", PriceFile("{2:02}/{1:02}/{0}"));
    EXPECT_FALSE(home_.Import(fmt::format("0|1|{}|MDY.PVI|*||00000", home_.Outside("in/*.csv").string())));
    const std::string log = home_.Log();
    EXPECT_THAT(log, HasSubstr("AAA.csv file has 50% or more errors!  Processing suspended for this file."));
    EXPECT_THAT(log, HasSubstr("lines were refused, most for a date that is not month/day/year (MM/DD/YY)."));
}

// Writes '+' for each mark of a bad line and '-' for each clearing.
struct MarkedProgress : platform::QuietProgress, ErrorMark {
    void MarkError() override { marks += '+'; }
    void ClearMark() override { marks += '-'; }
    std::string marks;
};

TEST_F(Imports, BadLinesMarkTheProgressUntilAGoodLineOrTheEndOfTheFile) {
    MarkedProgress progress;
    home_.Source("in/AAA.csv", std::string(kHeading) +
                                   "2014-12-26,1,2,1,2,100\n"
                                   "bad\nbad\n"
                                   "2014-12-29,1,2,1,2,100\n"
                                   "2014-12-30,1,2,1,2,100\n"
                                   "bad\n");
    const auto run =
        home_.RunFile("imp.run", fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string()));
    // Three bad lines of seven, the heading included, are about 43%, so the file stays under the
    // limit and the run succeeds.
    EXPECT_TRUE(transfer::Import(run, progress)) << home_.Log();
    // The two bad lines in a row give one `+`, the good line after them `-`, and the next good
    // line nothing. The last bad line gives `+`, which the end of the file clears.
    EXPECT_EQ(progress.marks, "+-+-");
}

// Many files are read at once; what they give and log, and how they mark the progress, is in their order.
TEST_F(Imports, FilesReadTogetherAreTakenInTheirOrder) {
    MarkedProgress progress;
    constexpr int kFiles = 40;
    constexpr int kEmpty = 20;  // logged where it stands
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = fmt::format("in/F{:02}.csv", i);
        if (i == kEmpty) {
            home_.Source(name, "");
            continue;
        }
        // The number goes into the bad line and into the prices, so that text or bars taken from
        // the wrong file would show. For file 7 the last row is 8,9,8,9 and its close 9.
        home_.Source(name, fmt::format("{}2014-12-26,1,2,1,2,100\nbad {}\n2014-12-29,{},{},{},{},100\n", kHeading, i,
                                       i + 1, i + 2, i + 1, i + 2));
    }
    const auto run =
        home_.RunFile("imp.run", fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string()));
    EXPECT_TRUE(transfer::Import(run, progress)) << home_.Log();
    std::string marks;
    // Starts at 1 because the empty file has no bad line to mark: 39 pairs for 40 files.
    for (int i = 1; i < kFiles; ++i) marks += "+-";
    EXPECT_EQ(progress.marks, marks);
    const std::string log = home_.Log();
    std::size_t last = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string line = i == kEmpty ? fmt::format("F{:02}.csv: the import file is empty.", i)
                                             : fmt::format(
                                                   "F{:02}.csv: 1 of its 4 lines were refused; the first, line 3 "
                                                   "\"bad {}\"",
                                                   i, i);
        const std::size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        // Each message must stand further on in the log than the one of the file before, whichever
        // file was read to its end first.
        EXPECT_GT(at, last) << line;
        last = at;
        if (i == kEmpty) continue;
        const auto bars = home_.Bars(fmt::format("F{:02}", i));
        ASSERT_EQ(bars.size(), 2) << i;
        EXPECT_FLOAT_EQ(bars.back().close, static_cast<float>(i + 2));
    }
}

TEST_F(Imports, AnEmptyOrUnreadableFileIsLoggedAndTheOthersFollow) {
    home_.Source("in/AAA.csv", "");
    home_.Source("in/BBB.csv", "2014-12-30,5,6,4,5,100\n");
    // An empty file is logged but does not fail the run.
    EXPECT_TRUE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string())));
    EXPECT_THAT(home_.Log(), HasSubstr("AAA.csv: the import file is empty."));
    EXPECT_EQ(home_.Bars("BBB").size(), 1);
}

TEST_F(Imports, FailuresThatStopARun) {
    // The first two cases differ in the path: a plain name that does not exist cannot be opened,
    // while a pattern finds no match. The last three name an in.csv that this test never writes,
    // and still the log must name the specification or the date.
    const std::pair<std::string, std::string_view> cases[] = {
        {"0|1|" + home_.Outside("in/none.csv").string() + "|OHLCV.PVI|*||00000", "cannot be opened"},
        {"0|1|" + home_.Outside("in/*.csv").string() + "|OHLCV.PVI|*||00000", "no file matches"},
        {"0|1|in.csv|MISSING.PVI|*||00000", "MISSING.PVI cannot be read"},
        {"3|1|in.csv|A.MSI|||00000", "MetaStock import specification cannot be read"},
        {"0|1|in.csv|OHLCV.PVI|IBM|2/30/14|00000", "not a date"},
    };
    for (const auto& [run, message] : cases) {
        EXPECT_FALSE(home_.Import(run)) << run;
        EXPECT_THAT(home_.Log(), HasSubstr(message));
    }
    platform::QuietProgress progress;
    EXPECT_FALSE(transfer::Import(home_.Outside("none.run"), progress));
    EXPECT_THAT(home_.Log(), HasSubstr("none.run cannot be read"));
}

// Presses Cancel once, when the progress first shows a line that starts with `when` (by default: the first ticker
// is being written), and answers the question with `stop`.
struct CancelWhileApplying : platform::QuietProgress {
    explicit CancelWhileApplying(bool stop, std::string when = "Importing ") : stop(stop), when(std::move(when)) {}
    void SetLine(int line, std::string_view text) override {
        // `applying` is never set back, so later lines with the same start do not press Cancel
        // again. `pressed` is apart from it because ResetCancel clears only the press.
        if (!applying && text.starts_with(when)) applying = pressed = true;
        QuietProgress::SetLine(line, text);
    }
    // Keeps answering true until ResetCancel is called. An import that goes on without the reset
    // would see Cancel again and ask a second time, which the tests would notice in `questions`.
    bool Canceled() override { return pressed; }
    void ResetCancel() override { pressed = false; }
    bool Ask(std::string_view question, bool) override {
        questions.emplace_back(question);
        return stop;
    }
    bool stop;
    std::string when;
    bool applying = false;
    bool pressed = false;
    std::vector<std::string> questions;
};

// Enough rows for the writing to look at Cancel while the first ticker is open.
std::string WeekdayRows(int count) {
    std::string rows(kHeading);
    const marketdb::BusinessDay first = marketdb::ctbday(dmy_to_j(2, 1, 1995));
    // Business day numbers step over weekends, so 5000 rows from Monday, 2 January 1995, end on
    // Friday, 28 February 2014. Holidays are not left out here, unlike in ThreeHundredDays.
    for (int i = 0; i < count; ++i) rows += marketdb::ToIsoDate(marketdb::cfbday(first + i)) + ",10,11,9,10.5,100\n";
    return rows;
}

TEST_F(Imports, CancelWhileWritingAsksAndStopsOnlyBetweenTickers) {
    const std::string rows = WeekdayRows(5000);
    for (const char* name : {"go/AAA.csv", "go/BBB.csv", "stop/CCC.csv", "stop/DDD.csv"}) home_.Source(name, rows);
    // Each call writes the same imp.run again, so it belongs right at the import that uses it.
    const auto run = [&](std::string_view directory) {
        return home_.RunFile("imp.run",
                             fmt::format("0|1|{}/*.csv|OHLCV.PVI|*||00000", home_.Outside(directory).string()));
    };
    const std::string question = "All importing has not been completed.\nDo you still want to cancel?";

    // Answers no to the question whether to cancel. Both tickers must then be complete, and the
    // question must have come once.
    CancelWhileApplying goOn(false);
    EXPECT_TRUE(transfer::Import(run("go"), goOn)) << home_.Log();
    EXPECT_EQ(goOn.questions, std::vector<std::string>{question});
    // The number of bars is taken from a finished import instead of the 5000 rows written, and
    // then serves as the measure for the other tickers.
    const std::size_t whole = home_.Bars("AAA").size();
    EXPECT_GT(whole, 4096);
    EXPECT_EQ(home_.Bars("BBB").size(), whole);

    CancelWhileApplying stop(true);
    EXPECT_FALSE(transfer::Import(run("stop"), stop));
    EXPECT_EQ(stop.questions, std::vector<std::string>{question});
    // Cancel was pressed while CCC was being written, yet CCC is whole and DDD was never begun: a
    // ticker is not left half written.
    EXPECT_EQ(home_.Bars("CCC").size(), whole);
    EXPECT_TRUE(home_.Bars("DDD").empty());
    EXPECT_THAT(home_.Log(), HasSubstr("the import was canceled; what was applied so far stays"));
}

TEST_F(Imports, CancelWhileReadingAsksAndAppliesNothing) {
    const std::string rows = WeekdayRows(5000);
    for (const char* name : {"in/AAA.csv", "in/BBB.csv", "in/CCC.csv", "in/DDD.csv"}) home_.Source(name, rows);
    const auto run =
        home_.RunFile("imp.run", fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string()));
    // Pressed when the second file comes up for reading, before any ticker is written. Even AAA,
    // which comes before it, must then store nothing.
    CancelWhileApplying stop(true, "Processing BBB.csv");
    EXPECT_FALSE(transfer::Import(run, stop));
    EXPECT_EQ(stop.questions.size(), 1);
    EXPECT_THAT(home_.Log(), HasSubstr("the import was canceled; nothing was applied."));
    EXPECT_THAT(home_.Log(), Not(HasSubstr("DDD.csv")));
    for (const char* ticker : {"AAA", "BBB", "CCC", "DDD"}) EXPECT_TRUE(home_.Bars(ticker).empty()) << ticker;
}

TEST_F(Imports, SymbolsBecomeTickersThatCanNameFiles) {
    home_.Spec("SDC.PVI", "SDC|2|0");
    home_.Source("sym.csv",
                 "BRK.B,2014-12-30,5\n"
                 "A/B,2014-12-30,5\n"
                 "LONGSYMBOL1,2014-12-30,5\n"
                 "LONGSYMBOL2,2014-12-30,6\n"
                 "LONGSYMBOL1,2014-12-31,7\n"
                 "BRK.B,2014-12-31,6\n");
    (void)home_.Import(fmt::format("0|1|{}|SDC.PVI|||00000", home_.Outside("sym.csv").string()));
    EXPECT_EQ(home_.Bars("BRK-B").size(), 2);
    EXPECT_EQ(home_.Bars("LONGSYMB").size(), 2);
    // LONGSYMBOL1 and LONGSYMBOL2 both cut to the same eight letters. The first one seen keeps the
    // name, so the last close is its 7 and the 6 of the other is not mixed in.
    EXPECT_EQ(home_.Bars("LONGSYMB").back().close, 7);
    const std::string settings = test::ReadFile(home_.Home() / "ferrex.ini");
    // The settings remember the symbol behind a changed ticker name, with the ticker on the left.
    EXPECT_THAT(settings, HasSubstr("BRK-B=BRK.B"));
    EXPECT_THAT(settings, HasSubstr("LONGSYMB=LONGSYMBOL1"));
    const std::string log = home_.Log();
    EXPECT_THAT(log, HasSubstr("The symbol A/B cannot name a ticker"));
    constexpr std::string_view kStoredAs = "The symbol BRK.B is stored as BRK-B.";
    EXPECT_THAT(log, HasSubstr(kStoredAs));
    // The first and the last find agree only if the text stands there once, although BRK.B has two
    // rows.
    EXPECT_EQ(log.find(kStoredAs), log.rfind(kStoredAs)) << "once a run";
    EXPECT_THAT(log, HasSubstr("Importing symbol, LONGSYMBOL1, truncated to LONGSYMB."));
    EXPECT_THAT(log, HasSubstr("The symbol LONGSYMBOL2 would be cut to LONGSYMB, which LONGSYMBOL1 has already"));
    const auto brk = marketdb::GetTicker("BRK-B", marketdb::OpenMode::Read);
    ASSERT_TRUE(brk);
    // The ticker itself also carries the symbol as the source wrote it.
    EXPECT_EQ(brk->GetCusip(), "BRK.B");
}

TEST_F(Imports, ACutSymbolNeverMergesIntoATickerOfThatName) {
    home_.Spec("SDC.PVI", "SDC|2|0");
    home_.Source("held.csv", "HELDNAME,2014-12-29,4\n");
    // This import has to come first and succeed, since HELDNAMES must meet a ticker that an
    // earlier run created.
    ASSERT_TRUE(home_.Import(fmt::format("0|1|{}|SDC.PVI|||00000", home_.Outside("held.csv").string())));
    home_.Source("sym.csv",
                 "ABCDEFGH,2014-12-29,5\nABCDEFGHI,2014-12-30,6\n"
                 "LONGNAME1,2014-12-30,7\nLONGNAME,2014-12-31,8\n"
                 "HELDNAMES,2014-12-30,9\n");
    (void)home_.Import(fmt::format("0|1|{}|SDC.PVI|||00000", home_.Outside("sym.csv").string()));
    // Each ticker keeps one bar, from the symbol that had the name first. ABCDEFGH holds it by its
    // full name, LONGNAME through the cut LONGNAME1, and HELDNAME from the earlier run, so the
    // closes 6, 8 and 9 go nowhere.
    const std::pair<std::string_view, float> lastCloses[] = {{"ABCDEFGH", 5}, {"LONGNAME", 7}, {"HELDNAME", 4}};
    for (const auto& [ticker, close] : lastCloses) {
        const auto bars = home_.Bars(ticker);
        ASSERT_EQ(bars.size(), 1) << ticker;
        EXPECT_EQ(bars.front().close, close) << ticker;
    }
    const std::string settings = test::ReadFile(home_.Home() / "ferrex.ini");
    // No entry may tie a cut symbol to a ticker that was there under its own name, or later rows
    // of that symbol would find their way into it.
    EXPECT_THAT(settings, Not(HasSubstr("ABCDEFGH=")));
    EXPECT_THAT(settings, Not(HasSubstr("HELDNAME=")));
    EXPECT_THAT(home_.Log(), HasSubstr("The symbol LONGNAME names the ticker that LONGNAME1 was cut to"));
}

TEST_F(Imports, ALineWithoutItsSymbolStaysBadAndDecidesNoDelimiters) {
    home_.Spec("SNDC.PVI", "SNDC|2|0");
    home_.Source("named.csv",
                 "IBM,International Business Machines,2014-12-29,160\n"
                 ",Empty sym,2014-12-29,0\n"
                 "IBM,International Business Machines,2014-12-30,161\n"
                 "MSFT,Microsoft Corp,2014-12-30,46\n");
    EXPECT_TRUE(home_.Import(fmt::format("0|1|{}|SNDC.PVI|||00000", home_.Outside("named.csv").string())))
        << home_.Log();
    // If the leading comma were skipped and the line split at spaces, its first word would become
    // a ticker named EMPTY.
    EXPECT_FALSE(marketdb::GetTicker("EMPTY", marketdb::OpenMode::Read));
    EXPECT_EQ(home_.Bars("IBM").size(), 2);
    EXPECT_EQ(home_.Bars("MSFT").size(), 1);
}

TEST_F(Imports, RowsBeforeTheFirstDateAreCountedOnce) {
    // In this home a BeginDate of 1 puts the first date at 12/31/13, so both rows of 2012 lie
    // before it and only the one of 2014 fits.
    home_.Settings("[NewFile]|BeginDate=1|StorageType=D");
    home_.Source("old.csv", "2012-01-03,1,2,1,2,100\n2012-01-04,1,2,1,2,100\n2014-12-30,1,2,1,2,100\n");
    // Rows that are too old are counted in the log but do not fail the run, unlike prices that do
    // not fit. The ticker field holds OLD itself here, so the file name plays no part.
    EXPECT_TRUE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|OLD||00000", home_.Outside("old.csv").string())));
    EXPECT_EQ(home_.Bars("OLD").size(), 1);
    EXPECT_THAT(home_.Log(), HasSubstr("OLD: 2 records before its first date, 12/31/13, were not stored."));
}

TEST_F(Imports, APriceThatDoesNotFitItsFileFailsTheRun) {
    home_.Settings("[NewFile]|BeginDate=30|StorageType=D");
    home_.Source("big.csv",
                 "2014-12-29,40000,40000,40000,40000,1\n2014-12-30,40001,40001,40001,40001,1\n"
                 "2014-12-31,5,5,5,5,1\n");
    EXPECT_FALSE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|BIG||00000", home_.Outside("big.csv").string())));
    EXPECT_EQ(home_.Bars("BIG").size(), 1);
    const std::string log = home_.Log();
    const auto first = log.find("does not fit the storage type nnnnn.nn");
    ASSERT_NE(first, std::string::npos);
    // Two days are refused for their price, but the message with the details comes once, for the
    // first; the other shows only in the count.
    EXPECT_EQ(log.find("does not fit", first + 1), std::string::npos);
    // The first day refused is named, so that its line can be found, and how many went.
    EXPECT_THAT(log,
                HasSubstr(fmt::format("BIG: on 12/29/14, the day of line 1 \"2014-12-29,40000,40000,40000,40000,1\" "
                                      "of {}, a price of 40000 does not fit the storage type",
                                      home_.Outside("big.csv").string())));
    EXPECT_THAT(log, HasSubstr("BIG: 2 of its records were not stored."));
}

// A day refused while its records are applied is traced back to its line, as a refusal at reading is.
TEST_F(Imports, ARefusedDayNamesItsLineAndText) {
    home_.Settings("[NewFile]|BeginDate=30|StorageType=D");
    home_.Source("fit.csv",
                 "Date,Open,High,Low,Close,Volume\n2014-12-26,5,5,5,5,1\n2014-12-29,6,6,6,6,1\n"
                 "2014-12-30,7,40000.5,7,7,1\n2014-12-31,8,8,8,8,1\n");
    const std::string path = home_.Outside("fit.csv").string();
    EXPECT_FALSE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|FIT||00000", path)));
    EXPECT_EQ(home_.Bars("FIT").size(), 3);
    EXPECT_THAT(home_.Log(), HasSubstr(fmt::format("FIT: on 12/30/14, the day of line 4 \"2014-12-30,7,40000.5,7,7,1\" "
                                                   "of {}, a price of 40000.5 does not fit the storage type",
                                                   path)));
}

// Files read together are traced back as well.
TEST_F(Imports, ARefusedDayOfFilesReadTogetherNamesItsFileLineAndText) {
    home_.Settings("[NewFile]|BeginDate=30|StorageType=D");
    home_.Source("in/AAA.csv", "2014-12-26,5,5,5,5,1\n");
    home_.Source("in/FIT.csv", "2014-12-26,5,5,5,5,1\n2014-12-29,7,40000.5,7,7,1\n");
    EXPECT_FALSE(home_.Import(fmt::format("0|1|{}|OHLCV.PVI|*||00000", home_.Outside("in/*.csv").string())));
    EXPECT_THAT(home_.Log(), HasSubstr(fmt::format("FIT: on 12/29/14, the day of line 2 \"2014-12-29,7,40000.5,7,7,1\" "
                                                   "of {}, a price of 40000.5 does not fit the storage type",
                                                   home_.Outside("in/FIT.csv").string())));
}

TEST_F(Imports, AFundFileOfAdjustedPricesKeepsThemAndRebuildsTheUnadjustedHigh) {
    home_.Settings("[NewFile]|BeginDate=30|Class=Mutual Fund");
    home_.Spec("SDPB.PVI", "SDPB|2|0");
    home_.Source("fund.csv", "FUND,2014-12-23,10,0\nFUND,2014-12-24,10,0\nFUND,2014-12-26,9,1\nFUND,2014-12-29,9,0\n");
    ASSERT_TRUE(home_.Import(fmt::format("0|1|{}|SDPB.PVI|||00000", home_.Outside("fund.csv").string())))
        << home_.Log();
    const auto bars = home_.Bars("FUND");
    ASSERT_EQ(bars.size(), 4);
    const float closes[] = {10, 10, 9, 9};
    // A distribution of 1 on a day closing at 9 makes the unadjusted price before it 10 / (9 / 10), in hundredths.
    const float highs[] = {11.11F, 11.11F, 9, 9};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].close, closes[i]) << i;
        // Rows from the distribution day on have no later distribution to undo, so their high
        // equals the close of 9. The tolerance allows for 11.11 having no exact float.
        EXPECT_NEAR(bars[i].high, highs[i], 1e-3) << i;
    }
    // The source has no volume column; this value comes from the distribution of 1 on that day.
    EXPECT_EQ(bars[2].volume, 1000);
}

TEST_F(Imports, IgnoreModeLeavesUnknownTickersOut) {
    home_.Source("new.csv", "2014-12-30,1,2,1,2,100\n");
    // The 0 in the second field, where other runs have 1, is what keeps the import from creating a
    // ticker. Leaving the rows out still counts as success.
    EXPECT_TRUE(home_.Import(fmt::format("0|0|{}|OHLCV.PVI|NEW||00000", home_.Outside("new.csv").string())));
    EXPECT_THAT(home_.Log(), HasSubstr("NEW:  Failed to open data file."));
    EXPECT_FALSE(marketdb::GetTicker("NEW", marketdb::OpenMode::Read));
}

TEST_F(Imports, DifFilesEachHaveTheirHeader) {
    home_.Spec("DIF.PVI", "SDC|0|0");
    // Builds a file with a heading row and one data row, each opened by BOT. Symbol and date are
    // written as text, the close as a number. A heading is in every file, so the import has to
    // skip it in the second one as well.
    const auto dif = [](std::string_view symbol, std::string_view date, std::string_view close) {
        return fmt::format(
            "TABLE\r\n0,1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"Symbol\"\r\n1,0\r\n\"Date\"\r\n1,"
            "0\r\n"
            "\"Close\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"{}\"\r\n1,0\r\n\"{}\"\r\n0,{}\r\nV\r\n-1,0\r\nEOD\r\n",
            symbol, date, close);
    };
    home_.Source("dif/a.dif", dif("AAA", "12/30/14", "5.5"));
    home_.Source("dif/b.dif", dif("BBB", "12/31/14", "6.5"));
    EXPECT_TRUE(home_.Import(fmt::format("2|1|{}|DIF.PVI|||00000", home_.Outside("dif/*.dif").string())))
        << home_.Log();
    ASSERT_EQ(home_.Bars("AAA").size(), 1);
    EXPECT_EQ(home_.Bars("AAA").front().close, 5.5);
    EXPECT_EQ(home_.Bars("BBB").size(), 1);
}

TEST_F(Imports, BreadthSeriesReachTheirMarket) {
    // Each entry ties a breadth series on the left to the symbol that the source uses for it.
    // XYADVI has no entry, and its row must not fail the run.
    home_.Settings("[NewFile]|BeginDate=30|[Markets]|NYADVI=ADV.NYSE|NYTVOL=VOL.NYSE");
    home_.Spec("SDC.PVI", "SDC|2|0");
    home_.Source("breadth.csv", "ADV.NYSE,2014-12-30,1500\nVOL.NYSE,2014-12-30,123456700\nXYADVI,2014-12-30,5\n");
    EXPECT_TRUE(home_.Import(fmt::format("0|1|{}|SDC.PVI|||00000", home_.Outside("breadth.csv").string())))
        << home_.Log();
    const auto ticker = marketdb::GetTicker("NYSE", marketdb::OpenMode::Read);
    // The cast gives null both when no ticker was found and when it is not a market, so one check
    // covers the two. The pointer is borrowed from `ticker`, which must stay alive while it is
    // used.
    auto* market = dynamic_cast<marketdb::Market*>(ticker.get());
    ASSERT_NE(market, nullptr);
    const auto day = marketdb::ctbday(dmy_to_j(30, 12, 2014));
    const auto breadth = market->ReadBreadth(day, day);
    ASSERT_EQ(breadth.size(), 1);
    EXPECT_EQ(breadth.front().advancing, 1500);
    // Volume is kept in hundreds here too, 123456700 / 100 = 1234567, while the count of advancing
    // issues is stored as it came.
    EXPECT_EQ(breadth.front().totalVolume, 1234567);
}

}  // namespace
}  // namespace tickvane::transfer
