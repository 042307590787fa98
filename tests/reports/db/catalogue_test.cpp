/*
 * Exercises the recordset classes over the catalogue, criteria and date tables, each test on a
 * fresh ReportHome. Values are written through one class or with plain SQL and read back through
 * another, which shows that the classes agree on rows, periods and text formats. Criteria and
 * trend constants exist in two generations, the next run's settings and those of the last run, and
 * a change to one must not show in the other. The numbers from 1000 to 1008 name report folders,
 * and a folder also decides the period.
 */
#include "reports/db/catalogue.h"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "indicators/indicator_library.h"
#include "report_home.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/criteria_table.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/trend_score_sets.h"

namespace tickvane::reports::db {
namespace {

using ::testing::HasSubstr;

constexpr platform::Show kQuiet = platform::Show::No;

TEST(ReportDates, OneRowForEachSetAndPeriod) {
    ReportHome home;
    CRptDateSet dates;
    const marketdb::CalendarDay monday = marketdb::dmy_to_j(29, 12, 2014);
    const marketdb::CalendarDay tuesday = monday + 1;
    // The first flag is the period, false for daily and true for weekly; the flag after the date
    // marks an intraday run. The second "S" run replaces the first, so one row remains for that
    // set and period.
    ASSERT_EQ(dates.RecordRun(kQuiet, false, "S", monday, false, true), Status::Ok);
    ASSERT_EQ(dates.RecordRun(kQuiet, false, "S", tuesday, true, false), Status::Ok);
    ASSERT_EQ(dates.RecordRun(kQuiet, true, "G", monday, false, false), Status::Ok);
    ASSERT_EQ(dates.RecordRun(kQuiet, true, "L", monday, false, false), Status::Ok);

    // Tuesday's run is on record, but an intraday run does not count as finished, so the set is
    // due again the same day.
    EXPECT_TRUE(dates.IsRunDue(kQuiet, false, "S", tuesday)) << "the last run was intraday";
    EXPECT_FALSE(dates.IsRunDue(kQuiet, true, "G", monday));
    EXPECT_TRUE(dates.IsRunDue(kQuiet, true, "G", tuesday));
    // The weekly "G" run says nothing about the daily one, which has not run.
    EXPECT_TRUE(dates.IsRunDue(kQuiet, false, "G", monday));
    // No run was recorded for "T", yet it is not due. It becomes due only after the PurgePeriods
    // call below.
    EXPECT_FALSE(dates.IsRunDue(kQuiet, false, "T", monday));

    std::string text;
    ASSERT_EQ(dates.GetReportDate(kQuiet, 1000, 29, text), Status::Ok);
    EXPECT_EQ(text, "12/30/14");
    ASSERT_EQ(dates.GetReportDate(kQuiet, 1008, 28, text), Status::Ok);
    EXPECT_EQ(text, "12/29/14") << "the market log's row, whatever its period";
    ASSERT_EQ(dates.GetReportDate(kQuiet, 1008, 12, text), Status::Ok);
    // A report without a recorded run gives Ok and an empty text, not a failure.
    EXPECT_EQ(text, "");

    // The case of a letter picks the period: "S" clears the daily row and "g" the weekly one. "L"
    // means the daily row, so Monday's weekly "L" row stays and is still not due below.
    ASSERT_EQ(dates.PurgeLetters(kQuiet, "SgL"), Status::Ok);
    ASSERT_EQ(dates.RecordRun(kQuiet, false, "L", tuesday, false, false), Status::Ok);
    EXPECT_TRUE(dates.IsRunDue(kQuiet, false, "S", tuesday));
    EXPECT_TRUE(dates.IsRunDue(kQuiet, true, "G", monday));
    EXPECT_FALSE(dates.IsRunDue(kQuiet, true, "L", monday));
    ASSERT_EQ(dates.PurgePeriods(kQuiet, true, true), Status::Ok);
    EXPECT_FALSE(dates.IsRunDue(kQuiet, false, "L", tuesday)) << "a daily purge keeps the market log";
    // The same purge does remove the weekly "L" row, so only the daily one outlives it.
    EXPECT_TRUE(dates.IsRunDue(kQuiet, true, "L", monday));
    EXPECT_TRUE(dates.IsRunDue(kQuiet, false, "T", monday));
}

TEST(ReportDates, TheChosenDateAndTheDatesOffered) {
    ReportHome home;
    home.Run(ReportFile::MarketLog, R"sql(
        INSERT INTO MarketLog (Date) VALUES ('2014-12-29'), ('2014-12-31'), ('2014-12-30');
        INSERT INTO SectorRotation (Date, GroupID) VALUES ('2014-12-30', 'A'), ('2014-12-30', 'B');
    )sql");
    CSelectDatesSet offered;
    std::vector<std::string> dates;
    ASSERT_EQ(offered.FillDateList(kQuiet, dates, 11), Status::Ok);
    // Newest first, although the rows were inserted out of order.
    EXPECT_EQ(dates, (std::vector<std::string>{"12/31/14", "12/30/14", "12/29/14"}));
    dates.clear();
    ASSERT_EQ(offered.FillDateList(kQuiet, dates, 28), Status::Ok);
    // Two groups share 12/30, and the date is offered once.
    EXPECT_EQ(dates, std::vector<std::string>{"12/30/14"});

    CSelectedDate chosen;
    ASSERT_EQ(chosen.StoreDate(kQuiet, "12/29/14"), Status::Ok);
    ASSERT_EQ(chosen.StoreDate(kQuiet, "12/30/14"), Status::Ok);
    // The second choice replaces the first, so one row is left. Dates come in as month/day/year
    // and are stored as year-month-day, which sorts correctly as text.
    EXPECT_EQ(home.Query(ReportFile::MarketLog, "SELECT count(*) || ' ' || max(Date) FROM SelectDate"), "1 2014-12-30");
}

TEST(Catalogue, NoTwoReportsOfOneFolderShareAName) {
    std::set<std::pair<Folder, std::string>> seen;
    for (const ReportDefinition& report : ReportCatalogue()) {
        // emplace reports false for a pair already present. The folder is part of the key, so two
        // folders may use the same name.
        EXPECT_TRUE(seen.emplace(report.folder, report.name).second) << report.code << " " << report.name;
    }
}

TEST(ColumnHeadings, TitlesColumnsAndSavedSizes) {
    ReportHome home;
    CColumnHeadings headings;
    ColumnSetup setup;
    ASSERT_EQ(headings.SetupColumns(kQuiet, 29, setup), 10);
    EXPECT_EQ(setup.titles, (std::array<std::string, 3>{"Price Change, Short", "Largest Gains", "Largest Losses"}));
    EXPECT_EQ(setup.columns[2].heading, "Short % Chg");
    // The ten formats take indexes 0 to 9, and -1 ends the list.
    EXPECT_EQ(setup.Formats()[10], -1);

    // Only the first three columns get a size; the rest keep theirs. A 0 is a real size and is
    // stored as such.
    const int sizes[] = {4, 0, 9};
    ASSERT_EQ(headings.SaveColumnSizes(kQuiet, 29, sizes), Status::Ok);
    // One size out of range refuses the whole call: the 5 in front of it is not stored either, so
    // column 0 still reads 4 below.
    const int tooWide[] = {5, 70000};
    EXPECT_EQ(headings.SaveColumnSizes(kQuiet, 29, tooWide), Status::Failed);
    EXPECT_THAT(home.Log(), HasSubstr("70000"));
    // Starts from a filled setup on purpose: if SetupColumns appended its columns, there would be
    // 20.
    ColumnSetup saved = setup;
    ASSERT_EQ(headings.SetupColumns(kQuiet, 29, saved), 10) << "a setup is read afresh";
    ASSERT_EQ(saved.columns.size(), 10U);
    EXPECT_EQ(saved.columns[0].size, 4);
    EXPECT_EQ(saved.columns[1].size, 0);
    EXPECT_EQ(saved.columns[2].size, 9);
    EXPECT_EQ(saved.columns[3].size, setup.columns[3].size);

    // The width is 74. Less the fixed 15 that is 59, and 59 / 8 gives 7 whole characters. A width
    // below 15 gives 0, not a negative size.
    EXPECT_EQ(ColumnSizeOfWidth(15 + 7 * 8 + 3, 8), 7);
    EXPECT_EQ(ColumnSizeOfWidth(10, 8), 0);
}

TEST(PrintChoices, MarkedListsReachTheTreeAndThePrintList) {
    ReportHome home;
    CRptPrintSet print;
    // The last three arguments are pages, upper list and lower list: report 29 prints its lower
    // list only, report 30 both.
    ASSERT_EQ(print.SetPrintOptions(kQuiet, 29, 3, false, true), Status::Ok);
    ASSERT_EQ(print.SetPrintOptions(kQuiet, 30, 0, true, true), Status::Ok);
    PrintOptions options;
    ASSERT_EQ(print.GetPrintOptions(kQuiet, 29, options), Status::Ok);
    EXPECT_EQ(options.pages, 3);
    EXPECT_FALSE(options.upper);
    EXPECT_TRUE(options.lower);
    EXPECT_EQ(options.lowerCaption, "Largest Losses");
    EXPECT_EQ(print.GetPrintOptions(kQuiet, 18, options), Status::Failed);

    CReportsByType folder;
    std::vector<ReportTreeItem> items;
    // The result matches the two reports marked above, not the number of items in the tree.
    EXPECT_EQ(folder.FillTree(1000, items), 2);
    const auto item = std::ranges::find(items, 29, &ReportTreeItem::code);
    ASSERT_NE(item, items.end());
    EXPECT_TRUE(item->marked);
    ASSERT_EQ(item->lists.size(), 2U);
    // The upper list comes first and the lower second, so these repeat the false and true given
    // for report 29.
    EXPECT_FALSE(item->lists[0].marked);
    EXPECT_TRUE(item->lists[1].marked);
    const auto single = std::ranges::find(items, 78, &ReportTreeItem::code);
    ASSERT_NE(single, items.end());
    EXPECT_TRUE(single->lists.empty()) << "a report of one list has no list items";

    std::vector<PrintEntry> entries;
    ASSERT_EQ(folder.GetPrintList(kQuiet, 1000, entries), Status::Ok);
    ASSERT_EQ(entries.size(), 3U);
    // Report 29 gives list 2, and report 30 lists 1 and 2. Adding them up leaves the order of the
    // entries open.
    EXPECT_EQ(entries[0].list + entries[1].list + entries[2].list, 2 + 1 + 2);
    entries.clear();
    ASSERT_EQ(folder.GetPrintList(kQuiet, 1004, entries), Status::Ok);
    // A folder with nothing marked is Ok and empty.
    EXPECT_TRUE(entries.empty());
    EXPECT_THAT(home.Log(), ::testing::HasSubstr("No report 18 in the catalogue."));
}

TEST(ReportCriteria, TheViewerShowsTheRowsTheGeneratorReads) {
    ReportHome home;
    // Each report's criteria are the rows of its type and code, wherever they stand in the table.
    struct Case {
        int code;
        int folder;
        Period period;
        int firstId;
        std::size_t rows;
    };
    const Case cases[] = {
        {29, 1000, Period::Daily, 18, 1},   {45, 1004, Period::Weekly, 19, 1},  {55, 1000, Period::Daily, 60, 10},
        {134, 1001, Period::Daily, 77, 3},  {140, 1002, Period::Daily, 121, 3}, {120, 1003, Period::Daily, 416, 1},
        {21, 1007, Period::Weekly, 420, 1}, {11, 1008, Period::Daily, 301, 17}, {500, 1008, Period::Daily, 215, 12},
    };
    CRptCriteriaSet next;
    CCurrentCriteriaSet last;
    for (const Case& entry : cases) {
        std::vector<std::string> descriptions;
        std::vector<CriterionLimits> values;
        int lastIndex = -1;
        ASSERT_EQ(next.LoadConstants(kQuiet, descriptions, entry.code, entry.folder, values, lastIndex), Status::Ok);
        ASSERT_EQ(descriptions.size(), entry.rows) << entry.code;
        const auto& rows = CriteriaRows(entry.period);
        // Looked up by id, since a row's id and its position are different numbers.
        const auto first = std::ranges::find(rows, entry.firstId, &CriterionRow::id);
        ASSERT_NE(first, rows.end());
        // The constants of this one code do not start at index 0 of the array but at a fixed
        // offset; the descriptions still start at 0.
        const int firstIndex = entry.code == kAccessConstantsCode ? kAccessConstantsFirstIndex : 0;
        EXPECT_EQ(descriptions.front(), first->description) << entry.code;
        EXPECT_EQ(values[firstIndex].constant, first->value) << entry.code;
        // The last index is inclusive: report 55 has ten rows, so it ends at 9.
        EXPECT_EQ(lastIndex, firstIndex + static_cast<int>(entry.rows) - 1);
        // The market log's own rows follow the twelve of the access computation under the same code.
        const int ordinal = entry.code == 11 ? 13 : 1;
        EXPECT_EQ(CriterionPosition(entry.period, first->type, first->rptCode, ordinal), first->position) << entry.code;

        std::vector<CriteriaListRow> shown;
        ASSERT_EQ(last.FillCriteriaList(kQuiet, shown, entry.code, entry.folder), Status::Ok);
        EXPECT_EQ(shown.size(), entry.rows) << entry.code;
    }
    std::vector<CriteriaListRow> none;
    EXPECT_EQ(last.FillCriteriaList(kQuiet, none, 12, 1008), Status::Failed);
    EXPECT_THAT(home.Log(), ::testing::HasSubstr(" Data Base Error."));
}

TEST(ReportCriteria, TheGeneratorStoresTheConstantsItRanWith) {
    ReportHome home;
    CCriteriaTable next(Generation::Next);
    std::vector<CriteriaTableRow> rows;
    ASSERT_EQ(next.LoadRows(kQuiet, Period::Weekly, rows), Status::Ok);
    ASSERT_EQ(rows.size(), CriteriaRows(Period::Weekly).size());
    EXPECT_EQ(rows[8].constant, 4);
    EXPECT_EQ(rows[8].rptCode, "PS");
    EXPECT_EQ(rows[33].type, "Y");

    CCriteriaTable last(Generation::Last);
    // Pairs of row id and constant. Id 18 is the single criterion of report 29, so the 6 must
    // appear in that report's list below.
    const std::pair<short, short> used[] = {{18, 6}};
    ASSERT_EQ(last.SaveConstants(kQuiet, Period::Daily, used), Status::Ok);
    CCurrentCriteriaSet shown;
    std::vector<CriteriaListRow> list;
    ASSERT_EQ(shown.FillCriteriaList(kQuiet, list, 29, 1000), Status::Ok);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].value, "6");
}

