#include "indicators/formulas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace tickvane::indicators {
namespace {

std::size_t Period(int n) {
    return static_cast<std::size_t>(std::max(n, 1));
}

// average = keep x average + weight x value, two values a step: the average two values on is keep^2 x average plus
// a part that does not wait for it, so that the chain from step to step is one multiply-add for two values, and the
// average between them is worked out beside the chain.
class Smoothing {
public:
    explicit Smoothing(double weight) : Smoothing(1 - weight, weight) {}
    // sum = keep x sum + value: Wilder's sums, each n times its average.
    static Smoothing Sum(double keep) { return {keep, 1}; }

    [[nodiscard]] double Next(double average, double value) const { return keep_ * average + weight_ * value; }

    // Moves `average` on by two values and answers the one between.
    double Advance(double& average, double first, double second) const {
        const double between = Next(average, first);
        average = keepTwice_ * average + (keptWeight_ * first + weight_ * second);
        return between;
    }

private:
    Smoothing(double keep, double weight)
        : weight_(weight), keep_(keep), keepTwice_(keep * keep), keptWeight_(keep * weight) {}

    double weight_, keep_, keepTwice_, keptWeight_;
};

void Smoothed(Values x, double weight, Series& out) {
    const std::size_t size = x.size();
    out.resize(size);
    if (size == 0) return;
    const Smoothing smoothing(weight);
    double average = x[0];
    out[0] = x[0];
    std::size_t i = 1;
    for (; i + 1 < size; i += 2) {
        out[i] = static_cast<float>(smoothing.Advance(average, x[i], x[i + 1]));
        out[i + 1] = static_cast<float>(average);
    }
    if (i < size) out[i] = static_cast<float>(smoothing.Next(average, x[i]));
}

// The extreme of each window of n values, by van Herk and Gil-Werman: the series is cut into blocks of n, and each
// window spans the end of one block and the start of the next. The extremes from each value to the end of the block
// before are kept in a buffer of n + 1 (the last the identity), and those from the start of the current block are
// kept running, so that each value is read twice while it is in the first-level cache and the cost does not depend on
// n. The extreme is of type T, which `lift` makes of a value, so that one pass can find several extremes at once;
// `identity` loses to every value, and write(i, extreme) receives the extreme of the window that ends at i.
template <typename T, typename Lift, typename Extreme, typename Write>
void WindowExtreme(Values x, int n, T identity, Lift lift, Extreme extreme, Write write) {
    const std::size_t period = Period(n);
    const std::size_t size = x.size();
    if (size == 0) return;
    T running = identity;
    const std::size_t firstEnd = std::min(period, size);
    for (std::size_t i = 0; i < firstEnd; ++i) write(i, running = extreme(running, lift(x[i])));
    if (size <= period) return;
    std::vector<T> toBlockEnd(period + 1, identity);
    for (std::size_t start = period; start < size; start += period) {
        const std::size_t before = start - period;
        T back = identity;
        for (std::size_t r = period; r-- > 0;) toBlockEnd[r] = back = extreme(back, lift(x[before + r]));
        const std::size_t end = std::min(start + period, size);
        running = identity;
        for (std::size_t i = start; i < end; ++i) {
            running = extreme(running, lift(x[i]));
            write(i, extreme(toBlockEnd[i - start + 1], running));
        }
    }
}

template <typename Extreme>
void WindowExtreme(Values x, int n, Extreme extreme, float identity, Series& out) {
    out.resize(x.size());
    float* const to = out.data();
    WindowExtreme(
        x, n, identity, [](float value) { return value; }, extreme,
        [to](std::size_t i, float value) { to[i] = value; });
}

float Ratio(double numerator, double denominator, float neutral) {
    return denominator == 0 ? neutral : static_cast<float>(numerator / denominator);
}

// The Series forms compute into a new series.
template <typename... Arguments>
Series Returned(void (*compute)(Arguments..., Series&), Arguments... arguments) {
    Series out;
    compute(arguments..., out);
    return out;
}

}  // namespace

void Ema(Values x, int n, Series& out) {
    Smoothed(x, 2.0 / (static_cast<double>(Period(n)) + 1), out);
}

Series Ema(Values x, int n) {
    return Returned<Values, int>(Ema, x, n);
}

Series Wilder(Values x, int n) {
    Series out;
    Smoothed(x, 1.0 / static_cast<double>(Period(n)), out);
    return out;
}

