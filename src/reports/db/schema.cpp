/*
 * Supplies the CREATE statements of three report databases as SQLite scripts, one function for
 * each. The text is a raw string literal, so the returned view stays valid for the whole run. One
 * view holds many statements separated by semicolons, and the caller has to run them to the end,
 * not just the first. No statement says IF NOT EXISTS, so a script suits a database that lacks
 * these tables; on a second run the first CREATE fails.
 */
#include "reports/db/schema.h"

namespace tickvane::reports::db::schema {

// An ID declared INTEGER PRIMARY KEY is SQLite's own rowid, so reading the trend score tables
// ORDER BY rowid gives ascending IDs. ColumnHeadings is keyed by a pair instead: heading ID 0 can
// stand under reports 1 and 2, but not twice under report 1.
std::string_view CatalogTables() {
    // Default is an SQL keyword and has to stay in double quotes in queries too.
    // TrendScoreConstants and NewTrendScoreConstants carry the same columns because one column
    // list reads both; a column renamed in one needs the same change in the other and in that
    // list.
    return R"sql(
CREATE TABLE AllReports (
    ID INTEGER PRIMARY KEY, ReportName TEXT, Upper TEXT, Lower TEXT, SelPrintUpper INTEGER, SelPrintLower INTEGER,
    Type TEXT, Period TEXT, RptCode TEXT, Pages INTEGER, "Default" INTEGER, RptDir TEXT, SortName TEXT);
CREATE TABLE ColumnHeadings (
    ReportID INTEGER NOT NULL, ID INTEGER NOT NULL, Heading TEXT, Size INTEGER, Format INTEGER,
    PRIMARY KEY (ReportID, ID));
CREATE TABLE ReportDate (
    StartDate TEXT, EndDate TEXT, Date TEXT, Intraday INTEGER, Period TEXT, Database TEXT);
CREATE TABLE GlobalCriteria (
    Period TEXT, PriceCeiling REAL, PriceFloor REAL, Volume INTEGER, StockList TEXT, GroupList TEXT,
    MutualList TEXT, SecIndex TEXT, Interest REAL, PercentChg INTEGER, MktList TEXT);
CREATE TABLE NewGlobalCriteria (
    Period TEXT, PriceCeiling REAL, PriceFloor REAL, Volume INTEGER, StockList TEXT, GroupList TEXT,
    MutualList TEXT, SecIndex TEXT, Interest REAL, PercentChg INTEGER, MktList TEXT, PrtCriteria INTEGER,
    PrtPages INTEGER);
CREATE TABLE DCriteria (
    ID INTEGER PRIMARY KEY, Description TEXT, High INTEGER, Low INTEGER, "Default" INTEGER, Constant INTEGER,
    RptCode TEXT, Type TEXT);
CREATE TABLE WCriteria (
    ID INTEGER PRIMARY KEY, Description TEXT, High INTEGER, Low INTEGER, "Default" INTEGER, Constant INTEGER,
    RptCode TEXT, Type TEXT);
CREATE TABLE NwDCriteria (
    ID INTEGER PRIMARY KEY, Description TEXT, High INTEGER, Low INTEGER, "Default" INTEGER, Constant INTEGER,
    RptCode TEXT, Type TEXT);
CREATE TABLE NwWCriteria (
    ID INTEGER PRIMARY KEY, Description TEXT, High INTEGER, Low INTEGER, "Default" INTEGER, Constant INTEGER,
    RptCode TEXT, Type TEXT);
CREATE TABLE TrendScoreConstants (
    ID INTEGER PRIMARY KEY, Period TEXT, Description TEXT, High INTEGER, Low INTEGER, "Default" INTEGER,
    StockValue INTEGER, GroupValue INTEGER, SectorValue INTEGER);
CREATE TABLE NewTrendScoreConstants (
    ID INTEGER PRIMARY KEY, Period TEXT, Description TEXT, High INTEGER, Low INTEGER, "Default" INTEGER,
    StockValue INTEGER, GroupValue INTEGER, SectorValue INTEGER);
)sql";
}

