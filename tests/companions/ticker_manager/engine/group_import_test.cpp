/*
 * Follows a group file from its text to a stored group list. ParseGroupFile turns the text into
 * upper-case lines and numbered errors, and ImportGroups checks them against the master table,
 * makes missing group and sector tickers, writes the list and enters it in the report criteria.
 * The tests hold the import to all or nothing: after a refusal or a failed write, the master
 * table, the list files and the criteria must be as before. The last test covers the roster
 * functions that load, sort, select and mark the same tickers.
 */
#include "companions/ticker_manager/engine/group_import.h"

#include <gtest/gtest.h>

#include "companions/ticker_manager/engine/group_file.h"
#include "companions/ticker_manager/engine/ticker_roster.h"
#include "firststart/first_start.h"
#include "marketdb/lists/list_writer.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "platform/file.h"
#include "reports/db/criteria_recordsets.h"
#include "support/market/market_builder.h"
#include "support/recording_progress.h"
#include "support/test_home.h"

namespace tickvane::companions {
namespace {

using marketdb::ClassType;
using Symbols = std::vector<std::string>;

TEST(GroupFile, ReadsLinesAndNamesEveryBadOne) {
    // The comment, the heading and the empty line are skipped but still counted, so the first data
    // line is number 4. Spaces round the fields and the carriage returns must not end up in the
    // symbols.
    const GroupFile good = ParseGroupFile(
        "# the sectors of my stocks\r\n"
        "sector, group, symbol\r\n"
        "\r\n"
        "Tech, Soft ,msft\r\n"
        "TECH,HARD,IBM\r\n",
        "/somewhere/mine.csv");
    EXPECT_TRUE(good.errors.empty());
    // Without a list line the name comes from the file name, less its directory and extension and
    // in upper case: /somewhere/mine.csv gives MINE.
    EXPECT_EQ(good.listName, "MINE");
    ASSERT_EQ(good.lines.size(), 2U);
    EXPECT_EQ(good.lines[0].number, 4);
    EXPECT_EQ(good.lines[0].sector, "TECH");
    EXPECT_EQ(good.lines[0].group, "SOFT");
    EXPECT_EQ(good.lines[0].symbol, "MSFT");

    const GroupFile bad = ParseGroupFile(
        "list,TECHS\n"
        "TECH,SOFT\n"
        "TECH,SOFT,MSFT,EXTRA\n"
        "TECH,A/B,IBM\n"
        "TECH,,IBM\n"
        "TECH,TOOLONGNAME,IBM\n"
        "TECH,TECH,IBM\n"
        "TECH,SOFT,ORCL\n"
        "TECH\n",
        "whatever.csv");
    EXPECT_EQ(bad.listName, "TECHS");
    const std::vector<GroupFileError> expected{
        {2, "has 2 fields; a line is sector,group,symbol"},
        {3, "has 4 fields; a line is sector,group,symbol"},
        {4, "the group A/B is not a symbol of 1 to 8 letters, digits or signs"},
        {5, "the group is missing"},
        {6, "the group TOOLONGNAME is not a symbol of 1 to 8 letters, digits or signs"},
        {7, "names one symbol twice"},
        {9, "has 1 field; a line is sector,group,symbol"},
    };
    EXPECT_EQ(bad.errors, expected);
    EXPECT_EQ(bad.lines.size(), 1U);
    EXPECT_EQ(Describe(bad.errors[0]), "line 2: has 2 fields; a line is sector,group,symbol");
}

TEST(GroupFile, AFileNameThatCannotNameAListAsksForAListLine) {
    // The name my-long-groups has 14 characters, more than the 8 a symbol may have, so it cannot
    // name a list.
    const GroupFile unnamed = ParseGroupFile("TECH,SOFT,MSFT\n", "my-long-groups.csv");
    ASSERT_EQ(unnamed.errors.size(), 1U);
    EXPECT_EQ(unnamed.errors[0].line, 0);
    EXPECT_NE(unnamed.errors[0].text.find("name the list in the first line, as list,NAME"), std::string::npos);
    // A bad name in a list line is reported at that line. .HIDDEN has only 7 characters, so its
    // length is not what rules it out.
    EXPECT_EQ(ParseGroupFile("list,.HIDDEN\nTECH,SOFT,MSFT\n", "x.csv").errors.at(0).line, 1);
    EXPECT_EQ(ParseGroupFile("# nothing\n", "x.csv").errors.at(0).text, "the file holds no sector,group,symbol line");
}

using QuietBox = tickvane::test::RecordingProgress;

// Gives every test a prepared home with four stocks, one existing group and one index. The static
// helpers open the criteria, a list or the master table anew on each call, so a test sees what the
// import stored and not what it returned.
class GroupImportTest : public testing::Test {
protected:
    test::TestHome home_;
    test::MarketBuilder market_;
    QuietBox box_;
    // Dates are counted in business days, so first_ + 3 is the day of the fourth bar of a stock
    // that starts on first_.
    const marketdb::BusinessDay first_ = marketdb::ctbday(marketdb::dmy_to_j(2, 1, 2014));