Series Sma(Values x, int n) {
    return Returned<Values, int>(Sma, x, n);
}

void Sma(Values x, int n, Series& out) {
    const std::size_t period = Period(n);
    out.resize(x.size());
    double sum = 0;
    const std::size_t filled = std::min(period, x.size());
    for (std::size_t i = 0; i < filled; ++i) out[i] = static_cast<float>((sum += x[i]) / static_cast<double>(i + 1));
    // A full window from here on: one change of the sum per value, and no division.
    const double perCount = 1.0 / static_cast<double>(period);
    for (std::size_t i = period; i < x.size(); ++i) {
        sum += static_cast<double>(x[i]) - x[i - period];
        out[i] = static_cast<float>(sum * perCount);
    }
}

namespace {
// Sums of deviations from the first value keep the difference of squares exact enough for prices.
void WindowDeviation(Values x, int n, std::size_t lessCount, Series& out) {
    const std::size_t period = Period(n);
    out.assign(x.size(), 0.0F);
    if (x.empty()) return;
    const double origin = x[0];
    double sum = 0;
    double squares = 0;
    const auto deviation = [](double variance) {
        return variance > 0 ? std::sqrt(static_cast<float>(variance)) : 0.0F;
    };
    const std::size_t filled = std::min(period, x.size());
    for (std::size_t i = 0; i < filled; ++i) {
        const double added = x[i] - origin;
        sum += added;
        squares += added * added;
        if (i + 1 <= lessCount) continue;
        // One division, so that a long window's first values cost little more than the rest.
        const auto count = static_cast<double>(i + 1);
        out[i] = deviation((squares * count - sum * sum) / (count * (count - static_cast<double>(lessCount))));
    }
    if (period <= lessCount) return;
    // A full window from here on: one change of each sum per value, and no division.
    const double perCount = 1.0 / static_cast<double>(period);
    const double perDivisor = 1.0 / static_cast<double>(period - lessCount);
    for (std::size_t i = period; i < x.size(); ++i) {
        const double added = x[i] - origin;
        const double dropped = x[i - period] - origin;
        sum += added - dropped;
        squares += (added - dropped) * (added + dropped);
        out[i] = deviation((squares - sum * sum * perCount) * perDivisor);
    }
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

void StdDev(Values x, int n, Series& out) {
    WindowDeviation(x, n, 0, out);
}

Series StdDev(Values x, int n) {
    return Returned<Values, int>(StdDev, x, n);
}

Series SampleStdDev(Values x, int n) {
    Series out;
    WindowDeviation(x, n, 1, out);
    return out;
}

void Highest(Values x, int n, Series& out) {
    WindowExtreme(
        x, n, [](float a, float b) { return std::max(a, b); }, -kInfinity, out);
}

void Lowest(Values x, int n, Series& out) {
    WindowExtreme(
        x, n, [](float a, float b) { return std::min(a, b); }, kInfinity, out);
}

void HighestAndLowest(Values x, int n, Series& highest, Series& lowest) {
    struct Range {
        float highest, lowest;
    };
    highest.resize(x.size());
    lowest.resize(x.size());
    WindowExtreme(
        x, n, Range{-kInfinity, kInfinity},
        [](float value) {
            return Range{value, value};
        },
        [](Range a, Range b) {
            return Range{std::max(a.highest, b.highest), std::min(a.lowest, b.lowest)};
        },
        [high = highest.data(), low = lowest.data()](std::size_t i, Range range) {
            high[i] = range.highest;
            low[i] = range.lowest;
        });
}

Series Highest(Values x, int n) {
    return Returned<Values, int>(Highest, x, n);
}

Series Lowest(Values x, int n) {
    return Returned<Values, int>(Lowest, x, n);
}

Series WindowSum(Values x, int n) {
    const std::size_t period = Period(n);
    Series out(x.size());
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i];
        if (i >= period) sum -= x[i - period];
        out[i] = static_cast<float>(sum);
    }
    return out;
}

void RunningSum(Values x, Series& out) {
    out.resize(x.size());
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = static_cast<float>(sum += x[i]);
}

Series RunningSum(Values x) {
    return Returned<Values>(RunningSum, x);
}

MacdLines Macd(Values close, int fast, int slow, int signal) {
    MacdLines lines;
    Macd(close, fast, slow, signal, lines);
    return lines;
}

