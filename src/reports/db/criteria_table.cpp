/*
 * Builds, in memory, the ordered constant rows of the daily and weekly criteria tables and a
 * separate list of trend constants. Small functions return the constants of one measure, the block
 * functions attach a type and criteria code to them, and BuildRows flattens the blocks into rows
 * with a position and an ID. Order is the contract: moving, adding or dropping a constant shifts
 * the position of all rows behind it. CriterionPosition turns a type, code and ordinal back into
 * such a position. The tables are built on first use, kept in function statics and handed out by
 * const reference.
 */
#include "reports/db/criteria_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "indicators/catalogue.h"

namespace tickvane::reports::db {

namespace {

// One constant of a measure. Low and high keep the generator's formulas defined.
struct Constant {
    std::string_view description;
    // Low stands before high here but after it in CriterionRow. Both are shorts, so swapped values
    // would compile without a word.
    short low;
    short high;
    // BuildRows picks one of these two values by period, while the limits and the description
    // serve both periods.
    short daily;
    short weekly;
};

// The constants of one measure, as stocks, groups, sectors and funds share them.
using Constants = std::vector<Constant>;

struct Block {
    char type;
    std::string_view rptCode;
    Constants constants;
    // Keeping the rows weekly leaves the positions behind them equal in both periods. The stock
    // gap row "GP" is at position 39 in both tables, but the weekly one carries kUnusedCriterion,
    // so a weekly lookup of "GP" gives 0.
    bool dailyOnly = false;  // the weekly table keeps the rows, under no report
};

// Every count of bars reaches an indicator or a walk over its values, which go no further back.
constexpr short kMaxBars = indicators::kHighestPeriod;
constexpr short kMaxRating = 100;
constexpr short kMaxPercent = 10000;

// For constants whose default doesn't depend on the period; those that differ, such as 21 days
// against 13 weeks, are written out as {description, low, high, daily, weekly}.
Constant Same(std::string_view description, short low, short high, short value) {
    return {description, low, high, value, value};
}

const indicators::IndicatorSpec& PointAndFigureSpec() {
    const auto indicators = indicators::BuiltInIndicators();
    const auto found =
        std::ranges::find(indicators, indicators::kPointAndFigureNumber, &indicators::IndicatorSpec::number);
    // The exception passes through BuildRows to whoever first calls CriteriaRows. The static there
    // then stays uninitialised, so the next call tries again.
    if (found == indicators.end()) throw std::logic_error("The point-and-figure indicator is not built in.");
    return *found;
}

// The nine parameters of the point-and-figure indicator, with its own limits and defaults, and the breakout that
// counts.
Constants PointAndFigure() {
    constexpr std::array<std::string_view, 9> kDescriptions{
        "Box in cents below price tier 1",  "Price tier 1, in dollars",
        "Box in cents below price tier 2",  "Price tier 2, in dollars",
        "Box in cents below price tier 3",  "Price tier 3, in dollars",
        "Box above tier 3, 0.1 % of close", "Boxes for a reversal",
        "Columns of highs/lows 1, closes 0"};
    const auto& parameters = PointAndFigureSpec().constants;
    Constants constants;
    // Stops at the shorter of the two lists: parameters beyond the ninth get no row, and fewer
    // than nine would move up all rows that follow. Descriptions and parameters are paired by
    // index alone, so their order must match the indicator's.
    for (std::size_t i = 0; i < kDescriptions.size() && i < parameters.size(); ++i) {
        const indicators::ConstantSpec& parameter = parameters[i];
        constants.push_back(Same(kDescriptions[i], static_cast<short>(parameter.low),
                                 static_cast<short>(parameter.high), static_cast<short>(parameter.defaultValue)));
    }
    // Comes after the indicator's own parameters, so with nine of them it is ordinal 10 of its
    // "PF" block.
    constants.push_back(Same("Breakouts to report, 1 the latest", 1, 10, 1));
    return constants;
}

// Used for both "NA" and "WA" of the stocks. An edit here changes both reports, though each has
// its own four rows.
Constants RatingAction() {
    return {Same("Bars for the rating to turn", 1, 50, 2), Same("Bars back to look for a rating", 1, kMaxBars, 10),
            Same("Up rating that makes an action", 0, kMaxRating, 95),
            Same("Down rating that makes an action", 0, kMaxRating, 95)};
}

Constants ShortChange() {
    return {{"Bars of the short price change", 1, kMaxBars, 5, 4}};
}
Constants LongChange() {
    return {{"Bars of the long price change", 1, kMaxBars, 21, 13}};
}
Constants ShortStrength() {
    return {{"Bars of short relative strength", 1, kMaxBars, 65, 13}};
}
Constants LongStrength() {
    return {{"Bars of long relative strength", 1, kMaxBars, 250, 52}};
}
// Each weight has its own range of 0 to 100, and the defaults add up to 100.
Constants Divergence() {
    return {Same("Bars of the divergence", 2, kMaxBars, 10), Same("Weight of on-balance volume, %", 0, 100, 50),
            Same("Weight of money flow, percent", 0, 100, 50)};
}
Constants HighLow() {
    return {{"Bars of the high/low range", 2, kMaxBars, 252, 52}, Same("Bars in which it must be made", 1, 100, 1)};
}
Constants ShortCross() {
    return {{"Period of the short average", 2, kMaxBars, 21, 10}, Same("Bars in which a cross counts", 1, 100, 1)};
}
Constants LongCross() {
    return {{"Period of the long average", 2, kMaxBars, 100, 40}, Same("Bars in which a cross counts", 1, 100, 1)};
}
// The average's period is a row of its own, apart from the one in ShortCross: "XS" and "SS" start
// with equal defaults, but changing one row leaves the other as it is.
Constants ShortDistance() {
    return {{"Period of the short average", 2, kMaxBars, 21, 10}, Same("Bars without a cross", 1, kMaxBars, 10)};
}
Constants LongDistance() {
    return {{"Period of the long average", 2, kMaxBars, 100, 40}, Same("Bars without a cross", 1, kMaxBars, 20)};
}
Constants TrendlineBreak() {
    return {Same("Bars back to the trend line", 1, kMaxBars, 1)};
}
Constants TwoAverages() {
    return {{"Period of the faster average", 2, kMaxBars, 21, 10},
            {"Period of the slower average", 2, kMaxBars, 100, 40},
            Same("Bars in which a cross counts", 1, 100, 1)};
}
// Percentages are relative to the average volume, so the default of 200 means twice the average
// and the lower limit of 100 the average itself.
Constants VolumeSpike() {
    return {Same("Period of the volume average", 2, kMaxBars, 21),
            Same("Spike, percent of the average", 100, kMaxPercent, 200)};
}
Constants VolumeTrend() {
    return {Same("Period of the volume average", 2, kMaxBars, 21), Same("Bars of the volume trend", 1, 100, 5),
            Same("Trend, percent of the average", 100, kMaxPercent, 150)};
}
// The periods precede the weights here, while the stock block "AD" has the weights first. The
// weight of accumulation is therefore ordinal 5 of "MF" but ordinal 1 of "AD". "Vol" is shortened
// because "volume" would make that description 36 characters, one over the limit of 35.
Constants MoneyFlow() {
    return {
        Same("Persistence that counts, percent", 0, 100, 80),   Same("Bars of the money flow", 2, kMaxBars, 65),
        Same("Period of volume accumulation", 2, kMaxBars, 21), Same("Period of on-balance volume", 2, kMaxBars, 21),
        Same("Weight of accumulation, percent", 0, 100, 50),    Same("Weight of on-balance vol, percent", 0, 100, 50)};
}
Constants GroupAnalysis() {
    return {Same("Bars back for the ratings", 1, kMaxBars, 10), Same("Up rating that counts", 0, kMaxRating, 95),
            Same("Down rating that counts", 0, kMaxRating, 95)};
}

// The order of the blocks fixes the positions: "NA" takes 1 to 4, "ER" 5 to 8, "PS" 9, "PL" 10 and
// "PV" 11 to 13. The trend line block has type 'Y' instead of 'S', and a lookup must pass that
// type to find it.
std::vector<Block> StockBlocks() {
    return {
        {'S', "NA", RatingAction()},
        {'S',
         "ER",
         {Same("Up rating at or above", 0, kMaxRating, 95), Same("Down rating at or above", 0, kMaxRating, 95),
          Same("Exact up rating, 0 for none", 0, kMaxRating, 0),
          Same("Exact down rating, 0 for none", 0, kMaxRating, 0)}},
        {'S', "PS", ShortChange()},
        {'S', "PL", LongChange()},
        {'S', "PV", Divergence()},
        {'S', "HL", HighLow()},
        {'S', "RS", ShortStrength()},
        {'S', "RL", LongStrength()},
        {'S',
         "VO",
         {{"Bars of short volatility", 2, kMaxBars, 21, 13}, {"Bars of long volatility", 2, kMaxBars, 65, 52}}},
        {'S',
         "VC",
         {Same("Period of the volume average", 2, kMaxBars, 21), Same("Bars of the volume slope", 2, kMaxBars, 10)}},
        {'S', "WA", RatingAction()},
        {'S', "XS", ShortCross()},
        {'S', "XL", LongCross()},
        {'S', "SS", ShortDistance()},
        {'S', "SL", LongDistance()},
        {'Y', "TBOS", TrendlineBreak()},
        {'S',
         "AD",
         {Same("Weight of accumulation, percent", 0, 100, 50), Same("Weight of on-balance vol, percent", 0, 100, 50),
          Same("Period of volume accumulation", 2, kMaxBars, 21),
          Same("Period of on-balance volume", 2, kMaxBars, 21)}},
        {'S', "GP", {Same("Smallest gap, in thousandths", 0, kMaxPercent, 250)}, true},
        {'S', "SP", VolumeSpike(), true},
        {'S', "VT", VolumeTrend(), true},
        {'S', "MF", MoneyFlow(), true},
        {'S', "PF", PointAndFigure()},
        {'S', "XO", TwoAverages()},
        {'S',
         "SR",
         {Same("Bars for the rating to turn", 1, 50, 2), Same("Days of signals to review", 1, kMaxBars, 20),
          Same("Up rating of a signal", 0, kMaxRating, 95), Same("Down rating of a signal", 0, kMaxRating, 95)},
         true},
    };
}

// The trend line code is a parameter because its rows share type 'Y' whatever they belong to, so
// the code alone tells "TBOG" from "TBOC". The other blocks are told apart by `type` and can reuse
// their codes.
std::vector<Block> GroupBlocks(char type, std::string_view trendline) {
    const bool group = type == 'G';
    std::vector<Block> blocks{
        {type, "GA", GroupAnalysis()},      {type, "PS", ShortChange()},  {type, "PL", LongChange()},
        {'Y', trendline, TrendlineBreak()}, {type, "XS", ShortCross()},   {type, "XL", LongCross()},
        {type, "SS", ShortDistance()},      {type, "SL", LongDistance()},
    };
    // Type 'C' gets no volume spike or volume trend rows, which makes its part of the table five
    // rows shorter than that of 'G' before the unused rows are added.
    if (group) {
        blocks.push_back({type, "SP", VolumeSpike(), true});
        blocks.push_back({type, "VT", VolumeTrend(), true});
    }
    blocks.push_back({type, "MF", MoneyFlow(), true});
    blocks.push_back({type, "PV", Divergence()});
    blocks.push_back({type, "HL", HighLow()});
    blocks.push_back({type, "PF", PointAndFigure(), true});
    blocks.push_back({type, "XO", TwoAverages()});
    return blocks;
}

// These twelve rows carry the same type and code, 'L' and "ML", as those of MarketLogBlocks. As
// they come first in the table, they are ordinals 1 to 12 of "ML" and the market log's seventeen
// are 13 to 29; a row added here moves the latter.
std::vector<Block> AccessBlocks() {
    return {
        {'L',
         "ML",
         {Same("Fast period of the MACD", 2, kMaxBars, 12), Same("Slow period of the MACD", 2, kMaxBars, 26),
          Same("Signal period of the MACD", 2, kMaxBars, 9), Same("Directional movement period", 2, kMaxBars, 14),
          Same("Volume accumulation period", 2, kMaxBars, 21), Same("On-balance volume period", 2, kMaxBars, 21),
          Same("Positive volume period", 2, kMaxBars, 21), Same("Money flow RSI period", 2, kMaxBars, 14),
          Same("Short average; high/low window", 2, kMaxBars, 21),
          Same("Middle average; high/low smoothing", 2, kMaxBars, 100),
          Same("Long average; vote smoothing", 2, kMaxBars, 200), Same("Smoothing of the raw score", 1, kMaxBars, 10)},
         true}};
}

std::vector<Block> MarketLogBlocks() {
    return {{'L',
             "ML",
             {Same("Fast period of the MACD", 2, kMaxBars, 12), Same("Slow period of the MACD", 2, kMaxBars, 26),
              Same("Signal period of the MACD", 2, kMaxBars, 9), Same("Period of the ADX", 2, kMaxBars, 14),
              Same("Volume accumulation period", 2, kMaxBars, 21), Same("On-balance volume period", 2, kMaxBars, 21),
              Same("Positive volume period", 2, kMaxBars, 21), Same("Negative volume period", 2, kMaxBars, 21),
              Same("Money flow RSI period", 2, kMaxBars, 14), Same("Signed volume average period", 2, kMaxBars, 21),
              Same("Advance/decline indicator period", 2, kMaxBars, 10),
              Same("Fast A/D oscillator period", 2, kMaxBars, 19), Same("Slow A/D oscillator period", 2, kMaxBars, 39),
              Same("SK-SD stochastic period", 2, kMaxBars, 14), Same("New highs less lows period", 2, kMaxBars, 10),
              Same("Up rating of the last signal", 0, kMaxRating, 95),
              Same("Down rating of the last signal", 0, kMaxRating, 95)},
             true}};
}

std::vector<Block> FundBlocks(Period period) {
    std::vector<Block> blocks{
        {'M', "XS", ShortCross()},   {'M', "XL", LongCross()},        {'M', "SS", ShortDistance()},
        {'M', "SL", LongDistance()}, {'Y', "TBOM", TrendlineBreak()}, {'M', "XO", TwoAverages()},
        {'M', "PS", ShortChange()},  {'M', "PL", LongChange()},       {'M', "RS", ShortStrength()},
        {'M', "RL", LongStrength()}, {'M', "HL", HighLow()},
    };
    // The weekly table has four more fund blocks than the daily one. The unused rows hold IDs 419
    // and 421 around "VA" at 420, and "PF" starts at 422. A daily lookup of 'M' and "PF" finds
    // nothing and gives 0.
    if (period == Period::Weekly) {
        blocks.push_back({'M', kUnusedCriterion, {Same("Not used", 0, 0, 0)}});
        blocks.push_back({'M', "VA", {Same("Weeks of return and strength", 2, 346, 52)}});
        blocks.push_back({'M', kUnusedCriterion, {Same("Not used", 0, 0, 0)}});
        blocks.push_back({'M', "PF", PointAndFigure()});
    }
    return blocks;
}

// A run of rows with consecutive IDs from `first`. A range must end before the next one's first
// ID, or two rows would share an ID.
struct IdRange {
    int first;
    std::vector<Block> blocks;
};

std::vector<CriterionRow> BuildRows(Period period) {
    // Makes the first report ID 10, so within this first range an ID is the position plus 9: the
    // second "PV" row has position 12 and ID 21.
    constexpr int kReportIdOffset = 9;
    std::vector<IdRange> ranges;
    std::vector<Block> reports = StockBlocks();
    for (Block& block : GroupBlocks('G', "TBOG")) reports.push_back(std::move(block));
    // A placeholder that takes up a position and an ID. Without it, the rows of type 'C' would
    // lose one from both.
    reports.push_back({'G', kUnusedCriterion, {Same("Not used", 0, 0, 0)}});
    for (Block& block : GroupBlocks('C', "TBOC")) reports.push_back(std::move(block));
    reports.push_back({'C', kUnusedCriterion, {Same("Not used", 0, 0, 0), Same("Not used", 0, 0, 0)}});
    ranges.push_back({1 + kReportIdOffset, std::move(reports)});
    // The weekly table leaves these 29 rows out entirely instead of marking them unused. Fund rows
    // thus stand 29 positions earlier there, although their IDs start at 401 in both periods.
    // Position and ID must not be derived from each other across ranges.
    if (period == Period::Daily) {
        ranges.push_back({215, AccessBlocks()});
        ranges.push_back({301, MarketLogBlocks()});
    }
    ranges.push_back({401, FundBlocks(period)});

    std::vector<CriterionRow> rows;
    for (const IdRange& range : ranges) {
        // The ID restarts with each range while the position runs on through the whole table, so
        // extra rows in one range move later positions but not the IDs of later ranges.
        int id = range.first;
        for (const Block& block : range.blocks) {
            const bool unused = period == Period::Weekly && block.dailyOnly;
            for (const Constant& constant : block.constants) {
                // The size is read before the row is added, which makes positions count from 1
                // without gaps. The limits change places here, since CriterionRow takes high
                // first.
                rows.push_back({static_cast<int>(rows.size()) + 1, id++, block.type,
                                std::string(unused ? kUnusedCriterion : block.rptCode),
                                std::string(constant.description), constant.high, constant.low,
                                period == Period::Daily ? constant.daily : constant.weekly});
            }
        }
    }
    return rows;
}

std::vector<TrendConstantRow> BuildTrendRows() {
    struct Slot {
        std::string_view description;
        short value;
    };
    constexpr std::array kSlots{
        Slot{"Fast period of the MACD", 12},     Slot{"Slow period of the MACD", 26},
        Slot{"Signal period of the MACD", 9},    Slot{"Volume accumulation period", 21},
        Slot{"Directional movement period", 14}, Slot{"On-balance volume period", 21},
        Slot{"Positive volume period", 21},      Slot{"Period of the ADX", 14},
    };
    constexpr short kHigh = kMaxBars;
    constexpr short kLow = 2;
    std::vector<TrendConstantRow> rows;
    // IDs follow from the size before each insertion and start at 0, unlike the positions above.
    // With eight slots per period, the slow MACD period is ID 1 daily and 9 weekly, so a ninth
    // slot would move all weekly IDs.
    for (const Period period : {Period::Daily, Period::Weekly}) {
        for (const Slot& slot : kSlots) {
            rows.push_back(
                {static_cast<int>(rows.size()), period, std::string(slot.description), kHigh, kLow, slot.value});
        }
    }
    return rows;
}

}  // namespace

const std::vector<CriterionRow>& CriteriaRows(Period period) {
    // Both tables are built on the first call, whichever period is asked for. Initialisation of
    // local statics is thread-safe, and the returned reference stays valid until the program's
    // statics are destroyed.
    static const std::vector<CriterionRow> daily = BuildRows(Period::Daily);
    static const std::vector<CriterionRow> weekly = BuildRows(Period::Weekly);
    return period == Period::Daily ? daily : weekly;
}

int CriterionPosition(Period period, char type, std::string_view rptCode, int ordinal) {
    int seen = 0;
    for (const CriterionRow& row : CriteriaRows(period)) {
        // `seen` goes up only for rows that match type and code, as the && stops earlier
        // otherwise. Matching rows needn't be adjacent. An ordinal below 1 or beyond the last
        // match ends in 0, which is no row's position, so callers must not use it as one.
        if (row.type == type && row.rptCode == rptCode && ++seen == ordinal) return row.position;
    }
    return 0;
}

const std::vector<TrendConstantRow>& TrendConstantRows() {
    static const std::vector<TrendConstantRow> rows = BuildTrendRows();
    return rows;
}

}  // namespace tickvane::reports::db
