/*
 * Indicator lines from the library are compared with slow, direct calculations over the same
 * generated bars. Naive reads the columns and offers sums and averages over arbitrary functions of
 * a bar number, and the table of cases combines these into one formula per line. For a handful of
 * chosen bars the test then asks the library for the value by day and the case for the value by
 * index.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "indicators/indicator_library.h"
#include "series_fixture.h"

namespace tickvane::indicators {
namespace {

// Each indicator's first line as a reader of the documentation would compute it, one bar at a time.
class Naive {
public:
    // Only a reference is kept, so the series must outlive this object.
    explicit Naive(const BarSeries& bars) : b_(bars) {}

    [[nodiscard]] std::size_t Size() const { return b_.Size(); }
    [[nodiscard]] double C(std::size_t i) const { return b_.Close()[i]; }
    [[nodiscard]] double H(std::size_t i) const { return b_.High()[i]; }
    [[nodiscard]] double L(std::size_t i) const { return b_.Low()[i]; }
    [[nodiscard]] double V(std::size_t i) const { return b_.Volume()[i]; }
    [[nodiscard]] double Net(std::size_t i) const { return b_.Advances()[i] - b_.Declines()[i]; }
    // The first bar has nothing before it and counts as unchanged, which also keeps i - 1 from
    // wrapping around below zero.
    [[nodiscard]] double Sign(std::size_t i) const { return i == 0 || C(i) == C(i - 1) ? 0 : C(i) > C(i - 1) ? 1 : -1; }
    // The result runs from -1 for a close at the low to 1 for a close at the high. With high 12,
    // low 8 and close 11 it is (22 - 20) / 4 = 0.5. A bar without range gives 0 instead of a
    // division by zero.
    [[nodiscard]] double Clv(std::size_t i) const { return H(i) > L(i) ? (2 * C(i) - H(i) - L(i)) / (H(i) - L(i)) : 0; }

    using Of = std::function<double(std::size_t)>;

    // EMA of f up to bar `last`, seeded with f(0).
    static double Ema(const Of& f, std::size_t last, int n) {
        double average = f(0);
        // The 2.0 keeps the weight from being an integer division, which would give 0 for any n
        // above 1. With n = 3 the weight is 1/2, so 1 followed by 2 gives 1.5.
        for (std::size_t i = 1; i <= last; ++i) average += 2.0 / (n + 1) * (f(i) - average);
        return average;
    }
    static double Sum(const Of& f, std::size_t last) {
        double sum = 0;
        for (std::size_t i = 0; i <= last; ++i) sum += f(i);
        return sum;
    }
    static double WindowSum(const Of& f, std::size_t last, int n) {
        double sum = 0;
        // Early windows start at bar 0 and hold fewer than n values. The test before the
        // subtraction matters because the index is unsigned: last = 4 and n = 20 would wrap to a
        // huge number. With last = 40 the window is 21 to 40.
        for (std::size_t i = last + 1 > static_cast<std::size_t>(n) ? last + 1 - n : 0; i <= last; ++i) sum += f(i);
        return sum;
    }

private:
    const BarSeries& b_;
};

TEST(IndicatorCatalogue, EachLineFollowsItsDocumentedFormula) {
    const BarSeries bars = test::Walk(600);
    const Naive n(bars);
    using Of = Naive::Of;
    const Of net = [&](std::size_t i) { return n.Net(i); };
    const Of moneyFlow = [&](std::size_t i) {
        // The sum starts again from bar 0 at each call, so an average over this function takes
        // quadratic time. That is one reason to check a few bars and not all 600.
        return Naive::Sum([&](std::size_t j) { return n.Clv(j) * n.V(j) / 1000; }, i);
    };
    const Of positiveVolume = [&](std::size_t i) {
        double index = 100;
        for (std::size_t j = 1; j <= i; ++j) {
            // The index moves only on bars with more volume than the bar before. On the others it
            // keeps its value.
            if (n.V(j) > n.V(j - 1)) index *= n.C(j) / n.C(j - 1);
        }
        return index;
    };
    struct Case {
        int number;
        // Slot 0 is read through Value and any other slot through Value2.
        int slot;
        std::function<double(std::size_t)> expected;
    };
    const std::vector<Case> cases{
        {9, 0,
         [&](std::size_t i) {
             // Dividing by 20 is right only for a full window, from bar 19 on. The earliest bar
             // checked is 40; a smaller one would need the count of values actually summed.
             const double mean = Naive::WindowSum([&](std::size_t j) { return n.C(j); }, i, 20) / 20;
             const double squares =
                 Naive::WindowSum([&](std::size_t j) { return (n.C(j) - mean) * (n.C(j) - mean); }, i, 20);
             // The squares are divided by 20 and not by 19, so this is the population deviation.
             return mean + 2 * std::sqrt(squares / 20);
         }},
        {4, 0, [&](std::size_t i) { return Naive::Ema(net, i, 10); }},
        {5, 0, [&](std::size_t i) { return Naive::Sum(net, i); }},
        {6, 0, [&](std::size_t i) { return Naive::Ema(net, i, 19) - Naive::Ema(net, i, 39); }},
        {19, 0,
         [&](std::size_t i) {
             return Naive::Ema([&](std::size_t j) { return bars.NewHighs()[j] - bars.NewLows()[j]; }, i, 10);
         }},
        {28, 0,
         [&](std::size_t i) {
             return 100 * Naive::Ema(
                              [&](std::size_t j) {
                                  return (bars.Advances()[j] / bars.Declines()[j]) /
                                         (bars.UpVolume()[j] / bars.DownVolume()[j]);
                              },
                              i, 10);
         }},
        {16, 0, moneyFlow},
        {18, 0, [&](std::size_t i) { return Naive::Ema(moneyFlow, i, 3) - Naive::Ema(moneyFlow, i, 10); }},
        {21, 0,
         [&](std::size_t i) {
             // The divisor is the volume of the window, so a checked bar needs some volume among
             // its last 21 bars. For bar 305 the window reaches back to 285.
             return 100 * Naive::WindowSum([&](std::size_t j) { return n.Sign(j) * n.V(j); }, i, 21) /
                    Naive::WindowSum([&](std::size_t j) { return n.V(j); }, i, 21);
         }},
        {30, 0,
         [&](std::size_t i) {
             return 100 * Naive::WindowSum([&](std::size_t j) { return n.Clv(j) * n.V(j); }, i, 21) /
                    Naive::WindowSum([&](std::size_t j) { return n.V(j); }, i, 21);
         }},
        {23, 1, [&](std::size_t i) { return Naive::Ema(positiveVolume, i, 21); }},
        {44, 0, [&](std::size_t i) { return Naive::Ema([&](std::size_t j) { return n.Sign(j) * n.V(j); }, i, 21); }},
        {22, 1,
         [&](std::size_t i) {
             const Of close = [&](std::size_t j) { return n.C(j); };
             return Naive::Ema(close, i, 10) - Naive::Ema(close, i, 30);
         }},
    };
    // Built-in preferences fix the constants, such as the 20 and 21 above, whatever a user may
    // have stored.
    IndicatorLibrary library(PreferenceSource::BuiltIn);
    library.SetBars(bars, {});
    // Bars after the gap, in the flat stretch, among the bars without volume (whose windows still hold some), and late.
    for (std::size_t i : {40, 150, 215, 305, 599}) {
        for (const Case& c : cases) {
            const Indicator& indicator = *library.GetIndicator(IndNumber(c.number));
            const double expected = c.expected(i);
            // The library looks values up by day, while the expected formulas use the index, so
            // the day has to be taken from the same bar.
            const float actual = c.slot == 0 ? indicator.Value(bars.Days()[i]) : indicator.Value2(bars.Days()[i]);
            // The tolerance grows with values above 1 in size and stays at 0.001 below that, so
            // large running sums and small ratios can share one check.
            EXPECT_NEAR(actual, expected, 1e-3 * std::max(1.0, std::abs(expected)))
                << indicator.GetName() << " bar " << i;
        }
    }
}

}  // namespace
}  // namespace tickvane::indicators