    void SetUp() override {
        // The home must be laid out before tickers and criteria go into it; if this fails, the
        // test body is not run.
        ASSERT_TRUE(firststart::PrepareHome());
        // MSFT starts a day after the other stocks but has one bar less than IBM, so both end on
        // first_ + 3. The composite date checks rely on this.
        market_.Stock("IBM", first_, {10, 11, 12, 13}).Stock("MSFT", first_ + 1, {20, 22, 21});
        market_.Stock("ORCL", first_, {30, 30, 33, 36}).Stock("AAPL", first_, {5, 5, 5, 5});
        // OLDGRP is a group that an import can reuse, and SPX is a ticker whose class makes it
        // unfit to be a group.
        market_.Group("OLDGRP", ClassType::Group, first_).Index("SPX", first_, {100, 101});
    }

    static std::string GroupListOf(reports::db::Period period) {
        reports::db::CNewGlobalSet criteria;
        reports::db::GlobalCriteria row;
        // EXPECT is needed here because ASSERT can be used only in functions that return void; if
        // loading fails, the failure is recorded and the caller still gets a string.
        EXPECT_EQ(criteria.LoadRow(platform::Show::No, period, row), reports::db::Status::Ok);
        return row.groupList;
    }

    // The top level of a list hangs under the list's own name, so Children("TECHS", "TECHS") gives
    // the sectors and Children("TECHS", "TECH") the groups of one sector.
    static Symbols Children(std::string_view list, std::string_view parent) {
        marketdb::UserList opened(list, platform::OpenMode::Read);
        Symbols symbols;
        for (const auto& node : opened.Children(parent)) symbols.push_back(node.symbol);
        return symbols;
    }