TEST(ReportCriteria, TheRatingCriterionAndTheTexts) {
    ReportHome home;
    CRptCriteriaSet criteria;
    std::string comparison;
    int threshold = 0;
    ASSERT_EQ(criteria.GetERCriterion(kQuiet, 25, true, comparison, threshold), Status::Ok);
    EXPECT_EQ(comparison, ">=");
    EXPECT_EQ(threshold, 95);

    // The third and fourth constants are exact ratings for the upper and lower list. One that is
    // not 0 turns the comparison into "=" and takes the place of the range, so the upper list
    // gives 100 and not 70.
    const short constants[] = {70, 90, 100, -1};
    ASSERT_EQ(criteria.SaveConstants(kQuiet, 41, 1004, constants), Status::Ok);
    ASSERT_EQ(criteria.GetERCriterion(kQuiet, 41, true, comparison, threshold), Status::Ok);
    EXPECT_EQ(comparison, "=");
    EXPECT_EQ(threshold, 100);
    ASSERT_EQ(criteria.GetERCriterion(kQuiet, 41, false, comparison, threshold), Status::Ok);
    EXPECT_EQ(comparison, "=") << "a negative exact rating is not 0";
    EXPECT_EQ(threshold, -1);

    std::vector<std::string> descriptions;
    std::vector<std::string> values;
    ASSERT_EQ(criteria.GetCriteriaText(kQuiet, descriptions, values, 41, 1004), Status::Ok);
    // Entry 0 is blank, so constant n stands at index n. Numbers are padded to four characters,
    // and a negative constant shows as empty.
    EXPECT_EQ(values, (std::vector<std::string>{"", "  70", "  90", " 100", ""}));
    EXPECT_EQ(descriptions[0], "");

    // Weekly criteria of the last run. Report 41 has four rows, and id 17 is the fourth.
    home.Run(ReportFile::Catalog, "UPDATE WCriteria SET Constant = -1 WHERE ID = 17");
    CCurrentCriteriaSet last;
    std::vector<CriteriaListRow> shown;
    ASSERT_EQ(last.FillCriteriaList(kQuiet, shown, 41, 1004), Status::Ok);
    ASSERT_EQ(shown.size(), 4U);
    // Still 95: the 70 saved above went to the next run's settings, not to those of the last run.
    EXPECT_EQ(shown[0].value, "95");
    EXPECT_EQ(shown[3].value, " ");
}

