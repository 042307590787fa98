/*
 * Builds the fixed list of reports, with the layout, headings and SQL views of each, and answers
 * look-ups by report code or folder number. Compact tables such as Measures, kRatingActions and
 * kOneListReports are first expanded into Entry rows; DefinitionOf then turns a row into a
 * ReportDefinition, with ViewSelect writing its SQL and HeadingsOf its headings. ReportCatalogue
 * does this once, sorted by code, and the other public functions read that shared list or the
 * folder table. The code is also the stem of the view names, so two reports must not share one.
 */
#include "reports/db/catalogue.h"

#include <algorithm>
#include <array>

namespace tickvane::reports::db {

namespace {

// Where a kind of report reads its rows, and how its columns are named there.
struct Source {
    ReportKind kind;
    std::string_view from;
    // Joined to a list's own condition with a bare AND, so it must not hold an OR outside
    // brackets.
    std::string_view filter;  // rows of this kind; empty for all
    std::string_view table;   // the table of columns that the map does not name
    std::string_view symbol;  // ties are broken by it
    // Flagged lists rank by it, so a source used with a flagged measure must have one.
    std::string_view change;  // the price change of the run criteria
};

// The inner join drops an action whose stock has no StockRpts row, while the left joins keep a
// stock without a group and leave the group's columns null. StockRpts and GroupRpt must both stay
// in the join, because the tie-breaker in kStock.symbol names them.
constexpr std::string_view kActionFrom =
    "((ActionLists INNER JOIN StockRpts ON ActionLists.StockID = StockRpts.StockID) LEFT JOIN GroupRptSub ON "
    "StockRpts.Date = GroupRptSub.Date AND StockRpts.StockID = GroupRptSub.StockID) LEFT JOIN GroupRpt ON "
    "GroupRptSub.Date = GroupRpt.Date AND GroupRptSub.GroupID = GroupRpt.GroupID";

// A stock of two groups has a row for each; the group orders them.
constexpr Source kStock{ReportKind::Stock, kStockReportTables, {}, "StockRpts", "StockRpts.StockID, GroupRpt.GroupID",
                        "StockRpts.GPrChg"};
// Groups and sectors share the GroupRpt table. The two filters split it by RecType: 'G' goes to
// the groups and any other value to the sectors.
constexpr Source kGroup{ReportKind::Group, "GroupRpt",         "GroupRpt.RecType = 'G'",
                        "GroupRpt",        "GroupRpt.GroupID", "GroupRpt.GPrChg"};
constexpr Source kSector{ReportKind::Sector, "GroupRpt",         "GroupRpt.RecType <> 'G'",
                         "GroupRpt",         "GroupRpt.GroupID", "GroupRpt.GPrChg"};
constexpr Source kFund{ReportKind::Mutual, "MutualFundData",        {},
                       "MutualFundData",   "MutualFundData.Ticker", "MutualFundData.GPrChg"};

// Columns of the stock layouts that come from the group's row or carry the table's name.
struct Mapped {
    // Matched whole against the layout's column name.
    std::string_view column;
    std::string_view expression;
};
// Without its row here, the column GroupRpt.TS would be written as StockRpts."GroupRpt.TS", one
// quoted name with a dot in it, instead of the TS column of GroupRpt.
constexpr std::array kStockColumns{
    Mapped{"GroupID", "GroupRpt.GroupID"},    Mapped{"GroupRpt.TS", "GroupRpt.TS"},
    Mapped{"GroupRpt.DTS", "GroupRpt.DTS"},   Mapped{"StockRpts.TS", "StockRpts.TS"},
    Mapped{"StockRpts.DTS", "StockRpts.DTS"},
};

// One list of a report: the values of its own columns, which rows it keeps and their order.
struct ListQuery {
    // An SQL expression rather than a value. It must be filled when the layout has such a column,
    // or the SELECT would hold an alias with nothing before it.
    std::string variable;   // Variable or Variable1
    std::string variable2;  // Variable2
    // Empty keeps the rows that the source's filter lets through.
    std::string where;
    // Must not be empty, since ViewSelect writes ORDER BY in front of it without a test.
    std::string order;
};

// Heads a column named Variable, Variable1 or Variable2, whose content changes from report to
// report and which the layout therefore cannot name.
struct VariableHeading {
    std::string_view text;
    short size;
    short format;
};

// One report of the catalogue before its SQL is made.
struct Entry {
    // Key of the catalogue's sort and of FindReport, and the stem of the view names.
    int code;
    Period period;
    // Must point at one of the constants here, not at a copy: ColumnFor and ExpressionOf recognise
    // the stock and fund sources by address.
    const Source* source;
    LayoutId layout;
    std::string_view rptCode;
    std::string_view name;
    std::string_view upper;
    std::string_view lower;
    VariableHeading heading;
    VariableHeading heading2;
    // When unset, the view stays empty and ReportViews leaves it out.
    std::optional<ListQuery> upperList;
    std::optional<ListQuery> lowerList;
    std::string_view from;  // in place of the source's
    // A complete SELECT of its own, apart from the two lists; empty for none.
    std::string statistics;
};

std::string Round(std::string_view expression) {
    return fmt::format("CAST(ROUND({}) AS INTEGER)", expression);
}

// Asked by Ranked alone; PriceGapReport and AddVolatilityReports call Round themselves.
bool IsShortVariable(LayoutId layout) {
    return layout == LayoutId::StockRpt5Col || layout == LayoutId::StockRpt6Col;
}

// The quotes allow a column name that starts with a digit, such as 1WRank, but they also take the
// whole text as one name, so `column` must not carry a table prefix.
std::string Qualified(const Source& source, std::string_view column) {
    return fmt::format("{}.\"{}\"", source.table, column);
}

// Upper list: positive values, largest first; lower list: negative values, smallest first; ties by symbol.
std::pair<ListQuery, ListQuery> Ranked(const Source& source, LayoutId layout, std::string_view column) {
    const std::string value = Qualified(source, column);
    const std::string shown = IsShortVariable(layout) ? Round(value) : value;
    // A value of zero or null meets neither test, so its row is in neither list. For the funds and
    // RsrST, the upper list is ordered by MutualFundData."RsrST" DESC, MutualFundData.Ticker.
    return {ListQuery{shown, {}, value + " > 0", fmt::format("{} DESC, {}", value, source.symbol)},
            ListQuery{shown, {}, value + " < 0", fmt::format("{} ASC, {}", value, source.symbol)}};
}

// Both lists select by a flag and rank by the price change. The five-column stock layout shows the flag itself.
std::pair<ListQuery, ListQuery> Flagged(const Source& source, LayoutId layout, std::string_view column,
                                        std::string_view upperTest, std::string_view lowerTest) {
    // The tests bring their own operator, which lets one function serve letter flags and number
    // flags: MaxST with "= 'U'" becomes StockRpts."MaxST" = 'U', and PtFigure with "> 0" becomes
    // StockRpts."PtFigure" > 0.
    const std::string flag = Qualified(source, column);
    const std::string shown = layout == LayoutId::StockRpt5Col ? flag : std::string(source.change);
    return {
        ListQuery{
            shown, {}, fmt::format("{} {}", flag, upperTest), fmt::format("{} DESC, {}", source.change, source.symbol)},
        ListQuery{
            shown, {}, fmt::format("{} {}", flag, lowerTest), fmt::format("{} ASC, {}", source.change, source.symbol)}};
}

// A report of one list.
ListQuery Single(std::string variable, std::string where, std::string order) {
    // The empty second field is variable2; callers with a second column set it on the result.
    return {std::move(variable), {}, std::move(where), std::move(order)};
}

// Blank, yet it keeps its place: HeadingsOf still adds a row for it, so the headings after it do
// not move up.
constexpr VariableHeading kNoHeading{{}, 0, -1};
constexpr VariableHeading kChangeHeading{"% Change", 8, 5};

// The kinds of report of one criteria code, and the codes of each.
struct Cell {
    const Source* source;
    int daily;  // 0: none
    int weekly;
    // Not read when the code of its period is 0, as for the daily side of the funds in PF.
    LayoutId dailyLayout;
    LayoutId weeklyLayout;
};

// Ranked lists show the measure they rank by, except where the layout has a column of its own for it: those show the
// price change beside it.
enum class Rule { Ranked, RankedShowingChange, Flagged, OneList };

// One measure with its texts and the name its column has in each table, since the tables spell the
// same measure differently: PrChgST for stocks and funds, PriceChgST for groups.
struct Measure {
    std::string_view rptCode;
    std::string_view name;
    std::string_view upper;
    std::string_view lower;
    VariableHeading heading;
    Rule rule;
    // A column name may be empty only when `cells` has no cell of that source. RS, for example,
    // has neither a group column nor a group cell.
    std::string_view stockColumn;
    std::string_view groupColumn;
    std::string_view fundColumn;
    std::string_view upperTest;  // flags only
    std::string_view lowerTest;
    std::vector<Cell> cells;
};

// Tells the sources apart by address. Groups and sectors read the same table, so the last line
// serves both.
std::string_view ColumnFor(const Measure& measure, const Source& source) {
    if (&source == &kStock) return measure.stockColumn;
    if (&source == &kFund) return measure.fundColumn;
    return measure.groupColumn;
}

// Adds one report, or nothing when the measure has no code for the period. The rule first builds
// the lists and the heading; the layout then has the last word on both.
void AddMeasureReport(std::vector<Entry>& entries, const Measure& measure, const Cell& cell, Period period) {
    const int code = period == Period::Daily ? cell.daily : cell.weekly;
    if (code == 0) return;
    const LayoutId layout = period == Period::Daily ? cell.dailyLayout : cell.weeklyLayout;
    const Source& source = *cell.source;
    const std::string_view column = ColumnFor(measure, source);
    // The lists, `from` and `statistics` start out empty; a measure's report leaves the last two
    // so and reads the source's own tables.
    Entry entry{code,         period,        &source,       layout,          measure.rptCode,
                measure.name, measure.upper, measure.lower, measure.heading, kNoHeading};
    if (measure.rule == Rule::Flagged) {
        auto [upper, lower] = Flagged(source, layout, column, measure.upperTest, measure.lowerTest);
        entry.upperList = std::move(upper);
        entry.lowerList = std::move(lower);
        // Must follow the choice made in Flagged: the five-column layout shows the flag under the
        // measure's own heading, any other shows the price change. XO is thus headed "Cross" for
        // stocks and "% Change" for groups.
        if (layout != LayoutId::StockRpt5Col) entry.heading = kChangeHeading;
    } else {
        auto [upper, lower] = Ranked(source, layout, column);
        if (measure.rule == Rule::RankedShowingChange) {
            // Replaces only what is shown. The conditions and the order still use the measure, so
            // DT ranks groups by GroupRpt."DTS" and shows GroupRpt.GPrChg.
            upper.variable = lower.variable = source.change;
            entry.heading = kChangeHeading;
        }
        entry.upperList = std::move(upper);
        // A one-list measure keeps just its positive values, as SP does with VolSpike > 0; the
        // negative half is dropped here.
        if (measure.rule != Rule::OneList) entry.lowerList = std::move(lower);
    }
    if (layout == LayoutId::Mutual6ColRpt) {
        // Both branches above have set upperList, so it can be dereferenced; lowerList is tested
        // because a one-list measure has none.
        entry.upperList->variable2 = "MutualFundData.RS";
        if (entry.lowerList) entry.lowerList->variable2 = "MutualFundData.RS";
        entry.heading2 = {"Rel Str", 7, 1};
    }
    // Comes after the rules so that it also clears the change heading a flagged measure was just
    // given, as for XS, XL and HL.
    if (layout == LayoutId::StockRpt4ColB) entry.heading = kNoHeading;
    entries.push_back(std::move(entry));
}

using enum LayoutId;

// The reports that rank one measure, with the codes and layouts of each kind that has them.
std::vector<Measure> Measures() {
    // clang-format off
    return {
        {"PS", "Price Change, Short", "Largest Gains", "Largest Losses", {"Short % Chg", 11, 5}, Rule::Ranked,
         "PrChgST", "PriceChgST", "PrChgST", {}, {},
         {{&kStock, 29, 44, StockRpt4ColA, StockRpt4ColA}, {&kGroup, 12, 16, GroupRpt4Col, GroupRpt4Col},
          {&kSector, 131, 136, SectorRpt3Col, SectorRpt3Col}, {&kFund, 112, 122, Mutual2ColRpt, Mutual6ColRpt}}},
        {"PL", "Price Change, Long", "Largest Gains", "Largest Losses", {"Long % Chg", 10, 5}, Rule::Ranked,
         "PrChgLT", "PriceChgLT", "PrChgLT", {}, {},
         {{&kStock, 30, 45, StockRpt4ColA, StockRpt4ColA}, {&kGroup, 13, 17, GroupRpt4Col, GroupRpt4Col},
          {&kSector, 132, 137, SectorRpt3Col, SectorRpt3Col}, {&kFund, 113, 123, Mutual2ColRpt, Mutual6ColRpt}}},
        {"RS", "Strength, Short", "Strongest", "Weakest", {"Short Str", 9, 5}, Rule::Ranked,
         "RsrST", {}, "RsrST", {}, {},
         {{&kStock, 31, 46, StockRpt4ColA, StockRpt4ColA}, {&kFund, 119, 124, Mutual3ColRpt, Mutual6ColRpt}}},
        {"RL", "Strength, Long", "Strongest", "Weakest", {"Long Str", 8, 5}, Rule::Ranked,
         "RsrLT", {}, "RsrLT", {}, {},
         {{&kStock, 104, 106, StockRpt4ColA, StockRpt4ColA}, {&kFund, 120, 125, Mutual3ColRpt, Mutual6ColRpt}}},
        {"XS", "Short Average Crossed", "Crossed Above", "Crossed Below", kChangeHeading, Rule::Flagged,
         "MaxST", "MaxST", "STxover", "= 'U'", "= 'D'",
         {{&kStock, 27, 43, StockRpt4ColB, StockRpt4ColB}, {&kGroup, 47, 66, GroupRpt4Col, GroupRpt4Col},
          {&kSector, 70, 74, SectorRpt3Col, SectorRpt3Col}, {&kFund, 114, 20, Mutual2ColRpt, Mutual6ColRpt}}},
        {"XL", "Long Average Crossed", "Crossed Above", "Crossed Below", kChangeHeading, Rule::Flagged,
         "MaxLT", "MaxLT", "LTxover", "= 'U'", "= 'D'",
         {{&kStock, 58, 59, StockRpt4ColB, StockRpt4ColB}, {&kGroup, 63, 67, GroupRpt4Col, GroupRpt4Col},
          {&kSector, 71, 75, SectorRpt3Col, SectorRpt3Col}, {&kFund, 116, 60, Mutual2ColRpt, Mutual6ColRpt}}},
        {"HL", "New Highs and Lows", "New Highs", "New Lows", kChangeHeading, Rule::Flagged,
         "HiLo", "HiLo", "HiLo", "= 'H'", "= 'L'",
         {{&kStock, 105, 107, StockRpt4ColB, StockRpt4ColB}, {&kGroup, 86, 90, GroupRpt4Col, GroupRpt4Col},
          {&kSector, 96, 100, SectorRpt3Col, SectorRpt3Col}, {&kFund, 117, 126, Mutual2ColRpt, Mutual6ColRpt}}},
        {"XO", "Two Averages Crossed", "Crossed Up", "Crossed Down", {"Cross", 7, 1}, Rule::Flagged,
         "MASxover", "MASxover", "MASxover", "= 1", "= -1",
         {{&kStock, 61, 62, StockRpt5Col, StockRpt5Col}, {&kGroup, 88, 93, GroupRpt4Col, GroupRpt4Col},
          {&kSector, 98, 103, SectorRpt3Col, SectorRpt3Col}, {&kFund, 118, 109, Mutual2ColRpt, Mutual6ColRpt}}},
        {"PF", "Point and Figure Breaks", "Buy Signals", "Sell Signals", {"P&F Signal", 10, 1}, Rule::Flagged,
         "PtFigure", "PtFigure", "PtFigure", "> 0", "< 0",
         {{&kStock, 55, 56, StockRpt5Col, StockRpt5Col}, {&kGroup, 87, 0, GroupRpt4Col, GroupRpt4Col},
          {&kSector, 97, 0, SectorRpt3Col, SectorRpt3Col}, {&kFund, 0, 108, Mutual6ColRpt, Mutual6ColRpt}}},
        {"SS", "Distance from Short Average", "Above the Average", "Below the Average", {"% From Avg", 10, 5},
         Rule::Ranked, "MASPctST", "MasPctST", "STmaDiff", {}, {},
         {{&kStock, 33, 49, StockRpt5Col, StockRpt5Col}, {&kGroup, 64, 68, GroupRpt5Col, GroupRpt5Col},
          {&kSector, 72, 76, SectorRpt4Col, SectorRpt4Col}, {&kFund, 110, 19, Mutual3ColRpt, Mutual7ColRpt}}},
        {"SL", "Distance from Long Average", "Above the Average", "Below the Average", {"% From Avg", 10, 5},
         Rule::Ranked, "MASPctLT", "MasPctLT", "LTmaDiff", {}, {},
         {{&kStock, 34, 50, StockRpt5Col, StockRpt5Col}, {&kGroup, 65, 69, GroupRpt5Col, GroupRpt5Col},
          {&kSector, 73, 77, SectorRpt4Col, SectorRpt4Col}, {&kFund, 111, 57, Mutual3ColRpt, Mutual7ColRpt}}},
        {"PV", "Price/Volume Divergence", "Positive Divergence", "Negative Divergence", {"Divergence", 10, 1},
         Rule::Ranked, "PVDWt", "PVDWt", {}, {}, {},
         {{&kStock, 32, 48, StockRpt5Col, StockRpt5Col}, {&kGroup, 85, 89, GroupRpt5Col, GroupRpt5Col},
          {&kSector, 95, 99, SectorRpt4Col, SectorRpt4Col}}},
        {"MF", "Money Flow Persistence", "Money Flowing In", "Money Flowing Out", {"Persistence", 11, 1},
         Rule::Ranked, "MFPersistence", "MFPersistence", {}, {}, {},
         {{&kStock, 82, 0, StockRpt5Col, StockRpt5Col}, {&kGroup, 84, 0, GroupRpt5Col, GroupRpt5Col},
          {&kSector, 94, 0, SectorRpt4Col, SectorRpt4Col}}},
        {"SP", "Volume Spikes", {}, {}, {"Spike %", 7, 1}, Rule::OneList, "VolSpike", "VolSpike", {}, {}, {},
         {{&kStock, 78, 0, StockRpt5Col, StockRpt5Col}, {&kGroup, 80, 0, GroupRpt5Col, GroupRpt5Col}}},
        {"VT", "Rising Volume", {}, {}, {"Trend %", 7, 1}, Rule::OneList, "VolTrend", "VolTrend", {}, {}, {},
         {{&kStock, 79, 0, StockRpt5Col, StockRpt5Col}, {&kGroup, 81, 0, GroupRpt5Col, GroupRpt5Col}}},
        {"VC", "Volume Change", "Volume Rising", "Volume Falling", {"Vol Weight", 10, 1}, Rule::Ranked,
         "VolChgWt", {}, {}, {}, {},
         {{&kStock, 26, 42, StockRpt5Col, StockRpt5Col}}},
        {"AD", "Volume Accumulation", "Accumulation", "Distribution", {"A/D Weight", 10, 1}, Rule::Ranked,
         "VolADWt", {}, {}, {}, {},
         {{&kStock, 37, 52, StockRpt5Col, StockRpt5Col}}},
        {"DT", "Trend Score Change", "Trend Rising", "Trend Falling", kChangeHeading, Rule::RankedShowingChange,
         {}, "DTS", {}, {}, {},
         {{&kGroup, 0, 92, GroupRpt4Col, GroupRpt4Col}, {&kSector, 0, 102, SectorRpt3Col, SectorRpt3Col}}},
    };
    // clang-format on
}

// The codes of a report that comes once a day and once a week.
struct Codes {
    // Daily stands first, and the braced pairs in the tables rely on that order: {24, 40} is daily
    // 24 and weekly 40.
    int daily;
    int weekly;
};

// Passes a code of 0 on unchanged, so a caller whose table allows 0 has to skip it, as
// AddOneListReports does.
std::array<std::pair<int, Period>, 2> ByPeriod(Codes codes) {
    return {{{codes.daily, Period::Daily}, {codes.weekly, Period::Weekly}}};
}

Entry PriceGapReport() {
    // Only the shown figure is scaled: a PrGap of 0.25 is shown as 25 but tested and sorted as
    // 0.25. A gap of zero is in neither list.
    const auto gap = [](std::string_view test, std::string_view direction) {
        return Single(Round("StockRpts.PrGap * 100"), fmt::format("StockRpts.PrGap {}", test),
                      fmt::format("StockRpts.PrGap {}, {}", direction, kStock.symbol));
    };
    return {35,
            Period::Daily,
            &kStock,
            StockRpt5Col,
            "GP",
            "Price Gaps",
            "Gaps Up",
            "Gaps Down",
            {"Gap x100", 8, 1},
            kNoHeading,
            gap("> 0", "DESC"),
            gap("< 0", "ASC")};
}

// The plain and the weighted rating actions differ only in these.
struct RatingActions {
    // `type` selects the rows and `order` ranks them, so a further form needs just another row in
    // the table below.
    Codes codes;
    LayoutId layout;
    std::string_view rptCode;
    std::string_view name;
    std::string_view type;    // ActionLists.ALType
    std::string_view order;   // ranks the list, largest first
    std::string_view second;  // Variable2; empty for none
    VariableHeading heading2;
    std::string_view statistics;
};

// Type N is ranked by the rating it shows. Type W shows the rating too but is ranked by weight,
// which fills the second column, and it adds the statistics of the date held in SelectDate.
constexpr std::array kRatingActions{
    RatingActions{{24, 40}, StockRpt5Col, "NA", "Rating Actions", "N", "ActionLists.ER", {}, kNoHeading, {}},
    RatingActions{{39, 54},
                  StockRpt6Col,
                  "WA",
                  "Weighted Rating Actions",
                  "W",
                  "ActionLists.Weight",
                  "ActionLists.Weight",
                  {"Weight", 7, 1},
                  "SELECT WAL FROM WALstats WHERE Date = (SELECT Date FROM SelectDate LIMIT 1)"},
};

// Direction "U" of the weighted form gives the condition ActionLists.ALType = 'W' AND
// ActionLists.ERDir = 'U', ordered by ActionLists.Weight DESC and then the stock's symbol. Both
// directions run from the largest down, unlike the lower list of Ranked.
ListQuery RatingActionList(const RatingActions& actions, std::string_view direction) {
    ListQuery list =
        Single("ActionLists.ER",
               fmt::format("ActionLists.ALType = '{}' AND ActionLists.ERDir = '{}'", actions.type, direction),
               fmt::format("{} DESC, {}", actions.order, kStock.symbol));
    // For the plain form this is empty, so its layout must not have a Variable2 column.
    list.variable2 = actions.second;
    return list;
}

void AddRatingActionReports(std::vector<Entry>& entries) {
    for (const RatingActions& actions : kRatingActions) {
        for (const auto& [code, period] : ByPeriod(actions.codes)) {
            Entry entry{code,
                        period,
                        &kStock,
                        actions.layout,
                        actions.rptCode,
                        actions.name,
                        "Up Ratings",
                        "Down Ratings",
                        {"Rating", 7, 1},
                        actions.heading2,
                        RatingActionList(actions, "U"),
                        RatingActionList(actions, "D")};
            // Both lists name columns of ActionLists, which this join brings in.
            entry.from = kActionFrom;
            entry.statistics = actions.statistics;
            entries.push_back(std::move(entry));
        }
    }
}

void AddVolatilityReports(std::vector<Entry>& entries) {
    // Upper and lower are two time spans here, not two signs. With no condition both lists hold
    // the same rows, each in its own order. The span completes the column names: "ST" gives VltyST
    // and SimVoltyST.
    const auto volatility = [](std::string_view span) {
        ListQuery list = Single(Round(fmt::format("StockRpts.Vlty{}", span)), {},
                                fmt::format("StockRpts.Vlty{} DESC, {}", span, kStock.symbol));
        list.variable2 = fmt::format("StockRpts.SimVolty{}", span);
        return list;
    };
    for (const auto& [code, period] : ByPeriod({38, 53})) {
        entries.push_back({code,
                           period,
                           &kStock,
                           StockRpt6Col,
                           "VO",
                           "Volatility",
                           "Short Term",
                           "Long Term",
                           {"Volatility", 10, 1},
                           {"Range %", 7, 1},
                           volatility("ST"),
                           volatility("LT")});
    }
}

void AddExpertRatingReports(std::vector<Entry>& entries) {
    // Neither list is set, so codes 25 and 41 get a definition and headings but no views from
    // ReportViews.
    for (const auto& [code, period] : ByPeriod({25, 41})) {
        entries.push_back({code,
                           period,
                           &kStock,
                           StockERRpt,
                           "ER",
                           "Expert Rating",
                           "Up Rating",
                           "Down Rating",
                           {"Rating", 7, 1},
                           kNoHeading});
    }
}

Entry SignalReviewReport() {
    // Ties are broken by the review's own StockID, because kStock.symbol also names GroupRpt, a
    // table that the join below does not have. The signal arrives as text since it goes straight
    // into the SQL.
    const auto signals = [](std::string_view signal) {
        return Single({}, fmt::format("SignalReview.Signal = {}", signal),
                      "SignalReview.SignalDate DESC, SignalReview.StockID");
    };
    Entry review{141,           Period::Daily,  &kStock,    SigRvwRpt,  "SR",         "Signal Review",
                 "Buy Signals", "Sell Signals", kNoHeading, kNoHeading, signals("1"), signals("-1")};
    // The left join keeps a signal whose stock has no StockRpts row. The table names matter to
    // ExpressionOf, which takes this layout's Format from StockRpts and its other unmapped columns
    // from SignalReview.
    review.from = "SignalReview LEFT JOIN StockRpts ON SignalReview.StockID = StockRpts.StockID";
    return review;
}

std::vector<Entry> OwnStockReports() {
    std::vector<Entry> entries{PriceGapReport()};
    AddRatingActionReports(entries);
    AddVolatilityReports(entries);
    AddExpertRatingReports(entries);
    entries.push_back(SignalReviewReport());
    return entries;
}

// A group or sector analysis of one period; the lists follow from `source`, the statistics from
// `recType`.
struct GroupAnalysis {
    int code;
    Period period;
    const Source* source;
    std::string_view recType;  // of the statistics
};

// Sector statistics are stored under RecType 'S', while the sector rows themselves are found by
// kSector's filter, which takes any RecType but 'G'.
constexpr std::array kGroupAnalyses{
    GroupAnalysis{134, Period::Daily, &kGroup, "G"},
    GroupAnalysis{15, Period::Weekly, &kGroup, "G"},
    GroupAnalysis{140, Period::Daily, &kSector, "S"},
    GroupAnalysis{138, Period::Weekly, &kSector, "S"},
};

void AddGroupAnalysisReports(std::vector<Entry>& entries) {
    // A score of exactly 0 belongs to the lower list, where Ranked would drop it. Scores of 3, 0
    // and -2 give 3 above, and -2 then 0 below.
    const auto trend = [](const Source& source, bool upper) {
        return Single({}, upper ? "GroupRpt.TS > 0" : "GroupRpt.TS <= 0",
                      fmt::format("GroupRpt.TS {}, {}", upper ? "DESC" : "ASC", source.symbol));
    };
    for (const GroupAnalysis& analysis : kGroupAnalyses) {
        const Source& source = *analysis.source;
        Entry entry{analysis.code,           analysis.period,     &source,          GSAnalysis, "GA",
                    "Group/Sector Analysis", "Positive Trend",    "Negative Trend", kNoHeading, kNoHeading,
                    trend(source, true),     trend(source, false)};
        entry.statistics = fmt::format(
            "SELECT Date, Score, Delta, AvgDeltaUp, AvgDeltaDown FROM GSstats WHERE RecType = '{}'", analysis.recType);
        entries.push_back(std::move(entry));
    }
}

// A report of one list, without a heading of its own.
struct OneListReport {
    Codes codes;  // 0: none
    const Source* source;
    LayoutId layout;
    std::string_view rptCode;
    std::string_view name;
    std::string_view order;
};

// The fund ranking alone sorts upwards, and its column has to be quoted because the name starts
// with a digit.
constexpr std::array kOneListReports{
    OneListReport{{0, 91}, &kGroup, ROIRpts, "RO", "Period Returns", "GroupRpt.Q1chg DESC, GroupRpt.GroupID"},
    OneListReport{{0, 101}, &kSector, ROIRpts, "RO", "Period Returns", "GroupRpt.Q1chg DESC, GroupRpt.GroupID"},
    OneListReport{
        {0, 22}, &kFund, MutualROIRpt, "RO", "Period Returns", "MutualFundData.Q1pChg DESC, MutualFundData.Ticker"},
    OneListReport{
        {0, 21}, &kFund, MutualVARRpt, "VA", "Risk-Adjusted Return", "MutualFundData.VAR DESC, MutualFundData.Ticker"},
    OneListReport{{115, 83},
                  &kFund,
                  MutualRankingRpt,
                  "RK",
                  "Fund Ranking",
                  "MutualFundData.\"1WRank\" ASC, MutualFundData.Ticker"},
};

void AddOneListReports(std::vector<Entry>& entries) {
    for (const OneListReport& report : kOneListReports) {
        for (const auto& [code, period] : ByPeriod(report.codes)) {
            // Without this, a row such as {0, 91} would put a report with code 0 into the
            // catalogue.
            if (code == 0) continue;
            // Neither an own column nor a condition is given, so the layout must do without
            // Variable columns, and the list holds the rows the source's filter allows.
            entries.push_back({code,
                               period,
                               report.source,
                               report.layout,
                               report.rptCode,
                               report.name,
                               {},
                               {},
                               kNoHeading,
                               kNoHeading,
                               Single({}, {}, std::string(report.order))});
        }
    }
}

std::vector<Entry> OwnGroupAndFundReports() {
    std::vector<Entry> entries;
    AddGroupAnalysisReports(entries);
    AddOneListReports(entries);
    return entries;
}

// Only the trendline reports read from this table. The market log and the sector rotation have no
// lists and take just the kind from it.
constexpr Source kSummary{ReportKind::Summary, "TrendlineBreakout",          {},
                          "TrendlineBreakout", "TrendlineBreakout.TickerID", {}};

std::vector<Entry> SummaryReports() {
    std::vector<Entry> entries;
    // No lists here either, so ReportViews makes no views for codes 11 and 28.
    entries.push_back({11, Period::Daily, &kSummary, MarketLog, "ML", "Market Log", {}, {}, kNoHeading, kNoHeading});
    entries.push_back(
        {28, Period::Daily, &kSummary, SectorRotation, "ROT", "Sector Rotation", {}, {}, kNoHeading, kNoHeading});
    // The two codes share their SQL and the summary folder; the period decides which database file
    // DatabaseOf gives them.
    for (const auto& [code, period] : {std::pair{14, Period::Daily}, std::pair{23, Period::Weekly}}) {
        entries.push_back({code,
                           period,
                           &kSummary,
                           Trendline,
                           "TBO",
                           "Trendline Breakouts",
                           {},
                           {},
                           kNoHeading,
                           kNoHeading,
                           Single({}, {}, "TrendlineBreakout.TicType, TrendlineBreakout.TickerID")});
    }
    return entries;
}

// Daily folders run from 1000 to 1003 and the weekly ones lie four higher, so weekly funds give
// 1003 + 4 = 1007. The casts rely on the Folder enum having these same numbers. Summary reports
// have one folder for both periods.
Folder FolderOf(ReportKind kind, Period period) {
    const int weekly = period == Period::Weekly ? 4 : 0;
    switch (kind) {
        case ReportKind::Stock:
            return static_cast<Folder>(1000 + weekly);
        case ReportKind::Group:
            return static_cast<Folder>(1001 + weekly);
        case ReportKind::Sector:
            return static_cast<Folder>(1002 + weekly);
        case ReportKind::Mutual:
            return static_cast<Folder>(1003 + weekly);
        case ReportKind::Summary:
            return Folder::Summary;
    }
    return Folder::Summary;
}

// The layout is asked before the period: the market log and the sector rotation are marked daily
// but belong to a file of their own.
ReportFile DatabaseOf(const Entry& entry) {
    if (entry.layout == MarketLog || entry.layout == SectorRotation) return ReportFile::MarketLog;
    if (entry.layout == ROIRpts) return ReportFile::Weekly;
    return ReportFileOf(entry.period);
}

// Finds the SQL for one layout column. The order of the tests matters: first the list's own
// columns, then the exceptions of the source, and last the plain column of the source's table.
std::string ExpressionOf(const Entry& entry, const ListQuery& list, std::string_view column) {
    // These names are no columns of a table, so they must be caught before a table name is put in
    // front of them.
    if (column == "Variable" || column == "Variable1") return list.variable;
    if (column == "Variable2") return list.variable2;
    if (entry.source == &kStock) {
        for (const Mapped& mapped : kStockColumns) {
            if (mapped.column == column) return std::string(mapped.expression);
        }
        // Format is let through to the next line and read from StockRpts.
        if (entry.layout == SigRvwRpt && column != "Format") return fmt::format("SignalReview.\"{}\"", column);
        return fmt::format("StockRpts.\"{}\"", column);
    }
    // The test includes the layout, so a column of this name in another fund layout keeps its
    // stored value.
    if (entry.layout == MutualROIRpt && column == "M1pChg") return "CAST(MutualFundData.M1pChg AS INTEGER)";
    return Qualified(*entry.source, column);
}

// Writes one list as a full SELECT. The upper list of code 12 ends in FROM GroupRpt WHERE
// GroupRpt.RecType = 'G' AND GroupRpt."PriceChgST" > 0 ORDER BY GroupRpt."PriceChgST" DESC,
// GroupRpt.GroupID.
std::string ViewSelect(const Entry& entry, const ListQuery& list) {
    std::string sql = "SELECT ";
    const auto columns = LayoutOf(entry.layout).columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) sql += ", ";
        // The alias is the layout's own name, so a column can be found by it whichever expression
        // fills it.
        sql += fmt::format("{} AS \"{}\"", ExpressionOf(entry, list, columns[i].name), columns[i].name);
    }
    sql += " FROM ";
    sql += entry.from.empty() ? entry.source->from : entry.from;
    std::string where(entry.source->filter);
    // The two conditions are joined without brackets, so an OR at the top level of either would
    // let in rows that the other should keep out.
    if (!list.where.empty()) where = where.empty() ? list.where : fmt::format("{} AND {}", where, list.where);
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY " + list.order;
    return sql;
}