    static Symbols MasterSymbols() {
        Symbols symbols;
        for (const auto& row : LoadRoster()) symbols.push_back(row.ticker);
        return symbols;
    }
};

TEST_F(GroupImportTest, MakesTheCompositesTheListAndTheGroupListAndComputesThem) {
    // The last line repeats the third and must not add IBM to HARD a second time, nor count as an
    // error. OLDGRP exists already, so only its sector OTHER has to be made.
    const GroupFile file = ParseGroupFile(
        "TECH,SOFT,MSFT\nTECH,SOFT,ORCL\nTECH,HARD,IBM\nOTHER,OLDGRP,AAPL\nTECH,HARD,IBM\n", "techs.csv");
    const GroupImport result = ImportGroups(file, box_);
    ASSERT_TRUE(result.Succeeded()) << result.failure;
    // The created composites come in alphabetical order, while the children checked below keep the
    // order of the file: SOFT before HARD, TECH before OTHER.
    EXPECT_EQ(result.createdComposites, (Symbols{"HARD", "OTHER", "SOFT", "TECH"}));
    EXPECT_TRUE(result.choseGroupList);
    EXPECT_EQ(GroupListOf(reports::db::Period::Daily), "TECHS");
    EXPECT_EQ(GroupListOf(reports::db::Period::Weekly), "TECHS");

    EXPECT_EQ(Children("TECHS", "TECHS"), (Symbols{"TECH", "OTHER"}));
    EXPECT_EQ(Children("TECHS", "TECH"), (Symbols{"SOFT", "HARD"}));
    EXPECT_EQ(Children("TECHS", "SOFT"), (Symbols{"MSFT", "ORCL"}));
    EXPECT_EQ(Children("TECHS", "HARD"), (Symbols{"IBM"}));

    // A new group starts with its earliest stock and is computed through the stocks' last day.
    auto soft = marketdb::GetTicker("SOFT", platform::OpenMode::Read);
    ASSERT_TRUE(soft);
    EXPECT_EQ(soft->GetClass(), ClassType::Group);
    // ORCL begins on first_ and MSFT a day later, so the group takes the earlier day; both stocks
    // end on first_ + 3.
    EXPECT_EQ(soft->GetFirstDate(), first_);
    EXPECT_EQ(soft->GetLastDate(), first_ + 3);
    auto tech = marketdb::GetTicker("TECH", platform::OpenMode::Read);
    ASSERT_TRUE(tech);
    EXPECT_EQ(tech->GetClass(), ClassType::Sector);
}

TEST_F(GroupImportTest, AChosenGroupListStays) {
    reports::db::CNewGlobalSet criteria;
    reports::db::GlobalCriteria row;
    ASSERT_EQ(criteria.LoadRow(platform::Show::No, reports::db::Period::Weekly, row), reports::db::Status::Ok);
    // Only the weekly row gets a group list beforehand. The import decides for each period by
    // itself: it fills the empty daily row and leaves MINE in the weekly one.
    row.groupList = "MINE";
    ASSERT_EQ(criteria.SaveRow(platform::Show::No, reports::db::Period::Weekly, row), reports::db::Status::Ok);
    const GroupImport result = ImportGroups(ParseGroupFile("TECH,SOFT,MSFT\n", "techs.csv"), box_);
    ASSERT_TRUE(result.Succeeded());
    EXPECT_EQ(GroupListOf(reports::db::Period::Daily), "TECHS");
    EXPECT_EQ(GroupListOf(reports::db::Period::Weekly), "MINE");
}

TEST_F(GroupImportTest, ABadLineIsNamedAndNothingChanges) {
    const Symbols before = MasterSymbols();
    const GroupFile file = ParseGroupFile(
        "TECH,SOFT,MSFT\n"    // 1
        "TECH,SOFT,NOSUCH\n"  // 2: no such ticker
        "TECH,SPX,IBM\n"      // 3: an index as a group
        "OTHER,SOFT,ORCL\n"   // 4: a group in two sectors
        "TECH,HARD,OLDGRP\n"  // 5: a composite as a stock
        "TECH,HARD,SOFT\n"    // 6: a group of this file as a stock
        "TECH,HARD\n",        // 7: two fields
        "techs.csv");
    const GroupImport result = ImportGroups(file, box_);
    EXPECT_FALSE(result.Succeeded());
    std::vector<int> lines;
    for (const GroupFileError& error : result.errors) lines.push_back(error.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Describe(result.errors[0]), "line 2: NOSUCH is not in the master table: import its prices first");
    EXPECT_EQ(Describe(result.errors[1]), "line 3: SPX is of class Index, not Group");
    // The message names the line that first placed the group, so a user can find both sides of the
    // conflict.
    EXPECT_EQ(Describe(result.errors[2]), "line 4: the group SOFT is in the sector TECH already (line 1)");
    EXPECT_EQ(MasterSymbols(), before);
    EXPECT_FALSE(platform::QOR_Access(home_ / "TECHS.lis"));
    EXPECT_EQ(GroupListOf(reports::db::Period::Daily), "");
}

TEST_F(GroupImportTest, AListOfTickersOfTheSameNameStaysAndAnEarlierGroupListIsReplaced) {
    // The children of this list are stocks, not groups or sectors. An import that replaced it
    // would destroy a list the user made for another purpose, so it must refuse.
    ASSERT_TRUE(marketdb::WriteTickerList("TECHS", Symbols{"IBM", "AAPL"}));
    GroupImport result = ImportGroups(ParseGroupFile("TECH,SOFT,MSFT\n", "techs.csv"), box_);
    EXPECT_FALSE(result.Succeeded());
    ASSERT_EQ(result.errors.size(), 1U);
    EXPECT_EQ(Describe(result.errors[0]),
              "the list TECHS exists and holds no groups or sectors: name the group list in the first line, as "
              "list,NAME");
    EXPECT_EQ(Children("TECHS", "TECHS"), (Symbols{"IBM", "AAPL"}));
    EXPECT_EQ(GroupListOf(reports::db::Period::Daily), "");

    // The list line gives a name that is free, so the same file name no longer matters.
    result = ImportGroups(ParseGroupFile("list,MINE\nTECH,SOFT,MSFT\n", "techs.csv"), box_);
    ASSERT_TRUE(result.Succeeded()) << result.failure;
    // A second import replaces the earlier group list and does not merge with it: TECH keeps HARD
    // alone, and SOFT is gone from the list.
    result = ImportGroups(ParseGroupFile("list,MINE\nTECH,HARD,IBM\n", "techs.csv"), box_);
    ASSERT_TRUE(result.Succeeded()) << result.failure;
    EXPECT_EQ(Children("MINE", "TECH"), Symbols{"HARD"});
}

TEST_F(GroupImportTest, AListThatCannotBeWrittenTakesBackTheTickersMade) {
    const Symbols before = MasterSymbols();
    // The list's draft cannot take its name.
    platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path& path) {
        // A nonzero error number makes the operation fail and 0 lets it through. Ticker files can
        // thus still be made, and the failure comes when the list is put in place.
        return operation == platform::FileOperation::Rename && path.extension() == ".lis" ? EACCES : 0;
    });
    const GroupImport result = ImportGroups(ParseGroupFile("TECH,SOFT,MSFT\nTECH,HARD,IBM\n", "techs.csv"), box_);
    // The hook is cleared before the checks, so that neither they nor later tests run with the
    // fault in force.
    platform::SetFileFaultHook({});
    EXPECT_FALSE(result.Succeeded());
    // The result has two ways to report trouble: errors for input that is refused, and failure for
    // a step that goes wrong while the import is under way.
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.failure, "the list TECHS could not be written");
    EXPECT_EQ(MasterSymbols(), before);
    for (const char* composite : {"TECH", "SOFT", "HARD"}) {
        // A ticker's file name depends on its class as well as its symbol, so each composite is
        // looked for under both classes.
        EXPECT_FALSE(platform::QOR_Access(marketdb::TickerFileName(ClassType::Group, composite))) << composite;
        EXPECT_FALSE(platform::QOR_Access(marketdb::TickerFileName(ClassType::Sector, composite))) << composite;
    }
    EXPECT_FALSE(platform::QOR_Access(home_ / "TECHS.lis"));
    EXPECT_EQ(GroupListOf(reports::db::Period::Daily), "");
}

