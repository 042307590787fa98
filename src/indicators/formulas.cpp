#include "indicators/formulas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tickvane::indicators {
namespace {

std::size_t Period(int n) {
    return static_cast<std::size_t>(std::max(n, 1));
}

// average = keep x average + weight x value: the product with the new value does not wait for the last average, so
// each step costs one multiply-add of latency.
Series Smoothed(Values x, double weight) {
    Series out(x.size());
    if (x.empty()) return out;
    const double keep = 1 - weight;
    double average = x[0];
    out[0] = x[0];
    for (std::size_t i = 1; i < x.size(); ++i) {
        average = keep * average + weight * x[i];
        out[i] = static_cast<float>(average);
    }
    return out;
}

// The extreme of each window of n values, by van Herk and Gil-Werman: the series is cut into blocks of n, and each
// window spans the end of one block and the start of the next, whose extremes are kept running from either side.
// Three passes without branches, whatever n is.
template <typename Extreme>
Series WindowExtreme(Values x, int n, Extreme extreme) {
    const std::size_t period = Period(n);
    const std::size_t size = x.size();
    Series out(size);
    if (size == 0) return out;
    Series fromStart(size);  // extreme from the start of the value's block to the value
    Series toEnd(size);      // extreme from the value to the end of its block
    for (std::size_t start = 0; start < size; start += period) {
        const std::size_t end = std::min(start + period, size);
        fromStart[start] = x[start];
        for (std::size_t i = start + 1; i < end; ++i) fromStart[i] = extreme(fromStart[i - 1], x[i]);
        toEnd[end - 1] = x[end - 1];
        for (std::size_t i = end - 1; i-- > start;) toEnd[i] = extreme(toEnd[i + 1], x[i]);
    }
    float sofar = x[0];
    for (std::size_t i = 0; i < std::min(period - 1, size); ++i) out[i] = sofar = extreme(sofar, x[i]);
    for (std::size_t i = period - 1; i < size; ++i) out[i] = extreme(toEnd[i + 1 - period], fromStart[i]);
    return out;
}

float Ratio(double numerator, double denominator, float neutral) {
    return denominator == 0 ? neutral : static_cast<float>(numerator / denominator);
}

}  // namespace

Series Ema(Values x, int n) {
    return Smoothed(x, 2.0 / (static_cast<double>(Period(n)) + 1));
}

Series Wilder(Values x, int n) {
    return Smoothed(x, 1.0 / static_cast<double>(Period(n)));
}

Series Sma(Values x, int n) {
    const std::size_t period = Period(n);
    Series out(x.size());
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i];
        if (i >= period) sum -= x[i - period];
        out[i] = static_cast<float>(sum / static_cast<double>(std::min(i + 1, period)));
    }
    return out;
}

namespace {
// Sums of deviations from the first value keep the difference of squares exact enough for prices.
Series WindowDeviation(Values x, int n, std::size_t lessCount) {
    const std::size_t period = Period(n);
    Series out(x.size());
    if (x.empty()) return out;
    const double origin = x[0];
    double sum = 0;
    double squares = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double added = x[i] - origin;
        sum += added;
        squares += added * added;
        if (i >= period) {
            const double dropped = x[i - period] - origin;
            sum -= dropped;
            squares -= dropped * dropped;
        }
        const auto count = static_cast<double>(std::min(i + 1, period));
        if (count <= static_cast<double>(lessCount)) continue;
        const double variance = (squares - sum * sum / count) / (count - static_cast<double>(lessCount));
        out[i] = variance > 0 ? static_cast<float>(std::sqrt(variance)) : 0.0F;
    }
    return out;
}
}  // namespace

Series StdDev(Values x, int n) {
    return WindowDeviation(x, n, 0);
}

Series SampleStdDev(Values x, int n) {
    return WindowDeviation(x, n, 1);
}

Series Highest(Values x, int n) {
    return WindowExtreme(x, n, [](float a, float b) { return std::max(a, b); });
}