TEST(GlobalCriteria, RowsByPeriodAndPrintOptions) {
    ReportHome home;
    CNewGlobalSet next;
    // Starting at -1 shows up any value that the call leaves unset.
    int printCriteria = -1;
    int dailyPages = -1;
    int weeklyPages = -1;
    ASSERT_EQ(next.GetPrintOptions(kQuiet, printCriteria, dailyPages, weeklyPages), Status::Ok);
    EXPECT_EQ(std::tuple(printCriteria, dailyPages, weeklyPages), std::tuple(1, 1, 0));

    ASSERT_EQ(next.LoadPeriod(kQuiet, Period::Weekly), Status::Ok);
    GlobalCriteria weekly = next.Criteria();
    EXPECT_EQ(weekly.period, "W");
    EXPECT_EQ(weekly.percentChg, 4);
    EXPECT_EQ(weekly.interest, 5.0F);
    weekly.stockList = "MYLIST";
    weekly.priceFloor = 2.5F;
    ASSERT_EQ(next.SaveRow(kQuiet, Period::Weekly, weekly), Status::Ok);
    GlobalCriteria daily;
    ASSERT_EQ(next.LoadRow(kQuiet, Period::Daily, daily), Status::Ok);
    // The daily row keeps its default, so saving the weekly row touched nothing else.
    EXPECT_EQ(daily.stockList, "All Tickers");
    ASSERT_EQ(next.LoadRow(kQuiet, Period::Weekly, weekly), Status::Ok);
    EXPECT_EQ(weekly.stockList, "MYLIST");
    EXPECT_EQ(weekly.priceFloor, 2.5F);

    CGlobalSet last;
    ASSERT_EQ(last.LoadRow(kQuiet, Period::Daily, daily), Status::Ok);
    EXPECT_EQ(daily.mutualList, "All Funds");
    EXPECT_EQ(daily.secIndex, "SPX");
}

