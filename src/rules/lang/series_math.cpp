/*
 * Computes rolling statistics and event lookups over a series of bars, in one call per series and
 * with no state kept between calls. Each result starts as a column of kNoValue as long as the
 * input, and only the bars that qualify are overwritten. The sums and the count are carried along
 * from bar to bar, the extremes come from a queue of candidates, and the deviation and trend are
 * worked out afresh for each window. Missing bars are tracked apart from the values, so that one
 * NaN spoils just the windows that hold it and not the rest of the column.
 */
#include "rules/lang/series_math.h"

#include <cmath>
#include <deque>

#include "indicators/formulas.h"

namespace tickvane::rules {
namespace {

// Clamps to 1, so that the window arithmetic below, such as n - 1, cannot wrap around in unsigned
// numbers.
std::size_t Bars(int n) {
    return static_cast<std::size_t>(n < 1 ? 1 : n);
}

// Whether each window of n bars holds a bar without value: the running count of them.
class MissingCount {
public:
    // count_[i] is the number of missing bars among the first i, hence one entry more than x. For
    // 1, NaN, 3 it is 0, 0, 1, 1: the last two bars give 1 against 0, so one is missing; the last
    // bar alone gives 1 against 1.
    explicit MissingCount(ColumnView x) : count_(x.size() + 1) {
        for (std::size_t i = 0; i < x.size(); ++i) count_[i + 1] = count_[i] + (std::isnan(x[i]) ? 1 : 0);
    }
    // Over the n bars that end at `last`, which must all exist.
    [[nodiscard]] bool Any(std::size_t last, std::size_t n) const { return count_[last + 1] != count_[last + 1 - n]; }

private:
    std::vector<std::size_t> count_;
};

// `better` must be strict: a bar equal to the newcomer is then dropped, and the one that stays in
// the window longer is kept. For the highest of 2 bars in 3, 1, 2 the queue holds bars 0 and 1,
// giving 3, then bar 2 displaces bar 1 and bar 0 expires, giving 2.
template <typename Compare>
Column MovingExtreme(ColumnView x, int period, Compare better) {
    const std::size_t n = Bars(period);
    Column out(x.size(), kNoValue);
    const MissingCount missing(x);
    std::deque<std::size_t> candidates;  // indices whose values only worsen towards the back
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!std::isnan(x[i])) {
            while (!candidates.empty() && !better(x[candidates.back()], x[i])) candidates.pop_back();
            candidates.push_back(i);
        }
        while (!candidates.empty() && candidates.front() + n <= i) candidates.pop_front();
        // A window without missing bars has at least pushed bar i, so the queue is not empty here.
        if (i + 1 >= n && !missing.Any(i, n)) out[i] = x[candidates.front()];
    }
    return out;
}

// The NaN bars are counted instead of added, because a NaN once in the running sum could not be
// subtracted out again.
Column WindowSums(ColumnView x, int period, bool mean) {
    const std::size_t n = Bars(period);
    Column out(x.size(), kNoValue);
    double sum = 0;
    std::size_t missing = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::isnan(x[i])) {
            ++missing;
        } else {
            sum += x[i];
        }
        // Bar i - n leaves as bar i enters: with n = 3, bar 3 pushes out bar 0. It must be undone
        // the same way it was entered, as a missing bar or as a value.
        if (i >= n) {
            if (std::isnan(x[i - n])) {
                --missing;
            } else {
                sum -= x[i - n];
            }
        }
        if (i + 1 >= n && missing == 0) out[i] = static_cast<float>(mean ? sum / static_cast<double>(n) : sum);
    }
    return out;
}

}  // namespace

// A negative n counts as 0, which copies the series; a lag as long as the series or longer leaves
// it without values.
Column Ago(ColumnView x, int n) {
    const std::size_t lag = static_cast<std::size_t>(n < 0 ? 0 : n);
    Column out(x.size(), kNoValue);
    for (std::size_t i = lag; i < x.size(); ++i) out[i] = x[i - lag];
    return out;
}

Column MovingAverage(ColumnView x, int n) {
    return WindowSums(x, n, true);
}

Column MovingTotal(ColumnView x, int n) {
    return WindowSums(x, n, false);
}

// With period 3 the weight is 0.5, so 2, 4, 8 average to 2, 3, 5.5, and only the 5.5 is given out.
Column ExpAverage(ColumnView x, int period) {
    const std::size_t n = Bars(period);
    const double weight = 2.0 / (static_cast<double>(n) + 1);
    Column out(x.size(), kNoValue);
    double average = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::isnan(x[i])) {
            // A gap ends the run: the next value seeds a new average, and n bars must pass again
            // before a result.
            run = 0;
            continue;
        }
        average = run == 0 ? x[i] : average + weight * (x[i] - average);
        ++run;
        if (run >= n) out[i] = static_cast<float>(average);
    }
    return out;
}