// Returns the heading rows in a fixed order: the report's name, the upper title and the lower
// title, then those of the columns. The three titles are there even when empty, so column headings
// start at index 3.
std::vector<Heading> HeadingsOf(const Entry& entry) {
    std::vector<Heading> headings{{std::string(entry.name)}, {std::string(entry.upper)}, {std::string(entry.lower)}};
    // Takes nothing from the layout: two sides of three headings make 3 + 2 * 3 = 9 rows in all.
    if (entry.layout == MarketLog) {
        constexpr short kLabelSize = 10;
        constexpr short kBarSize = 12;
        for (std::string_view side : {"Indicator", "Breadth"}) {
            headings.push_back({std::string(side), kLabelSize, 0});
            headings.push_back({"Bearish", kBarSize, 0});
            headings.push_back({"Bullish", kBarSize, 0});
        }
        return headings;
    }
    for (const LayoutColumn& column : LayoutOf(entry.layout).columns) {
        // The date gets no heading, so a heading's place is not the index of its column in the
        // layout.
        if (column.name == kDateColumn) continue;
        // Only in this layout does a negative format leave the heading out; elsewhere such a
        // column keeps it.
        if (entry.layout == SectorRotation && column.format < 0) continue;
        // Null means the layout's own heading applies.
        const VariableHeading* own = column.name == "Variable2"                                ? &entry.heading2
                                     : column.name == "Variable" || column.name == "Variable1" ? &entry.heading
                                                                                               : nullptr;
        if (own != nullptr) {
            headings.push_back({std::string(own->text), own->size, own->format});
        } else {
            headings.push_back({std::string(column.heading), column.size, column.format});
        }
        // Two headings that stand for no layout column go directly after the group's, which shifts
        // the ones that follow by two.
        if (entry.layout == SectorRotation && column.name == "GroupID") {
            headings.push_back({"Bearish", 12, 0});
            headings.push_back({"Bullish", 12, 0});
        }
    }
    return headings;
}