// NOCASE on a key column also governs uniqueness: with abc stored, a row for ABC is refused. NOT
// NULL is spelled out because SQLite otherwise lets nulls into a text key. ActionLists and
// SignalReview have no key, so one stock can appear on several rows.
std::string_view ReportTables() {
    // TrendlineBreakout is unique by ticker and kind together, so a symbol may stand once for each
    // TicType. GroupRptSub lets a stock belong to several groups. Names that begin with a digit,
    // such as 1WpChg, are not valid bare identifiers and need their double quotes in queries as
    // well.
    return R"sql(
CREATE TABLE StockRpts (
    Date TEXT, StockID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, Price REAL, Format TEXT, Volume INTEGER,
    TS REAL, DTS REAL, UpER INTEGER, DownER INTEGER, PrChgST REAL, PrChgLT REAL, VolChg REAL, VltyST REAL,
    VltyLT REAL, RsrST REAL, RsrLT REAL, MvsST TEXT, MvsLT TEXT, MaxST TEXT, MaxLT TEXT, PrGap REAL, HiLo TEXT,
    PrVolDiv REAL, SimVoltyST INTEGER, SimVoltyLT INTEGER, VolChgWt INTEGER, PVDWt INTEGER, MASPctST REAL,
    MASPctLT REAL, Description TEXT, UNote TEXT, VolAD REAL, VolADWt INTEGER, GPrChg REAL, VolSpike INTEGER,
    VolTrend INTEGER, MFPersistence REAL, PtFigure INTEGER, MASxover INTEGER);
CREATE TABLE ActionLists (
    Date TEXT, ALType TEXT, StockID TEXT COLLATE NOCASE, ER INTEGER, ERDir TEXT, VolInd REAL, Weight INTEGER);
CREATE TABLE SignalReview (
    Date TEXT, StockID TEXT COLLATE NOCASE, SignalDate TEXT, ER REAL, SignalPrice TEXT, ConfirmedDate TEXT,
    ConfirmedPrice TEXT, ConfirmedGain REAL, Gain REAL, Signal INTEGER);
CREATE TABLE TrendlineBreakout (
    Date TEXT, TickerID TEXT NOT NULL COLLATE NOCASE, TicType TEXT NOT NULL, Price TEXT, Description TEXT,
    UNote TEXT, PRIMARY KEY (TickerID, TicType));
CREATE TABLE WALstats (Date TEXT, WAL INTEGER, US INTEGER, DBcount INTEGER);
CREATE TABLE GroupRpt (
    Date TEXT, GroupID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, SectorID TEXT COLLATE NOCASE, TS REAL, DTS REAL,
    RecType TEXT, PriceChgST REAL, PriceChgLT REAL, MACDI_s INTEGER, DMI_s INTEGER, MFO_s INTEGER, UpER INTEGER,
    DownER INTEGER, Count_s INTEGER, Description TEXT, UNote TEXT, GPrChg REAL, MvsST TEXT, MvsLT TEXT,
    MaxST TEXT, MaxLT TEXT, MasPctST REAL, MasPctLT REAL, VolSpike REAL, VolTrend REAL, MFPersistence REAL,
    PrVolDiv REAL, PVDWt REAL, HiLo TEXT, PtFigure INTEGER, MASxover INTEGER, M1chg INTEGER, Q1chg INTEGER,
    Q2chg INTEGER, Q3chg INTEGER, Q4chg INTEGER);
CREATE TABLE GroupRptSub (
    Date TEXT, GroupID TEXT NOT NULL COLLATE NOCASE, StockID TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (StockID, GroupID));
CREATE TABLE GSstats (
    Date TEXT, RecType TEXT, Score INTEGER, Delta INTEGER, AvgDeltaUp INTEGER, AvgDeltaDown INTEGER);
CREATE TABLE MutualFundData (
    Date TEXT, Ticker TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, VAR REAL, Return REAL, Volatility REAL, RS INTEGER,
    RCC INTEGER, Risk1 REAL, Risk2 REAL, Risk3 REAL, Risk4 REAL, Risk5 REAL, Q1pChg INTEGER, Q2pChg INTEGER,
    Q3pChg INTEGER, Q4pChg INTEGER, STxover TEXT, LTxover TEXT, STmaStatus TEXT, LTmaStatus TEXT,
    STmaDiff REAL, LTmaDiff REAL, Price TEXT, Description TEXT, UNote TEXT, GPrChg REAL, M1pChg REAL,
    "1WpChg" REAL, "2WpChg" REAL, "3WpChg" REAL, "4WpChg" REAL, "5WpChg" REAL, "1WRank" INTEGER,
    "2WRank" INTEGER, "3WRank" INTEGER, "4WRank" INTEGER, "5WRank" INTEGER, PtFigure INTEGER, MASxover INTEGER,
    PrChgST REAL, PrChgLT REAL, HiLo TEXT, RsrST REAL, RsrLT REAL, Grade TEXT);
CREATE TABLE SelectDate (Date TEXT);
)sql";
}