Column MovingHighest(ColumnView x, int n) {
    return MovingExtreme(x, n, [](float a, float b) { return a > b; });
}

Column MovingLowest(ColumnView x, int n) {
    return MovingExtreme(x, n, [](float a, float b) { return a < b; });
}

Column MovingDeviation(ColumnView x, int period) {
    const std::size_t n = Bars(period);
    Column out(x.size(), kNoValue);
    const MissingCount missing(x);
    for (std::size_t i = n - 1; i < x.size(); ++i) {
        if (missing.Any(i, n)) continue;
        // Two passes over the window, so that a flat stretch gives exactly 0.
        double sum = 0;
        for (std::size_t k = i + 1 - n; k <= i; ++k) sum += x[k];
        const double mean = sum / static_cast<double>(n);
        double squares = 0;
        for (std::size_t k = i + 1 - n; k <= i; ++k) squares += (x[k] - mean) * (x[k] - mean);
        out[i] = static_cast<float>(std::sqrt(squares / static_cast<double>(n)));
    }
    return out;
}

Column MovingTrend(ColumnView x, int period) {
    const std::size_t n = Bars(period);
    Column out(x.size(), kNoValue);
    const MissingCount missing(x);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // A single bar has no slope. Past this test n is at least 2 and so equals `period`, which
        // the call below takes unclamped.
        if (n < 2 || i + 1 < n || missing.Any(i, n)) continue;
        out[i] = static_cast<float>(indicators::RegressionSlope(x, i, period));
    }
    return out;
}

Column CountTrue(ColumnView b, int period) {
    const std::size_t n = Bars(period);
    Column out(b.size(), kNoValue);
    const MissingCount missing(b);
    std::size_t count = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // NaN compares unequal to 0, so without the second test a missing bar would count as true,
        // on entering and on leaving.
        if (b[i] != 0 && !std::isnan(b[i])) ++count;
        if (i >= n && b[i - n] != 0 && !std::isnan(b[i - n])) --count;
        if (i + 1 >= n && !missing.Any(i, n)) out[i] = static_cast<float>(count);
    }
    return out;
}

namespace {

// For each bar, the bar at or before it, within n bars, where b was last true: -1 where none was, or where a bar
// without value came after it. One pass: the last true bar and the last bar without value so far decide.
std::vector<std::ptrdiff_t> LastTrueBars(ColumnView b, int period) {
    const auto n = static_cast<std::ptrdiff_t>(Bars(period));
    std::vector<std::ptrdiff_t> out(b.size(), -1);
    std::ptrdiff_t lastTrue = -1;
    std::ptrdiff_t lastMissing = -1;
    for (std::size_t k = 0; k < b.size(); ++k) {
        const auto i = static_cast<std::ptrdiff_t>(k);
        // NaN is tested first because it would also pass as unequal to 0. For 1, NaN, 0, 1 the
        // result is 0, -1, -1, 3: the gap hides bar 0 until bar 3 is true.
        if (std::isnan(b[k])) {
            lastMissing = i;
        } else if (b[k] != 0) {
            lastTrue = i;
        }
        if (lastTrue >= 0 && lastTrue > lastMissing && i - lastTrue < n) out[k] = lastTrue;
    }
    return out;
}

}  // namespace

// A value can come before n bars have been seen, since one true bar is enough to decide.
Column BarsSinceTrue(ColumnView b, int period) {
    const std::vector<std::ptrdiff_t> found = LastTrueBars(b, period);
    Column out(b.size(), kNoValue);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (found[i] >= 0) out[i] = static_cast<float>(static_cast<std::ptrdiff_t>(i) - found[i]);
    }
    return out;
}

// `days` is indexed by bar, so it must run in step with b.
Column LastTimeTrue(ColumnView b, int period, std::span<const marketdb::BusinessDay> days) {
    const std::vector<std::ptrdiff_t> found = LastTrueBars(b, period);
    Column out(b.size(), kNoValue);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (found[i] >= 0) out[i] = days[static_cast<std::size_t>(found[i])].Number();
    }
    return out;
}

// y must be at least as long as x. With y at 5, x going 4, 5, 6 crosses above on the bar with 6,
// as touching is not yet crossing.
Column Crosses(ColumnView x, ColumnView y, bool above) {
    Column out(x.size(), kNoValue);
    for (std::size_t i = 1; i < x.size(); ++i) {
        const float a = x[i], b = y[i], a0 = x[i - 1], b0 = y[i - 1];
        // Comparisons with NaN are false, which would give 0 instead of no value.
        if (std::isnan(a) || std::isnan(b) || std::isnan(a0) || std::isnan(b0)) continue;
        out[i] = (above ? (a > b && a0 <= b0) : (a < b && a0 >= b0)) ? 1.0F : 0.0F;
    }
    return out;
}

}  // namespace tickvane::rules