// Brings an entry into its public form. Folder and database are derived here rather than kept in
// the tables, so they follow from the kind, period and layout.
ReportDefinition DefinitionOf(const Entry& entry) {
    ReportDefinition definition;
    definition.code = entry.code;
    definition.kind = entry.source->kind;
    definition.period = entry.period;
    definition.folder = FolderOf(definition.kind, entry.period);
    definition.database = DatabaseOf(entry);
    definition.rptCode = entry.rptCode;
    definition.name = entry.name;
    definition.upper = entry.upper;
    definition.lower = entry.lower;
    definition.layout = entry.layout;
    definition.headings = HeadingsOf(entry);
    // An unset list leaves its view an empty string, which ReportViews reads as no view.
    if (entry.upperList) definition.upperView = ViewSelect(entry, *entry.upperList);
    if (entry.lowerList) definition.lowerView = ViewSelect(entry, *entry.lowerList);
    definition.statisticsView = entry.statistics;
    return definition;
}

std::vector<ReportDefinition> BuildCatalogue() {
    std::vector<Entry> entries;
    for (const Measure& measure : Measures()) {
        for (const Cell& cell : measure.cells) {
            // Both periods are tried for each cell; a code of 0 adds nothing.
            AddMeasureReport(entries, measure, cell, Period::Daily);
            AddMeasureReport(entries, measure, cell, Period::Weekly);
        }
    }
    // These are pointers to functions of one signature. Another group of reports joins by
    // returning a vector of entries and being named here.
    for (auto* more : {&OwnStockReports, &OwnGroupAndFundReports, &SummaryReports}) {
        for (Entry& entry : more()) entries.push_back(std::move(entry));
    }
    std::vector<ReportDefinition> catalogue;
    catalogue.reserve(entries.size());
    for (const Entry& entry : entries) catalogue.push_back(DefinitionOf(entry));
    // FindReport's binary search needs this order. It also means that the order in which reports
    // were added above does not matter.
    std::ranges::sort(catalogue, {}, &ReportDefinition::code);
    return catalogue;
}

