#include <gtest/gtest.h>

#include "report_home.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/market_log_recordsets.h"
#include "reports/db/report_databases.h"
#include "reports/db/report_loader.h"

namespace tickvane::reports::db {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each case is one list of one report; `rows` holds the first columns of each row it must show, in order.
struct ListCase {
    int code;
    ListChoice choice;
    Rows rows;
};

class ReportsWithRows : public ::testing::Test {
protected:
    ReportsWithRows() {
        const marketdb::CalendarDay day = marketdb::dmy_to_j(31, 12, 2014);
        CRptDateSet dates;
        for (const auto& [letter, weekly] : {std::pair{"S", false}, std::pair{"G", false}, std::pair{"M", false},
                                             std::pair{"M", true}, std::pair{"G", true}, std::pair{"L", false}}) {
            EXPECT_EQ(dates.RecordRun(platform::Show::No, weekly, letter, day, false, letter[0] == 'S'), Status::Ok);
        }
    }

    // The first `columns` cells of each row of a report's list.
    Rows Load(int code, ListChoice choice, std::size_t columns, LoadedReport* loaded = nullptr) {
        LoadedReport report = LoadReport(databases_, code, choice);
        EXPECT_EQ(report.code, code) << home_.Log();
        Rows rows;
        for (const auto& row : report.list.rows) {
            rows.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(columns, row.size())));
        }
        if (loaded != nullptr) *loaded = std::move(report);
        return rows;
    }

    // Each expected row is compared with as many cells of the row shown.
    void Check(const std::vector<ListCase>& cases) {
        for (const ListCase& entry : cases) {
            const Rows shown = Load(entry.code, entry.choice, kMaxListColumns);
            ASSERT_EQ(shown.size(), entry.rows.size()) << entry.code << " list " << static_cast<int>(entry.choice);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const Rows::value_type prefix(
                    shown[i].begin(),
                    shown[i].begin() + static_cast<std::ptrdiff_t>(std::min(entry.rows[i].size(), shown[i].size())));
                EXPECT_EQ(prefix, entry.rows[i]) << entry.code << " row " << i;
            }
        }
    }

    ReportHome home_;
    CRptDatabases databases_{Period::Daily, platform::Show::No};
};