Series Lowest(Values x, int n) {
    return WindowExtreme(x, n, [](float a, float b) { return std::min(a, b); });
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

Series RunningSum(Values x) {
    Series out(x.size());
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = static_cast<float>(sum += x[i]);
    return out;
}

MacdLines Macd(Values close, int fast, int slow, int signal) {
    MacdLines lines{Series(close.size()), Series(close.size())};
    if (close.empty()) return lines;
    const auto weightOf = [](int period) { return 2.0 / (static_cast<double>(Period(period)) + 1); };
    const double fastWeight = weightOf(fast);
    const double slowWeight = weightOf(slow);
    const double signalWeight = weightOf(signal);
    double fastAverage = close[0];
    double slowAverage = close[0];
    double signalAverage = 0;
    for (std::size_t i = 0; i < close.size(); ++i) {
        fastAverage = (1 - fastWeight) * fastAverage + fastWeight * close[i];
        slowAverage = (1 - slowWeight) * slowAverage + slowWeight * close[i];
        const auto line = static_cast<float>(fastAverage - slowAverage);
        signalAverage = i == 0 ? line : (1 - signalWeight) * signalAverage + signalWeight * line;
        lines.line[i] = line;
        lines.signal[i] = static_cast<float>(signalAverage);
    }
    return lines;
}

Series Difference(Values a, Values b) {
    Series out(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] - b[i];
    return out;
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

Series CloseLocation(Values high, Values low, Values close) {
    Series out(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) {
        const double range = static_cast<double>(high[i]) - low[i];
        out[i] = Ratio(2.0 * close[i] - high[i] - low[i], range, 0.0F);
    }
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
    const double weight = 1.0 / static_cast<double>(Period(n));
    const double keep = 1 - weight;
    Series out(close.size(), 50.0F);
    if (close.size() < 2) return out;
    double gains = std::max(static_cast<double>(close[1]) - close[0], 0.0);
    double losses = std::max(static_cast<double>(close[0]) - close[1], 0.0);
    out[1] = Ratio(100.0 * gains, gains + losses, 50.0F);
    for (std::size_t i = 2; i < close.size(); ++i) {
        const double change = static_cast<double>(close[i]) - close[i - 1];
        gains = keep * gains + weight * std::max(change, 0.0);
        losses = keep * losses + weight * std::max(-change, 0.0);
        out[i] = Ratio(100.0 * gains, gains + losses, 50.0F);
    }
    return out;
}

Series StochasticK(Values high, Values low, Values close, int n) {
    const Series highest = Highest(high, n);
    const Series lowest = Lowest(low, n);
    Series out(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) {
        out[i] = Ratio(100.0 * (static_cast<double>(close[i]) - lowest[i]), static_cast<double>(highest[i]) - lowest[i],
                       50.0F);
    }
    return out;
}

DirectionalLines DirectionalMovement(Values high, Values low, Values close, int n) {
    const std::size_t size = close.size();
    DirectionalLines lines{Series(size), Series(size), Series(size)};
    if (size == 0) return lines;
    const std::size_t period = Period(n);
    const double weight = 1.0 / static_cast<double>(period);
    const double keep = 1 - weight;
    // Wilder averages of the true range and of both moves, then of DX, all in one pass.
    double range = static_cast<double>(high[0]) - low[0];
    double plus = 0;
    double minus = 0;
    double adx = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0) {
            const double up = static_cast<double>(high[i]) - high[i - 1];
            const double down = static_cast<double>(low[i - 1]) - low[i];
            const double previous = close[i - 1];
            const double trueRange = std::max<double>(high[i], previous) - std::min<double>(low[i], previous);
            range = keep * range + weight * trueRange;
            // Multiplying by the tests instead of branching on them: the moves are as random as prices.
            const double plusMove = static_cast<double>(up > down) * std::max(up, 0.0);
            const double minusMove = static_cast<double>(down > up) * std::max(down, 0.0);
            plus = keep * plus + weight * plusMove;
            minus = keep * minus + weight * minusMove;
        }
        // The true range cancels out of DX, which leaves one division for each.
        const double scale = range != 0 ? 100.0 / range : 0.0;
        const auto plusDi = static_cast<float>(scale * plus);
        const auto minusDi = static_cast<float>(scale * minus);
        const double sum = plus + minus;
        const double dx = sum > 0 ? 100.0 * std::abs(plus - minus) / sum : 0.0;
        // The first bar has no move, hence no DX. The first n DX values are averaged as they come, and from then on
        // Wilder's average carries the mean of the first n.
        if (i > 0 && i <= period) {
            adx += (dx - adx) / static_cast<double>(i);
        } else if (i > period) {
            adx = keep * adx + weight * dx;
        }
        lines.plusDi[i] = plusDi;
        lines.minusDi[i] = minusDi;
        lines.adx[i] = static_cast<float>(adx);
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
