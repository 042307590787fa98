/*
 * Computes the lines of the built-in indicators and lists them in one table. A table row pairs an
 * indicator's constants, placement and signal test with a function that turns a ComputeInput into
 * a fixed array of line slots. These functions read whole columns from the bar series, pass them
 * through the shared formulas and wrap the results with Of or Level. Two agreements by position
 * hold it together: a function reads its constants by their place in the row, and the signal tests
 * read lines by their slot. The table is built on the first request and then shared.
 */
#include "indicators/catalogue.h"

#include <algorithm>
#include <cmath>

#include "indicators/point_and_figure.h"

namespace tickvane::indicators {
namespace {

// The bars in a year that VolatilityLines hands to Volatility: the weekly figure for weekly bars,
// the daily one otherwise.
constexpr double kTradingDaysPerYear = 252;
constexpr double kWeeksPerYear = 52;
// Brings the averaged ratio to the scale of the levels drawn with it: a ratio of 1.2 becomes 120,
// the upper level in Trin.
constexpr float kTrinScale = 100;
constexpr float kThousand = 1000;

// Reads a constant by its position in the indicator's list, so the order there must match the
// calls here. A position past the end gives 1 instead of reading out of bounds, which still works
// as a period.
int Constant(const ComputeInput& input, std::size_t which) {
    return which < input.constants.size() ? input.constants[which] : 1;
}

// A line with no values: Line::At then returns the level for any bar index, so it needs no length.
Line Level(float level) {
    return Line{{}, level};
}

// Takes the series by value, so a caller can move in a series it is done with or copy one it still
// needs. An empty series turns into a line that reads 0 on every bar.
Line Of(Series values) {
    return Line{std::move(values), 0};
}

Series AdvancesLessDeclines(const BarSeries& bars) {
    return Difference(bars.Advances(), bars.Declines());
}

Series NewHighsLessLows(const BarSeries& bars) {
    return Difference(bars.NewHighs(), bars.NewLows());
}

Series SignedVolumeOf(const BarSeries& bars) {
    return SignedVolume(bars.Close(), bars.Volume());
}

// In thousands of shares.
Series MoneyFlowLine(const BarSeries& bars) {
    // MoneyFlowVolume fills `flow` with one amount per bar; the running sum turns these into a
    // cumulative line before the scaling.
    Series flow;
    MoneyFlowVolume(bars.High(), bars.Low(), bars.Close(), bars.Volume(), flow);
    return Scaled(RunningSum(flow), 1 / kThousand);
}

// The average is exponential. The three MA rows share this function and differ in their default
// period.
Lines MovingAverage(const ComputeInput& in) {
    return {Of(Ema(in.bars.Close(), Constant(in, 0)))};
}

// `side` is 1 for the upper band and -1 for the lower, so one formula serves both.
Lines BandLine(const ComputeInput& in, float side) {
    // The width constant counts tenths of a standard deviation. The cast keeps the fraction: 25
    // gives 2.5 above and -2.5 below, where integer division would give 2.
    const float width = side * static_cast<float>(Constant(in, 1)) / 10;
    return {Of(Band(in.bars.Close(), Constant(in, 0), width))};
}

Lines UpperBand(const ComputeInput& in) {
    return BandLine(in, 1);
}

Lines LowerBand(const ComputeInput& in) {
    return BandLine(in, -1);
}

// The extreme of the n bars that end at the anchor, held on every day.
template <typename Extreme>
Lines AnchoredExtreme(const ComputeInput& in, Values prices, Extreme extreme) {
    // Must come before the clamp below: size() - 1 would wrap round to a huge index for an empty
    // series.
    if (prices.empty()) return {};
    const std::size_t last = std::min(in.anchor.last, prices.size() - 1);
    const auto n = static_cast<std::size_t>(std::max(Constant(in, 0), 1));
    // Compares before subtracting, since the indices are unsigned. With n = 21, last = 30 gives
    // first = 10, a full 21 bars; last = 4 gives first = 0 and the five bars there are. The range
    // holds at least one bar, so the extreme can be dereferenced.
    const std::size_t first = last + 1 >= n ? last + 1 - n : 0;
    return {Level(extreme(prices.subspan(first, last - first + 1)))};
}

Lines Resistance(const ComputeInput& in) {
    return AnchoredExtreme(in, in.bars.High(), [](Values x) { return *std::ranges::max_element(x); });
}

Lines Support(const ComputeInput& in) {
    return AnchoredExtreme(in, in.bars.Low(), [](Values x) { return *std::ranges::min_element(x); });
}

Lines AdvanceDeclineIndicator(const ComputeInput& in) {
    return {Of(Ema(AdvancesLessDeclines(in.bars), Constant(in, 0))), Level(0)};
}

// A running total from the first bar of the series, so its height depends on where the data begin;
// its row tests whether it rises, not its level.
Lines AdvanceDeclineLine(const ComputeInput& in) {
    return {Of(RunningSum(AdvancesLessDeclines(in.bars)))};
}

// The short average of net advances less the long one. The oscillator shows it as it is and the
// summation index adds it up, so a change here moves both.
Series AdvanceDeclineSpread(const ComputeInput& in) {
    const Series net = AdvancesLessDeclines(in.bars);
    return Difference(Ema(net, Constant(in, 0)), Ema(net, Constant(in, 1)));
}

Lines AdvanceDeclineOscillator(const ComputeInput& in) {
    return {Of(AdvanceDeclineSpread(in)), Level(0)};
}

// The row has no constants of its own and names indicator 6, so the two periods are those of the
// oscillator it sums.
Lines SummationIndex(const ComputeInput& in) {
    return {Of(RunningSum(AdvanceDeclineSpread(in)))};
}

Lines HighsLessLows(const ComputeInput& in) {
    return {Of(Ema(NewHighsLessLows(in.bars), Constant(in, 0))), Level(0)};
}

Lines Trin(const ComputeInput& in) {
    const BarSeries& b = in.bars;
    const Series arms = ArmsIndex(b.Advances(), b.Declines(), b.UpVolume(), b.DownVolume());
    return {Of(Scaled(Ema(arms, Constant(in, 0)), kTrinScale)), Level(120), Level(80)};
}

// Fills all five slots: ADX, its rating, an empty line that reads 0, the difference of the
// directional lines, and that difference corrected by the change in ADX.
Lines AverageDirectionalIndex(const ComputeInput& in) {
    const int n = Constant(in, 0);
    const BarSeries& b = in.bars;
    DirectionalLines lines = DirectionalMovement(b.High(), b.Low(), b.Close(), n);
    const std::size_t size = lines.adx.size();
    Series rating(size);
    Series direction = Difference(lines.plusDi, lines.minusDi);
    Series strength(size);
    // Kept at 1 or more, as a negative constant would turn into a huge unsigned lag.
    const auto lag = static_cast<std::size_t>(std::max(n, 1));
    for (std::size_t i = 0; i < size; ++i) {
        // The mean of ADX now and `lag` bars ago; the first bars, with no such bar behind them,
        // use bar 0. With n = 14, an ADX of 30 on bar 20 and 20 on bar 6 give 25.
        rating[i] = (lines.adx[i] + lines.adx[i >= lag ? i - lag : 0]) / 2;
        // Takes off what ADX has gained on its rating. A direction of 12 with ADX 30 and rating 25
        // gives 7; with ADX 20 and the same rating it gives 17.
        strength[i] = direction[i] - (lines.adx[i] - rating[i]);
    }
    // ADX is moved out here, after the loop has finished reading it.
    return {Of(std::move(lines.adx)), Of(std::move(rating)), {}, Of(std::move(direction)), Of(std::move(strength))};
}

Lines DirectionalMovementLine(const ComputeInput& in) {
    const BarSeries& b = in.bars;
    DirectionalLines lines = DirectionalMovement(b.High(), b.Low(), b.Close(), Constant(in, 0));
    return {Of(Difference(lines.plusDi, lines.minusDi)), Level(0)};
}

// %K smoothed over three bars, then smoothed again for the slower line. The faster line fills the
// first two slots because SkAboveSd compares the second slot with the third.
Lines SkSd(const ComputeInput& in) {
    const BarSeries& b = in.bars;
    Series sk = Sma(StochasticK(b.High(), b.Low(), b.Close(), Constant(in, 0)), 3);
    Series sd = Sma(sk, 3);
    return {Of(sk), Of(sk), Of(std::move(sd))};
}

// The levels at 80 and 20 are lines to draw; the row's AboveMiddle test compares the first line
// with 50.
Lines Stochastic(const ComputeInput& in) {
    const BarSeries& b = in.bars;
    return {Of(StochasticK(b.High(), b.Low(), b.Close(), Constant(in, 0))), Level(80), Level(20)};
}

Lines RelativeStrengthIndex(const ComputeInput& in) {
    return {Of(Rsi(in.bars.Close(), Constant(in, 0))), Level(70), Level(30)};
}

// Constants in the order short, long, signal. MACD and Price Turn have their own, while MD Osc
// borrows those of MACD through its row.
MacdLines MacdOf(const ComputeInput& in) {
    return Macd(in.bars.Close(), Constant(in, 0), Constant(in, 1), Constant(in, 2));
}

Lines MacdIndicator(const ComputeInput& in) {
    MacdLines macd = MacdOf(in);
    return {Of(std::move(macd.line)), Of(std::move(macd.signal))};
}

Lines VolumeLines(const ComputeInput& in) {
    const Values volume = in.bars.Volume();
    // Volume() is a view into the bars, while a Line owns its values, hence the copy.
    return {Of(Series(volume.begin(), volume.end())), Of(Ema(volume, Constant(in, 0)))};
}

Lines MacdOscillator(const ComputeInput& in) {
    const MacdLines macd = MacdOf(in);
    return {Of(Difference(macd.line, macd.signal))};
}

// Slot order serves SkAboveSd: the MACD line in the second slot is tested against the signal in
// the third. The signal is copied through `turn`, which stays valid when macd.line is moved out.
Lines PriceTurn(const ComputeInput& in) {
    MacdLines macd = MacdOf(in);
    const Series& turn = macd.signal;
    return {Of(turn), Of(std::move(macd.line)), Of(turn), Of(turn)};
}

Lines MoneyFlow(const ComputeInput& in) {
    return {Of(MoneyFlowLine(in.bars))};
}

Lines MoneyFlowRsi(const ComputeInput& in) {
    const BarSeries& b = in.bars;
    return {Of(MoneyFlowIndex(b.High(), b.Low(), b.Close(), b.Volume(), Constant(in, 0))), Level(75), Level(15)};
}

Lines MoneyFlowOscillator(const ComputeInput& in) {
    const Series flow = MoneyFlowLine(in.bars);
    return {Of(Difference(Ema(flow, Constant(in, 0)), Ema(flow, Constant(in, 1))))};
}

Lines OnBalanceVolume(const ComputeInput& in) {
    return {Of(Scaled(RunningSum(SignedVolumeOf(in.bars)), 1 / kThousand))};
}

Lines OnBalanceVolumePercent(const ComputeInput& in) {
    return {Of(VolumeWeightedPercent(ChangeSign(in.bars.Close()), in.bars.Volume(), Constant(in, 0))), Level(0)};
}

// Shares its formula with OnBalanceVolumePercent but weights volume by where the close lies in the
// bar's range, instead of by the sign of the close's change.
Lines VolumeAccumulationPercent(const ComputeInput& in) {
    const BarSeries& b = in.bars;
    const Series location = CloseLocation(b.High(), b.Low(), b.Close());
    return {Of(VolumeWeightedPercent(location, b.Volume(), Constant(in, 0))), Level(0)};
}

Lines VolumeIndexLines(const ComputeInput& in, bool rising) {
    Series index = VolumeIndex(in.bars.Close(), in.bars.Volume(), rising);
    // Computed before the return moves `index` away.
    Series average = Ema(index, Constant(in, 0));
    return {Of(std::move(index)), Of(std::move(average))};
}

Lines PositiveVolume(const ComputeInput& in) {
    return VolumeIndexLines(in, true);
}

Lines NegativeVolume(const ComputeInput& in) {
    return VolumeIndexLines(in, false);
}

Lines SignedVolumeAverage(const ComputeInput& in) {
    return {Of(Ema(SignedVolumeOf(in.bars), Constant(in, 0))), Level(0)};
}

// The index's close on each of the series' days; 0 where the index has no bar that day.
Series AlignedIndex(const BarSeries& bars, const BarSeries* index) {
    // Starts as zeros, one per bar, so a null or empty index still yields a series of the right
    // length.
    Series aligned(bars.Size());
    if (index == nullptr || index->Empty()) return aligned;
    const auto days = index->Days();
    // Both series run in increasing day order, so `j` only moves forward and one pass is enough.
    // For bars on days 1, 2 and 3 and an index with days 1 and 3, the result is close, 0, close.
    // `j` stays on a match, so several bars of one day get the same index close.
    std::size_t j = 0;
    for (std::size_t i = 0; i < bars.Size(); ++i) {
        while (j < days.size() && days[j] < bars.Days()[i]) ++j;
        if (j < days.size() && days[j] == bars.Days()[i]) aligned[i] = index->Close()[j];
    }
    return aligned;
}

Lines RelativeStrengthLine(const ComputeInput& in) {
    return {Of(RelativeStrength(in.bars.Close(), AlignedIndex(in.bars, in.index)))};
}

// One constant sets both the span of the volatility and that of its average.
Lines VolatilityLines(const ComputeInput& in) {
    const int n = Constant(in, 0);
    const double year = in.bars.Period() == BarPeriod::Weekly ? kWeeksPerYear : kTradingDaysPerYear;
    Series volatility = Volatility(in.bars.Close(), n, year);
    Series average = Sma(volatility, n);
    return {Of(std::move(volatility)), Of(std::move(average))};
}

Lines PointAndFigureLines(const ComputeInput& in) {
    if (in.bars.Empty()) return {};
    const PointAndFigureSettings settings = PointAndFigureSettings::FromConstants(in.constants);
    const std::size_t last = std::min(in.anchor.last, in.bars.Size() - 1);
    // One box size for the whole chart, taken from the close at the anchor's last bar; moving that
    // end can therefore change the box size and with it the earlier columns.
    const float box = settings.BoxSize(in.bars.Close()[last]);
    // The first bar is held at or before the last, so an anchor beyond the data falls back to the
    // final bar.
    return {Of(PointAndFigureEndPrices(in.bars, settings, box, std::min(in.anchor.first, last)))};
}

Lines RangePositionLine(const ComputeInput& in) {
    const Values close = in.bars.Close();
    if (close.empty()) return {};
    const std::size_t last = std::min(in.anchor.last, close.size() - 1);
    const std::size_t first = std::min(in.anchor.first, last);
    const auto span = close.subspan(first, last - first + 1);
    // The anchored span holds at least one close, so both iterators can be dereferenced.
    const auto [lowest, highest] = std::ranges::minmax_element(span);
    // The range comes from the anchored bars, but the whole series is measured against it,
    // including bars outside the anchor.
    return {Of(RangePosition(close, *lowest, *highest))};
}

ConstantSpec Period(std::string_view name, int value) {
    return {name, kLowestPeriod, kHighestPeriod, value};
}

// The order must stay that of kDefaults, from which the defaults are taken by index. The
// percentage box is in tenths, so 10 means 1 %, and the last entry is a switch.
std::vector<ConstantSpec> PointAndFigureConstants() {
    const auto& d = PointAndFigureSettings::kDefaults;
    return {{"Box Under Tier 1 (cents)", 1, 10000, d[0]},
            {"Tier 1 Price ($)", 1, 10000, d[1]},
            {"Box Under Tier 2 (cents)", 1, 10000, d[2]},
            {"Tier 2 Price ($)", 1, 10000, d[3]},
            {"Box Under Tier 3 (cents)", 1, 10000, d[4]},
            {"Tier 3 Price ($)", 1, 10000, d[5]},
            {"Box Above (0.1 %)", 1, 1000, d[6]},
            {"Reversal Boxes", 1, 20, d[7]},
            {"Use High and Low", 0, 1, d[8]}};
}

// Rows are filled by position, so their values follow the field order of IndicatorSpec;
// `evaluator` is left null. A row's number is not its position: the first row is number 11. The
// `anchored` flag is true for the four rows whose functions read in.anchor. Changing the slots a
// function fills means checking the signal test in its row.
std::vector<IndicatorSpec> MakeCatalogue() {
    using enum Placement;
    using enum SignalTest;
    using enum Needs;
    const std::array<int, 3> bands{7, 7, 7};
    // Same as the default colors of IndicatorSpec, but it has to be written out because `compute`
    // comes after it in the row.
    const std::array<int, 3> lines{2, 8, 14};
    // clang-format off
    return {
        {11, "MA Short", {Period("Period", 21)}, 0, PricePane, 2, CloseAbove, Prices, false, lines, MovingAverage},
        {12, "MA Medium", {Period("Period", 100)}, 0, PricePane, 2, CloseAbove, Prices, false, lines, MovingAverage},
        {13, "MA Long", {Period("Period", 200)}, 0, PricePane, 2, CloseAbove, Prices, false, lines, MovingAverage},
        {9, "Upper Band", {Period("Period", 20), {"Width (0.1 SD)", 1, 100, 20}}, 0, PricePane, 2, None, Prices, false, bands, UpperBand},
        {10, "Lower Band", {Period("Period", 20), {"Width (0.1 SD)", 1, 100, 20}}, 0, PricePane, 2, None, Prices, false, bands, LowerBand},
        {42, "Resistance", {Period("Period", 21)}, 0, PricePane, 2, None, Prices, true, lines, Resistance},
        {43, "Support", {Period("Period", 21)}, 0, PricePane, 2, None, Prices, true, lines, Support},
        {4, "AD Ind", {Period("Period", 10)}, 0, WholeNumbers, 3, AtOrAboveZero, Breadth, false, lines, AdvanceDeclineIndicator},
        {5, "AD Line", {}, 0, WholeNumbers, 2, Rising, Breadth, false, lines, AdvanceDeclineLine},
        {6, "AD Osc", {Period("Short Period", 19), Period("Long Period", 39)}, 0, WholeNumbers, 3, AtOrAboveZero, Breadth, false, lines, AdvanceDeclineOscillator},
        {47, "SumInd", {}, 6, WholeNumbers, 2, Rising, Breadth, false, lines, SummationIndex},
        {19, "HI/LO", {Period("Period", 10)}, 0, WholeNumbers, 3, AtOrAboveZero, Breadth, false, lines, HighsLessLows},
        {28, "TRIN", {Period("Period", 10)}, 0, WholeNumbers, 9, None, Breadth, false, lines, Trin},
        {7, "ADX", {Period("Period", 14)}, 0, WholeNumbers, 4, None, Prices, false, lines, AverageDirectionalIndex},
        {8, "DirMov", {Period("Period", 14)}, 0, WholeNumbers, 3, AtOrAboveZero, Prices, false, lines, DirectionalMovementLine},
        {26, "SK-SD", {Period("Period", 14)}, 0, WholeNumbers, 6, SkAboveSd, Prices, false, lines, SkSd},
        {27, "Stochastic", {Period("Period", 14)}, 0, WholeNumbers, 8, AboveMiddle, Prices, false, lines, Stochastic},
        {25, "RSI", {Period("Period", 14)}, 0, WholeNumbers, 8, AboveMiddle, Prices, false, lines, RelativeStrengthIndex},
        {14, "MACD", {Period("MACD Short", 12), Period("MACD Long", 26), Period("MACD Signal", 9)}, 0, Decimals, 14, LineAboveSignal, Prices, false, lines, MacdIndicator},
        {31, "Volume", {Period("Period", 21)}, 0, WholeNumbers, 10, None, Volume, false, lines, VolumeLines},
        {15, "MD Osc", {}, 14, Decimals, 7, AtOrAboveZero, Prices, false, lines, MacdOscillator},
        {22, "Price Turn", {Period("Short Period", 10), Period("Long Period", 30), Period("Signal Period", 3)}, 0, Decimals, 15, SkAboveSd, Prices, false, lines, PriceTurn},
        {16, "MnyFlow", {}, 0, WholeNumbers, 2, Rising, Volume, false, lines, MoneyFlow},
        {17, "MF Rsi", {Period("Period", 14)}, 0, WholeNumbers, 8, AboveMiddle, Volume, false, lines, MoneyFlowRsi},
        {18, "MFO", {Period("Short Period", 3), Period("Long Period", 10)}, 0, Decimals, 7, AtOrAboveZero, Volume, false, lines, MoneyFlowOscillator},
        {20, "OBV", {}, 0, WholeNumbers, 2, Rising, Volume, false, lines, OnBalanceVolume},
        {21, "OBV Pct", {Period("Period", 21)}, 0, WholeNumbers, 3, AtOrAboveZero, Volume, false, lines, OnBalanceVolumePercent},
        {30, "VA Pct", {Period("Period", 21)}, 0, WholeNumbers, 3, AtOrAboveZero, Volume, false, lines, VolumeAccumulationPercent},
        {23, "P-Vol", {Period("Period", 21)}, 0, Decimals, 4, LineAboveSignal, Volume, false, lines, PositiveVolume},
        {24, "N-Vol", {Period("Period", 21)}, 0, Decimals, 4, LineAboveSignal, Volume, false, lines, NegativeVolume},
        {44, "SVMA", {Period("Period", 21)}, 0, WholeNumbers, 3, AtOrAboveZero, Volume, false, lines, SignedVolumeAverage},
        {33, "RS", {}, 0, Decimals, 2, Rising, EndOfDay, false, lines, RelativeStrengthLine},
        {54, "Volatility", {Period("Period", 21)}, 0, Decimals, 11, None, Prices, false, lines, VolatilityLines},
        {kPointAndFigureNumber, "Point & Figure", PointAndFigureConstants(), 0, Decimals, 12, Column, EndOfDay, true, lines, PointAndFigureLines},
        {49, "Range Position", {}, 0, WholeNumbers, 13, AtOrAboveZero, EndOfDay, true, lines, RangePositionLine},
    };
    // clang-format on
}

}  // namespace

std::span<const IndicatorSpec> BuiltInIndicators() {
    // Built once, on the first call, and kept until the program ends, so the returned span stays
    // valid and callers can hold on to it.
    static const std::vector<IndicatorSpec> catalogue = MakeCatalogue();
    return catalogue;
}

}  // namespace tickvane::indicators