void Macd(Values close, int fast, int slow, int signal, MacdLines& lines) {
    const std::size_t size = close.size();
    lines.line.resize(size);
    lines.signal.resize(size);
    if (size == 0) return;
    const auto smoothingOf = [](int period) { return Smoothing(2.0 / (static_cast<double>(Period(period)) + 1)); };
    const Smoothing fastSmoothing = smoothingOf(fast);
    const Smoothing slowSmoothing = smoothingOf(slow);
    const Smoothing signalSmoothing = smoothingOf(signal);
    double fastAverage = fastSmoothing.Next(close[0], close[0]);
    double slowAverage = slowSmoothing.Next(close[0], close[0]);
    const auto lineOf = [](double fastValue, double slowValue) { return static_cast<float>(fastValue - slowValue); };
    lines.line[0] = lineOf(fastAverage, slowAverage);
    double signalAverage = lines.line[0];
    lines.signal[0] = lines.line[0];
    std::size_t i = 1;
    for (; i + 1 < size; i += 2) {
        const double fastBetween = fastSmoothing.Advance(fastAverage, close[i], close[i + 1]);
        const double slowBetween = slowSmoothing.Advance(slowAverage, close[i], close[i + 1]);
        const float lineBetween = lineOf(fastBetween, slowBetween);
        const float line = lineOf(fastAverage, slowAverage);
        const double signalBetween = signalSmoothing.Advance(signalAverage, lineBetween, line);
        lines.line[i] = lineBetween;
        lines.line[i + 1] = line;
        lines.signal[i] = static_cast<float>(signalBetween);
        lines.signal[i + 1] = static_cast<float>(signalAverage);
    }
    if (i < size) {
        lines.line[i] = lineOf(fastSmoothing.Next(fastAverage, close[i]), slowSmoothing.Next(slowAverage, close[i]));
        lines.signal[i] = static_cast<float>(signalSmoothing.Next(signalAverage, lines.line[i]));
    }
}

Series Difference(Values a, Values b) {
    Series out(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] - b[i];
    return out;
}

void Difference(Values a, Values b, Series& out) {
    out.resize(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] - b[i];
}

Series Scaled(Values x, float factor) {
    Series out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = x[i] * factor;
    return out;
}

Series ChangeSign(Values x) {
    Series out(x.size());
    for (std::size_t i = 1; i < x.size(); ++i) out[i] = x[i] > x[i - 1] ? 1.0F : x[i] < x[i - 1] ? -1.0F : 0.0F;
    return out;
}

namespace {
float SignedVolumeOf(float close, float previousClose, float volume) {
    return (static_cast<float>(close > previousClose) - static_cast<float>(close < previousClose)) * volume;
}

float CloseLocationOf(float high, float low, float close) {
    const double range = static_cast<double>(high) - low;
    return Ratio(2.0 * close - high - low, range, 0.0F);
}

float MoneyFlowVolumeOf(float high, float low, float close, float volume) {
    return CloseLocationOf(high, low, close) * volume;
}
}  // namespace

void SignedVolume(Values close, Values volume, Series& out) {
    out.resize(close.size());
    if (close.empty()) return;
    out[0] = 0;
    for (std::size_t i = 1; i < close.size(); ++i) out[i] = SignedVolumeOf(close[i], close[i - 1], volume[i]);
}

void SignedVolumeSum(Values close, Values volume, Series& out) {
    out.resize(close.size());
    if (close.empty()) return;
    out[0] = 0;
    double sum = 0;
    for (std::size_t i = 1; i < close.size(); ++i)
        out[i] = static_cast<float>(sum += SignedVolumeOf(close[i], close[i - 1], volume[i]));
}

Series SignedVolume(Values close, Values volume) {
    return Returned<Values, Values>(SignedVolume, close, volume);
}

void CloseLocation(Values high, Values low, Values close, Series& out) {
    out.resize(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) out[i] = CloseLocationOf(high[i], low[i], close[i]);
}

Series CloseLocation(Values high, Values low, Values close) {
    return Returned<Values, Values, Values>(CloseLocation, high, low, close);
}

void MoneyFlowVolume(Values high, Values low, Values close, Values volume, Series& out) {
    out.resize(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) out[i] = MoneyFlowVolumeOf(high[i], low[i], close[i], volume[i]);
}

