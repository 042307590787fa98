/*
 * Checks the report databases and the tables they are built from. ReportHome supplies a fresh set
 * of database files, which the tests count with SQL, damage and rebuild, or read through each
 * report's recordset class. The later tests need no files: they compare the compiled-in catalogue
 * and criteria rows with the positions, limits and formats that other code relies on. Most loops
 * walk the whole catalogue, so a new report is checked as soon as it is added.
 */
#include <set>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "report_home.h"
#include "reports/db/catalogue.h"
#include "reports/db/criteria_table.h"
#include "reports/db/database_builder.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_loader.h"

namespace tickvane::reports::db {
namespace {

// Opens its own read-only connection for each call and returns the first column of the first row,
// so it serves for single values as well as counts.
int Count(const ReportHome& home, ReportFile file, const std::string& sql) {
    SQLite::Database database(home.PathOf(file).string(), SQLite::OPEN_READONLY);
    return database.execAndGet(sql).getInt();
}

TEST(DatabaseBuilder, MakesWhatIsMissingAndKeepsWhatExists) {
    ReportHome home;
    for (const ReportFile file : {ReportFile::Catalog, ReportFile::Daily, ReportFile::Weekly, ReportFile::MarketLog,
                                  ReportFile::DailyClean, ReportFile::WeeklyClean}) {
        EXPECT_TRUE(platform::QOR_Access(home.PathOf(file))) << FileName(file);
    }
    // The 7 is a mark: if the catalogue were rebuilt instead of kept, the value would be lost. The
    // weekly file is deleted so that one file really is missing.
    home.Run(ReportFile::Catalog, "UPDATE AllReports SET Pages = 7 WHERE ID = 29");
    std::filesystem::remove(home.PathOf(ReportFile::Weekly));

    ASSERT_TRUE(CreateMissingDatabases(ReportDirectory()));
    EXPECT_EQ(Count(home, ReportFile::Catalog, "SELECT Pages FROM AllReports WHERE ID = 29"), 7);
    EXPECT_EQ(Count(home, ReportFile::Weekly, "SELECT count(*) FROM sqlite_master WHERE name = '44u'"), 1);
    EXPECT_EQ(home.Log(), "");
}

TEST(DatabaseBuilder, ADirectoryThatCannotBeMadeFailsWithoutABoxOfItsOwn) {
    const ReportHome home;
    // A file holds the name, so the directory cannot be made; the caller tells that, once.
    const platform::Path blocked = ReportDirectory() / "BLOCKED";
    test::WriteFile(blocked, "");
    int libraryBoxes = 0;
    // The hook answers in place of a real box, so the test cannot hang, and it counts each one. It
    // refers to a local variable, so it has to be removed before the test returns.
    platform::SetMessageBoxHook([&](platform::BoxStyle, std::string_view, std::string_view) {
        ++libraryBoxes;
        return platform::Answer::Ok;
    });
    // The setting is global. The earlier value is put back before the checks, so a failure here
    // cannot affect other tests.
    const bool earlier = platform::QOR_SetAutoLibErrors(true);
    const bool made = CreateMissingDatabases(blocked);
    (void)platform::QOR_SetAutoLibErrors(earlier);
    platform::SetMessageBoxHook({});
    EXPECT_FALSE(made);
    EXPECT_EQ(libraryBoxes, 0);
}

TEST(DatabaseBuilder, CatalogueHoldsEveryReportInItsFolder) {
    ReportHome home;
    EXPECT_EQ(Count(home, ReportFile::Catalog, "SELECT count(*) FROM AllReports"), 120);
    // The nine folders add up to the 120 reports counted above, so a report that moves to another
    // folder changes two of these numbers.
    const std::pair<std::string_view, int> folders[] = {
        {"AllDailyStock", 23},   {"AllDailyGroup", 14},   {"AllDailySector", 12},
        {"AllDailyMutual", 11},  {"AllWeeklyStock", 18},  {"AllWeeklyGroup", 12},
        {"AllWeeklySector", 12}, {"AllWeeklyMutual", 14}, {"AllSummary", 4},
    };
    for (const auto& [query, reports] : folders) {
        EXPECT_EQ(Count(home, ReportFile::Catalog, fmt::format("SELECT count(*) FROM \"{}\"", query)), reports)
            << query;
    }
    // Codes without a report.
    for (const int code : {18, 36, 51, 121, 127, 128, 129, 130, 133, 135, 139}) EXPECT_EQ(FindReport(code), nullptr);
}

TEST(DatabaseBuilder, EveryListOfEveryReportReadsWithItsClass) {
    ReportHome home;
    CRptDatabases databases(Period::Daily, platform::Show::No);
    for (const ReportDefinition& report : ReportCatalogue()) {
        const auto recordset = MakeReportRecordset(report.layout);
        if (!recordset) continue;  // the market log's own, read below
        for (const bool upper : {true, false}) {
            // A report without a lower view has one list only, and asking for the other would
            // fail.
            if (!upper && report.lowerView.empty()) continue;
            // The order matters: close the database of the last report, choose the period, then
            // let GetReportDb open the file for that period. Catalogue order mixes periods, so
            // this is done for each list.
            databases.CloseReportDb();
            databases.SetPeriod(report.period);
            recordset->SetDatabase(databases.GetReportDb());
            ReportList list;
            Status status = Status::Failed;
            // The rating report's FillReportList takes a comparison and a threshold as well, so it
            // has to be called through its own class.
            if (auto* rating = dynamic_cast<CStockERRpt*>(recordset.get())) {
                status =
                    rating->FillReportList(platform::Show::No, list, report.code, upper, report.period, {}, ">=", 95);
            } else {
                status = recordset->FillReportList(platform::Show::No, list, report.code, upper, report.period, {});
            }
            EXPECT_EQ(status, Status::Ok) << report.code << (upper ? 'u' : 'l');
            // The tables exist but hold no run yet, so the title says so while the status is still
            // Ok.
            EXPECT_EQ(recordset->GetReportTitle(), "No Data");
        }
    }
    EXPECT_EQ(home.Log(), "");
}

TEST(DatabaseBuilder, OnAFreshHomeEveryReportShowsItsHeadingsAndNoRows) {
    ReportHome home;
    CRptDatabases databases;
    for (const ReportDefinition& report : ReportCatalogue()) {
        const LoadedReport loaded = LoadReport(databases, report.code, ListChoice::Report);
        EXPECT_EQ(loaded.title, "No Data") << report.code;
        EXPECT_EQ(loaded.setup.titles[0], report.name);
        EXPECT_FALSE(loaded.setup.columns.empty()) << report.code;
        EXPECT_TRUE(loaded.list.rows.empty());
        for (const ListColumn& column : loaded.setup.columns) {
            // A default column narrower than its heading would cut the heading off.
            EXPECT_GE(column.size, static_cast<int>(column.heading.size())) << report.code << column.heading;
        }
    }
    EXPECT_EQ(home.Log(), "");
}

TEST(ReportCatalogue, NumbersAreNeverShownWithoutTheirSign) {
    for (const ReportDefinition& report : ReportCatalogue()) {
        // These two layouts do not follow the rule of three titles and then one heading for each
        // shown column.
        if (report.layout == LayoutId::MarketLog || report.layout == LayoutId::SectorRotation) continue;
        std::vector<ColumnKind> shown;
        for (const LayoutColumn& column : LayoutOf(report.layout).columns) {
            // The date column is stored but not shown, so it has no heading and must not shift the
            // pairing below.
            if (column.name != kDateColumn) shown.push_back(column.kind);
        }
        // The first three headings are the report's titles. With ten shown columns there are 13
        // headings, and column 0 pairs with heading 3. This must hold before the loop indexes the
        // headings.
        ASSERT_EQ(report.headings.size(), shown.size() + 3) << report.code;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Heading& heading = report.headings[i + 3];
            const bool number = shown[i] == ColumnKind::Short || shown[i] == ColumnKind::Single;
            if (number) {
                // Format 0 is for text, so a number column with format 0 is the mistake looked for
                // here.
                EXPECT_TRUE(heading.format == 1 || heading.format == 2 || heading.format == 5) << report.code;
            }
            if (shown[i] == ColumnKind::Text) {
                EXPECT_EQ(heading.format, 0) << report.code;
            }
        }
    }
}

TEST(CriteriaTable, PositionsAndIdsMatchWhatTheGeneratorReads) {
    const auto& daily = CriteriaRows(Period::Daily);
    const auto& weekly = CriteriaRows(Period::Weekly);
    ASSERT_EQ(daily.size(), 198U);
    ASSERT_EQ(weekly.size(), 182U);
    for (const auto* rows : {&daily, &weekly}) {
        // The first 151 rows have the same ids in both periods: position 1 is id 10 and position
        // 151 is id 160. After that the periods differ.
        for (int position = 1; position <= 151; ++position) EXPECT_EQ((*rows)[position - 1].id, position + 9);
    }
    // Positions as the generators read them.
    struct Expected {
        char type;
        std::string_view rptCode;
        // Counts from 1 among the rows of one type and code. For 'L' and "ML", ordinal 1 is
        // position 152, so ordinal 29 is position 180.
        int ordinal;
        int position;
        short daily;
    };
    const Expected expected[] = {
        {'S', "NA", 1, 1, 2},     {'S', "ER", 1, 5, 95},   {'S', "PS", 1, 9, 5},     {'S', "PV", 3, 13, 50},
        {'S', "HL", 1, 14, 252},  {'S', "VO", 2, 19, 65},  {'S', "WA", 4, 25, 95},   {'S', "XS", 1, 26, 21},
        {'S', "SL", 2, 33, 20},   {'Y', "TBOS", 1, 34, 1}, {'S', "GP", 1, 39, 250},  {'S', "SP", 2, 41, 200},
        {'S', "MF", 6, 50, 50},   {'S', "PF", 10, 60, 1},  {'S', "XO", 2, 62, 100},  {'S', "SR", 4, 67, 95},
        {'G', "GA", 1, 68, 10},   {'G', "PS", 1, 71, 5},   {'Y', "TBOG", 1, 73, 1},  {'G', "PF", 1, 98, 25},
        {'G', "XO", 3, 110, 1},   {'C', "GA", 1, 112, 10}, {'Y', "TBOC", 1, 117, 1}, {'C', "MF", 1, 126, 80},
        {'C', "XO", 3, 149, 1},   {'L', "ML", 1, 152, 12}, {'L', "ML", 12, 163, 10}, {'L', "ML", 13, 164, 12},
        {'L', "ML", 29, 180, 95}, {'M', "XS", 1, 181, 21}, {'Y', "TBOM", 1, 189, 1}, {'M', "HL", 2, 198, 1},
    };
    for (const Expected& entry : expected) {
        const int position = CriterionPosition(Period::Daily, entry.type, entry.rptCode, entry.ordinal);
        EXPECT_EQ(position, entry.position) << entry.rptCode << entry.ordinal;
        // A failed lookup has been reported by the line above; the guard keeps it from indexing
        // before the start of the table.
        if (position > 0) {
            EXPECT_EQ(daily[position - 1].value, entry.daily) << entry.rptCode;
        }
    }
    // Indexes are one less than positions: index 163 is position 164, where the ids jump to 301.
    EXPECT_EQ(daily[163].id, 301);
    EXPECT_EQ(daily[180].id, 401);
    // Weekly: the same places, the weekly periods, and the rows of daily-only reports under no report.
    EXPECT_EQ(weekly[8].value, 4);
    EXPECT_EQ(weekly[25].value, 10);
    // Position 39 is "GP" in the daily table. The weekly table keeps the row under no report,
    // because removing it would move every later position.
    EXPECT_EQ(weekly[38].rptCode, kUnusedCriterion);
    EXPECT_EQ(CriterionPosition(Period::Weekly, 'M', "VA", 1), 151 + 20);
    EXPECT_EQ(weekly[170].value, 52);
    for (const auto* rows : {&daily, &weekly}) {
        for (const CriterionRow& row : *rows) {
            // Descriptions may have at most 35 characters, and a default has to lie within its own
            // limits, ends included.
            EXPECT_LE(row.description.size(), 35U) << row.description;
            EXPECT_TRUE(row.low <= row.value && row.value <= row.high) << row.position;
        }
    }
}

// The indicator library holds a period or a count of bars to 400 without a word, so no row may allow more.
TEST(CriteriaTable, NoPeriodGoesPastWhatTheIndicatorsTake) {
    constexpr short kIndicatorsLongest = 400;
    const auto isCountOfBars = [](std::string_view description) {
        // The search is case-sensitive, so "eriod" is cut short to match both "Period" and
        // "period".
        for (std::string_view word : {"eriod", "Bars", "Weeks", "Days"}) {
            if (description.find(word) != std::string_view::npos) return true;
        }
        return false;
    };
    for (const Period period : {Period::Daily, Period::Weekly}) {
        for (const CriterionRow& row : CriteriaRows(period)) {
            if (isCountOfBars(row.description)) {
                EXPECT_LE(row.high, kIndicatorsLongest) << row.description;
            }
        }
    }
    // Every trend constant is held to the limit, whatever its description.
    for (const TrendConstantRow& row : TrendConstantRows()) EXPECT_LE(row.high, kIndicatorsLongest) << row.id;
}

// Each point-and-figure block carries the indicator's nine constants with its own defaults and limits, then the
// breakout count.
TEST(CriteriaTable, PointAndFigureRowsTakeTheIndicatorsConstants) {
    struct Limits {
        short low;
        short high;
        short value;
    };
    // In the order of the indicator's constants. The last one is a switch that can only be 0 or 1.
    const Limits indicator[] = {{1, 10000, 25},  {1, 10000, 5}, {1, 10000, 50}, {1, 10000, 20}, {1, 10000, 100},
                                {1, 10000, 100}, {1, 1000, 20}, {1, 20, 3},     {0, 1, 1}};
    struct Block {
        Period period;
        char type;
        int first;
    };
    // First positions, counted from 1. The weekly 'M' block lies 22 places after the 151 shared
    // rows.
    const Block blocks[] = {{Period::Daily, 'S', 51},
                            {Period::Daily, 'G', 98},
                            {Period::Daily, 'C', 137},
                            {Period::Weekly, 'S', 51},
                            {Period::Weekly, 'M', 151 + 22}};
    for (const Block& block : blocks) {
        // Has to stop the test on failure, since the rows below are indexed from this position.
        ASSERT_EQ(CriterionPosition(block.period, block.type, "PF", 1), block.first) << block.type;
        const auto& rows = CriteriaRows(block.period);
        for (std::size_t i = 0; i < std::size(indicator); ++i) {
            // For a block that starts at 51, i runs over indexes 50 to 58, which are positions 51
            // to 59.
            const CriterionRow& row = rows[static_cast<std::size_t>(block.first) - 1 + i];
            EXPECT_EQ(row.rptCode, "PF");
            EXPECT_EQ(row.low, indicator[i].low) << block.type << i;
            EXPECT_EQ(row.high, indicator[i].high) << block.type << i;
            EXPECT_EQ(row.value, indicator[i].value) << block.type << i;
        }
        // The tenth row of the block: 51 + 8 is index 59, position 60.
        EXPECT_EQ(rows[static_cast<std::size_t>(block.first) + 8].value, 1) << "the latest breakout";
    }
}

}  // namespace
}  // namespace tickvane::reports::db