TEST_F(ReportsWithRows, StockReports) {
    home_.Run(ReportFile::Daily, R"sql(
        INSERT INTO StockRpts (Date, StockID, Format, TS, DTS, UpER, DownER, PrChgST, MaxST, GPrChg, Description,
                               UNote, MASxover, VltyST, SimVoltyST)
        VALUES ('2014-12-31', 'AAA', '10.00', 1.5, -0.5, 96, 10, 5.5, 'U', 2.0, 'Alpha', 'n1', 1, 20.4, 7),
               ('2014-12-31', 'bbb', '20.00', -1, 0, 90, 97, -2.25, 'U', 3.0, 'Beta', NULL, -1, 30.6, 9),
               ('2014-12-31', 'CCC', '30.00', 0, 0, 97, 0, 3, 'D', -1.0, 'Gamma', NULL, 1, NULL, NULL);
        INSERT INTO GroupRpt (Date, GroupID, TS, DTS, RecType) VALUES
               ('2014-12-31', 'GRP1', 2.0, 0.25, 'G'), ('2014-12-31', 'GRP2', -1.0, 0, 'G');
        INSERT INTO GroupRptSub VALUES ('2014-12-31', 'GRP2', 'AAA'), ('2014-12-31', 'GRP1', 'AAA'),
                                       ('2014-12-31', 'GRP1', 'BBB');
        INSERT INTO ActionLists (Date, ALType, StockID, ER, ERDir, Weight) VALUES
               ('2014-12-31', 'W', 'AAA', 95, 'U', 80), ('2014-12-31', 'W', 'BBB', 96, 'U', 90),
               ('2014-12-31', 'N', 'CCC', 97, 'U', NULL);
        INSERT INTO WALstats VALUES ('2014-12-31', 62, 50, 3);
        INSERT INTO SignalReview VALUES
               ('2014-12-31', 'AAA', '2014-12-01', 95.5, '9.50', NULL, NULL, NULL, 5.25, 1),
               ('2014-12-31', 'CCC', '2014-12-15', 97, '28.00', '2014-12-17', '29.00', 3.4, 7.1, 1),
               ('2014-12-31', 'bbb', '2014-12-10', 92, '21.00', NULL, NULL, NULL, -4.8, -1);
    )sql");
    Check({
        // Price change: the stock of two groups has a row for each, a stock of none shows empty group cells.
        {29,
         ListChoice::Upper,
         {{"AAA", "Alpha", " 5.50 ", "10.00", " 1.50 ", "(0.50)", "GRP1", " 2.00 ", " 0.25 ", "n1"},
          {"AAA", "Alpha", " 5.50 ", "10.00", " 1.50 ", "(0.50)", "GRP2", "(1.00)", " 0.00 ", "n1"},
          {"CCC", "Gamma", " 3.00 ", "30.00", " 0.00 ", " 0.00 ", "", "", "", ""}}},
        {29, ListChoice::Lower, {{"bbb", "Beta", "(2.25)", "20.00"}}},
        // Short average crossed: by the flag, ranked by the price change.
        {27, ListChoice::Upper, {{"bbb", "Beta", "(1.00)"}, {"AAA", "Alpha", " 1.50 "}, {"AAA", "Alpha", " 1.50 "}}},
        {27, ListChoice::Lower, {{"CCC"}}},
        // Rating: the next generation's threshold, 95 and up.
        {25, ListChoice::Upper, {{"CCC", "Gamma", " 97 "}, {"AAA", "Alpha", " 96 "}, {"AAA", "Alpha", " 96 "}}},
        {25, ListChoice::Lower, {{"bbb", "Beta", " 97 "}}},
        // Signal review: by direction, newest first, with the stock's price text.
        {141,
         ListChoice::Upper,
         {{"CCC", " 97 ", "12/15/14", "28.00", "12/17/14", "29.00", " 3.40 ", "30.00", " 7.10 "},
          {"AAA", " 96 ", "12/01/14", "9.50", "", "", "", "10.00", " 5.25 "}}},
        {141, ListChoice::Lower, {{"bbb"}}},
        // Volatility: rounded, with the price range beside it.
        {38, ListChoice::Upper, {{"bbb", "Beta", " 31 ", " 9 "}, {"AAA", "Alpha", " 20 ", " 7 "}, {"AAA"}, {"CCC"}}},
    });

    LoadedReport crossed;
    const Rows crossings = Load(61, ListChoice::Upper, 12, &crossed);
    ASSERT_EQ(crossings.size(), 3U);
    EXPECT_EQ(crossings.front().back(), " 1 ") << "the five-column layout shows the flag last";
    EXPECT_EQ(crossed.title, "12/31/14  --  Daily");

    LoadedReport weighted;
    EXPECT_EQ(
        Load(39, ListChoice::Upper, 4, &weighted),
        (Rows{{"bbb", "Beta", " 96 ", " 90 "}, {"AAA", "Alpha", " 95 ", " 80 "}, {"AAA", "Alpha", " 95 ", " 80 "}}));
    EXPECT_EQ(weighted.statistics, "Up - Down Signal Ratio  62 - 38");
    EXPECT_EQ(home_.Log(), "");
}