void MoneyFlowVolumeSum(Values high, Values low, Values close, Values volume, Series& out) {
    out.resize(close.size());
    double sum = 0;
    for (std::size_t i = 0; i < close.size(); ++i)
        out[i] = static_cast<float>(sum += MoneyFlowVolumeOf(high[i], low[i], close[i], volume[i]));
}

void Band(Values x, int n, float width, Series& out, Series& deviation) {
    Sma(x, n, out);
    StdDev(x, n, deviation);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += width * deviation[i];
}

Series Band(Values x, int n, float width) {
    Series out;
    Series deviation;
    Band(x, n, width, out, deviation);
    return out;
}

Series TrueRange(Values high, Values low, Values close) {
    Series out(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) {
        const float previous = i > 0 ? close[i - 1] : close[i];
        out[i] = i > 0 ? std::max(high[i], previous) - std::min(low[i], previous) : high[i] - low[i];
    }
    return out;
}

Series Rsi(Values close, int n) {
    return Returned<Values, int>(Rsi, close, n);
}

// Gains and losses are kept as Wilder's sums, n times the averages: the factor cancels out of the ratio, and a sum
// needs one multiply less each bar.
void Rsi(Values close, int n, Series& out) {
    const auto period = static_cast<double>(Period(n));
    const double keep = 1 - 1.0 / period;
    out.resize(close.size());
    if (close.empty()) return;
    out[0] = 50.0F;
    if (close.size() < 2) return;
    const double firstChange = static_cast<double>(close[1]) - close[0];
    double gains = std::max(firstChange, 0.0) * period;
    double losses = std::max(-firstChange, 0.0) * period;
    out[1] = Ratio(100.0 * gains, gains + losses, 50.0F);
    for (std::size_t i = 2; i < close.size(); ++i) {
        const double change = static_cast<double>(close[i]) - close[i - 1];
        gains = keep * gains + std::max(change, 0.0);
        losses = keep * losses + std::max(-change, 0.0);
        out[i] = Ratio(100.0 * gains, gains + losses, 50.0F);
    }
}

Series StochasticK(Values high, Values low, Values close, int n) {
    Series highest;
    Series lowest;
    Series out;
    StochasticK(high, low, close, n, out, highest, lowest);
    return out;
}

void StochasticK(Values high, Values low, Values close, int n, Series& out, Series& highest, Series& lowest) {
    Highest(high, n, highest);
    Lowest(low, n, lowest);
    out.resize(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) {
        const float range = highest[i] - lowest[i];
        out[i] = range != 0 ? 100 * (close[i] - lowest[i]) / range : 50.0F;
    }
}