// MarketLog keeps one row for a date and SectorRotation one for a group on a date, and the
// numbered views pick a single day out of them. That day is the Date in SelectDate, which has to
// be set before the views are read and spelled as in the rows, since texts are compared. While
// SelectDate is empty the subquery is null, the comparison is not true for any row, and both views
// are empty.
std::string_view MarketLogTables() {
    // View 11 yields at most one row because Date is the key of MarketLog; view 28 yields the
    // groups of the day, highest TS first and equal scores by GroupID. The date views sort text,
    // which puts the latest day first only because ISO dates order alike as text and as time.
    // DISTINCT folds the many groups of one day in SectorRotation into one date.
    return R"sql(
CREATE TABLE MarketLog (
    Date TEXT NOT NULL PRIMARY KEY, UpER INTEGER, DnER INTEGER, LastUpER INTEGER, LastDnER INTEGER,
    DaysSinceSig INTEGER, DJIA REAL, DJIA_change REAL, SP REAL, SP_change REAL,
    Macdi_bull INTEGER, Macdi_bear INTEGER, MDOsc_bull INTEGER, MDOsc_bear INTEGER, DirMov_bull INTEGER,
    DirMov_bear INTEGER, VApct_bull INTEGER, VApct_bear INTEGER, OBVpct_bull INTEGER, OBVpct_bear INTEGER,
    PVol_bull INTEGER, PVol_bear INTEGER, NVol_bull INTEGER, NVol_bear INTEGER, MFRsi_bull INTEGER,
    MFRsi_bear INTEGER, SVMA_bull INTEGER, SVMA_bear INTEGER, ADLine_bull INTEGER, ADLine_bear INTEGER,
    ADInd_bull INTEGER, ADInd_bear INTEGER, ADOsc_bull INTEGER, ADOsc_bear INTEGER, SKSD_bull INTEGER,
    SKSD_bear INTEGER, SumInd_bull INTEGER, SumInd_bear INTEGER, HILO_bull INTEGER, HILO_bear INTEGER,
    RS_bull INTEGER, RS_bear INTEGER,
    A_Macdi_bull INTEGER, A_Macdi_bear INTEGER, A_MD_Osc_bull INTEGER, A_MD_Osc_bear INTEGER,
    A_DirMov_bull INTEGER, A_DirMov_bear INTEGER, A_VApct_bull INTEGER, A_VApct_bear INTEGER,
    A_OBVpct_bull INTEGER, A_OBVpct_bear INTEGER, A_PVol_bull INTEGER, A_PVol_bear INTEGER, A_NVol_bull INTEGER,
    A_NVol_bear INTEGER, A_MF_Rsi_bull INTEGER, A_MF_Rsi_bear INTEGER, A_MnyFlw_bull INTEGER,
    A_MnyFlw_bear INTEGER, A_OBV_bull INTEGER, A_OBV_bear INTEGER, A_MA_21_bull INTEGER, A_MA_21_bear INTEGER,
    A_MA_100_bull INTEGER, A_MA_100_bear INTEGER, A_MA_200_bull INTEGER, A_MA_200_bear INTEGER,
    A_Index_bull INTEGER, A_Index_bear INTEGER, A_Raw_Score_bull INTEGER, A_Raw_Score_bear INTEGER,
    A_HILO21_bull INTEGER, A_HILO21_bear INTEGER,
    A_DBcount INTEGER, WAL INTEGER, US INTEGER, GroupScoreUp INTEGER, GroupDeltaUp INTEGER, DJIA_name TEXT,
    SP_name TEXT);
CREATE TABLE SectorRotation (
    Date TEXT NOT NULL, GroupID TEXT NOT NULL COLLATE NOCASE, TS REAL, DTS REAL, RecType TEXT,
    ML_dbull INTEGER, ML_dbear INTEGER, ML_pbull INTEGER, ML_pbear INTEGER, ML_tbull INTEGER, ML_tbear INTEGER,
    ML_ubull INTEGER, ML_ubear INTEGER, MACDI_s INTEGER, DMI_s INTEGER, MFO_s INTEGER, UpER INTEGER,
    DownER INTEGER, Count_s INTEGER, PRIMARY KEY (Date, GroupID));
CREATE TABLE SelectDate (Date TEXT);
CREATE VIEW "11" AS
    SELECT MarketLog.* FROM MarketLog WHERE MarketLog.Date = (SELECT Date FROM SelectDate LIMIT 1);
CREATE VIEW "28" AS
    SELECT GroupID, TS, DTS, UpER, DownER, MACDI_s, DMI_s, MFO_s, Date, ML_dbull, ML_dbear, ML_pbull, ML_pbear,
           ML_tbull, ML_tbear, ML_ubull, ML_ubear
    FROM SectorRotation WHERE Date = (SELECT Date FROM SelectDate LIMIT 1) ORDER BY TS DESC, GroupID;
CREATE VIEW MarketDates AS SELECT DISTINCT Date FROM MarketLog ORDER BY Date DESC;
CREATE VIEW RotationDates AS SELECT DISTINCT Date FROM SectorRotation ORDER BY Date DESC;
)sql";
}

}  // namespace tickvane::reports::db::schema