TEST_F(ReportsWithRows, GroupAndSectorReports) {
    home_.Run(ReportFile::Daily, R"sql(
        INSERT INTO GroupRpt (Date, GroupID, SectorID, TS, DTS, RecType, PriceChgST, Description, Count_s, UpER,
                              DownER, MACDI_s, DMI_s, MFO_s) VALUES
               ('2014-12-31', 'GRP1', 'SEC1', 2.0, 0.25, 'G', 1.5, 'Group One', 4, 50, 25, 75, 0, 100),
               ('2014-12-31', 'GRP2', 'SEC1', -1.0, 0, 'G', -0.5, 'Group Two', 2, 0, 0, 0, 0, 0),
               ('2014-12-31', 'SEC1', NULL, 0.5, 0, 'S', 2.5, 'Sector One', 6, 0, 0, 0, 0, 0),
               ('2014-12-31', 'TOP', NULL, 0.1, 0, 'A', 0.75, 'Top', 6, 0, 0, 0, 0, 0);
        INSERT INTO GSstats VALUES ('2014-12-31', 'G', 62, 48, 3, 2), ('2014-12-31', 'S', 10, 20, 1, 1);
        UPDATE GroupRpt SET MasPctST = 1.5 * TS, GPrChg = 2 * TS;
    )sql");
    home_.Run(ReportFile::Weekly, R"sql(
        INSERT INTO GroupRpt (Date, GroupID, RecType, Description, M1chg, Q1chg, Q2chg, Q3chg, Q4chg, TS, DTS,
                              GPrChg) VALUES
               ('2014-12-26', 'GRP1', 'G', 'Group One', 1, -3, 5, 7, 9, 2, 1.5, 3),
               ('2014-12-26', 'GRP2', 'G', 'Group Two', 2, 4, 6, 8, 10, 1, -0.5, -1),
               ('2014-12-26', 'SEC1', 'S', 'Sector One', 0, 0, 0, 0, 0, 0, 0, 0);
    )sql");
    Check({
        {12, ListChoice::Upper, {{"GRP1", "Group One", " 1.50 ", " 2.00 ", " 0.25 ", "SEC1"}}},
        {12, ListChoice::Lower, {{"GRP2"}}},
        {131, ListChoice::Upper, {{"SEC1", "Sector One", " 2.50 "}, {"TOP", "Top", " 0.75 "}}},
        {131, ListChoice::Lower, {}},
        {140, ListChoice::Upper, {{"SEC1"}, {"TOP"}}},
        {64, ListChoice::Upper, {{"GRP1", "Group One", " 3.00 ", " 4.00 ", " 2.00 ", " 0.25 ", "SEC1"}}},
        {72, ListChoice::Lower, {}},
        {72, ListChoice::Upper, {{"SEC1", "Sector One", " 0.75 ", " 1.00 ", " 0.50 "}, {"TOP"}}},
        // Period returns: every group by its first quarter, from the weekly database.
        {91, ListChoice::Report, {{"GRP2", "Group Two", " 2 ", " 4 ", " 6 ", " 8 ", " 10 "}, {"GRP1"}}},
        // Trend score change: ranked by the change, which has its own column, with the price change beside it.
        {92, ListChoice::Upper, {{"GRP1", "Group One", " 3.00 ", " 2.00 ", " 1.50 "}}},
        {92, ListChoice::Lower, {{"GRP2", "Group Two", "(1.00)", " 1.00 ", "(0.50)"}}},
    });
    LoadedReport analysis;
    EXPECT_EQ(Load(134, ListChoice::Upper, 10, &analysis),
              (Rows{{"GRP1", "Group One", " 2.00 ", " 0.25 ", " 4 ", " 50 ", " 25 ", " 75 ", " 0 ", " 100 "}}));
    EXPECT_EQ(analysis.statistics, "Score  62+  38-    Delta  48+  52-    Ave Delta  3+  2-");
    EXPECT_EQ(home_.Log(), "");
}

