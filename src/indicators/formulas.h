#pragma once

#include <span>
#include <vector>

// The arithmetic of the indicators: pure functions over arrays, oldest value first, one value out for each value in.
// Each value depends only on the values at and before it. Periods below 1 count as 1. A division by zero gives the
// neutral value named in the comment, never NaN.
//
// The forms with `Series&` parameters compute into the caller's series, which are resized and keep their memory, so
// that a caller that computes for ticker after ticker allocates nothing once its buffers are large enough. Outputs
// and scratch series must not overlap the inputs.
namespace tickvane::indicators {

using Series = std::vector<float>;
using Values = std::span<const float>;

// Exponential average, weight 2/(n+1), seeded with the first value.
[[nodiscard]] Series Ema(Values x, int n);
void Ema(Values x, int n, Series& out);
// Wilder's average, weight 1/n, seeded with the first value.
[[nodiscard]] Series Wilder(Values x, int n);
// Mean of the last n values; of all so far while there are fewer.
[[nodiscard]] Series Sma(Values x, int n);
void Sma(Values x, int n, Series& out);
// Population standard deviation of the last n values (all so far while there are fewer).
[[nodiscard]] Series StdDev(Values x, int n);
void StdDev(Values x, int n, Series& out);
// SMA(x, n) + width x StdDev(x, n): a band about the average (below it for a negative width).
[[nodiscard]] Series Band(Values x, int n, float width);
void Band(Values x, int n, float width, Series& out, Series& deviation);
// Sample standard deviation (n - 1 in the divisor) of the last n values; 0 while fewer than two.
[[nodiscard]] Series SampleStdDev(Values x, int n);
// The extreme of the last n values (all so far while there are fewer); the cost per value does not grow with n.
[[nodiscard]] Series Highest(Values x, int n);
[[nodiscard]] Series Lowest(Values x, int n);
void Highest(Values x, int n, Series& out);
void Lowest(Values x, int n, Series& out);
// Both at once, in one pass.
void HighestAndLowest(Values x, int n, Series& highest, Series& lowest);
[[nodiscard]] Series WindowSum(Values x, int n);
[[nodiscard]] Series RunningSum(Values x);
void RunningSum(Values x, Series& out);
[[nodiscard]] Series Difference(Values a, Values b);  // a - b
void Difference(Values a, Values b, Series& out);
[[nodiscard]] Series Scaled(Values x, float factor);

struct MacdLines {
    Series line;    // EMA(close, fast) - EMA(close, slow)
    Series signal;  // EMA(line, signal)
};
[[nodiscard]] MacdLines Macd(Values close, int fast, int slow, int signal);
void Macd(Values close, int fast, int slow, int signal, MacdLines& lines);

// The sign of each change of x: 1, -1 or 0; 0 for the first value.
[[nodiscard]] Series ChangeSign(Values x);
// sgn x V: the volume, signed by the close's change; 0 for the first bar.
[[nodiscard]] Series SignedVolume(Values close, Values volume);
void SignedVolume(Values close, Values volume, Series& out);
// Close location value (2C - H - L)/(H - L); 0 for a bar without range.
[[nodiscard]] Series CloseLocation(Values high, Values low, Values close);
void CloseLocation(Values high, Values low, Values close, Series& out);
// CLV x V, the money flow of each bar.
void MoneyFlowVolume(Values high, Values low, Values close, Values volume, Series& out);
// The running sums of MoneyFlowVolume and of SignedVolume, each in one pass.
void MoneyFlowVolumeSum(Values high, Values low, Values close, Values volume, Series& out);
void SignedVolumeSum(Values close, Values volume, Series& out);
// max(H, previous C) - min(L, previous C); H - L for the first bar.
[[nodiscard]] Series TrueRange(Values high, Values low, Values close);

// 100 G/(G + S) of Wilder-averaged gains and losses; 50 without change.
[[nodiscard]] Series Rsi(Values close, int n);
void Rsi(Values close, int n, Series& out);
// %K: 100 (C - lowest L)/(highest H - lowest L) over n bars; 50 without range.
[[nodiscard]] Series StochasticK(Values high, Values low, Values close, int n);
void StochasticK(Values high, Values low, Values close, int n, Series& out, Series& highest, Series& lowest);

struct DirectionalLines {
    Series plusDi;
    Series minusDi;
    Series adx;
};
// DI = 100 Wilder(DM)/Wilder(true range), 0 without range; DX = 100 |+DI - -DI|/(+DI + -DI), 0 without DI, from the
// second bar on. ADX is 0 on the first bar, the mean of the DX values so far up to the first n, and Wilder's average of
// DX seeded with that mean after them.
[[nodiscard]] DirectionalLines DirectionalMovement(Values high, Values low, Values close, int n);

// 100 x positive flow/(positive + negative flow) over n bars, flow = V (H + L + C)/3, positive when the typical price
// rose; 50 without flow.
[[nodiscard]] Series MoneyFlowIndex(Values high, Values low, Values close, Values volume, int n);
// 100 sum(w V)/sum(V) over n bars; 0 without volume.
[[nodiscard]] Series VolumeWeightedPercent(Values weight, Values volume, int n);
// From 100, times C/previous C on each bar whose volume rose (`rising`) or fell (not `rising`).
[[nodiscard]] Series VolumeIndex(Values close, Values volume, bool rising);
// 100 x stdev(ln C/previous C) over n bars x sqrt(periodsPerYear); closes not above 0 count as no change.
[[nodiscard]] Series Volatility(Values close, int n, double periodsPerYear);
// C / index C, scaled to 100 at the first bar where both are above 0; 100 before it and where the index is 0.
[[nodiscard]] Series RelativeStrength(Values close, Values index);
// a/b x c/d per bar with each ratio 1 where its divisor is 0: the arms index.
[[nodiscard]] Series ArmsIndex(Values advances, Values declines, Values upVolume, Values downVolume);
// 200 (x - lowest)/(highest - lowest) - 100 against one fixed range, held to -100..100; 0 without range.
[[nodiscard]] Series RangePosition(Values x, float lowest, float highest);

// The least-squares slope per value of the last n values ending at `last`; 0 with fewer than two, or too few values.
[[nodiscard]] double RegressionSlope(Values x, std::size_t last, int n);

}  // namespace tickvane::indicators