TEST(TrendScoreConstants, PeriodsKeepTheirOwnRows) {
    ReportHome home;
    // Adding the ID to each value lets a check tell which row it came from.
    home.Run(ReportFile::Catalog, R"sql(
        UPDATE NewTrendScoreConstants SET GroupValue = 40 + ID;
        UPDATE TrendScoreConstants SET SectorValue = 60 + ID, Description = 'slot ' || ID;
    )sql");
    CNewTrendScoreSet next;
    TrendConstantsPage page;
    ASSERT_EQ(next.LoadConstants(Period::Weekly, page), Status::Ok);
    ASSERT_EQ(page.descriptions.size(), kTrendComponents);
    // 48 is 40 + 8, so the weekly slots start at ID 8; the daily group[1] of 41 below is ID 1.
    EXPECT_EQ(page.group[0], 48);
    TrendSlots stock = page.stock;
    stock[7] = 77;
    ASSERT_EQ(next.SaveConstants(Period::Weekly, stock, page.group, page.sector), Status::Ok);

    TrendWeights weights;
    ASSERT_EQ(next.LoadPeriod(kQuiet, Period::Weekly, weights), Status::Ok);
    EXPECT_EQ(weights.stock[7], 77);
    EXPECT_EQ(weights.group[1], 49);
    ASSERT_EQ(next.LoadPeriod(kQuiet, Period::Daily, weights), Status::Ok);
    EXPECT_EQ(weights.group[1], 41);
    EXPECT_EQ(weights.stock[7], 14);

    CTrndScoreConSet last;
    std::vector<std::vector<std::string>> rows;
    ASSERT_EQ(last.FillConstantsList(kQuiet, rows, 1003), Status::Ok);
    // This folder has no trend constants, which is Ok with no rows.
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(last.FillConstantsList(kQuiet, rows, 1006), Status::Ok);
    ASSERT_EQ(rows.size(), kTrendComponents);
    // The sector folder lists a description and the sector value: 60 + 8 for the first weekly row.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"slot 8", "68"}));
    // weights holds the daily values at this point, so the weekly rows now get group value 41 for
    // slot 9. The description stays as it was, because SaveWeights stores only the weights.
    ASSERT_EQ(last.SaveWeights(kQuiet, Period::Weekly, weights), Status::Ok);
    rows.clear();
    ASSERT_EQ(last.FillConstantsList(kQuiet, rows, 1004), Status::Ok);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"slot 9", "26", "41"}));
}