TEST_F(ReportsWithRows, FundReports) {
    home_.Run(ReportFile::Daily, R"sql(
        INSERT INTO MutualFundData (Date, Ticker, Description, PrChgST, Price, "1WpChg", "1WRank", "2WRank",
                                    STmaDiff, GPrChg)
        VALUES ('2014-12-31', 'FND1', 'Fund One', 4.0, '12.34', 1.5, 2, 1, -0.5, 1.5),
               ('2014-12-31', 'FND2', 'Fund Two', -1.0, '9.87', 2.5, 1, 2, 2.75, -1.25);
    )sql");
    home_.Run(ReportFile::Weekly, R"sql(
        INSERT INTO MutualFundData (Date, Ticker, Description, M1pChg, Q1pChg, Q2pChg, Grade, VAR, Return, RS,
                                    PrChgST, Volatility, RCC, STmaDiff, GPrChg)
        VALUES ('2014-12-31', 'FND1', 'Fund One', 2.8, 2, 5, 'ABCDF', 0.5, 12.5, 104, 3.5, 1.2, -250, 0.5, 1),
               ('2014-12-31', 'FND2', 'Fund Two', -2.8, 7, -5, NULL, 1.5, -3, 96, -1, 2.4, 900, -0.25, 2);
    )sql");
    Check({
        {112, ListChoice::Upper, {{"FND1", "Fund One", " 4.00 ", "12.34"}}},
        {115, ListChoice::Report, {{"FND2", "Fund Two", " 2.50 ", " 1 ", " 2 "}, {"FND1"}}},
        // Period returns: all funds by the first quarter; the month's change is cut to a whole number.
        {22, ListChoice::Report, {{"FND2", "Fund Two", "(2)", " 7 ", "(5)"}, {"FND1", "Fund One", " 2 ", " 2 "}}},
        {21, ListChoice::Report, {{"FND2", "Fund Two", " 1.50 ", "(3.00)"}, {"FND1"}}},
        {110, ListChoice::Upper, {{"FND2", "Fund Two", " 2.75 ", "(1.25)", "9.87"}}},
        {122,
         ListChoice::Upper,
         {{"FND1", "Fund One", " 3.50 ", " 12.50 ", " 0.50 ", " 1.20 ", " 104 ", "(250)", "ABCDF"}}},
        {19,
         ListChoice::Lower,
         {{"FND2", "Fund Two", "(0.25)", " 2.00 ", "(3.00)", " 1.50 ", " 2.40 ", " 96 ", " 900 ", ""}}},
    });
    EXPECT_EQ(Load(22, ListChoice::Report, 10)[0][7], "") << "a null grade shows an empty cell";
    EXPECT_EQ(home_.Log(), "");
}

