/*
 * Describes the columns of the reports as constant tables, one array per layout, built mostly from
 * shared column constants. Each entry gives the name and kind by which a value is read, then the
 * heading, width and number format for showing it. LayoutOf finds a layout by the position of its
 * id in kLayouts, and BoundColumns cuts it down to the names and kinds that ReadRows binds. The
 * names must therefore match the columns of the query, ignoring case, or the read fails; the order
 * of an array is the order of the values in a Row.
 */
#include "reports/db/report_layouts.h"

#include <array>

#include "marketdb/tickers/sym_desc.h"

namespace tickvane::reports::db {

namespace {

using enum ColumnKind;

constexpr short kSymbolSize = 10;
// Follows the longest description the ticker table allows, with two to spare, so a change of that
// limit carries over to the reports.
constexpr auto kDescriptionSize = static_cast<short>(marketdb::kMaxDescriptionLength + 2);
constexpr short kNoteSize = 10;
constexpr short kPriceSize = 12;
constexpr short kSigned = 5;       // two decimals, negatives in parentheses
constexpr short kSignedWhole = 1;  // whole number, negatives in parentheses
constexpr short kText = 0;
// Goes with an empty heading and a width of 0 throughout these tables: the value is read with the
// row but has no column settings of its own.
constexpr short kTitle = -1;

// The measure that differs from report to report. The query must deliver it under this fixed name,
// whatever it holds, and the kind is a parameter because it varies by layout: Single in
// kStock4ColA, Short in kStock5Col.
constexpr LayoutColumn Variable(std::string_view name, ColumnKind kind) {
    return {name, kind, {}, 0, kTitle};
}

// Bound in the stock, group, sector and fund layouts, so that each row carries its day although no
// column shows it.
constexpr LayoutColumn kDate{"Date", DateTime, {}, 0, kTitle};
constexpr LayoutColumn kStockID{"StockID", Text, "Symbol", kSymbolSize, kText};
constexpr LayoutColumn kDescription{"Description", Text, "Description", kDescriptionSize, kText};
// The column is named Format, but it holds the price under the heading Price. It is read as Text,
// so AsText gives the price, while AsFloat would give 0.
constexpr LayoutColumn kFormat{"Format", Text, "Price", kPriceSize, kText};
constexpr LayoutColumn kGPrChg{"GPrChg", Single, "% Change", 8, kSigned};
// The dot is part of the name. A stock row also carries GroupRpt.TS, and the prefixes keep the two
// apart in one result; group and sector rows have a single TS and use kTS.
constexpr LayoutColumn kStockTS{"StockRpts.TS", Single, "Trend", 7, kSigned};
constexpr LayoutColumn kStockDTS{"StockRpts.DTS", Single, "Trend Chg", 9, kSigned};
constexpr LayoutColumn kGroupID{"GroupID", Text, "Group", kSymbolSize, kText};
// Reads the same column as kGroupID; only the heading differs, because the sector reports keep
// their sector in GroupID. kSectorID is a separate column, found in group rows beside GroupID.
constexpr LayoutColumn kSectorGroupID{"GroupID", Text, "Sector", kSymbolSize, kText};
constexpr LayoutColumn kGroupTS{"GroupRpt.TS", Single, "Grp Trend", 9, kSigned};
constexpr LayoutColumn kGroupDTS{"GroupRpt.DTS", Single, "Grp Chg", 8, kSigned};
constexpr LayoutColumn kUNote{"UNote", Text, "Note", kNoteSize, kText};
constexpr LayoutColumn kTS{"TS", Single, "Trend", 7, kSigned};
constexpr LayoutColumn kDTS{"DTS", Single, "Trend Chg", 9, kSigned};
constexpr LayoutColumn kSectorID{"SectorID", Text, "Sector", kSymbolSize, kText};
constexpr LayoutColumn kTicker{"Ticker", Text, "Symbol", kSymbolSize, kText};
// The fund reports name their price column Price, where the stock reports use Format; heading,
// width and kind are the same.
constexpr LayoutColumn kFundPrice{"Price", Text, "Price", kPriceSize, kText};
constexpr LayoutColumn kReturn{"Return", Single, "Return %", 8, kSigned};
constexpr LayoutColumn kVAR{"VAR", Single, "Risk Adj", 8, kSigned};
constexpr LayoutColumn kVolatility{"Volatility", Single, "Volatility", 10, kSigned};
// As a Short it is rounded when read, so a stored 71.6 arrives as 72 and the fraction is gone
// before any formatting.
constexpr LayoutColumn kRS{"RS", Short, "Rel Str", 7, kSignedWhole};
constexpr LayoutColumn kRCC{"RCC", Short, "Rank Corr", 9, kSignedWhole};
constexpr LayoutColumn kGrade{"Grade", Text, "Grade", 7, kText};

// Has the Variable but no % Change, while kStock4ColB has % Change and no Variable and puts the
// trend before the price. Positions therefore differ between the two, and a value is best found by
// name through Field.
constexpr std::array kStock4ColA{
    kStockID, kDescription, Variable("Variable", Single), kFormat, kStockTS, kStockDTS, kGroupID, kGroupTS, kGroupDTS,
    kUNote,   kDate};
constexpr std::array kStock4ColB{kStockID, kDescription, kStockTS,  kStockDTS, kFormat, kGPrChg,
                                 kGroupID, kGroupTS,     kGroupDTS, kUNote,    kDate};
// Holds the same columns as kStockER, but with the Variable next to last, after the note, where
// kStockER has it third.
constexpr std::array kStock5Col{kStockID,
                                kDescription,
                                kFormat,
                                kGPrChg,
                                kStockTS,
                                kStockDTS,
                                kGroupID,
                                kGroupTS,
                                kGroupDTS,
                                kUNote,
                                Variable("Variable", Short),
                                kDate};
// The two measures need different names: both ColumnPositions and Field stop at the first match,
// so two columns called Variable would both give the left value.
constexpr std::array kStock6Col{kStockID,
                                kDescription,
                                Variable("Variable1", Short),
                                Variable("Variable2", Short),
                                kFormat,
                                kGPrChg,
                                kStockTS,
                                kStockDTS,
                                kGroupID,
                                kGroupTS,
                                kGroupDTS,
                                kUNote,
                                kDate};
constexpr std::array kStockER{kStockID,  kDescription, Variable("Variable", Short),
                              kFormat,   kGPrChg,      kStockTS,
                              kStockDTS, kGroupID,     kGroupTS,
                              kGroupDTS, kUNote,       kDate};
// The prices are texts, so the gains come as Single columns of their own instead of being worked
// out from them. A signal without a confirmed date still loads: ReadValue gives a null for that
// cell.
constexpr std::array kSignalReview{kStockID,
                                   LayoutColumn{"ER", Single, "Rating", 7, kSignedWhole},
                                   LayoutColumn{"SignalDate", DateTime, "Signal Date", 11, kText},
                                   LayoutColumn{"SignalPrice", Text, "Signal Price", kPriceSize, kText},
                                   LayoutColumn{"ConfirmedDate", DateTime, "Confirmed", 10, kText},
                                   LayoutColumn{"ConfirmedPrice", Text, "Conf Price", kPriceSize, kText},
                                   LayoutColumn{"ConfirmedGain", Single, "Conf Gain %", 11, kSigned},
                                   kFormat,
                                   LayoutColumn{"Gain", Single, "Gain %", 8, kSigned},
                                   kDate};
// The date comes first here, while the stock, group and fund layouts have it last, so code that
// takes the last value for the date would get the note. The symbol is bound as TickerID, not as
// StockID or Ticker.
constexpr std::array kTrendline{kDate,
                                LayoutColumn{"TickerID", Text, "Symbol", kSymbolSize, kText},
                                LayoutColumn{"TicType", Text, "Kind", 13, kText},
                                LayoutColumn{"Price", Text, "Price", kPriceSize, kText},
                                kDescription,
                                kUNote};
// Group rows bind the plain TS and DTS, and name the sector the group belongs to through SectorID.
constexpr std::array kGroup4Col{kGroupID, kDescription, Variable("Variable", Single), kTS, kDTS, kSectorID,
                                kUNote,   kDate};
// Adds % Change to kGroup4Col right after the Variable, which moves each later value one place on.
constexpr std::array kGroup5Col{kGroupID, kDescription, Variable("Variable", Single), kGPrChg, kTS, kDTS, kSectorID,
                                kUNote,   kDate};
// The columns of kGroup4Col without SectorID, since the row is itself a sector; kSector4Col adds %
// Change in the same place as kGroup5Col.
constexpr std::array kSector3Col{kSectorGroupID, kDescription, Variable("Variable", Single), kTS, kDTS, kUNote, kDate};
constexpr std::array kSector4Col{kSectorGroupID, kDescription, Variable("Variable", Single), kGPrChg, kTS, kDTS,
                                 kUNote,         kDate};
// M counts months and Q quarters, so Q1chg is 3 months and Q4chg is 12. The kinds are Short: a
// stored change of 12.5 is read as 13, and one beyond 32767 stays at 32767.
constexpr std::array kROI{kGroupID,
                          kDescription,
                          LayoutColumn{"M1chg", Short, "1 Month %", 9, kSignedWhole},
                          LayoutColumn{"Q1chg", Short, "3 Months %", 10, kSignedWhole},
                          LayoutColumn{"Q2chg", Short, "6 Months %", 10, kSignedWhole},
                          LayoutColumn{"Q3chg", Short, "9 Months %", 10, kSignedWhole},
                          LayoutColumn{"Q4chg", Short, "12 Months %", 11, kSignedWhole},
                          kUNote,
                          kDate};
// By its heading Count_s is a number of members, while the five columns after it are percentages.
// Those five appear again in kSectorRotationColumns with the same headings and widths, so a change
// to one belongs in both.
constexpr std::array kGSAnalysis{kGroupID,
                                 kDescription,
                                 kTS,
                                 kDTS,
                                 LayoutColumn{"Count_s", Short, "Members", 7, kSignedWhole},
                                 LayoutColumn{"UpER", Short, "Up ER %", 7, kSignedWhole},
                                 LayoutColumn{"DownER", Short, "Down ER %", 9, kSignedWhole},
                                 LayoutColumn{"MACDI_s", Short, "MACD Up %", 9, kSignedWhole},
                                 LayoutColumn{"DMI_s", Short, "DMI Up %", 8, kSignedWhole},
                                 LayoutColumn{"MFO_s", Short, "MFO Up %", 8, kSignedWhole},
                                 kUNote,
                                 kDate};
// Fund rows are identified by Ticker, where the stock reports bind StockID under the same heading,
// Symbol.
constexpr std::array kMutual2Col{kTicker, kDescription, Variable("Variable", Single), kFundPrice, kUNote, kDate};
constexpr std::array kMutual3Col{kTicker, kDescription, Variable("Variable", Single), kGPrChg, kFundPrice,
                                 kUNote,  kDate};
// The two measures are not neighbours: Variable1 follows the description and Variable2 follows the
// volatility. Both are Single here, while those of kStock6Col are Short. The layout has no price
// column, so Field gives a null for Price.
constexpr std::array kMutual6Col{kTicker,
                                 kDescription,
                                 Variable("Variable1", Single),
                                 kReturn,
                                 kVAR,
                                 kVolatility,
                                 Variable("Variable2", Single),
                                 kRCC,
                                 kGrade,
                                 kUNote,
                                 kDate};
// One Variable and a fixed RS take the places of the two variables of kMutual6Col, and % Change is
// added before the return.
constexpr std::array kMutual7Col{
    kTicker, kDescription, Variable("Variable", Single), kGPrChg, kReturn, kVAR, kVolatility, kRS, kRCC, kGrade,
    kUNote,  kDate};
// Needs no Variable, because the measure that leads the report, VAR, is a column of its own and
// stands before the return.
constexpr std::array kMutualVAR{kTicker, kDescription, kVAR, kReturn, kVolatility, kRS, kRCC, kGrade, kUNote, kDate};
// The month is a Single and the quarters are Short. Both are shown as whole numbers, but a month
// of 1.4 keeps its fraction in the row, while a quarter of 1.4 is already 1 when read. The names
// carry a p that those of kROI lack.
constexpr std::array kMutualROI{kTicker,
                                kDescription,
                                LayoutColumn{"M1pChg", Single, "1 Month %", 9, kSignedWhole},
                                LayoutColumn{"Q1pChg", Short, "3 Months %", 10, kSignedWhole},
                                LayoutColumn{"Q2pChg", Short, "6 Months %", 10, kSignedWhole},
                                LayoutColumn{"Q3pChg", Short, "9 Months %", 10, kSignedWhole},
                                LayoutColumn{"Q4pChg", Short, "12 Months %", 11, kSignedWhole},
                                kGrade,
                                kUNote,
                                kDate};
// These names begin with a digit, so SQL accepts them only in quotes, which SelectAll puts round
// each name. The change is a Single shown with two decimals; the five ranks are whole numbers.
constexpr std::array kMutualRanking{kTicker,
                                    kDescription,
                                    LayoutColumn{"1WpChg", Single, "1 Week %", 8, kSigned},
                                    LayoutColumn{"1WRank", Short, "Rank 1 Wk", 9, kSignedWhole},
                                    LayoutColumn{"2WRank", Short, "Rank 2 Wk", 9, kSignedWhole},
                                    LayoutColumn{"3WRank", Short, "Rank 3 Wk", 9, kSignedWhole},
                                    LayoutColumn{"4WRank", Short, "Rank 4 Wk", 9, kSignedWhole},
                                    LayoutColumn{"5WRank", Short, "Rank 5 Wk", 9, kSignedWhole},
                                    kUNote,
                                    kDate};

// A bullish or bearish reading of the market log, shown as a bar rather than as a column.
constexpr LayoutColumn Reading(std::string_view name) {
    // Short whole numbers, so AsInt gives them unchanged, and gives 0 for a reading that is null.
    return {name, Short, {}, 0, kTitle};
}

// Ten general values come first, then 32 pairs of readings, 16 without a prefix and 16 with A_,
// and then seven closing values. In each pair the bull reading stands before the bear one.
// A_DBcount is a Long because a Short would hold any count above 32767 at that limit.
constexpr std::array kMarketLogColumns{
    LayoutColumn{"Date", DateTime, {}, 0, kTitle},
    LayoutColumn{"UpER", Short, {}, 0, kTitle},
    LayoutColumn{"DnER", Short, {}, 0, kTitle},
    LayoutColumn{"LastUpER", Short, {}, 0, kTitle},
    LayoutColumn{"LastDnER", Short, {}, 0, kTitle},
    LayoutColumn{"DaysSinceSig", Short, {}, 0, kTitle},
    LayoutColumn{"DJIA", Single, {}, 0, kTitle},
    LayoutColumn{"DJIA_change", Single, {}, 0, kTitle},
    LayoutColumn{"SP", Single, {}, 0, kTitle},
    LayoutColumn{"SP_change", Single, {}, 0, kTitle},
    Reading("Macdi_bull"),
    Reading("Macdi_bear"),
    Reading("MDOsc_bull"),
    Reading("MDOsc_bear"),
    Reading("DirMov_bull"),
    Reading("DirMov_bear"),
    Reading("VApct_bull"),
    Reading("VApct_bear"),
    Reading("OBVpct_bull"),
    Reading("OBVpct_bear"),
    Reading("PVol_bull"),
    Reading("PVol_bear"),
    Reading("NVol_bull"),
    Reading("NVol_bear"),
    Reading("MFRsi_bull"),
    Reading("MFRsi_bear"),
    Reading("SVMA_bull"),
    Reading("SVMA_bear"),
    Reading("ADLine_bull"),
    Reading("ADLine_bear"),
    Reading("ADInd_bull"),
    Reading("ADInd_bear"),
    Reading("ADOsc_bull"),
    Reading("ADOsc_bear"),
    Reading("SKSD_bull"),
    Reading("SKSD_bear"),
    Reading("SumInd_bull"),
    Reading("SumInd_bear"),
    Reading("HILO_bull"),
    Reading("HILO_bear"),
    Reading("RS_bull"),
    Reading("RS_bear"),
    Reading("A_Macdi_bull"),
    Reading("A_Macdi_bear"),
    Reading("A_MD_Osc_bull"),
    Reading("A_MD_Osc_bear"),
    Reading("A_DirMov_bull"),
    Reading("A_DirMov_bear"),
    Reading("A_VApct_bull"),
    Reading("A_VApct_bear"),
    Reading("A_OBVpct_bull"),
    Reading("A_OBVpct_bear"),
    Reading("A_PVol_bull"),
    Reading("A_PVol_bear"),
    Reading("A_NVol_bull"),
    Reading("A_NVol_bear"),
    Reading("A_MF_Rsi_bull"),
    Reading("A_MF_Rsi_bear"),
    Reading("A_MnyFlw_bull"),
    Reading("A_MnyFlw_bear"),
    Reading("A_OBV_bull"),
    Reading("A_OBV_bear"),
    Reading("A_MA_21_bull"),
    Reading("A_MA_21_bear"),
    Reading("A_MA_100_bull"),
    Reading("A_MA_100_bear"),
    Reading("A_MA_200_bull"),
    Reading("A_MA_200_bear"),
    Reading("A_Index_bull"),
    Reading("A_Index_bear"),
    Reading("A_Raw_Score_bull"),
    Reading("A_Raw_Score_bear"),
    Reading("A_HILO21_bull"),
    Reading("A_HILO21_bear"),
    LayoutColumn{"A_DBcount", Long, {}, 0, kTitle},
    LayoutColumn{"WAL", Short, {}, 0, kTitle},
    LayoutColumn{"US", Short, {}, 0, kTitle},
    LayoutColumn{"GroupScoreUp", Short, {}, 0, kTitle},
    LayoutColumn{"GroupDeltaUp", Short, {}, 0, kTitle},
    LayoutColumn{"DJIA_name", Text, {}, 0, kTitle},
    LayoutColumn{"SP_name", Text, {}, 0, kTitle},
};
// The array takes its size from its entries, so a lost or doubled line would still compile without
// this: 10 + 2 * 32 + 7 = 81. Exchanging one name for another is not noticed here, only when
// ColumnPositions misses the column in a read.
static_assert(kMarketLogColumns.size() == 81);

// The first eight columns have headings; the date and the four ML_ pairs after it have none and
// are only read with the row. As in the market log, bull stands before bear in each pair.
constexpr std::array kSectorRotationColumns{
    LayoutColumn{"GroupID", Text, "Sector", kSymbolSize, kText},
    LayoutColumn{"TS", Single, "Trend", 7, kSigned},
    LayoutColumn{"DTS", Single, "Trend Chg", 9, kSigned},
    LayoutColumn{"UpER", Short, "Up ER %", 7, kSignedWhole},
    LayoutColumn{"DownER", Short, "Down ER %", 9, kSignedWhole},
    LayoutColumn{"MACDI_s", Short, "MACD Up %", 9, kSignedWhole},
    LayoutColumn{"DMI_s", Short, "DMI Up %", 8, kSignedWhole},
    LayoutColumn{"MFO_s", Short, "MFO Up %", 8, kSignedWhole},
    LayoutColumn{"Date", DateTime, {}, 0, kTitle},
    LayoutColumn{"ML_dbull", Short, {}, 0, kTitle},
    LayoutColumn{"ML_dbear", Short, {}, 0, kTitle},
    LayoutColumn{"ML_pbull", Short, {}, 0, kTitle},
    LayoutColumn{"ML_pbear", Short, {}, 0, kTitle},
    LayoutColumn{"ML_tbull", Short, {}, 0, kTitle},
    LayoutColumn{"ML_tbear", Short, {}, 0, kTitle},
    LayoutColumn{"ML_ubull", Short, {}, 0, kTitle},
    LayoutColumn{"ML_ubear", Short, {}, 0, kTitle},
};

// Pairs a layout with its id so that each line of kLayouts shows which enumerator it belongs to.
struct LayoutEntry {
    LayoutId id;
    ReportLayout layout;
};

// The order must be that of the LayoutId enumerators, because LayoutOf uses the id as an index. A
// new layout goes at the same place in both, and an entry moved here alone would give other
// reports the wrong columns.
const std::array kLayouts{
    LayoutEntry{LayoutId::StockRpt4ColA, {"CStockRpt4ColA", kStock4ColA}},
    LayoutEntry{LayoutId::StockRpt4ColB, {"CStockRpt4ColB", kStock4ColB}},
    LayoutEntry{LayoutId::StockRpt5Col, {"CStockRpt5Col", kStock5Col}},
    LayoutEntry{LayoutId::StockRpt6Col, {"CStockRpt6Col", kStock6Col}},
    LayoutEntry{LayoutId::StockERRpt, {"CStockERRpt", kStockER}},
    LayoutEntry{LayoutId::SigRvwRpt, {"CSigRvwRpt", kSignalReview}},
    LayoutEntry{LayoutId::Trendline, {"CTrendline", kTrendline}},
    LayoutEntry{LayoutId::GroupRpt4Col, {"CGroupRpt4Col", kGroup4Col}},
    LayoutEntry{LayoutId::GroupRpt5Col, {"CGroupRpt5Col", kGroup5Col}},
    LayoutEntry{LayoutId::SectorRpt3Col, {"CSectorRpt3Col", kSector3Col}},
    LayoutEntry{LayoutId::SectorRpt4Col, {"CSectorRpt4Col", kSector4Col}},
    LayoutEntry{LayoutId::ROIRpts, {"CROIRpts", kROI}},
    LayoutEntry{LayoutId::GSAnalysis, {"CGSAnalysis", kGSAnalysis}},
    LayoutEntry{LayoutId::Mutual2ColRpt, {"CMutual2ColRpt", kMutual2Col}},
    LayoutEntry{LayoutId::Mutual3ColRpt, {"CMutual3ColRpt", kMutual3Col}},
    LayoutEntry{LayoutId::Mutual6ColRpt, {"CMutual6ColRpt", kMutual6Col}},
    LayoutEntry{LayoutId::Mutual7ColRpt, {"CMutual7ColRpt", kMutual7Col}},
    LayoutEntry{LayoutId::MutualVARRpt, {"CMutualVARRpt", kMutualVAR}},
    LayoutEntry{LayoutId::MutualROIRpt, {"CMutualROIRpt", kMutualROI}},
    LayoutEntry{LayoutId::MutualRankingRpt, {"CMutualRankingRpt", kMutualRanking}},
    LayoutEntry{LayoutId::MarketLog, {"CMarketLog", kMarketLogColumns}},
    LayoutEntry{LayoutId::SectorRotation, {"CSectorRotation", kSectorRotationColumns}},
};

}  // namespace

const ReportLayout& LayoutOf(LayoutId id) {
    // SigRvwRpt, for example, has to be 5 to reach the sixth entry. The index is not checked, so
    // each id needs its entry. The reference stays valid while the program runs, since the table
    // is static.
    return kLayouts[static_cast<std::size_t>(id)].layout;
}

std::vector<Column> BoundColumns(LayoutId id) {
    std::vector<Column> columns;
    // Columns without a heading are kept, because they must be read as well. The order is
    // unchanged, so the same vector can serve SelectAll, ReadRows and Field, and each value is
    // found at the index of its column.
    for (const LayoutColumn& column : LayoutOf(id).columns) columns.push_back({column.name, column.kind});
    return columns;
}

}  // namespace tickvane::reports::db
