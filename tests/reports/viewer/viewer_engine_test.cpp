/*
 * Checks the parts of the viewer that work without a window: how a list aligns its columns, how a
 * choice of runs becomes the generator's arguments, which tickers go to a chart or a list, how
 * constants are edited, and how columns share the width. Most of these are plain functions, tested
 * with small inputs and exact results. The constants editor is the exception: it loads from a
 * catalogue, changes values in memory and writes them on Save(), so its tests check the tables
 * with SQL or a second editor.
 */
#include <gtest/gtest.h>

#include "report_home.h"
#include "reports/db/catalogue.h"
#include "reports/db/report_settings.h"
#include "reports/viewer/engine/column_fit.h"
#include "reports/viewer/engine/constants_editor.h"
#include "reports/viewer/engine/generate_request.h"
#include "reports/viewer/engine/report_tickers.h"
#include "reports/viewer/report_list_model.h"

namespace tickvane::reports::viewer {
namespace {

// Takes day, month, year, in that order, and gives the business day number that the generator
// functions work with.
marketdb::BusinessDay Day(int day, int month, int year) {
    return marketdb::ctbday(marketdb::dmy_to_j(day, month, year));
}

TEST(ReportListModel, PricesKeptAsTextStandRightAndWordsAndDatesLeft) {
    // Ticker and date are text; the price is stored as text too, in every shape the generator writes it.
    ReportListModel model;
    // The third row has no cell for the last column, so the model also has to cope with a row
    // shorter than its columns.
    model.SetReport({{"Ticker", 8, 0}, {"Price", 8, 0}, {"Date", 8, 0}, {"Change", 6, 2}, {"Empty", 4, 0}},
                    {{"IBM", "12 5/8", "12/29/26", "1.5", ""},
                     {"ORCL", "(3.25)", "01/02/27", "-2.0", ""},
                     {"BRK.A", "1,250.00", "", "0.0"}});
    // Asks the model anew on each call, so it also serves after the second SetReport(). The mask
    // drops the vertical part, which is not tested here.
    const auto alignment = [&](int column) {
        return model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(0), Qt::AlignLeft);
    EXPECT_EQ(alignment(1), Qt::AlignRight);
    EXPECT_EQ(alignment(2), Qt::AlignLeft);
    EXPECT_EQ(alignment(3), Qt::AlignRight);
    // A column without a single value gives no sign of being numeric and stays left.
    EXPECT_EQ(alignment(4), Qt::AlignLeft);
    EXPECT_EQ(model.data(model.index(2, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    // The alignment is worked out anew for each report: column 0 was text before and is judged
    // here by its new cells.
    model.SetReport({{"Price", 8, 0}}, {{"12.50"}, {"n/a"}});
    EXPECT_EQ(alignment(0), Qt::AlignLeft) << "one word among the prices keeps the column as text";
}

// The letters come out as SMLm because GenerateArguments() orders them; the flags have no order of
// their own. With nothing chosen the date stands alone, without an empty second argument.
TEST(GenerateRequest, NamesTheChosenRunsInTheGeneratorsOrder) {
    test::TestHome home;
    const auto day = Day(31, 12, 2014);
    GenerateChoice choice;
    EXPECT_EQ(GenerateArguments(day, choice), (platform::Arguments{"12/31/14"}));
    choice.weeklyMutual = choice.marketLog = choice.dailyStock = choice.dailyMutual = true;
    EXPECT_EQ(GenerateArguments(day, choice), (platform::Arguments{"12/31/14", "SMLm"}));
}

TEST(GenerateRequest, AFolderChecksItsOwnRunAlone) {
    // The member pointer names the one flag that the folder should set. The whole choice is
    // compared, so an extra flag fails as well as a missing one. Folder 0 sets none.
    struct Case {
        int folder;
        bool GenerateChoice::*run;
    };
    for (const Case& entry : {Case{1000, &GenerateChoice::dailyStock}, Case{1002, &GenerateChoice::dailyGroup},
                              Case{1003, &GenerateChoice::dailyMutual}, Case{1006, &GenerateChoice::weeklyGroup},
                              Case{1007, &GenerateChoice::weeklyMutual}, Case{1008, &GenerateChoice::marketLog}}) {
        GenerateChoice expected;
        expected.*entry.run = true;
        EXPECT_EQ(ChoiceOfFolder(entry.folder), expected) << entry.folder;
    }
    EXPECT_EQ(ChoiceOfFolder(0), GenerateChoice{});
}

// Two conditions meet here. 9 January 2015 is a Friday, so the weekly runs are due, but the group
// run stays off because the profile says so. 7 January is a Wednesday, which turns all three
// weekly runs off whatever is saved.
TEST(GenerateRequest, WeeklyRunsAreDueOnlyAtTheEndOfAWeek) {
    test::TestHome home;
    ASSERT_TRUE(db::SaveProfileGenerate(db::kWeeklyGroupReports, false));
    ASSERT_TRUE(db::SaveProfileGenerate(db::kDailyMutualReports, false));
    const GenerateChoice friday = DefaultChoice(Day(9, 1, 2015));
    EXPECT_TRUE(friday.weeklyStock);
    EXPECT_FALSE(friday.weeklyGroup);
    EXPECT_FALSE(friday.dailyMutual);
    EXPECT_TRUE(friday.dailyStock);
    const GenerateChoice wednesday = DefaultChoice(Day(7, 1, 2015));
    EXPECT_FALSE(wednesday.weeklyStock || wednesday.weeklyGroup || wednesday.weeklyMutual);
    EXPECT_TRUE(wednesday.marketLog);
}

// Of fifteen tickers, T0 to T11 are kept. The semicolon stands between tickers, so a single one
// has none.
TEST(ReportTickers, ChartsTheFirstTwelveSelected) {
    std::vector<std::string> tickers;
    for (int i = 0; i < 15; ++i) tickers.push_back(fmt::format("T{}", i));
    EXPECT_EQ(ChartTickerText(tickers), "T0;T1;T2;T3;T4;T5;T6;T7;T8;T9;T10;T11");
    EXPECT_EQ(ChartTickerText(std::vector<std::string>{"ONE"}), "ONE");
}

// The limit counts rows, not tickers: the first three rows are AA, an empty one and BB, which
// gives two tickers. A limit of 0 means no limit, and the second AA is then dropped as a repeat.
TEST(ReportTickers, AListTakesRowsUpToItsLimitAndRepeatsCount) {
    const std::vector<std::string> rows{"AA", "", "BB", "AA", "CC"};
    const ListTickers limited = TakeListTickers(rows, 3);
    EXPECT_EQ(limited.tickers, (std::vector<std::string>{"AA", "BB"}));
    EXPECT_EQ(limited.first, "AA");
    EXPECT_EQ(TakeListTickers(rows, 0).tickers, (std::vector<std::string>{"AA", "BB", "CC"}));
    // Rows without any ticker leave first empty.
    EXPECT_EQ(TakeListTickers(std::vector<std::string>{"", ""}, 0).first, "");
    EXPECT_FALSE(HasTickers(11));
    EXPECT_TRUE(HasTickers(29));
}

// As members are destroyed in reverse order, databases_ goes before home_.
class CatalogueTest : public ::testing::Test {
protected:
    db::ReportHome home_;
    db::CRptDatabases databases_{db::Period::Daily, platform::Show::No};
};

TEST_F(CatalogueTest, TheMarketLogEditsItsAccessConstantsAfterItsOwn) {
    ConstantsEditor editor;
    ASSERT_TRUE(editor.Load(databases_, 11, 1008)) << home_.Log();
    ASSERT_GT(editor.Count(), db::kAccessConstantsFirstIndex);
    // The access constants are the ML rows with IDs from 215 to 299. Their first description must
    // stand at kAccessConstantsFirstIndex, right where the editor's own constants end.
    const std::string access =
        home_.Query(db::ReportFile::Catalog,
                    "SELECT Description FROM NwDCriteria WHERE RptCode = 'ML' AND ID >= 215 AND ID < 300 ORDER BY ID");
    EXPECT_EQ(editor.Descriptions()[db::kAccessConstantsFirstIndex], access);
    const std::size_t last = editor.Count() - 1;
    // The last constant is one of the access constants, so this shows that Save() writes that part
    // back too. Its upper bound is a value that Set() accepts.
    ASSERT_TRUE(editor.Set(last, editor.At(last).high));
    ASSERT_TRUE(editor.Save(databases_));
    ConstantsEditor reread;
    ASSERT_TRUE(reread.Load(databases_, 11, 1008));
    EXPECT_EQ(reread.At(last).constant, editor.At(last).high);
}

TEST_F(CatalogueTest, AConstantWithoutValueStillEditsAndOnlyTheNextGenerationChanges) {
    const std::string code = db::FindReport(24)->rptCode;
    const std::string first =
        home_.Query(db::ReportFile::Catalog, fmt::format("SELECT MIN(ID) FROM NwDCriteria WHERE RptCode = '{}'", code));
    // -1 is the mark of a constant without a value.
    home_.Run(db::ReportFile::Catalog, fmt::format("UPDATE NwDCriteria SET Constant = -1 WHERE ID = {}", first));
    // The constants of the last generation joined into one text, to be compared after the save.
    const std::string lastGeneration =
        home_.Query(db::ReportFile::Catalog,
                    fmt::format("SELECT group_concat(Constant) FROM DCriteria WHERE RptCode = '{}'", code));
    ConstantsEditor editor;
    ASSERT_TRUE(editor.Load(databases_, 24, 1000));
    ASSERT_GT(editor.Count(), 1u);
    const db::CriterionLimits limits = editor.At(0);
    // One above the upper bound is refused, the lower bound itself is accepted. The reset then
    // replaces this value as well, so the default is what gets saved.
    EXPECT_FALSE(editor.Set(0, limits.high + 1));
    EXPECT_TRUE(editor.Set(0, limits.low));
    editor.ResetDefaults();
    for (std::size_t i = 0; i < editor.Count(); ++i) EXPECT_EQ(editor.At(i).constant, editor.At(i).defaultValue);
    ASSERT_TRUE(editor.Save(databases_));
    EXPECT_EQ(
        home_.Query(db::ReportFile::Catalog, fmt::format("SELECT Constant FROM NwDCriteria WHERE ID = {}", first)),
        std::to_string(limits.defaultValue));
    EXPECT_EQ(home_.Query(db::ReportFile::Catalog,
                          fmt::format("SELECT group_concat(Constant) FROM DCriteria WHERE RptCode = '{}'", code)),
              lastGeneration);
}

TEST(ColumnFit, ColumnsWiderThanTheListGiveUpTheirSpareRoomTheMostFirst) {
    struct Case {
        std::vector<ColumnRoom> columns;
        int available;
        std::vector<int> widths;
    };
    // Each column gives its present width and the width it needs; the difference is its spare
    // room. In the last case the needs add up to 180 for a list of 100, and the result stays at
    // 180: a column is never cut below its need.
    const Case cases[] = {
        {{{100, 50}, {80, 80}}, 200, {100, 80}},  // they fit: nothing changes
        // 100 too wide: all from the first, which has 200 to spare against the third's 30
        {{{300, 100}, {80, 80}, {120, 90}}, 400, {200, 80, 120}},
        // 200 too wide: the first gives 170, down to the third's spare of 30, then both give 15
        {{{300, 100}, {80, 80}, {120, 90}}, 300, {115, 80, 105}},
        {{{300, 100}, {80, 80}}, 100, {100, 80}},  // too narrow for all: each down to what it needs
    };
    for (const Case& entry : cases) EXPECT_EQ(FitColumns(entry.columns, entry.available), entry.widths);
}

}  // namespace
}  // namespace tickvane::reports::viewer