TEST_F(ReportsWithRows, SummaryReports) {
    home_.Run(ReportFile::Daily, R"sql(
        INSERT INTO TrendlineBreakout VALUES ('2014-12-31', 'X1', 'C', '5.00', 'Sector X', NULL),
               ('2014-12-31', 'A2', 'S', '6.00', 'Stock A', 'u'), ('2014-12-31', 'B3', 's', '7.00', 'Odd', NULL);
    )sql");
    home_.Run(ReportFile::MarketLog, R"sql(
        INSERT INTO MarketLog (Date, UpER, DnER, LastUpER, LastDnER, DaysSinceSig, DJIA, DJIA_change, Macdi_bull,
                               Macdi_bear, A_Macdi_bull, A_Macdi_bear, RS_bull, WAL, US, GroupScoreUp, DJIA_name,
                               SP_name)
        VALUES ('2014-12-31', 60, 40, 70, 30, 5, 1234.5, -3.25, 2, 0, 0, 3, 1, 101, 55, 62, 'DJIA', 'SPX');
        INSERT INTO SectorRotation (Date, GroupID, TS, DTS, ML_dbear, ML_pbear, ML_tbear, ML_ubull, UpER)
        VALUES ('2014-12-31', 'SEC1', 1.5, -0.5, 5, 5, 5, 2, 30), ('2014-12-31', 'SEC2', 2.5, 0, 0, 0, 0, 0, 10),
               ('2014-12-30', 'SEC3', 9, 0, 0, 0, 0, 0, 0);
        INSERT INTO SelectDate VALUES ('2014-12-31');
    )sql");
    Check({{14, ListChoice::Lower, {{"X1", "Sector"}, {"A2", "Stock"}, {"B3", ""}}}});

    LoadedReport log;
    const Rows bars = Load(11, ListChoice::Report, 6, &log);
    ASSERT_EQ(bars.size(), 16U);
    EXPECT_EQ(bars[0], (Rows::value_type{"MACD", std::string(12, ' '), "»»»»»»»»    ", "MACD", "««««««««««««",
                                         std::string(12, ' ')}));
    EXPECT_EQ(bars[15][0], "RS SPX");
    EXPECT_EQ(bars[15][2], "»»»»        ");
    EXPECT_EQ(log.titleLines[1].substr(0, 30), "ER    60 - 40     70 - 30  Day");
    EXPECT_EQ(log.titleLines[2], "WAL           US  55 - 45         Group Score  62+ 38-   Group Delta  ");

    CMarketLog printed;
    printed.SetDatabase(databases_.GetMarketLogDb());
    ASSERT_EQ(printed.PrintLog(platform::Show::No), Status::Ok);
    EXPECT_EQ(printed.HeaderLines()[0].substr(0, 51), "Date   12/31/14     Wednesday       Time __:__   PA");
    EXPECT_EQ(printed.HeaderLines()[3], "stop (   )       p_index (   )       wal (   )       ea (   )");
    databases_.CloseMarketLogDb();
    // Unattended printing takes the same four lines through the loader.
    const LoadedReport forPrinting = LoadReport(databases_, 11, ListChoice::Report, std::nullopt, HeaderLayout::Print);
    EXPECT_EQ(forPrinting.titleLines[0].substr(0, 51), "Date   12/31/14     Wednesday       Time __:__   PA");
    EXPECT_EQ(forPrinting.titleLines[3], "stop (   )       p_index (   )       wal (   )       ea (   )");
    EXPECT_EQ(forPrinting.list.rows.size(), 16U);
    EXPECT_EQ(log.titleLines[3], "") << "the screen has three";

    LoadedReport rotation;
    EXPECT_EQ(Load(28, ListChoice::Report, 5, &rotation),
              (Rows{{"SEC2", std::string(12, ' '), std::string(12, ' '), " 2.50 ", " 0.00 "},
                    {"SEC1", "««««««««««««", "»»          ", " 1.50 ", "(0.50)"}}));
    EXPECT_EQ(rotation.title, "12/31/14");

    const LoadedReport earlier = LoadReport(databases_, 28, ListChoice::Report, marketdb::dmy_to_j(30, 12, 2014));
    ASSERT_EQ(earlier.list.rows.size(), 1U);
    EXPECT_EQ(earlier.list.rows[0][0], "SEC3");
    const LoadedReport empty = LoadReport(databases_, 11, ListChoice::Report, marketdb::dmy_to_j(30, 12, 2014));
    EXPECT_TRUE(empty.list.rows.empty());
    EXPECT_EQ(empty.titleLines[0], "No Data");
    // A day without a signal yet, and a weekend day.
    home_.Run(ReportFile::MarketLog, "INSERT INTO MarketLog (Date, UpER, DnER) VALUES ('2015-01-03', 50, 50)");
    const LoadedReport saturday = LoadReport(databases_, 11, ListChoice::Report, marketdb::dmy_to_j(3, 1, 2015));
    EXPECT_EQ(saturday.titleLines[0].substr(0, 29), "Date  01/03/15     Saturday  ");
    EXPECT_EQ(saturday.titleLines[1].substr(0, 37), "ER    50 - 50       Days           Ch");
    EXPECT_EQ(home_.Log(), "");
}

}  // namespace
}  // namespace tickvane::reports::db