// Ties a folder number to the name of its view and to the letters that select its rows in
// AllReports.
struct FolderEntry {
    Folder folder;
    std::string_view query;
    char type;
    char period;
};

// Daily stock has to stay first, because FolderQuery falls back to the first row. The type letters
// are their own set: 'S' is stock and 'C' sector here, while kGroupAnalyses uses 'S' for sectors.
constexpr std::array kFolders{
    FolderEntry{Folder::DailyStock, "AllDailyStock", 'S', 'D'},
    FolderEntry{Folder::DailyGroup, "AllDailyGroup", 'G', 'D'},
    FolderEntry{Folder::DailySector, "AllDailySector", 'C', 'D'},
    FolderEntry{Folder::DailyMutual, "AllDailyMutual", 'M', 'D'},
    FolderEntry{Folder::WeeklyStock, "AllWeeklyStock", 'S', 'W'},
    FolderEntry{Folder::WeeklyGroup, "AllWeeklyGroup", 'G', 'W'},
    FolderEntry{Folder::WeeklySector, "AllWeeklySector", 'C', 'W'},
    FolderEntry{Folder::WeeklyMutual, "AllWeeklyMutual", 'M', 'W'},
    FolderEntry{Folder::Summary, "AllSummary", 'Y', ' '},
};

}  // namespace

