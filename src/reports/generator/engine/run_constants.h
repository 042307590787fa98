#pragma once

#include <concepts>

// The constants of the report runs by number, as the criteria tables hold them. Each name says which report it tunes
// and what it is; the comment is the row's description.
namespace tickvane::reports::generator {

// The run constants: constant n is the Constant of the n-th row of a period's criteria table, in the order of the
// rows' ids. The weekly table lists no market log, so its rows from 152 on hold other constants, which no weekly run
// reads.
enum class Constant {
    StockActionTurnBars = 1,                   // near-term action of stocks: bars for the rating to turn
    StockActionLookBackBars = 2,               // near-term action of stocks: bars back to look for a rating
    StockActionUpRating = 3,                   // near-term action of stocks: up rating that makes an action
    StockActionDownRating = 4,                 // near-term action of stocks: down rating that makes an action
    StockRatingUpAtLeast = 5,                  // expert rating of stocks: up rating at or above
    StockRatingDownAtLeast = 6,                // expert rating of stocks: down rating at or above
    StockRatingExactUp = 7,                    // expert rating of stocks: exact up rating, 0 for none
    StockRatingExactDown = 8,                  // expert rating of stocks: exact down rating, 0 for none
    StockShortChangeBars = 9,                  // short price change of stocks: bars of the short price change
    StockLongChangeBars = 10,                  // long price change of stocks: bars of the long price change
    StockDivergenceBars = 11,                  // price and volume divergence of stocks: bars of the divergence
    StockDivergenceOnBalanceWeight = 12,       // price and volume divergence of stocks: weight of on-balance volume, %
    StockDivergenceMoneyFlowWeight = 13,       // price and volume divergence of stocks: weight of money flow, percent
    StockHighLowRangeBars = 14,                // new highs and lows of stocks: bars of the high/low range
    StockHighLowRecentBars = 15,               // new highs and lows of stocks: bars in which it must be made
    StockShortStrengthBars = 16,               // short relative strength of stocks: bars of short relative strength
    StockLongStrengthBars = 17,                // long relative strength of stocks: bars of long relative strength
    StockVolatilityShortBars = 18,             // volatility of stocks: bars of short volatility
    StockVolatilityLongBars = 19,              // volatility of stocks: bars of long volatility
    StockVolumeChangeAveragePeriod = 20,       // volume change of stocks: period of the volume average
    StockVolumeChangeSlopeBars = 21,           // volume change of stocks: bars of the volume slope
    StockWeightedActionTurnBars = 22,          // weighted action of stocks: bars for the rating to turn
    StockWeightedActionLookBackBars = 23,      // weighted action of stocks: bars back to look for a rating
    StockWeightedActionUpRating = 24,          // weighted action of stocks: up rating that makes an action
    StockWeightedActionDownRating = 25,        // weighted action of stocks: down rating that makes an action
    StockShortCrossAveragePeriod = 26,         // short average crossing of stocks: period of the short average
    StockShortCrossRecentBars = 27,            // short average crossing of stocks: bars in which a cross counts
    StockLongCrossAveragePeriod = 28,          // long average crossing of stocks: period of the long average
    StockLongCrossRecentBars = 29,             // long average crossing of stocks: bars in which a cross counts
    StockShortStandAveragePeriod = 30,         // short average stand of stocks: period of the short average
    StockShortStandUncrossedBars = 31,         // short average stand of stocks: bars without a cross
    StockLongStandAveragePeriod = 32,          // long average stand of stocks: period of the long average
    StockLongStandUncrossedBars = 33,          // long average stand of stocks: bars without a cross
    StockBreakoutBarsBack = 34,                // trendline breakouts of stocks: bars back to the trend line
    StockAccumulationAccumulationWeight = 35,  // accumulation of stocks: weight of accumulation, percent
    StockAccumulationOnBalanceWeight = 36,     // accumulation of stocks: weight of on-balance vol, percent
    StockAccumulationAccumulationPeriod = 37,  // accumulation of stocks: period of volume accumulation
    StockAccumulationOnBalancePeriod = 38,     // accumulation of stocks: period of on-balance volume
    StockGapSmallest = 39,                     // price gaps of stocks: smallest gap, in thousandths
    StockSpikeAveragePeriod = 40,              // volume spikes of stocks: period of the volume average
    StockSpikePercent = 41,                    // volume spikes of stocks: spike, percent of the average
    StockVolumeTrendAveragePeriod = 42,        // volume trend of stocks: period of the volume average
    StockVolumeTrendBars = 43,                 // volume trend of stocks: bars of the volume trend
    StockVolumeTrendPercent = 44,              // volume trend of stocks: trend, percent of the average
    StockMoneyFlowPersistence = 45,            // money flow of stocks: persistence that counts, percent
    StockMoneyFlowBars = 46,                   // money flow of stocks: bars of the money flow
    StockMoneyFlowAccumulationPeriod = 47,     // money flow of stocks: period of volume accumulation
    StockMoneyFlowOnBalancePeriod = 48,        // money flow of stocks: period of on-balance volume
    StockMoneyFlowAccumulationWeight = 49,     // money flow of stocks: weight of accumulation, percent
    StockMoneyFlowOnBalanceWeight = 50,        // money flow of stocks: weight of on-balance vol, percent
    StockPointFigureTier1Box = 51,             // point and figure of stocks: box in cents below price tier 1
    StockPointFigureTier1 = 52,                // point and figure of stocks: price tier 1, in dollars
    StockPointFigureTier2Box = 53,             // point and figure of stocks: box in cents below price tier 2
    StockPointFigureTier2 = 54,                // point and figure of stocks: price tier 2, in dollars
    StockPointFigureTier3Box = 55,             // point and figure of stocks: box in cents below price tier 3
    StockPointFigureTier3 = 56,                // point and figure of stocks: price tier 3, in dollars
    StockPointFigureTopBox = 57,               // point and figure of stocks: box above tier 3, 0.1 % of close
    StockPointFigureReversalBoxes = 58,        // point and figure of stocks: boxes for a reversal
    StockPointFigureHighLowColumns = 59,       // point and figure of stocks: columns of highs/lows 1, closes 0
    StockPointFigureBreakouts = 60,            // point and figure of stocks: breakouts to report, 1 the latest
    StockCrossoverFastPeriod = 61,             // average crossover of stocks: period of the faster average
    StockCrossoverSlowPeriod = 62,             // average crossover of stocks: period of the slower average
    StockCrossoverRecentBars = 63,             // average crossover of stocks: bars in which a cross counts
    StockSignalReviewTurnBars = 64,            // signal review of stocks: bars for the rating to turn
    StockSignalReviewDays = 65,                // signal review of stocks: days of signals to review
    StockSignalReviewUpRating = 66,            // signal review of stocks: up rating of a signal
    StockSignalReviewDownRating = 67,          // signal review of stocks: down rating of a signal
    GroupMemberSignalsBars = 68,               // member signals of groups: bars back for the ratings
    GroupMemberSignalsUpRating = 69,           // member signals of groups: up rating that counts
    GroupMemberSignalsDownRating = 70,         // member signals of groups: down rating that counts
    GroupShortChangeBars = 71,                 // short price change of groups: bars of the short price change
    GroupLongChangeBars = 72,                  // long price change of groups: bars of the long price change
    GroupBreakoutBarsBack = 73,                // trendline breakouts of groups: bars back to the trend line
    GroupShortCrossAveragePeriod = 74,         // short average crossing of groups: period of the short average
    GroupShortCrossRecentBars = 75,            // short average crossing of groups: bars in which a cross counts
    GroupLongCrossAveragePeriod = 76,          // long average crossing of groups: period of the long average
    GroupLongCrossRecentBars = 77,             // long average crossing of groups: bars in which a cross counts
    GroupShortStandAveragePeriod = 78,         // short average stand of groups: period of the short average
    GroupShortStandUncrossedBars = 79,         // short average stand of groups: bars without a cross
    GroupLongStandAveragePeriod = 80,          // long average stand of groups: period of the long average
    GroupLongStandUncrossedBars = 81,          // long average stand of groups: bars without a cross
    GroupSpikeAveragePeriod = 82,              // volume spikes of groups: period of the volume average
    GroupSpikePercent = 83,                    // volume spikes of groups: spike, percent of the average
    GroupVolumeTrendAveragePeriod = 84,        // volume trend of groups: period of the volume average
    GroupVolumeTrendBars = 85,                 // volume trend of groups: bars of the volume trend
    GroupVolumeTrendPercent = 86,              // volume trend of groups: trend, percent of the average
    GroupMoneyFlowPersistence = 87,            // money flow of groups: persistence that counts, percent
    GroupMoneyFlowBars = 88,                   // money flow of groups: bars of the money flow
    GroupMoneyFlowAccumulationPeriod = 89,     // money flow of groups: period of volume accumulation
    GroupMoneyFlowOnBalancePeriod = 90,        // money flow of groups: period of on-balance volume
    GroupMoneyFlowAccumulationWeight = 91,     // money flow of groups: weight of accumulation, percent
    GroupMoneyFlowOnBalanceWeight = 92,        // money flow of groups: weight of on-balance vol, percent
    GroupDivergenceBars = 93,                  // price and volume divergence of groups: bars of the divergence
    GroupDivergenceOnBalanceWeight = 94,       // price and volume divergence of groups: weight of on-balance volume, %
    GroupDivergenceMoneyFlowWeight = 95,       // price and volume divergence of groups: weight of money flow, percent
    GroupHighLowRangeBars = 96,                // new highs and lows of groups: bars of the high/low range
    GroupHighLowRecentBars = 97,               // new highs and lows of groups: bars in which it must be made
    GroupPointFigureTier1Box = 98,             // point and figure of groups: box in cents below price tier 1
    GroupPointFigureTier1 = 99,                // point and figure of groups: price tier 1, in dollars
    GroupPointFigureTier2Box = 100,            // point and figure of groups: box in cents below price tier 2
    GroupPointFigureTier2 = 101,               // point and figure of groups: price tier 2, in dollars
    GroupPointFigureTier3Box = 102,            // point and figure of groups: box in cents below price tier 3
    GroupPointFigureTier3 = 103,               // point and figure of groups: price tier 3, in dollars
    GroupPointFigureTopBox = 104,              // point and figure of groups: box above tier 3, 0.1 % of close
    GroupPointFigureReversalBoxes = 105,       // point and figure of groups: boxes for a reversal
    GroupPointFigureHighLowColumns = 106,      // point and figure of groups: columns of highs/lows 1, closes 0
    GroupPointFigureBreakouts = 107,           // point and figure of groups: breakouts to report, 1 the latest
    GroupCrossoverFastPeriod = 108,            // average crossover of groups: period of the faster average
    GroupCrossoverSlowPeriod = 109,            // average crossover of groups: period of the slower average
    GroupCrossoverRecentBars = 110,            // average crossover of groups: bars in which a cross counts
    // 111 is not used.
    SectorMemberSignalsBars = 112,            // member signals of sectors: bars back for the ratings
    SectorMemberSignalsUpRating = 113,        // member signals of sectors: up rating that counts
    SectorMemberSignalsDownRating = 114,      // member signals of sectors: down rating that counts
    SectorShortChangeBars = 115,              // short price change of sectors: bars of the short price change
    SectorLongChangeBars = 116,               // long price change of sectors: bars of the long price change
    SectorBreakoutBarsBack = 117,             // trendline breakouts of sectors: bars back to the trend line
    SectorShortCrossAveragePeriod = 118,      // short average crossing of sectors: period of the short average
    SectorShortCrossRecentBars = 119,         // short average crossing of sectors: bars in which a cross counts
    SectorLongCrossAveragePeriod = 120,       // long average crossing of sectors: period of the long average
    SectorLongCrossRecentBars = 121,          // long average crossing of sectors: bars in which a cross counts
    SectorShortStandAveragePeriod = 122,      // short average stand of sectors: period of the short average
    SectorShortStandUncrossedBars = 123,      // short average stand of sectors: bars without a cross
    SectorLongStandAveragePeriod = 124,       // long average stand of sectors: period of the long average
    SectorLongStandUncrossedBars = 125,       // long average stand of sectors: bars without a cross
    SectorMoneyFlowPersistence = 126,         // money flow of sectors: persistence that counts, percent
    SectorMoneyFlowBars = 127,                // money flow of sectors: bars of the money flow
    SectorMoneyFlowAccumulationPeriod = 128,  // money flow of sectors: period of volume accumulation
    SectorMoneyFlowOnBalancePeriod = 129,     // money flow of sectors: period of on-balance volume
    SectorMoneyFlowAccumulationWeight = 130,  // money flow of sectors: weight of accumulation, percent
    SectorMoneyFlowOnBalanceWeight = 131,     // money flow of sectors: weight of on-balance vol, percent
    SectorDivergenceBars = 132,               // price and volume divergence of sectors: bars of the divergence
    SectorDivergenceOnBalanceWeight = 133,    // price and volume divergence of sectors: weight of on-balance volume, %
    SectorDivergenceMoneyFlowWeight = 134,    // price and volume divergence of sectors: weight of money flow, percent
    SectorHighLowRangeBars = 135,             // new highs and lows of sectors: bars of the high/low range
    SectorHighLowRecentBars = 136,            // new highs and lows of sectors: bars in which it must be made
    SectorPointFigureTier1Box = 137,          // point and figure of sectors: box in cents below price tier 1
    SectorPointFigureTier1 = 138,             // point and figure of sectors: price tier 1, in dollars
    SectorPointFigureTier2Box = 139,          // point and figure of sectors: box in cents below price tier 2
    SectorPointFigureTier2 = 140,             // point and figure of sectors: price tier 2, in dollars
    SectorPointFigureTier3Box = 141,          // point and figure of sectors: box in cents below price tier 3
    SectorPointFigureTier3 = 142,             // point and figure of sectors: price tier 3, in dollars
    SectorPointFigureTopBox = 143,            // point and figure of sectors: box above tier 3, 0.1 % of close
    SectorPointFigureReversalBoxes = 144,     // point and figure of sectors: boxes for a reversal
    SectorPointFigureHighLowColumns = 145,    // point and figure of sectors: columns of highs/lows 1, closes 0
    SectorPointFigureBreakouts = 146,         // point and figure of sectors: breakouts to report, 1 the latest
    SectorCrossoverFastPeriod = 147,          // average crossover of sectors: period of the faster average
    SectorCrossoverSlowPeriod = 148,          // average crossover of sectors: period of the slower average
    SectorCrossoverRecentBars = 149,          // average crossover of sectors: bars in which a cross counts
    // 150 is not used.
    // 151 is not used.
    AccessMacdFast = 152,              // market log access: fast period of the MACD
    AccessMacdSlow = 153,              // market log access: slow period of the MACD
    AccessMacdSignal = 154,            // market log access: signal period of the MACD
    AccessDirectionalPeriod = 155,     // market log access: directional movement period
    AccessAccumulationPeriod = 156,    // market log access: volume accumulation period
    AccessOnBalancePeriod = 157,       // market log access: on-balance volume period
    AccessPositiveVolumePeriod = 158,  // market log access: positive volume period
    AccessMoneyFlowPeriod = 159,       // market log access: money flow RSI period
    AccessShortWindow = 160,           // market log access: short average; high/low window
    AccessMiddleSmoothing = 161,       // market log access: middle average; high/low smoothing
    AccessLongSmoothing = 162,         // market log access: long average; vote smoothing
    AccessRawSmoothing = 163,          // market log access: smoothing of the raw score
};

// The market log's constants: constant n is the Constant of the n-th daily row from ID 300 on.
enum class LogConstant {
    MacdFast = 1,               // market log: fast period of the MACD
    MacdSlow = 2,               // market log: slow period of the MACD
    MacdSignal = 3,             // market log: signal period of the MACD
    AdxPeriod = 4,              // market log: period of the ADX
    AccumulationPeriod = 5,     // market log: volume accumulation period
    OnBalancePeriod = 6,        // market log: on-balance volume period
    PositiveVolumePeriod = 7,   // market log: positive volume period
    NegativeVolumePeriod = 8,   // market log: negative volume period
    MoneyFlowPeriod = 9,        // market log: money flow RSI period
    SignedVolumePeriod = 10,    // market log: signed volume average period
    AdvanceDeclinePeriod = 11,  // market log: advance/decline indicator period
    FastOscillatorPeriod = 12,  // market log: fast A/D oscillator period
    SlowOscillatorPeriod = 13,  // market log: slow A/D oscillator period
    StochasticPeriod = 14,      // market log: SK-SD stochastic period
    HighsLessLowsPeriod = 15,   // market log: new highs less lows period
    LastSignalUpRating = 16,    // market log: up rating of the last signal
    LastSignalDownRating = 17,  // market log: down rating of the last signal
};

// The fund report's constants: constant n is the Constant of the n-th row of a period's criteria table from ID 400
// on. The daily table lists the first eighteen; the weekly one all.
enum class FundConstant {
    ShortCrossAveragePeriod = 1,  // short average crossing of funds: period of the short average
    ShortCrossRecentBars = 2,     // short average crossing of funds: bars in which a cross counts
    LongCrossAveragePeriod = 3,   // long average crossing of funds: period of the long average
    LongCrossRecentBars = 4,      // long average crossing of funds: bars in which a cross counts
    ShortStandAveragePeriod = 5,  // short average stand of funds: period of the short average
    ShortStandUncrossedBars = 6,  // short average stand of funds: bars without a cross
    LongStandAveragePeriod = 7,   // long average stand of funds: period of the long average
    LongStandUncrossedBars = 8,   // long average stand of funds: bars without a cross
    BreakoutBarsBack = 9,         // trendline breakouts of funds: bars back to the trend line
    CrossoverFastPeriod = 10,     // average crossover of funds: period of the faster average
    CrossoverSlowPeriod = 11,     // average crossover of funds: period of the slower average
    CrossoverRecentBars = 12,     // average crossover of funds: bars in which a cross counts
    ShortChangeBars = 13,         // short price change of funds: bars of the short price change
    LongChangeBars = 14,          // long price change of funds: bars of the long price change
    ShortStrengthBars = 15,       // short relative strength of funds: bars of short relative strength
    LongStrengthBars = 16,        // long relative strength of funds: bars of long relative strength
    HighLowRangeBars = 17,        // new highs and lows of funds: bars of the high/low range
    HighLowRecentBars = 18,       // new highs and lows of funds: bars in which it must be made
    // 19 is not used.
    ReturnWeeks = 20,  // weekly funds: weeks of return and strength
    // 21 is not used.
    PointFigureTier1Box = 22,   // point and figure of funds: box in cents below price tier 1; eight more follow
    PointFigureBreakouts = 31,  // point and figure of funds: breakouts to report, 1 the latest
};

// One of the three tables of constants above.
template <typename Table>
concept ConstantTable =
    std::same_as<Table, Constant> || std::same_as<Table, LogConstant> || std::same_as<Table, FundConstant>;

template <ConstantTable Table>
[[nodiscard]] constexpr int Number(Table constant) {
    return static_cast<int>(constant);
}

// The constant `offset` rows after `first`, for constants that are read as a run of rows, such as a point and figure
// chart's nine.
template <ConstantTable Table>
[[nodiscard]] constexpr Table Following(Table first, int offset) {
    return static_cast<Table>(static_cast<int>(first) + offset);
}

}  // namespace tickvane::reports::generator