TEST_F(GroupImportTest, AGroupFileThatTheMasterTableMissesIsListedAndNeverRemoved) {
    // The builder makes both the file and the record of LOST. Deleting the record alone leaves a
    // group file that the master table does not know; the block closes the table again before the
    // import needs it.
    market_.Group("LOST", ClassType::Group, first_);
    {
        marketdb::MasterList master(platform::OpenMode::ReadWrite);
        ASSERT_TRUE(master.DeleteTicker("LOST"));
    }
    const platform::Path lost = marketdb::TickerFileName(ClassType::Group, "LOST");
    ASSERT_TRUE(platform::QOR_Access(lost));
    const GroupFile file = ParseGroupFile("TECH,LOST,MSFT\n", "techs.csv");

    // When the list cannot be written, what was there before stays: the file, without a record as before.
    platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path& path) {
        return operation == platform::FileOperation::Rename && path.extension() == ".lis" ? EACCES : 0;
    });
    const GroupImport failed = ImportGroups(file, box_);
    platform::SetFileFaultHook({});
    EXPECT_FALSE(failed.Succeeded());
    // Taking back an import must tell files it made from files it found: LOST's file was there
    // before and stays, while no record of it may remain.
    EXPECT_TRUE(platform::QOR_Access(lost));
    EXPECT_FALSE(marketdb::MasterList(platform::OpenMode::Read).FindTicker("LOST"));

    const GroupImport result = ImportGroups(file, box_);
    ASSERT_TRUE(result.Succeeded()) << result.failure;
    // LOST gets a new record but is not counted as created, because its file already existed; only
    // TECH is made from nothing.
    EXPECT_EQ(result.createdComposites, Symbols{"TECH"});
    const auto record = marketdb::MasterList(platform::OpenMode::Read).FindTicker("LOST");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type, ClassType::Group);
    EXPECT_EQ(Children("TECHS", "LOST"), Symbols{"MSFT"});
}

TEST_F(GroupImportTest, TheRosterSortsSelectsAndMarksTickers) {
    std::vector<marketdb::SymDesc> rows = LoadRoster();
    SortRoster(rows, RosterColumn::Class, true);
    Symbols order;
    for (const auto& row : rows) order.push_back(row.ticker);
    // Classes by name, then symbols: Group, Index, Market, Stock.
    EXPECT_EQ(order, (Symbols{"OLDGRP", "SPX", "NYSE", "AAPL", "IBM", "MSFT", "ORCL"}));
    SortRoster(rows, RosterColumn::Symbol, false);
    EXPECT_EQ(rows.front().ticker, "SPX");
    // Names are split at semicolons, trimmed and matched without regard to case, and unknown ones
    // are dropped. The rows now run SPX, ORCL, OLDGRP, NYSE, MSFT, IBM, AAPL, so the answer is 0
    // and 5, in row order and not in the order of the names.
    EXPECT_EQ(RowsNamed(rows, "ibm; SPX;NOPE"), (std::vector<int>{0, 5}));

    // An unknown symbol is reported in failed and does not keep the others from being changed.
    const ActiveChange change = SetTickersActive(Symbols{"IBM", "NOPE"}, false);
    EXPECT_EQ(change.changed, 1);
    EXPECT_EQ(change.failed, Symbols{"NOPE"});
    marketdb::MasterList master(platform::OpenMode::Read);
    EXPECT_FALSE(master.FindTicker("IBM")->active);
    // The active flag is held in two places, the master table and the ticker's own file, and a
    // change has to reach both.
    auto ibm = marketdb::GetTicker("IBM", platform::OpenMode::Read);
    ASSERT_TRUE(ibm);
    EXPECT_FALSE(ibm->IsActive()) << "the price file says so too";
    EXPECT_EQ(RosterCell(*master.FindTicker("IBM"), RosterColumn::Active), "No");
    EXPECT_EQ(RosterCell(*master.FindTicker("IBM"), RosterColumn::Class), "Stock");
}

}  // namespace
}  // namespace tickvane::companions