TEST(TrendScoreConstants, AppliedToTheIndicatorsAndRestored) {
    ReportHome home;
    // Stocks keep the defaults, groups take their own periods, and sectors leave the MACD's signal period alone.
    home.Run(ReportFile::Catalog, R"sql(
        UPDATE NewTrendScoreConstants SET GroupValue = 30 + ID, SectorValue = 50 + ID;
        UPDATE NewTrendScoreConstants SET SectorValue = 0 WHERE ID = 2;
    )sql");
    CNewTrendScoreSet set;
    TrendWeights weights;
    // ApplyTrendScoreConstants is given no period, so the one loaded here decides which values it
    // uses.
    ASSERT_EQ(set.LoadPeriod(kQuiet, Period::Daily, weights), Status::Ok);
    // Built-in preferences give known starting values, whatever the user has saved.
    indicators::IndicatorLibrary library(indicators::PreferenceSource::BuiltIn);
    // The indicators in slot order, each with the parameter that its slot sets.
    const std::array<std::pair<int, std::size_t>, kTrendComponents> slots{
        {{14, 0}, {14, 1}, {14, 2}, {30, 0}, {8, 0}, {21, 0}, {23, 0}, {7, 0}}};
    // Reads the live parameters back in slot order: indicator 14 supplies the first three slots
    // from its constants 0, 1 and 2.
    const auto current = [&] {
        std::array<int, kTrendComponents> values{};
        for (std::size_t i = 0; i < slots.size(); ++i) {
            values[i] = library.GetIndicator(indicators::IndNumber(slots[i].first))->ConstantValues()[slots[i].second];
        }
        return values;
    };
    const auto before = current();
    EXPECT_EQ(before, (std::array<int, kTrendComponents>{12, 26, 9, 21, 14, 21, 21, 14}));

    set.ApplyTrendScoreConstants(marketdb::ClassType::Group, library);
    EXPECT_EQ(current(), (std::array<int, kTrendComponents>{30, 31, 32, 33, 34, 35, 36, 37}));
    // Restoring undoes only what was applied for the same class, so the group values stay until
    // the next restore.
    set.RestoreIndicatorParameters(marketdb::ClassType::Sector, library);
    EXPECT_EQ(current()[0], 30) << "nothing was applied for sectors";
    set.RestoreIndicatorParameters(marketdb::ClassType::Group, library);
    EXPECT_EQ(current(), before);

    set.ApplyTrendScoreConstants(marketdb::ClassType::Sector, library);
    // Slot 2 has a sector value of 0, which means leave alone: it keeps 9 instead of becoming 52.
    EXPECT_EQ(current(), (std::array<int, kTrendComponents>{50, 51, 9, 53, 54, 55, 56, 57}));
    // Restored first, so that the next apply starts from the original values.
    set.RestoreIndicatorParameters(marketdb::ClassType::Sector, library);
    set.ApplyTrendScoreConstants(marketdb::ClassType::MutualFund, library);
    EXPECT_EQ(current(), before) << "every other class takes the stock weights";
}

}  // namespace
}  // namespace tickvane::reports::db