// Built on the first call, and only once even if several threads arrive together. The list does
// not change afterwards, so pointers from FindReport stay good while the program runs.
const std::vector<ReportDefinition>& ReportCatalogue() {
    static const std::vector<ReportDefinition> catalogue = BuildCatalogue();
    return catalogue;
}

const ReportDefinition* FindReport(int code) {
    const auto& catalogue = ReportCatalogue();
    // This finds the first code that is not smaller, so a missing code lands on the next one or at
    // the end: 18 lands on 19, and the comparison below turns that into null.
    const auto found = std::ranges::lower_bound(catalogue, code, {}, &ReportDefinition::code);
    return found != catalogue.end() && found->code == code ? &*found : nullptr;
}

// Code 29 with 'u' gives "29u". The letters in use are h for headings, u and l for the upper and
// lower list, and e for statistics.
std::string QueryName(int code, char letter) {
    return fmt::format("{}{}", code, letter);
}

std::string_view FolderQuery(int folder) {
    for (const FolderEntry& entry : kFolders) {
        if (static_cast<int>(entry.folder) == folder) return entry.query;
    }
    // An unknown number gives the daily stock view, not an empty name.
    return kFolders.front().query;
}

std::optional<FolderLetters> LettersOfFolder(int folder) {
    for (const FolderEntry& entry : kFolders) {
        // The summary folder has a row in the table but no single period, so it gives none, like
        // an unknown number.
        if (static_cast<int>(entry.folder) == folder && entry.folder != Folder::Summary) {
            return FolderLetters{entry.type, entry.period};
        }
    }
    return std::nullopt;
}