namespace {

// Four floats or two doubles at a time, for the steps of the directional lines that take no part in the chains from
// bar to bar. The compiler makes no vector code of such loops by itself, as it keeps every comparison of floats that
// might trap.
using FloatQuad = float __attribute__((vector_size(4 * sizeof(float))));
using FloatPair = float __attribute__((vector_size(2 * sizeof(float))));
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

// |x|, by clearing the sign bits.
DoublePair Magnitude(DoublePair x) {
    using BitPair = std::uint64_t __attribute__((vector_size(2 * sizeof(std::uint64_t))));
    constexpr std::uint64_t kAllButSign = ~(std::uint64_t{1} << 63U);
    return std::bit_cast<DoublePair>(std::bit_cast<BitPair>(x) & BitPair{kAllButSign, kAllButSign});
}

// The first `lanes` lanes of a vector from or to memory; the others are 0 when loaded, and not stored.
template <typename Vector, typename Value>
Vector LoadLanes(const Value* values, std::size_t lanes) {
    Vector vector{};
    std::memcpy(&vector, values, lanes * sizeof(Value));
    return vector;
}

template <typename Value, typename Vector>
void StoreLanes(Value* to, const Vector& vector, std::size_t lanes) {
    std::memcpy(to, &vector, lanes * sizeof(Value));
}

// Calls step(j, lanes) over 0..count in whole vectors of kLanes, and once more for the rest. The whole ones get the
// count as a type, so that their loads and stores become single moves.
template <std::size_t kLanes, typename Step>
void ForEachVector(std::size_t count, Step step) {
    std::size_t j = 0;
    for (; j + kLanes <= count; j += kLanes) step(j, std::integral_constant<std::size_t, kLanes>{});
    if (j < count) step(j, count - j);
}

// The bars of a block: first their moves, then in place the Wilder sums of them, and the DX of each bar.
constexpr std::size_t kDirectionalBlock = 128;
struct DirectionalBlock {
    double range[kDirectionalBlock];
    double plus[kDirectionalBlock];
    double minus[kDirectionalBlock];
    double dx[kDirectionalBlock];
};

// Stores the lanes of four floats as doubles.
template <typename Lanes>
void StoreAsDoubles(double* to, FloatQuad values, Lanes lanes) {
    using DoubleQuad = double __attribute__((vector_size(4 * sizeof(double))));
    const DoubleQuad doubles = __builtin_convertvector(values, DoubleQuad);
    StoreLanes(to, doubles, lanes);
}

// The true range and the directional moves of `count` bars from `first` on (at least 1) into the block; at most one
// move of a bar counts, the larger one when it is above 0.
void BlockMoves(Values high, Values low, Values close, std::size_t first, std::size_t count, DirectionalBlock& block) {
    ForEachVector<4>(count, [&](std::size_t j, auto lanes) {
        const std::size_t i = first + j;
        const auto load = [lanes](const float* values) { return LoadLanes<FloatQuad>(values, lanes); };
        const FloatQuad zero{};
        const FloatQuad h = load(&high[i]), l = load(&low[i]), previousClose = load(&close[i - 1]);
        const FloatQuad up = h - load(&high[i - 1]);
        const FloatQuad down = load(&low[i - 1]) - l;
        const FloatQuad range = (h > previousClose ? h : previousClose) - (l < previousClose ? l : previousClose);
        StoreAsDoubles(&block.range[j], range, lanes);
        // Each move counts when it is above the other one's part above 0.
        StoreAsDoubles(&block.plus[j], up > (down > zero ? down : zero) ? up : zero, lanes);
        StoreAsDoubles(&block.minus[j], down > (up > zero ? up : zero) ? down : zero, lanes);
    });
}

// The Wilder sums, each n times its average (Wilder's own form): DI and DX are ratios of them, in which the factor
// cancels, and a sum needs one multiply less each bar than the average. Each replaces the moves of a bar of the block
// in place.
class DirectionalSums {
public:
    DirectionalSums(double keep, double firstRange) : smoothing_(Smoothing::Sum(keep)), sums_{firstRange, 0, 0} {}

    void Add(DirectionalBlock& block, std::size_t j) {
        ForEachLine(block, [&](double* moves, double& sum) { moves[j] = sum = smoothing_.Next(sum, moves[j]); });
    }

    // Bars j and j + 1.
    void AddTwo(DirectionalBlock& block, std::size_t j) {
        ForEachLine(block, [&](double* moves, double& sum) {
            moves[j] = smoothing_.Advance(sum, moves[j], moves[j + 1]);
            moves[j + 1] = sum;
        });
    }

private:
    template <typename Step>
    void ForEachLine(DirectionalBlock& block, Step step) {
        step(block.range, sums_[0]);
        step(block.plus, sums_[1]);
        step(block.minus, sums_[2]);
    }

    Smoothing smoothing_;
    double sums_[3];
};

// ADX: the mean of the DX values so far up to the first n, and Wilder's average of DX seeded with that mean after
// them. The first bar has no DX and an ADX of 0.
class AverageDirectionalIndex {
public:
    AverageDirectionalIndex(std::size_t period, std::size_t size)
        : smoothing_(1.0 / static_cast<double>(period)), seeded_(std::min(period + 1, size)) {}

    // The ADX of bar i (from 1 on, one bar after the other) with its DX.
    float Add(std::size_t i, double dx) {
        if (i >= seeded_) return AddSeeded(dx);
        dxSum_ += dx;
        average_ = dxSum_ / static_cast<double>(i);
        return static_cast<float>(average_);
    }

    // The same for bars j and j + 1, both at or after Seeded().
    void AddTwoSeeded(const double* dx, float* out, std::size_t j) {
        out[j] = static_cast<float>(smoothing_.Advance(average_, dx[j], dx[j + 1]));
        out[j + 1] = static_cast<float>(average_);
    }

    float AddSeeded(double dx) {
        average_ = smoothing_.Next(average_, dx);
        return static_cast<float>(average_);
    }

