/*
 * Runs the gazette program as a child process against a prepared home and checks its exit status,
 * its error text, the log and the rows it leaves in the report databases. The fixtures build in
 * layers: Gazette makes the databases and two stocks, GazetteHome adds funds, indices, groups and
 * lists, and GoodFridayEve moves the last day of that data. Tests change the catalogue or the
 * environment first, then call Run, then read the results with Query. Several tests kill a run
 * part way or hold a database open to see what survives. The file names of printed reports are
 * also tested directly, without a run.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "marketdb/tickers/get_ticker.h"
#include "platform/profile.h"
#include "platform/programs.h"
#include "reports/db/database_builder.h"
#include "reports/db/database_files.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_settings.h"
#include "reports/generator/app/report_printer.h"
#include "shared/printing/print_destination.h"
#include "support/child_process.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::reports::generator {
namespace {

using db::ReportFile;
using marketdb::ClassType;

// Friday 13 March 1998 as a business day number, so that subtracting 79 steps back over trading
// days and not calendar days.
const marketdb::BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));

// A home whose profile switches on the stock reports alone.
struct Gazette : ::testing::Test {
    // The members are built before this body runs, so the home is in place when the parameters are
    // read and the databases created in it.
    Gazette() {
        platform::ReadQorParms();
        EXPECT_TRUE(db::CreateMissingDatabases(db::ReportDirectory()));
        // The generate switches read as true while nothing is stored, so the unwanted reports have
        // to be switched off one by one; the daily and weekly stock reports stay on.
        for (const auto key : {db::kDailyGroupReports, db::kDailyMutualReports, db::kMarketLogReport,
                               db::kWeeklyGroupReports, db::kWeeklyMutualReports}) {
            EXPECT_TRUE(db::SaveProfileGenerate(key, false));
        }
        std::vector<double> closes(80, 50);
        // Raises the last five of 80 closes, indices 75 to 79, to 51, 52, 53, 54 and 55. RISE
        // therefore ends 10 percent above the 50 it held five days earlier, while FLAT stays at
        // 20.
        for (int i = 1; i <= 5; ++i) closes[closes.size() - 6 + static_cast<std::size_t>(i)] = 50 + i;
        market.Stock("RISE", kReportDay - 79, closes).Stock("FLAT", kReportDay - 79, std::vector<double>(80, 20));
    }

    // Starts gazette with the given arguments and hands back its exit status and error text. What
    // a test puts in the home or the environment has to be there before this call.
    test::CommandResult Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {test::ProgramPath("gazette")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return test::RunCommand(command);
    }

    // Opened as the programs open it: a run that was killed leaves a journal that the next open rolls back.
    std::string Query(ReportFile file, const std::string& sql) {
        // The connection lives for this one call, so no lock is left behind to disturb the next
        // run. It is opened for writing because SQLite cannot roll back a journal through a
        // read-only connection.
        SQLite::Database database(db::GetReportDbPath(file).string(), SQLite::OPEN_READWRITE);
        SQLite::Statement query(database, sql);
        // The first column of the first row is all that comes back, and no row and a null both
        // give an empty text. Callers that want several rows fold them into one with group_concat.
        if (!query.executeStep() || query.getColumn(0).isNull()) return {};
        return query.getColumn(0).getString();
    }

    // Declared first, so the home is built before the members below and outlives them when the
    // fixture is torn down.
    test::TestHome home;
    test::MarketBuilder market;
    test::ScopedEnvironment noDisplay{"DISPLAY", std::nullopt};
};

TEST_F(Gazette, RebuildsAndGeneratesBothPeriodsWithoutADisplay) {
    const auto result = Run({"X", "03/13/98"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2");
    // The five-day change of RISE: 55 against 50 is 10 percent, stored as text with one decimal.
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT PrChgST FROM StockRpts WHERE StockID = 'RISE'"), "10.0");
    EXPECT_EQ(Query(ReportFile::Weekly, "SELECT COUNT(*) FROM StockRpts"), "2");
    // One row for the daily and one for the weekly stock reports; a run with S alone records a
    // single row, as the next test shows.
    EXPECT_EQ(Query(ReportFile::Catalog, "SELECT COUNT(*) FROM ReportDate WHERE Database = 'S'"), "2");
    EXPECT_EQ(Query(ReportFile::Catalog, "SELECT StockList FROM GlobalCriteria LIMIT 1"), "All Tickers");
}

TEST_F(Gazette, RefusesADateThatIsNoneBeforeTouchingAnything) {
    // Pins today, because the error text quotes today's date as its example.
    const test::ScopedEnvironment now("TICKVANE_NOW", "1998-03-13T20:00");
    // Fills the tables first. With empty ones, a run that reset them before it looked at the date
    // could not be told from one that refused in time.
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    const auto result = Run({"X", "02/30/98"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("\"02/30/98\" is not a date."), std::string::npos) << result.errors;
    // Today is written in the user's form, month/day/year by default.
    EXPECT_NE(result.errors.find("A date is written as 03/13/98;"), std::string::npos) << result.errors;
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2") << "nothing was reset";
    EXPECT_EQ(Query(ReportFile::Catalog, "SELECT COUNT(*) FROM ReportDate WHERE Database = 'S'"), "1");
}

// Every file of the report directory, by name, as bytes.
std::map<std::string, std::string> ReportFiles() {
    // The map sorts by name, so two snapshots compare equal whatever order the directory is listed
    // in. A journal left behind counts as a file too and would make them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(db::ReportDirectory()))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = test::ReadFile(entry.path());
    return files;
}

TEST_F(Gazette, RefusesADayAfterTheNewestDataAndLeavesTheReportsAsTheyWere) {
    ASSERT_EQ(Run({"X", "03/13/98"}).status, 0);
    const auto before = ReportFiles();
    ASSERT_FALSE(before.empty());
    // Both days lie past the last bar of 13 March. One run asks for a rebuild and the other for
    // the stock reports alone, so the refusal has to come before the reset and before an ordinary
    // write.
    const std::pair<std::vector<std::string>, std::string> runs[] = {{{"X", "03/20/98"}, "03/20/98"},
                                                                     {{"03/16/98", "S"}, "03/16/98"}};
    for (const auto& [arguments, day] : runs) {
        const auto result = Run(arguments);
        EXPECT_EQ(result.status, 1) << day;
        EXPECT_NE(result.errors.find("No ticker has data for " + day + ": the data ends on 03/13/98."),
                  std::string::npos)
            << result.errors;
        EXPECT_EQ(ReportFiles(), before) << day;
    }
}

TEST_F(Gazette, AMissingMarketTickerFailsTheRunButNotTheOtherReports) {
    {
        // The inner block closes this connection before the run starts, so that the test itself
        // does not hold the catalogue.
        SQLite::Database catalogue(db::GetReportDbPath(ReportFile::Catalog).string(), SQLite::OPEN_READWRITE);
        catalogue.exec("UPDATE NewGlobalCriteria SET MktList = 'NOSUCH'");
    }
    const auto result = Run({"03/13/98", "SLs"});
    // The status reports the failure although the stock tables of both periods are filled below,
    // so a status of 1 does not mean that nothing was written.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("NOSUCH"), std::string::npos) << result.errors;
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2");
    EXPECT_EQ(Query(ReportFile::Weekly, "SELECT COUNT(*) FROM StockRpts"), "2") << "the weekly pass still runs";
}

TEST_F(Gazette, KilledMidRunLeavesTheTablesOfTheRunBefore) {
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    // The kills fall 0, 40, 80, 120 and 160 milliseconds after the start. The table must hold two
    // rows after each one: the old rows if the write was cut short, the new ones if it had
    // finished.
    for (int attempt = 0; attempt < 5; ++attempt) {
        test::ChildProcess run({test::ProgramPath("gazette"), "03/13/98", "S"});
        std::this_thread::sleep_for(std::chrono::milliseconds(40 * attempt));
        run.Kill();
        EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2") << attempt;
    }
    // A killed run must not block the next one, for example through a lock or a journal that stays
    // behind.
    EXPECT_EQ(Run({"03/13/98", "S"}).status, 0);
    EXPECT_EQ(Query(ReportFile::Daily, "SELECT COUNT(*) FROM StockRpts"), "2");
}

TEST_F(Gazette, ARebuildLeavesADatabaseThatAnotherProgramHolds) {
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    // This process plays the other program: the object keeps the daily database open until the
    // test ends, while gazette tries to reset it from a child process.
    db::CRptDatabases viewer(db::Period::Daily, platform::Show::No);
    // Without a database that is really open there would be nothing in the way, and the checks
    // below would blame the run for it.
    ASSERT_TRUE(viewer.GetReportDb().IsOpen());
    const auto result = Run({"X", "03/13/98"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(home.Log().find("drpts.mdb could not be reset from its clean copy"), std::string::npos) << home.Log();
    EXPECT_NE(home.Log().find("in use by another program"), std::string::npos) << home.Log();
}

TEST_F(Gazette, ClosesAnOpenViewerAndLogsWhy) {
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    // The fixture removes DISPLAY, so the viewer needs Qt's offscreen platform to start at all.
    const test::ScopedEnvironment screen("QT_QPA_PLATFORM", "offscreen");
    test::ChildProcess viewer({test::ProgramPath("lectern")});
    // The run can close only a viewer that it can find, so wait until lectern has registered
    // itself.
    ASSERT_TRUE(test::WaitUntil([] { return platform::GetAppObject("lectern").has_value(); }));
    // Without a date: the newest data's day, and the viewer is closed.
    const auto result = Run({"X"});
    EXPECT_EQ(result.status, 0) << result.errors;
    // The viewer may still be shutting down when gazette returns, so its disappearance is waited
    // for and not checked once.
    EXPECT_TRUE(test::WaitUntil([] { return !platform::GetAppObject("lectern").has_value(); })) << home.Log();
    EXPECT_NE(home.Log().find("lectern was closed so that the reports could be rebuilt."), std::string::npos)
        << home.Log();
}

TEST_F(Gazette, PrintsTheMarkedListsAsPdfs) {
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    {
        SQLite::Database catalogue(db::GetReportDbPath(ReportFile::Catalog).string(), SQLite::OPEN_READWRITE);
        // Marks four lists in all: the upper and lower list of report 29, and the upper lists of
        // reports 11 and 40. Three of them are printed today.
        catalogue.exec("UPDATE AllReports SET SelPrintUpper = 1, SelPrintLower = 1 WHERE ID = 29");
        catalogue.exec("UPDATE AllReports SET SelPrintUpper = 1 WHERE ID IN (11, 40)");
    }
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", (home.Outside() / "pdf").string());
    // 12 March 1998 is a Thursday, so the week is not over and the marked weekly report is held
    // back.
    const test::ScopedEnvironment now("TICKVANE_NOW", "1998-03-12T20:00");
    std::filesystem::create_directories(home.Outside() / "pdf");
    const auto result = Run({"PA"});
    EXPECT_EQ(result.status, 0) << result.errors;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(home.Outside() / "pdf")) {
        files.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order; sorting keeps the failure messages and the file
    // picked below the same from run to run.
    std::sort(files.begin(), files.end());
    // Both lists of report 29 and the market log; the weekly report waits for the week's end.
    ASSERT_EQ(files.size(), 3U) << ::testing::PrintToString(files);
    // A PDF file opens with these five bytes, so an empty file or an error page under a .pdf name
    // would fail here.
    EXPECT_EQ(test::ReadFile(home.Outside() / "pdf" / files[0]).substr(0, 5), "%PDF-");
    // The two lists of one report are told apart by name, not by a number.
    const auto endsWith = [&](std::string_view tail) {
        return std::count_if(files.begin(), files.end(), [&](const std::string& f) { return f.ends_with(tail); });
    };
    // Two upper lists, from report 29 and the market log, and one lower list from report 29 make
    // up the three files.
    EXPECT_EQ(endsWith("_-_Upper.pdf"), 2) << ::testing::PrintToString(files);
    EXPECT_EQ(endsWith("_-_Lower.pdf"), 1) << ::testing::PrintToString(files);
    EXPECT_EQ(endsWith("-2.pdf"), 0) << ::testing::PrintToString(files);
}

TEST(GazetteOnAFreshHome, SaysThatThereAreNoPricesYetAndHowToImportThem) {
    test::TestHome home;
    const test::ScopedEnvironment noDisplay{"DISPLAY", std::nullopt};
    // Qt warns on the error stream when this variable is missing. It is removed here to check that
    // no such warning reaches the user beside the message that matters.
    const test::ScopedEnvironment noSession{"XDG_RUNTIME_DIR", std::nullopt};
    const auto result = test::RunCommand({test::ProgramPath("gazette"), "X"});
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.errors.find("XDG_RUNTIME_DIR"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("There are no prices yet: import them with \"ferrex i RUNFILE\", as "
                                 "docs/load-your-own-csv-files.md shows."),
              std::string::npos)
        << result.errors;
    // With no prices at all, one message says what to do; complaints about single tickers would
    // bury it.
    EXPECT_EQ(home.Log().find("has no data for"), std::string::npos) << home.Log();
}

TEST(PrintedFileStem, TellsApartReportsOfOneNameInTwoFoldersAndTheTwoListsOfOne) {
    const test::TestHome home;
    const platform::Path directory = home.Outside();
    const auto pdf = [&](int folder, std::string_view name, db::ListChoice list) {
        // Nothing is written to the directory, so every name is still free and UnusedPdfName has
        // no clash to resolve. What differs between the results comes from the stem alone.
        return shared::UnusedPdfName(directory, PrintedFileStem(folder, name, list)).filename().string();
    };
    // The folder number supplies the leading folder name, blanks turn into underscores and the
    // comma is dropped. The same report name in folders 1000, 1004 and 1001 thus gives three
    // different files.
    EXPECT_EQ(pdf(1000, "Price Change, Short", db::ListChoice::Upper),
              "Stock_Reports_-_Price_Change_Short_-_Upper.pdf");
    EXPECT_EQ(pdf(1004, "Price Change, Short", db::ListChoice::Lower),
              "Weekly_Stock_Reports_-_Price_Change_Short_-_Lower.pdf");
    EXPECT_EQ(pdf(1001, "Price Change, Short", db::ListChoice::Upper),
              "Group_Reports_-_Price_Change_Short_-_Upper.pdf");
    // A report name of the longest kind keeps its list in the file name.
    const std::string longest(80, 'x');
    // The ending alone is checked: the 80 letters may be shortened, but the list must stay, or the
    // upper and lower files would share a name.
    EXPECT_TRUE(pdf(1007, longest, db::ListChoice::Lower).ends_with("x_-_Lower.pdf"));
}

TEST_F(Gazette, WithoutAPrinterPrintsIntoTheHomeAndSaysWhere) {
    ASSERT_EQ(Run({"03/13/98", "S"}).status, 0);
    {
        SQLite::Database catalogue(db::GetReportDbPath(ReportFile::Catalog).string(), SQLite::OPEN_READWRITE);
        catalogue.exec("UPDATE AllReports SET SelPrintUpper = 1 WHERE ID = 29");
    }
    // Clears any value inherited from the machine, which would send the PDF elsewhere and leave
    // the fallback untested.
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", std::nullopt);
    const test::ScopedEnvironment now("TICKVANE_NOW", "1998-03-12T20:00");
    const auto result = Run({"PA"});
    EXPECT_EQ(result.status, 0) << result.errors;
    std::vector<platform::Path> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(home / "printed")) pdfs.push_back(entry.path());
    ASSERT_EQ(pdfs.size(), 1U) << "this machine has a printer";
    EXPECT_NE(home.Log().find("No printer is set up: "), std::string::npos) << home.Log();
    // The log must give the full path, since the user chose no folder and has no other way to
    // learn where the file went.
    EXPECT_NE(home.Log().find(pdfs[0].string()), std::string::npos) << home.Log();
}

// A small home with every report switched on: stocks, funds, two indices and a market, and a sector > group >
// stock list chosen as the group list of both periods. IBM stands twice in the stock list, a fund twice in the
// fund list, and GONE is a member whose price file is deleted.
struct GazetteHome : Gazette {
    // The base constructor has already switched five reports off and added RISE and FLAT, so all
    // seven switches are set to true here. A later last day moves the data added below, but not
    // those two stocks.
    explicit GazetteHome(marketdb::BusinessDay last = kReportDay) {
        for (const auto key :
             {db::kDailyStockReports, db::kDailyGroupReports, db::kDailyMutualReports, db::kMarketLogReport,
              db::kWeeklyStockReports, db::kWeeklyGroupReports, db::kWeeklyMutualReports}) {
            EXPECT_TRUE(db::SaveProfileGenerate(key, true));
        }
        // Counts back 299 business days so that the 300th bar falls on the last day itself.
        const marketdb::BusinessDay first = last - (kBars - 1);
        // A list is given as pairs of parent and member. IBM is reached twice in PICKS, once
        // through COMPUTER and once directly, and UPFUND twice in FUNDS, once directly and once
        // through INCOME.
        market.Stock("IBM", first, Line(50, 0.1))
            .Stock("MSFT", first, std::vector<double>(kBars, 20))
            .Stock("GONE", first, Line(30, 0.05))
            .Fund("UPFUND", first, Line(10, 0.02))
            .Fund("AFLAT", first, std::vector<double>(kBars, 10))
            .Index("DOW", first, Line(8000, 2))
            .Index("SPX", first, Line(900, -0.5))
            .Ticker("COMPUTER", ClassType::Group, test::BarsFromCloses(first, Line(100, 0.05)))
            .Ticker("TECH", ClassType::Sector, test::BarsFromCloses(first, Line(200, 0.1)))
            .Group("INCOME")
            .List("SECTORS", {{"SECTORS", "TECH"},
                              {"TECH", "COMPUTER"},
                              {"COMPUTER", "IBM"},
                              {"COMPUTER", "MSFT"},
                              {"COMPUTER", "GONE"}})
            .List("PICKS", {{"PICKS", "COMPUTER"}, {"COMPUTER", "IBM"}, {"PICKS", "MSFT"}, {"PICKS", "IBM"}})
            .List("FUNDS", {{"FUNDS", "UPFUND"}, {"FUNDS", "AFLAT"}, {"FUNDS", "INCOME"}, {"INCOME", "UPFUND"}});
        // Deleted after the lists are built: GONE stays a member of COMPUTER, so the run meets a
        // name whose prices it cannot open.
        std::filesystem::remove(marketdb::TickerFileName(ClassType::Stock, "GONE"));
        SQLite::Database catalogue(db::GetReportDbPath(ReportFile::Catalog).string(), SQLite::OPEN_READWRITE);
        catalogue.exec(
            "UPDATE NewGlobalCriteria SET GroupList = 'SECTORS', StockList = 'PICKS', "
            "MutualList = 'FUNDS', MktList = 'DOW', SecIndex = 'SPX'");
    }

    // Long enough for the 52-week figures, whose earliest bar in the weekly test is number 41 of 0
    // to 299.
    static constexpr int kBars = 300;
    // A straight line of closes, one for each bar: Line(50, 0.1) runs from 50 to 79.9, so expected
    // results can be worked out from the bar number.
    static std::vector<double> Line(double from, double step) {
        std::vector<double> closes;
        for (int i = 0; i < kBars; ++i) closes.push_back(from + step * i);
        return closes;
    }

    std::string Dates() {
        // Gives entries such as GD:1998-03-13, which are the database letter, the period letter
        // and the date. The inner query sorts the rows before they are joined, so the text does
        // not depend on their order in the table.
        return Query(ReportFile::Catalog,
                     "SELECT group_concat(Database || Period || ':' || Date, ' ') FROM "
                     "(SELECT * FROM ReportDate ORDER BY Database, Period)");
    }

    // Every stored table the run writes, as text.
    std::string Tables() {
        // Builds one text that two runs can be compared by. Rows are sorted by their joined
        // columns, so the order in which a run inserted them does not count, while any changed
        // value does.
        std::vector<std::pair<ReportFile, std::string>> tables;
        for (const auto file : {ReportFile::Daily, ReportFile::Weekly}) {
            for (const std::string table : {"StockRpts", "ActionLists", "SignalReview", "TrendlineBreakout", "WALstats",
                                            "GroupRpt", "GroupRptSub", "GSstats", "MutualFundData"}) {
                tables.emplace_back(file, table);
            }
        }
        for (const std::string table : {"MarketLog", "SectorRotation"})
            tables.emplace_back(ReportFile::MarketLog, table);
        for (const std::string table : {"ReportDate", "GlobalCriteria"})
            tables.emplace_back(ReportFile::Catalog, table);
        std::string all;
        for (const auto& [file, table] : tables) {
            const std::string columns = Columns(file, table);
            // A table that does not exist has no columns, so a wrong name fails here and does not
            // pass as equal on both sides.
            EXPECT_FALSE(columns.empty()) << table;
            all += table + ": " +
                   Query(file, "SELECT group_concat(r, '|') FROM (SELECT quote(" + columns + ") AS r FROM " + table +
                                   " ORDER BY 1)") +
                   "\n";
        }
        return all;
    }

    // The table's columns joined into one text.
    std::string Columns(ReportFile file, const std::string& table) {
        // For columns a and b this gives ifnull("a", '-') || ',' || ifnull("b", '-'). In SQL,
        // joining text with a null gives null, so without ifnull a single empty column would wipe
        // out its whole row.
        SQLite::Database database(db::GetReportDbPath(file).string(), SQLite::OPEN_READONLY);
        SQLite::Statement query(database, "SELECT name FROM pragma_table_info(?)");
        query.bind(1, table);
        std::string joined;
        while (query.executeStep()) {
            joined +=
                (joined.empty() ? "ifnull(\"" : " || ',' || ifnull(\"") + query.getColumn(0).getString() + "\", '-')";
        }
        return joined;
    }

    int LogCount(std::string_view text) const {
        const std::string log = home.Log();
        int count = 0;
        // Each search starts behind the match before it, so overlapping matches count once. The
        // text must not be empty, because the search moves on by its length.
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
        return count;
    }
};

TEST_F(GazetteHome, RecordsEveryReportOfBothPeriodsAndASecondRunGivesTheSameTables) {
    const auto result = Run({"X", "03/13/98"});
    ASSERT_EQ(result.status, 0) << result.errors;
    // Groups, funds and stocks are dated for both periods, the market log for the daily one alone,
    // which makes seven entries.
    EXPECT_EQ(Dates(),
              "GD:1998-03-13 GW:1998-03-13 LD:1998-03-13 MD:1998-03-13 MW:1998-03-13 SD:1998-03-13 "
              "SW:1998-03-13");
    EXPECT_EQ(Query(ReportFile::Daily,
                    "SELECT group_concat(GroupID, ' ') FROM (SELECT GroupID FROM GroupRpt "
                    "ORDER BY 1)"),
              "COMPUTER TECH");
    // UPFUND and AFLAT. The second mention of UPFUND adds no row, and neither does the group
    // INCOME.
    EXPECT_EQ(Query(ReportFile::Weekly, "SELECT COUNT(*) FROM MutualFundData"), "2");
    // One line for each in each pass, and every pass finished.
    EXPECT_EQ(LogCount("IBM is a duplicate symbol"), 2) << home.Log();
    EXPECT_EQ(LogCount("UPFUND is a duplicate symbol"), 2) << home.Log();
    EXPECT_EQ(LogCount("GONE cannot be opened"), 2) << home.Log();

    const std::string first = Tables();
    // Two runs that both stored nothing would also compare equal, so the first snapshot has to
    // show real rows before the second run is measured against it.
    ASSERT_NE(first.find("COMPUTER"), std::string::npos) << first;
    ASSERT_NE(first.find("SectorRotation: '1998-03-13,TECH"), std::string::npos) << first;
    ASSERT_EQ(Run({"X", "03/13/98"}).status, 0);
    EXPECT_EQ(Tables(), first);
}

// Kills rebuilds at moments spread over a whole run, and once inside a write of the daily and once inside one of the
// weekly pass, caught as its journal fills, which leaves a journal to roll back. After each kill every database (the
// market log's and the catalogue too) opens whole, and the next run makes the tables of a run that was never killed.
TEST_F(GazetteHome, KilledInsideAnyWriteLeavesDatabasesThatOpenAndTheNextRunIsWhole) {
    const auto started = std::chrono::steady_clock::now();
    // This run serves twice: it is timed to place the kills, and its tables are the reference for
    // the last comparison.
    ASSERT_EQ(Run({"X", "03/13/98"}).status, 0);
    // Moments are fractions of the time a run takes here, so that a busy machine moves them along with the run.
    const auto runTime = std::chrono::steady_clock::now() - started;
    const std::string whole = Tables();
    // SQLite keeps its rollback journal beside the database under the same name with -journal
    // added.
    const auto journal = [](ReportFile file) { return db::GetReportDbPath(file).string() + "-journal"; };
    const auto holdsJournal = [&](ReportFile file) {
        std::error_code error;
        // The journal can vanish between two looks at it, so the size is read through an error
        // code and not by an exception. An empty journal holds nothing to roll back and does not
        // count.
        const auto size = std::filesystem::file_size(journal(file), error);
        return !error && size > 0;
    };
    const auto expectWhole = [&](const std::string& when) {
        for (const auto file : {ReportFile::Daily, ReportFile::Weekly, ReportFile::MarketLog, ReportFile::Catalog}) {
            // Query opens the file for writing, so a journal left by the kill is rolled back first
            // and the check sees the repaired database. SQLite answers with the single row ok when
            // it finds no damage.
            ASSERT_EQ(Query(file, "PRAGMA integrity_check"), "ok") << when;
        }
    };

    constexpr int kSpread = 16;
    for (int moment = 0; moment < kSpread; ++moment) {
        test::ChildProcess run({test::ProgramPath("gazette"), "X", "03/13/98"});
        // The waits run from none to 15/16 of the measured time. Multiplying before dividing keeps
        // the whole-number division from losing precision.
        std::this_thread::sleep_for(runTime * moment / kSpread);
        run.Kill();
        expectWhole(fmt::format("killed at {}/{} of a run", moment, kSpread));
    }

    for (const auto file : {ReportFile::Daily, ReportFile::Weekly}) {
        // A few tries, as a write may end between two looks at its journal.
        bool caught = false;
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            test::ChildProcess run({test::ProgramPath("gazette"), "X", "03/13/98"});
            while (run.IsRunning() && !holdsJournal(file)) std::this_thread::sleep_for(std::chrono::microseconds(100));
            run.Kill();
            // Has to be read before expectWhole, which opens the database and so rolls the journal
            // back; afterwards no trace would show that the kill fell inside a write.
            caught = holdsJournal(file);
            expectWhole(db::GetReportDbPath(file).filename().string());
        }
        EXPECT_TRUE(caught) << "no kill fell inside a write of " << db::GetReportDbPath(file).filename();
    }
    // No clean-up happens between the last kill and this run, so it has to recover from whatever
    // state that kill left.
    ASSERT_EQ(Run({"X", "03/13/98"}).status, 0);
    EXPECT_EQ(Tables(), whole);
}

// Good Friday 1998 fell on 10 April: the Thursday ends the week.
struct GoodFridayEve : GazetteHome {
    // The base class places bar 299 on this Thursday, so the last week has four bars, 296 to 299.
    GoodFridayEve() : GazetteHome(marketdb::ctbday(marketdb::dmy_to_j(9, 4, 1998))) {}
};

// IBM closes at 50 + 0.1 i on business day i, so the week of the last day, 9 April (i = 299), closes at 79.9 and
// a Monday's open is that day's close. Weekly, the relative strengths sum four quarters of 13 or 52 weeks, each
// from the open of its first week to the close of its last, at weights 0.4, 0.2, 0.2, 0.2; and the close of a
// rising stock is the high of its range.
TEST_F(GoodFridayEve, RunsTheWeeklyPass) {
    const auto result = Run({"04/09/98"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(Query(ReportFile::Catalog,
                    "SELECT group_concat(Database, '') FROM (SELECT Database FROM ReportDate "
                    "WHERE Period = 'W' AND Date = '1998-04-09' ORDER BY 1)"),
              "GMS");
    const auto close = [](int i) { return 50 + 0.1 * i; };
    // The percentage from the open of one bar to the close of another. From bar 281 to bar 299
    // that is 78.1 to 79.9, or about 2.305.
    const auto change = [&](int openDay, int closeDay) { return (close(closeDay) / close(openDay) - 1) * 100; };
    // 13 weeks: quarters of 4, 3, 3 and 3 weeks, each starting 20 or 15 business days before the last.
    const double shortStrength =
        0.4 * change(281, 299) + 0.2 * change(266, 280) + 0.2 * change(251, 265) + 0.2 * change(236, 250);
    // 52 weeks: four quarters of 13 weeks.
    const double longStrength =
        0.4 * change(236, 299) + 0.2 * change(171, 235) + 0.2 * change(106, 170) + 0.2 * change(41, 105);
    const auto stored = [&](const std::string& column) {
        // A missing row or a null reaches std::stod as an empty text, which throws and fails the
        // test, so it cannot pass for a strength of zero.
        return std::stod(Query(ReportFile::Weekly, "SELECT " + column + " FROM StockRpts WHERE StockID = 'IBM'"));
    };
    EXPECT_NEAR(stored("RsrST"), shortStrength, 1e-4);
    EXPECT_NEAR(stored("RsrLT"), longStrength, 1e-4);
    EXPECT_EQ(Query(ReportFile::Weekly, "SELECT HiLo FROM StockRpts WHERE StockID = 'IBM'"), "H");
}

}  // namespace
}  // namespace tickvane::reports::generator