// Lists one view per folder and one heading view per report. ReportViews supplies the rest, which
// depend on the period.
std::vector<NamedView> CatalogViews() {
    constexpr std::string_view kFolderColumns =
        "SELECT ID, ReportName, Upper, Lower, SelPrintUpper, SelPrintLower, RptCode, Pages FROM AllReports";
    std::vector<NamedView> views;
    for (const FolderEntry& entry : kFolders) {
        // Summary reports of both periods share one folder, so its condition leaves the period
        // out; the blank letter in its row is not used.
        const std::string where = entry.folder == Folder::Summary
                                      ? std::string("Type = 'Y'")
                                      : fmt::format("Type = '{}' AND Period = '{}'", entry.type, entry.period);
        views.push_back(
            {std::string(entry.query), fmt::format("{} WHERE {} ORDER BY SortName, ID", kFolderColumns, where)});
    }
    // Reports without lists, such as 25, get their heading view too.
    for (const ReportDefinition& report : ReportCatalogue()) {
        views.push_back({QueryName(report.code, 'h'),
                         fmt::format("SELECT ID, Heading, Size, Format FROM ColumnHeadings WHERE ReportID = {} "
                                     "ORDER BY ID",
                                     report.code)});
    }
    return views;
}

std::vector<NamedView> ReportViews(Period period) {
    std::vector<NamedView> views;
    for (const ReportDefinition& report : ReportCatalogue()) {
        // Goes by the file a report is kept in rather than by its own period, since DatabaseOf may
        // choose a file by layout.
        if (report.database != ReportFileOf(period)) continue;
        // Only what a report has becomes a view: 39 gives 39u, 39l and 39e, 78 gives just 78u, and
        // 25 gives none.
        if (!report.upperView.empty()) views.push_back({QueryName(report.code, 'u'), report.upperView});
        if (!report.lowerView.empty()) views.push_back({QueryName(report.code, 'l'), report.lowerView});
        if (!report.statisticsView.empty()) views.push_back({QueryName(report.code, 'e'), report.statisticsView});
    }
    return views;
}

}  // namespace tickvane::reports::db