    // The first bar of Wilder's average.
    [[nodiscard]] std::size_t Seeded() const { return seeded_; }

private:
    Smoothing smoothing_;
    std::size_t seeded_;
    double dxSum_ = 0;
    double average_ = 0;
};

// Both DI of the block's `count` bars into the lines from `first` on, and their DX into the block. The true range
// cancels out of DX, and one reciprocal of the product of both divisors serves all three divisions of a bar; where it
// is 0, either no move or no range, both DI and DX are 0.
void BlockIndexes(std::size_t first, std::size_t count, DirectionalBlock& block, float* plusDi, float* minusDi) {
    ForEachVector<2>(count, [&](std::size_t j, auto lanes) {
        const DoublePair zero{};
        const DoublePair hundred{100, 100};
        const DoublePair range = LoadLanes<DoublePair>(&block.range[j], lanes);
        const DoublePair plus = LoadLanes<DoublePair>(&block.plus[j], lanes);
        const DoublePair minus = LoadLanes<DoublePair>(&block.minus[j], lanes);
        const DoublePair sum = plus + minus;
        const DoublePair product = range * sum;
        const DoublePair reciprocal = product != zero ? hundred / product : zero;
        const DoublePair diScale = sum * reciprocal;
        StoreLanes(&plusDi[first + j], __builtin_convertvector(diScale * plus, FloatPair), lanes);
        StoreLanes(&minusDi[first + j], __builtin_convertvector(diScale * minus, FloatPair), lanes);
        StoreLanes(&block.dx[j], range * reciprocal * Magnitude(plus - minus), lanes);
    });
}

}  // namespace

// The bars go through the steps in blocks: the moves and the indexes of the bars, which take no part in the chains from
// bar to bar, are worked out several bars at a time, and the chain of the ADX runs one block behind those of the sums,
// in the same loop, so that the two overlap as they would in one loop over the bars.
DirectionalLines DirectionalMovement(Values high, Values low, Values close, int n) {
    const std::size_t size = close.size();
    DirectionalLines lines{Series(size), Series(size), Series(size)};
    if (size == 0) return lines;
    const std::size_t period = Period(n);
    const double keep = 1 - 1.0 / static_cast<double>(period);
    DirectionalSums sums(keep, (static_cast<double>(high[0]) - low[0]) * static_cast<double>(period));
    AverageDirectionalIndex adx(period, size);
    DirectionalBlock blocks[2];
    std::size_t behind = 0;  // the first bar of the block whose ADX is still to come, 0 for none
    for (std::size_t first = 1; first < size; first += kDirectionalBlock) {
        DirectionalBlock& block = blocks[(first / kDirectionalBlock) % 2];
        const std::size_t count = std::min(kDirectionalBlock, size - first);
        BlockMoves(high, low, close, first, count, block);
        // Two bars a step, so that each chain waits for one multiply and one add per two bars.
        std::size_t j = 0;
        if (behind == 0) {
            for (; j + 1 < count; j += 2) sums.AddTwo(block, j);
        } else {
            // The block behind is whole, so it is at least as long as this one, and even.
            const double* const dx = blocks[(first / kDirectionalBlock + 1) % 2].dx;
            float* const adxOut = &lines.adx[behind];
            const auto averageTwo = [&](std::size_t from) {
                if (behind + from >= adx.Seeded()) return adx.AddTwoSeeded(dx, adxOut, from);
                for (std::size_t k = from; k < from + 2; ++k) adxOut[k] = adx.Add(behind + k, dx[k]);
            };
            for (; j + 1 < count; j += 2) {
                sums.AddTwo(block, j);
                averageTwo(j);
            }
            for (std::size_t k = j; k < kDirectionalBlock; k += 2) averageTwo(k);
        }
        if (j < count) sums.Add(block, j);
        BlockIndexes(first, count, block, lines.plusDi.data(), lines.minusDi.data());
        behind = first;
    }
    if (behind != 0) {
        const DirectionalBlock& last = blocks[(behind / kDirectionalBlock) % 2];
        for (std::size_t i = behind; i < size; ++i) lines.adx[i] = adx.Add(i, last.dx[i - behind]);
    }
    return lines;
}

