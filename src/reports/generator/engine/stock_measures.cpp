/*
 * Computes the report-day figures of one stock, reading its price history and the indicators of a
 * library. Fill writes the row's columns step by step, while FindRatingAction and ScanSignals
 * derive actions and signals from turns of the price-turn line and from the expert ratings. A bar
 * index found in the price history is also used on the library's own bars, so the library must
 * have been fed the same bars before a measure is asked for. Measures return values and leave
 * storing to the caller; weights are scaled by the run once the stocks are measured.
 */
#include "reports/generator/engine/stock_measures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "reports/generator/engine/indicator_override.h"

namespace tickvane::reports::generator {

namespace {

constexpr int kPriceTurn = 22;
constexpr int kVolatility = 54;
constexpr float kMostVolatility = 999;
constexpr int kMostRangePercent = 999;
constexpr float kThousandths = 1000;

}  // namespace

// The down threshold is a least value too, not a ceiling. With thresholds 70 and 80, a rating of
// 75 passes for direction 1 and fails for -1. Direction 0 never passes.
bool RatingMeetsThreshold(int direction, int upThreshold, int downThreshold, int rating) {
    return (direction == 1 && rating >= upThreshold) || (direction == -1 && rating >= downThreshold);
}

// The -1 for an empty count stays distinct from 0, which means that all counted went down.
std::int16_t BreadthPercent(int up, int down) {
    const int total = up + down;
    if (total <= 0) return -1;
    // The 0.005 is half a percent, so the truncation below rounds: 2 up and 1 down give 67.17,
    // stored as 67. With all up the sum is 100.5, which still ends as 100.
    const double share = (static_cast<double>(up) / total + 0.005) * 100;
    return static_cast<std::int16_t>(std::min(std::trunc(share), 100.0));
}

bool StockMeasures::Fill(StockRow& row, const std::function<bool()>& stopped) const {
    using Step = void (StockMeasures::*)(StockRow&) const;
    // The run asks whether to stop as often as the measuring did, and that number follows from the
    // length of this table. A step added here also adds a question.
    static constexpr Step kSteps[] = {
        &StockMeasures::FillStrength,
        &StockMeasures::FillGap,
        &StockMeasures::FillAverageStands,
        &StockMeasures::FillAverageCrosses,
        &StockMeasures::FillCrossoverAndHighLow,
        &StockMeasures::FillDivergence,
        &StockMeasures::FillRatingAndChange,
        &StockMeasures::FillVolume,
        &StockMeasures::FillVolatility,
        &StockMeasures::FillMoneyFlowAndFigure,
    };
    for (const Step step : kSteps) {
        // Asked before each step, the first included, so a stop that is already set leaves the row
        // untouched. A stop set during the last step is not seen here, and Fill returns true.
        if (stopped()) return false;
        (this->*step)(row);
    }
    return true;
}

void StockMeasures::FillStrength(StockRow& row) const {
    row.rsrST = RelativeStrength(prices_, day_, c_(Constant::StockShortStrengthBars));
    row.rsrLT = RelativeStrength(prices_, day_, c_(Constant::StockLongStrengthBars));
}

void StockMeasures::FillGap(StockRow& row) const {
    row.prGap = weekly_ ? 0 : PriceGap(c_(Constant::StockGapSmallest));
}

void StockMeasures::FillAverageStands(StockRow& row) const {
    const auto& c = c_;
    const AverageStand shortStand = MovingAverageStand(prices_, library_, c(Constant::StockShortStandAveragePeriod),
                                                       c(Constant::StockShortStandUncrossedBars), day_);
    // A price that crossed its average within the uncrossed span has no stand: the letter stays
    // empty, stored as null, and the percentage is 0.
    row.mvsST = shortStand.crossed ? "" : "S";
    row.masPctST = shortStand.crossed ? 0 : shortStand.percent;
    const AverageStand longStand = MovingAverageStand(prices_, library_, c(Constant::StockLongStandAveragePeriod),
                                                      c(Constant::StockLongStandUncrossedBars), day_);
    row.mvsLT = longStand.crossed ? "" : "L";
    row.masPctLT = longStand.crossed ? 0 : longStand.percent;
}

void StockMeasures::FillAverageCrosses(StockRow& row) const {
    const auto& c = c_;
    row.maxST = CrossLetter(MovingAverageCross(prices_, library_, c(Constant::StockShortCrossAveragePeriod),
                                               c(Constant::StockShortCrossRecentBars), day_));
    row.maxLT = CrossLetter(MovingAverageCross(prices_, library_, c(Constant::StockLongCrossAveragePeriod),
                                               c(Constant::StockLongCrossRecentBars), day_));
}

void StockMeasures::FillCrossoverAndHighLow(StockRow& row) const {
    const auto& c = c_;
    row.masXover = static_cast<std::int16_t>(
        MovingAverageCrossover(prices_, library_, c(Constant::StockCrossoverFastPeriod),
                               c(Constant::StockCrossoverSlowPeriod), c(Constant::StockCrossoverRecentBars), day_));
    const HighLow highLow =
        NewHighLow(prices_, day_, c(Constant::StockHighLowRangeBars), c(Constant::StockHighLowRecentBars));
    // When both a new high and a new low are found, the high wins.
    row.hiLo = highLow.high ? "H" : (highLow.low ? "L" : "");
}

void StockMeasures::FillDivergence(StockRow& row) const {
    const auto& c = c_;
    row.prVolDiv =
        PriceVolumeDivergence(prices_, library_, day_, c(Constant::StockDivergenceBars),
                              c(Constant::StockDivergenceMoneyFlowWeight), c(Constant::StockDivergenceOnBalanceWeight));
}

void StockMeasures::FillRatingAndChange(StockRow& row) const {
    const auto rating = library_.Expert_Rating(day_);
    row.upER = static_cast<std::int16_t>(rating.up);
    row.downER = static_cast<std::int16_t>(rating.down);
    row.prChgST = PercentChange(prices_, day_, c_(Constant::StockShortChangeBars));
    row.prChgLT = PercentChange(prices_, day_, c_(Constant::StockLongChangeBars));
}

void StockMeasures::FillVolume(StockRow& row) const {
    const auto& c = c_;
    row.volChg = VolumeChangeSlope();
    row.volSpike =
        weekly_ ? 0 : VolumeSpike(library_, c(Constant::StockSpikeAveragePeriod), c(Constant::StockSpikePercent), day_);
    row.volTrend = weekly_ ? 0
                           : VolumeTrend(prices_, library_, c(Constant::StockVolumeTrendAveragePeriod),
                                         c(Constant::StockVolumeTrendBars), c(Constant::StockVolumeTrendPercent), day_);
}

void StockMeasures::FillVolatility(StockRow& row) const {
    // One flag is shared by the four measures, which only ever set it. A stock with several values
    // out of range is therefore logged once.
    bool outOfRange = false;
    row.vltyST = Volatility(c_(Constant::StockVolatilityShortBars), outOfRange);
    row.vltyLT = Volatility(c_(Constant::StockVolatilityLongBars), outOfRange);
    row.simVoltyLT = RangePercent(c_(Constant::StockVolatilityLongBars), outOfRange);
    row.simVoltyST = RangePercent(c_(Constant::StockVolatilityShortBars), outOfRange);
    if (outOfRange) {
        platform::LogMessage(platform::Show::No, "%s has volatility range error.  Check data for accuracy.",
                             row.stockId);
    }
}

void StockMeasures::FillMoneyFlowAndFigure(StockRow& row) const {
    const auto& c = c_;
    row.volAD = VolumeAccDist();
    row.mfPersistence =
        weekly_ ? 0
                : MoneyFlowPersistence(prices_, library_, day_, c(Constant::StockMoneyFlowBars),
                                       c(Constant::StockMoneyFlowPersistence),
                                       {.periodVolumeAccumulation = c(Constant::StockMoneyFlowAccumulationPeriod),
                                        .periodOnBalance = c(Constant::StockMoneyFlowOnBalancePeriod),
                                        .weightVolumeAccumulation = c(Constant::StockMoneyFlowAccumulationWeight),
                                        .weightOnBalance = c(Constant::StockMoneyFlowOnBalanceWeight)});
    std::array<int, 9> chart{};
    // The nine chart settings are read as consecutive constants starting at the first tier's box.
    // Their order in the enumeration has to match the order the figure expects, so nothing may be
    // inserted among them.
    for (int k = 0; k < 9; ++k)
        chart[static_cast<std::size_t>(k)] = c(Following(Constant::StockPointFigureTier1Box, k));
    row.ptFigure = PointFigureSignal(library_, chart, c(Constant::StockPointFigureBreakouts), day_);
}

// Without a bar on the report day, or without one before it, there is no gap. Ranges that merely
// touch do not count either, since both comparisons are strict. A high of 10.00 followed by a low
// of 10.25 gives 0.25, which is 250 thousandths and is kept when the threshold is 250 or less. A
// low of 10.00 followed by a high of 9.50 gives -0.50.
float StockMeasures::PriceGap(int leastThousandths) const {
    const auto at = prices_.BarAt(day_);
    if (!at || *at == 0) return 0;
    const auto& bars = library_.Bars();
    const float high = bars.High()[*at];
    const float low = bars.Low()[*at];
    const float highBefore = bars.High()[*at - 1];
    const float lowBefore = bars.Low()[*at - 1];
    float gap = 0;
    if (highBefore < low) {
        gap = low - highBefore;
    } else if (lowBefore > high) {
        gap = high - lowBefore;
    }
    return std::fabs(gap) * kThousandths >= static_cast<float>(leastThousandths) && gap != 0 ? gap : 0.0F;
}

float StockMeasures::Volatility(int period, bool& outOfRange) const {
    const PeriodOf volatility(Required(library_, kVolatility), period);
    const float value = volatility.Get().Value(day_);
    // Exactly 999 passes as a regular value; only a larger one raises the flag.
    if (value > kMostVolatility) {
        outOfRange = true;
        return kMostVolatility;
    }
    return value;
}

std::int16_t StockMeasures::RangePercent(int bars, bool& outOfRange) const {
    constexpr float kNoLow = 9999999.0F;
    const auto at = prices_.BarAt(day_);
    if (!at) return 0;
    const auto& series = library_.Bars();
    float lowest = kNoLow;
    float highest = 0;
    int counted = 0;
    // Bars without a close are passed over and not counted, so the walk may reach further back
    // than the given number of bars. A short history simply ends it early.
    for (std::size_t index = *at; counted < bars; --index) {
        if (series.Close()[index] > 0) {
            lowest = std::min(lowest, series.Low()[index]);
            highest = std::max(highest, series.High()[index]);
            ++counted;
        }
        // The index is unsigned: without this exit the decrement at the first bar would wrap and
        // read far outside the series.
        if (index == 0) break;
    }
    // Covers a walk that counted no bar, where the start value is still in place, and a low of
    // zero, which would otherwise be the divisor.
    if (!(lowest > 0) || lowest == kNoLow) return 0;
    // A high of 12 and a low of 10 give 20.5, stored as 20. The limit is applied before the
    // conversion, as a larger value might not fit 16 bits.
    float percent = (highest - lowest) / lowest * 100.0F + 0.5F;
    if (percent > kMostRangePercent) {
        outOfRange = true;
        percent = kMostRangePercent;
    }
    return static_cast<std::int16_t>(percent);
}

// The average change per bar between two points of the volume average. With a span of 5 the start
// lies 4 bars back, and a rise from 1000 to 1200 gives 50. A span of 1 or less would leave nothing
// to divide by and yields 0. The run leaves a result of 0 out of the range that it scales the
// weights by.
float StockMeasures::VolumeChangeSlope() const {
    const int span = c_(Constant::StockVolumeChangeSlopeBars);
    const auto at = prices_.BarAt(day_);
    if (span <= 1 || !at) return 0;
    const PeriodOf volume(Required(library_, kVolume), c_(Constant::StockVolumeChangeAveragePeriod));
    const std::size_t start = PriceHistory::BarsBack(*at, static_cast<std::size_t>(span - 1)).value_or(0);
    return (volume.Get().Value2(day_) - volume.Get().Value2(prices_.Day(start))) / static_cast<float>(span - 1);
}

float StockMeasures::VolumeAccDist() const {
    if (!prices_.BarAt(day_)) return 0;
    const PeriodOf accumulation(Required(library_, kVolumeAccumulationPercent),
                                c_(Constant::StockAccumulationAccumulationPeriod));
    const PeriodOf onBalance(Required(library_, kOnBalanceVolumePercent),
                             c_(Constant::StockAccumulationOnBalancePeriod));
    // The weights are whole percents. With weights of 60 and 40, values of 10 and -5 give 6 - 2 =
    // 4.
    return static_cast<float>(c_(Constant::StockAccumulationAccumulationWeight)) * 0.01F *
               accumulation.Get().Value(day_) +
           static_cast<float>(c_(Constant::StockAccumulationOnBalanceWeight)) * 0.01F * onBalance.Get().Value(day_);
}

Turn StockMeasures::FindTurn(BusinessDay day, int bars) const {
    const auto at = prices_.BarAt(day);
    if (!at) return {};
    const auto& turn = Required(library_, kPriceTurn);
    // The callback counts backwards from the bar of the day, and the second argument is the number
    // of bars that exist up to it, the bound that keeps the subtraction from wrapping. The
    // namespace is spelled out because this member hides the free function of the same name.
    return generator::FindTurn([&](std::size_t back) { return turn.Value3(prices_.Day(*at - back)); }, *at + 1, bars);
}

RatingPair StockMeasures::RatingAt(std::size_t bar) const {
    const auto rating = library_.Expert_Rating(prices_.Day(bar));
    return {.up = rating.up, .down = rating.down};
}

std::vector<RatingPair> StockMeasures::RatingsBack(std::size_t count) const {
    std::vector<RatingPair> ratings;
    const auto at = prices_.BarAt(day_);
    // Stops at the first bar of the history: for bar 3 and a count of 10, four ratings come back.
    // Without a bar on the report day the list is empty.
    for (std::size_t back = 0; at && back < count && back <= *at; ++back) ratings.push_back(RatingAt(*at - back));
    return ratings;
}

Action StockMeasures::FindRatingAction(bool extend, int span, int turnSpan) const {
    const Turn turn = FindTurn(day_, turnSpan + 1);
    const auto at = prices_.BarAt(day_);
    if (turn.direction == 0 || !at) return {};
    // Ratings are counted back from the same report-day bar as the turn, so both share one scale
    // of offsets.
    return generator::FindRatingAction(
        turn, [&](std::size_t back) { return RatingAt(*at - back); }, *at + 1, extend, span);
}

std::optional<SignalRow> StockMeasures::ScanSignals(std::string_view symbol, float close,
                                                    const std::function<std::string(float)>& priceText) const {
    const auto at = prices_.BarAt(day_);
    if (!at) return std::nullopt;
    // A review of 20 days ending at bar 100 starts at bar 81. The lower limit of 0 keeps a setting
    // below 1 from becoming a huge unsigned number, and a history that is too short starts at its
    // first bar.
    const std::size_t start =
        PriceHistory::BarsBack(*at, static_cast<std::size_t>(std::max(c_(Constant::StockSignalReviewDays) - 1, 0)))
            .value_or(0);
    std::vector<RatingPair> window = RatingsBack(*at - start + 1);
    // Oldest first, entry i of the window is bar start + i. The turn lookup and the translation of
    // the found positions below both depend on this.
    std::reverse(window.begin(), window.end());
    const auto scan = generator::ScanSignals(
        window, c_(Constant::StockSignalReviewUpRating), c_(Constant::StockSignalReviewDownRating),
        [&](std::size_t entry) {
            // The turn is looked up as of the entry's own day, not the report day, so later bars
            // do not decide it.
            return FindTurn(prices_.Day(start + entry), c_(Constant::StockSignalReviewTurnBars)).direction;
        });
    if (!scan) return std::nullopt;
    const std::size_t signalAt = start + scan->signalAt;
    const int signal = scan->signal;
    const auto strength = static_cast<float>(scan->strength);
    std::optional<std::size_t> confirmedAt;
    if (scan->confirmedAt) confirmedAt = start + *scan->confirmedAt;

    SignalRow row{.stockId = std::string(symbol), .signalDay = prices_.Day(signalAt), .rating = strength};
    row.signal = static_cast<std::int16_t>(signal);
    const float signalClose = prices_.Close(signalAt);
    row.signalPrice = priceText(signalClose);
    // Multiplying by the signal makes a fall count as a gain for a down signal: signalled at 50
    // and now at 45, the result is +10 percent. A signal bar without a close gives 0 instead of a
    // division by zero.
    row.gain = signalClose > 0 ? (close / signalClose - 1) * 100 * static_cast<float>(signal) : 0.0F;
    if (confirmedAt) {
        const float confirmedClose = prices_.Close(*confirmedAt);
        row.confirmedDay = prices_.Day(*confirmedAt);
        row.confirmedPrice = priceText(confirmedClose);
        row.confirmedGain = confirmedClose > 0 ? (close / confirmedClose - 1) * 100 * static_cast<float>(signal) : 0.0F;
    }
    // The run counts this direction, 1 or -1, into the second breadth figure of its summary.
    row.openDirection = scan->openDirection;
    return row;
}

}  // namespace tickvane::reports::generator