Series MoneyFlowIndex(Values high, Values low, Values close, Values volume, int n) {
    const std::size_t period = Period(n);
    const std::size_t size = close.size();
    Series positive(size);
    Series negative(size);
    double previousTypical = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const double typical = (static_cast<double>(high[i]) + low[i] + close[i]) / 3;
        if (i > 0 && typical > previousTypical) positive[i] = static_cast<float>(typical * volume[i]);
        if (i > 0 && typical < previousTypical) negative[i] = static_cast<float>(typical * volume[i]);
        previousTypical = typical;
    }
    Series out(size);
    double up = 0;
    double down = 0;
    for (std::size_t i = 0; i < size; ++i) {
        up += positive[i];
        down += negative[i];
        if (i >= period) {
            up -= positive[i - period];
            down -= negative[i - period];
        }
        out[i] = Ratio(100.0 * up, up + down, 50.0F);
    }
    return out;
}

Series VolumeWeightedPercent(Values weight, Values volume, int n) {
    const std::size_t period = Period(n);
    Series out(volume.size());
    double weighted = 0;
    double total = 0;
    for (std::size_t i = 0; i < volume.size(); ++i) {
        weighted += static_cast<double>(weight[i]) * volume[i];
        total += volume[i];
        if (i >= period) {
            weighted -= static_cast<double>(weight[i - period]) * volume[i - period];
            total -= volume[i - period];
        }
        out[i] = total > 1e-6 ? static_cast<float>(100.0 * weighted / total) : 0.0F;
    }
    return out;
}

Series VolumeIndex(Values close, Values volume, bool rising) {
    Series out(close.size());
    double index = 100;
    for (std::size_t i = 0; i < close.size(); ++i) {
        const bool counts = i > 0 && (rising ? volume[i] > volume[i - 1] : volume[i] < volume[i - 1]);
        if (counts && close[i - 1] > 0 && close[i] > 0) index *= static_cast<double>(close[i]) / close[i - 1];
        out[i] = static_cast<float>(index);
    }
    return out;
}

Series Volatility(Values close, int n, double periodsPerYear) {
    Series returns(close.size());
    for (std::size_t i = 1; i < close.size(); ++i) {
        if (close[i] > 0 && close[i - 1] > 0)
            returns[i] = static_cast<float>(std::log(static_cast<double>(close[i]) / close[i - 1]));
    }
    // The first value is no return, so the windows start at the second.
    Series deviation = close.size() > 1 ? SampleStdDev(Values(returns).subspan(1), n) : Series{};
    Series out(close.size());
    const double factor = 100.0 * std::sqrt(periodsPerYear);
    for (std::size_t i = 1; i < close.size(); ++i) out[i] = static_cast<float>(factor * deviation[i - 1]);
    return out;
}

Series RelativeStrength(Values close, Values index) {
    Series out(close.size(), 100.0F);
    double base = 0;
    for (std::size_t i = 0; i < close.size() && i < index.size(); ++i) {
        if (index[i] <= 0 || close[i] <= 0) {
            if (i > 0) out[i] = out[i - 1];
            continue;
        }
        const double ratio = static_cast<double>(close[i]) / index[i];
        if (base == 0) base = ratio;
        out[i] = static_cast<float>(100.0 * ratio / base);
    }
    return out;
}

Series ArmsIndex(Values advances, Values declines, Values upVolume, Values downVolume) {
    Series out(advances.size());
    for (std::size_t i = 0; i < advances.size(); ++i) {
        const float issues = Ratio(advances[i], declines[i], 1.0F);
        const float volumes = Ratio(upVolume[i], downVolume[i], 1.0F);
        out[i] = Ratio(issues, volumes, 1.0F);
    }
    return out;
}

Series RangePosition(Values x, float lowest, float highest) {
    Series out(x.size());
    const double range = static_cast<double>(highest) - lowest;
    if (range <= 0) return out;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double position = 200.0 * (x[i] - lowest) / range - 100.0;
        out[i] = static_cast<float>(std::clamp(position, -100.0, 100.0));
    }
    return out;
}

double RegressionSlope(Values x, std::size_t last, int n) {
    if (n < 2 || last >= x.size() || last + 1 < static_cast<std::size_t>(n)) return 0;
    const std::size_t first = last + 1 - static_cast<std::size_t>(n);
    const double count = n;
    const double meanX = (count - 1) / 2;
    double meanY = 0;
    for (std::size_t i = first; i <= last; ++i) meanY += x[i];
    meanY /= count;
    double covariance = 0;
    double spread = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const double dx = static_cast<double>(i - first) - meanX;
        covariance += dx * (x[i] - meanY);
        spread += dx * dx;
    }
    return covariance / spread;
}

}  // namespace tickvane::indicators
